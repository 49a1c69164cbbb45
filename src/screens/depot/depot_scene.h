// The depot: a small 3D scene of its own, one per depot key of a map's environment, with one train standing on a
// turntable. Its camera films on a channel apart from the map's into a picture that screens show full-screen; the map
// is neither drawn through it nor changed by it. A depot, once loaded, stays loaded and is only shown and hidden.
//
// The scene is the prefab of the depot key, whose root carries a `DepotComponent`; the component builds its interior
// from the models of content/models on the picture's own stage, which has its own sky, light and quality.
//
// Besides a train standing still, the depot plays timelines: a reveal, in which the shown train rolls out, the deck
// sinks, the new train is put on it below ground and comes up as the deck turns to face forward; and a conversion, in
// which the shown train rolls out. Their markers reach the depot's signal receiver, which releases and switches the
// train, throws dust off the deck and rolls the camera in.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/animation/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/mesh/model_library.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"
#include "engine/world/world_stage.h"
#include "framework/services/audio_manager.h"
#include "framework/services/log_manager.h"
#include "widgets/controls/train_parts.h"
#include "widgets/dynamic_quality_settings.h"

namespace Tavrin::Lumex {

class ParticleMeshSystem;
class RenderTexture;

namespace DepotAnimation {
inline constexpr const char* FinalPositionTrigger = "Locomotive_FinalPosition";
inline constexpr const char* RollingOutTrigger = "Locomotive_RollingOut";
inline constexpr const char* RollingInTrigger = "RollingIn";
inline constexpr const char* ConvertTimelineKey = "TrainGatchaConvert";
// The marker kinds of the depot's timelines, by name, and the reactions its receiver has besides.
inline constexpr const char* ReleaseTrainSignal = "ReleaseTrainSignal";
inline constexpr const char* SwitchTrainSignal = "SwitchTrainSignal";
inline constexpr const char* PlayParticlesSignal = "PlayParticles";
inline constexpr const char* CameraRollInSignal = "PlayCameraRollInAnimation";
// The kinds of track a depot timeline binds: markers, the deck's lift, and the turntable's turn.
inline constexpr std::string_view SignalTrackKind = "Signal";
inline constexpr std::string_view AnimationTrackKind = "Animation";
inline constexpr std::string_view PlatformRotatorTrackKind = "PlatformRotatorTrack";
// The depot camera's channel: the map films on 0.
inline constexpr int CameraChannel = 7;
}  // namespace DepotAnimation

// One clip of a turntable track: over the clip the turntable turns back to face forward the shorter way, easing in
// and out. It takes its turntable, and where that stands, on the first frame it plays.
class PlatformRotatorBehaviour {
 public:
  // Degrees about the upright axis.
  float initialRotation = 0;
  float targetYRotation = 0;

  // `bound` is what the track is bound to; without a turntable nothing turns, and the next frame tries again.
  void ProcessFrame(SceneObject* bound, double clipTime, double clipDuration);
  SceneObject* Platform() const { return platformTransform.Get(); }

 private:
  Ref<SceneObject> platformTransform;
};

// Binds a turntable track of the timeline to a turntable: a behaviour of its own for each clip.
void BindPlatformRotatorTrack(Timeline& timeline, const TimelineTrack& track, Ref<SceneObject> platform);

// The standard in-out cubic easing of a share from 0 to 1.
float EaseInOutCubic(float share);
// The yaw of a rotation about the upright axis, in degrees from 0 up to 360.
float YawDegrees(const glm::quat& rotation);

// What the depot does when one of its timelines passes a marker, by the marker's name; other names do nothing.
class DepotSignalReceiver {
 public:
  void Add(std::string signal, std::function<void()> reaction);
  void OnNotify(const TimelineMarker& marker) const;

 private:
  std::map<std::string, std::function<void()>, std::less<>> reactions;
};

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
  // Reads the timeline of a key; the content's data asset through the asset manager by default. Throws for a key
  // that no timeline answers.
  std::function<Task<TimelineDefinition>(std::string key)> LoadTimeline;

  // Builds the interior, the turntable and the camera on the stage; once, by the scene's loader.
  void Build(IWorldStage& stage, ModelLibrary& models, DynamicQualitySettings* quality);

  // Showing: the stage's quality follows the depot's level and the dynamic quality's choice of multisampling.
  void Initialize();
  // Hiding: the train goes and the turntable faces forward again. The train is kept aside, hidden, and stands again
  // if the next train asked for is the same: a screen opened again and again shows the same train, and models made
  // anew each time cost the renderer memory that it never gives back.
  void Deinitialize();

