// The world drawn by Qt Quick 3D: a 3D view that fills an interface item, with its camera, sun, sky and the nodes of
// the world's scene objects. The main map fills the window; a second view inside a card shows a scene of its own.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "engine/world/world_stage.h"

class QQuick3DGeometry;
class QQuick3DObject;

namespace Tavrin {

struct ModelDrawing;

class WorldView final : public IWorldStage {
 public:
  // Whether the view lies under the host's own look and other children, as the map does under the interface, or
  // over its background, as a picture on a card.
  enum class Layer { Under, Over };

  // Puts a view into `host`, filling it.
  WorldView(QQmlEngine& engine, QQuickItem& host, Layer layer = Layer::Under);
  ~WorldView() override;

  std::unique_ptr<SceneNode> MakeNode() override;
  std::unique_ptr<ModelNode> MakeModel(std::shared_ptr<const Mesh> mesh) override;
  std::unique_ptr<ModelNode> MakeModelWithSimpler(std::shared_ptr<const Mesh> mesh,
                                                  std::shared_ptr<const Mesh> simpler) override;
  std::unique_ptr<ModelNode> MakeMergedModel(std::vector<std::shared_ptr<const Mesh>> meshes,
                                             std::vector<std::shared_ptr<const Mesh>> simpler) override;
  // Touches nothing of the view's, so that it may be called on any thread, as the landscape's own does.
  std::shared_ptr<const PreparedMergedModel> PrepareMergedModel(
      std::vector<std::shared_ptr<const Mesh>> meshes, std::vector<std::shared_ptr<const Mesh>> simpler) const override;
  std::unique_ptr<ModelNode> MakePreparedModel(std::shared_ptr<const PreparedMergedModel> prepared) override;
  std::unique_ptr<ModelNode> MakeModelOfCopies(std::vector<MeshCopies> copies) override;
  std::unique_ptr<InstancedModelNode> MakeInstancedModel(std::shared_ptr<const Mesh> mesh) override;
  void SetCamera(const CameraView& view) override;
  void SetSky(Rgb colour) override;
  void SetLighting(const Lighting& lighting) override;
  void SetQuality(QualityLevel level) override;
  void SetDrawingQuality(const DrawingQuality& quality) override;
  void SetShown(bool shown) override;
  void ReadyFirstFrame() override;

  QQuickItem* View() const { return view; }

 private:
  void MakePlainMaterial();
  // The view back as it was asked to be once the frame that readied it is drawn, or at once when it is shown.
  void EndReadying();
  void FollowShownScale();
  QQuick3DObject* Create(QQmlComponent& component);
  // A model, from the model component compiled the first time one is made.
  QQuick3DObject* CreateModel();
  QQuick3DObject* GeometryOf(const std::shared_ptr<const Mesh>& mesh);
  // A large mesh's geometry cut into squares of the ground; none for a small one.
  const std::vector<QPointer<QQuick3DObject>>& SquaresOf(const std::shared_ptr<const Mesh>& mesh);
  // A part of the model `owner` that draws the geometry for good.
  QQuick3DObject* MakePart(const QPointer<QQuick3DObject>& owner, QQuick3DObject* geometry);
  // A hidden model of the geometry, which keeps its data in Qt's keeping.
  QPointer<QQuick3DObject> Keep(QQuick3DGeometry& geometry);

  QQmlEngine& engine;
  QPointer<QQuickItem> view;
  QPointer<QObject> camera;
  QPointer<QObject> sun;
  QPointer<QObject> environment;
  QPointer<QQuick3DObject> root;
  // Compiled once: a map makes hundreds of nodes and models, and compiling the text again for each was most of the
  // time spent setting a map down.
  std::unique_ptr<QQmlComponent> nodeComponent;
  std::unique_ptr<QQmlComponent> modelComponent;
  std::unique_ptr<QQmlComponent> instancedComponent;

  // Models of one mesh share its geometry, and so its buffers on the graphics card.
  struct SharedGeometry {
    std::weak_ptr<const Mesh> Source;
    QPointer<QQuick3DObject> Geometry;
    std::vector<QPointer<QQuick3DObject>> Squares;
    // Hidden models that hold the geometry and each square for as long as the view lives: Qt 6.4 forgets a
    // geometry's data once the last model that draws it goes, and a model made later with it draws nothing.
    std::vector<QPointer<QQuick3DObject>> Keepers;
  };
  std::map<const Mesh*, SharedGeometry> geometries;
  // The mesh's entry, made anew where a mesh that went left its place to this one.
  SharedGeometry& SharedOf(const std::shared_ptr<const Mesh>& mesh);

  // While a frame readies the view: the models under the camera that stand for each kind of the world's, in its stead.
  QPointer<QQuick3DObject> standIns;
  QMetaObject::Connection readied;
  bool shownAsked = true;

  // What the models follow: where no shadow falls they are drawn more cheaply, as the software renderer needs.
  std::shared_ptr<ModelDrawing> drawing;
};

}  // namespace Tavrin
