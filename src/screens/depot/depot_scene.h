// The depot: a small 3D scene of its own, one per depot key of a map's environment, with one train standing on a
// turntable. Its camera films on a channel apart from the map's into a picture that screens show full-screen; the map
// is neither drawn through it nor changed by it. A depot, once loaded, stays loaded and is only shown and hidden.
//
// The scene is the prefab of the depot key, whose root carries a `DepotComponent`; the component builds its interior
// from the models of content/models on the picture's own stage, which has its own sky, light and quality.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "base/ref.h"
#include "base/task.h"
#include "engine/animation/animator.h"
#include "engine/camera/virtual_camera.h"
#include "engine/mesh/model_library.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"
#include "engine/world/world_stage.h"
#include "framework/log_manager.h"
#include "widgets/dynamic_quality_settings.h"

namespace Tavrin::Lumex {

class RenderTexture;

namespace DepotAnimation {
inline constexpr const char* FinalPositionTrigger = "Locomotive_FinalPosition";
inline constexpr const char* RollingOutTrigger = "Locomotive_RollingOut";
// The depot camera's channel: the map films on 0.
inline constexpr int CameraChannel = 7;
}  // namespace DepotAnimation

class DepotComponent : public Behaviour {
 public:
  // The model of the depot's interior: its floor, walls and the turntable's pit.
  std::string interiorModelKey;
  // The model of the turntable's deck, which turns with the train on it.
  std::string platformModelKey;
  // The quality the depot is drawn at: 3 and above draw shadows.
  int trainPreviewQualityLevel = 3;

  // Makes a train's object of its model key under the train container; the models of content/models by default.
  // Throws for a key that no model answers.
  std::function<Task<SceneObject*>(std::string key, SceneObject& container)> InstantiateModel;

  // Builds the interior, the turntable and the camera on the stage; once, by the scene's loader.
  void Build(IWorldStage& stage, ModelLibrary& models, DynamicQualitySettings* quality);

  // Showing: the stage's quality follows the depot's level and the dynamic quality's choice of multisampling.
  void Initialize();
  // Hiding: the train goes and the turntable faces forward again.
  void Deinitialize();

  // Shows the train of the key standing at its final place; an empty key leaves the depot empty. While a train is
  // being made, a later request waits for it and then takes its place: the last one asked is the one shown.
  Task<> LoadTrainStatic(std::string key);
  void ReleaseCurrentTrain();

  CameraBrain* DepotCamera() const { return camera.Get(); }
  SceneObject* RotationPlatform() const { return platform.Get(); }
  SceneObject* LoadedTrain() const { return loadedTrain.Get(); }
  const std::string& LoadedTrainKey() const { return loadedKey; }
  Animator* TrainAnimator() const { return trainAnimator.Get(); }
  bool IsAssetInstantiating() const { return isAssetInstantiating; }

 private:
  Task<> InstantiateTrain(std::string key);
  Task<SceneObject*> SpawnModel(std::string key, SceneObject* container);

  IWorldStage* stage = nullptr;
  ModelLibrary* library = nullptr;
  DynamicQualitySettings* dynamicQuality = nullptr;
  Ref<CameraBrain> camera;
  Ref<SceneObject> platform;
  Ref<SceneObject> trainContainer;
  Ref<SceneObject> loadedTrain;
  Ref<Animator> trainAnimator;
  std::string loadedKey;
  std::string wantedKey;
  bool isAssetInstantiating = false;
  Logger logger = LogManager::GetLogger("Depot");
};
BOOST_DESCRIBE_STRUCT(DepotComponent, (), (interiorModelKey, platformModelKey, trainPreviewQualityLevel))

// The animator of a train on the turntable: it rests at its final place, or rolls out off the deck.
AnimatorDefinition DepotTrainAnimator();

// One loaded depot: its component, its scene and the picture its camera draws into.
struct DepotSceneDataModel {
  Ref<Lumex::DepotComponent> Depot;
  std::string SceneName;
  std::unique_ptr<RenderTexture> Texture;

  Lumex::DepotComponent* DepotComponent() const { return Depot.Get(); }
  // Puts the picture in an interface object, filling it.
  void ShowIn(SceneObject& output) const;
  // Hides the depot and lets its train go; the picture goes back to the depot, out of any screen's interface.
  void Deinitialize() const;
};

// The depots loaded so far, by depot key; each is loaded once and kept for as long as the cache.
class DepotScenes {
 public:
  static constexpr glm::ivec2 PictureSize{1920, 1080};

  explicit DepotScenes(FrameLoop& loop, DynamicQualitySettings* quality = nullptr);
  ~DepotScenes();

  // The depot of the key, shown and initialised, loaded on its first call. Throws for a key whose prefab is missing
  // or lacks a depot component.
  Task<DepotSceneDataModel*> LoadDepotToTexture(std::string key);
  std::size_t LoadedCount() const { return cached.size(); }
  // Hides every depot still shown, as the map does when it comes back.
  void HideShown();
  FrameLoop& Loop() const { return loop; }
  ModelLibrary& Models() { return models; }

 private:
  FrameLoop& loop;
  DynamicQualitySettings* quality;
  ModelLibrary models;
  std::map<std::string, std::unique_ptr<DepotSceneDataModel>, std::less<>> cached;
};

}  // namespace Tavrin::Lumex