  // Shows the train of the key standing at its final place; an empty key leaves the depot empty. While a train is
  // being made, a later request waits for it and then takes its place: the last one asked is the one shown.
  Task<> LoadTrainStatic(std::string key);
  void ReleaseCurrentTrain();

  // Starts the reveal of the train of the key by the timeline of the other; done once the timeline plays. A train
  // shown rolls out; the timeline's markers release it and put the new one on the deck.
  Task<> LoadTrainFromUnderground(std::string trainKey, std::string timelineKey);
  // Done in the frame after the reveal's timeline stops, at its end or skipped to it.
  Task<> WaitUntilRevealAnimationFinished();
  // Starts the conversion of the shown train; done once its timeline plays.
  Task<> ConvertTrain();
  Task<> WaitUntilConvertAnimationFinished();
  // Takes the playing timeline to its end; it stops in the next frame, as at a normal end.
  void SkipAnimation();

  // The reactions to the timelines' markers; no screen calls them.
  void SwitchTrainMidAnimation();
  void PlayParticles();
  void PlayCameraRollInAnimation();
  // Gives every sound source under the object, hidden ones too, the sound effects' switch and volume.
  void SetAudio(SceneObject& root) const;

  bool IsTrainRevealFinished() const { return isTrainRevealFinished; }
  bool IsTrainConvertFinished() const { return isTrainConvertFinished; }
  const std::string& CachedNextTrainAssetKey() const { return cachedNextTrainAssetKey; }
  Timeline* PlayableDirector() const { return playableDirector.Get(); }
  Animator* CameraAnimator() const { return cameraAnimator.Get(); }
  Animator* PlatformAnimator() const { return platformAnimator.Get(); }
  const DepotSignalReceiver& SignalReceiver() const { return signalReceiver; }
  ParticleMeshSystem* Particles() const { return particles.Get(); }

  CameraBrain* DepotCamera() const { return camera.Get(); }
  SceneObject* RotationPlatform() const { return platform.Get(); }
  SceneObject* LoadedTrain() const { return loadedTrain.Get(); }
  const std::string& LoadedTrainKey() const { return loadedKey; }
  Animator* TrainAnimator() const { return trainAnimator.Get(); }
  bool IsAssetInstantiating() const { return isAssetInstantiating; }

 private:
  Task<> InstantiateTrain(std::string key);
  // The train kept aside if it is the one of the key, shown again; otherwise none, and the one kept aside goes.
  SceneObject* TakeTrainAside(const std::string& key);
  Task<> SwitchTrain(std::string key);
  Task<SceneObject*> SpawnModel(std::string key, SceneObject* container);
  Task<TimelineDefinition> ReadTimeline(std::string key) const;
  // Makes the timeline the director's and binds its tracks: markers always, the deck's lift when asked.
  void Direct(TimelineDefinition definition, bool bindPlatformAnimator);
  void BuildAnimators(SceneObject& lift, SceneObject& shot);

  IWorldStage* stage = nullptr;
  ModelLibrary* library = nullptr;
  DynamicQualitySettings* dynamicQuality = nullptr;
  Ref<CameraBrain> camera;
  Ref<SceneObject> platform;
  Ref<SceneObject> trainContainer;
  Ref<SceneObject> loadedTrain;
  Ref<SceneObject> trainAside;
  Ref<Animator> trainAnimator;
  Ref<SceneObject> deckModel;
  Ref<Timeline> playableDirector;
  Ref<Animator> cameraAnimator;
  Ref<Animator> platformAnimator;
  Ref<ParticleMeshSystem> particles;
  DepotSignalReceiver signalReceiver;
  Subscription markers;
  Subscription revealStopped;
  Subscription convertStopped;
  std::string loadedKey;
  std::string keyAside;
  std::string wantedKey;
  std::string cachedNextTrainAssetKey;
  bool isTrainRevealFinished = true;
  bool isTrainConvertFinished = true;
  bool isAssetInstantiating = false;
  std::uint64_t puffs = 0;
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
  // Shows the depot on a screen: its turntable turned by the screen's `rotation`, its camera's picture drawn at once in
  // `output`, and the `splash` that covered the loading hidden.
  void ShowOn(SceneObject& output, RotationController& rotation, SceneObject& splash) const;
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
