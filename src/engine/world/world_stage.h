#pragma once

#include <memory>
#include <vector>

#include "engine/camera/projection.h"
#include "engine/mesh/lighting.h"
#include "engine/mesh/mesh.h"
#include "engine/scene/scene_node.h"

namespace Tavrin {

// How finely the world is drawn. Shadows and multisampling belong to the higher levels; the lowest is the cheapest.
enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

struct DrawingQuality {
  bool Shadows = false;
  // The side of the sun's shadow map in texels; finer maps give sharper shadow edges.
  int ShadowMapSize = 0;
  // Samples a pixel: 1 means no multisampling.
  int Samples = 1;
};

DrawingQuality QualityOf(QualityLevel level);

// The values one model of the world is drawn with, on top of its own colours.
struct ModelLook {
  Rgb Tint{1};
  float Opacity = 1;

  bool operator==(const ModelLook&) const = default;
};

// The node of a scene object that shows a mesh. Without a window it only remembers its look.
class ModelNode : public SceneNode {
 public:
  const ModelLook& Look() const { return look; }
  virtual void SetLook(const ModelLook& value) { look = value; }

  // The mesh it shows, for effects that come off its surface; null when its maker did not say.
  const std::shared_ptr<const Mesh>& ShownMesh() const { return mesh; }
  void SetShownMesh(std::shared_ptr<const Mesh> value) { mesh = std::move(value); }

 private:
  ModelLook look;
  std::shared_ptr<const Mesh> mesh;
};

// One copy of the mesh that an instanced model draws: where it stands in the model's axes, its size and how opaque.
struct ModelInstance {
  glm::vec3 Position{0};
  float Scale = 1;
  float Opacity = 1;

  bool operator==(const ModelInstance&) const = default;
};

// A node that draws one mesh many times over in a single draw call, such as the puffs of a plume of smoke, which
// would otherwise cost the renderer a draw call for every puff. Without a window it only remembers its copies.
class InstancedModelNode : public SceneNode {
 public:
  const std::vector<ModelInstance>& Instances() const { return instances; }
  virtual void SetInstances(std::vector<ModelInstance> value) { instances = std::move(value); }

 private:
  std::vector<ModelInstance> instances;
};

// What a merged model is made of, readied ahead of `IWorldStage::MakePreparedModel` on whatever thread prepares it. The
// stage that readied it keeps in it what it will hand the renderer; this base keeps the meshes as they were given.
struct PreparedMergedModel {
  virtual ~PreparedMergedModel() = default;

  std::vector<std::shared_ptr<const Mesh>> Meshes;
  std::vector<std::shared_ptr<const Mesh>> Simpler;
};

// Whatever the world is drawn on: a window's 3D view, a second view inside an interface image, or nothing at all.
// Scene objects of the world take their nodes from it.
class IWorldStage {
 public:
  virtual ~IWorldStage() = default;

  // An empty node, to group and place others.
  virtual std::unique_ptr<SceneNode> MakeNode() = 0;
  virtual std::unique_ptr<ModelNode> MakeModel(std::shared_ptr<const Mesh> mesh) = 0;
  // A model drawn from a simpler mesh of the same look at the lowest quality, where the renderer's work on every
  // corner costs most; a stage that draws nothing, or does not tell qualities apart, draws `mesh` throughout.
  virtual std::unique_ptr<ModelNode> MakeModelWithSimpler(std::shared_ptr<const Mesh> mesh,
                                                          std::shared_ptr<const Mesh> /*simpler*/) {
    return MakeModel(std::move(mesh));
  }
  // Meshes that never move nor change one without the others, such as the rails of a depot's slots, drawn as one
  // model: the renderer sets up one draw for them where it would set up one for each. They are drawn in the order
  // given, so that what stands on the ground, given before it, hides the ground behind it before that is drawn. At
  // the lowest quality `simpler` is drawn in their place, as by MakeModelWithSimpler, and a large model in squares of
  // the ground; an empty list draws `meshes` there too. What is to change alone is drawn apart, or the merged model is
  // made again. A stage that draws nothing keeps none of them.
  virtual std::unique_ptr<ModelNode> MakeMergedModel(std::vector<std::shared_ptr<const Mesh>> /*meshes*/,
                                                     std::vector<std::shared_ptr<const Mesh>> /*simpler*/) {
    return MakeModel(nullptr);
  }
  // Readies the merged model of these meshes without touching the stage, so that it may be called on any thread while
  // the stage draws: what is slow to make of a large model, its merging, its squares and their buffers, is made here,
  // and the meshes are let go where nothing else holds them.
  virtual std::shared_ptr<const PreparedMergedModel> PrepareMergedModel(
      std::vector<std::shared_ptr<const Mesh>> meshes, std::vector<std::shared_ptr<const Mesh>> simpler) const {
    auto prepared = std::make_shared<PreparedMergedModel>();
    prepared->Meshes = std::move(meshes);
    prepared->Simpler = std::move(simpler);
    return prepared;
  }
  // The merged model of what `PrepareMergedModel` readied, drawn as that of its meshes would be; none for null.
  virtual std::unique_ptr<ModelNode> MakePreparedModel(std::shared_ptr<const PreparedMergedModel> prepared) {
    if (!prepared) {
      return MakeModel(nullptr);
    }
    return MakeMergedModel(prepared->Meshes, prepared->Simpler);
  }
  // A model of copies of a few meshes, drawn as the mesh that they make together would be, at every quality, and
  // moved and tinted as one, such as the heaps over a zone of the map: a stage that draws copies keeps each mesh once
  // where the merged mesh would hold every copy. This one draws the merged mesh.
  virtual std::unique_ptr<ModelNode> MakeModelOfCopies(std::vector<MeshCopies> copies) {
    return MakeModel(std::make_shared<const Mesh>(Merged(copies)));
  }
  // Copies of the mesh, seen through and unlit by shadows, as smoke is; a stage that draws nothing keeps the list.
  virtual std::unique_ptr<InstancedModelNode> MakeInstancedModel(std::shared_ptr<const Mesh> /*mesh*/) {
    return std::make_unique<InstancedModelNode>();
  }

  virtual void SetCamera(const CameraView& view) = 0;
  virtual void SetSky(Rgb colour) = 0;
  virtual void SetLighting(const Lighting& lighting) = 0;
  virtual void SetQuality(QualityLevel level) = 0;
  // The quality spelled out, for a stage drawn with one level's shadows and another's multisampling; a stage that
  // draws nothing ignores it.
  virtual void SetDrawingQuality(const DrawingQuality& /*quality*/) {}

  // Whether the world is drawn at all; full-screen interfaces switch it off.
  virtual void SetShown(bool shown) = 0;
  // While the world is not shown, readies with the next frame drawn what the first frame that shows it draws with,
  // without showing it: that frame then does not make it. A stage that is shown, or that draws nothing, has nothing
  // to ready.
  virtual void ReadyFirstFrame() {}
};

// A stage with no window: nodes keep their placement in memory and nothing is drawn. The game runs on it in tests
// and in lumex-drive.
class UndrawnStage final : public IWorldStage {
 public:
  std::unique_ptr<SceneNode> MakeNode() override { return std::make_unique<SceneNode>(); }
  std::unique_ptr<ModelNode> MakeModel(std::shared_ptr<const Mesh>) override { return std::make_unique<ModelNode>(); }
  std::unique_ptr<ModelNode> MakeModelOfCopies(std::vector<MeshCopies>) override {
    return std::make_unique<ModelNode>();
  }
  void SetCamera(const CameraView& view) override { Camera = view; }
  void SetSky(Rgb colour) override { Sky = colour; }
  void SetLighting(const Lighting& lighting) override { Light = lighting; }
  void SetQuality(QualityLevel level) override {
    Quality = level;
    Drawing = QualityOf(level);
  }
  void SetDrawingQuality(const DrawingQuality& quality) override { Drawing = quality; }
  void SetShown(bool shown) override { IsShown = shown; }
  void ReadyFirstFrame() override { ++FirstFramesReadied; }

  CameraView Camera;
  Rgb Sky{0};
  Lighting Light;
  QualityLevel Quality = QualityLevel::Medium;
  DrawingQuality Drawing = QualityOf(QualityLevel::Medium);
  bool IsShown = true;
  // How many times it was asked to ready the first frame that shows it, which it has nothing to do for.
  int FirstFramesReadied = 0;
};

class SceneObject;

// A stage of its own that draws inside an interface object, filling it and over its background: a card that shows
// the depot, say. The scene it draws needs a camera brain with a channel apart from the map's. Where the object is
// not drawn, the stage draws nothing either.
std::unique_ptr<IWorldStage> MakeStageInside(SceneObject& interfaceObject);

}  // namespace Tavrin
