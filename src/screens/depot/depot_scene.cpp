/*
 * Builds the depot's room in code, swaps trains on its deck and draws it all into a texture for
 * the screens. DepotScenes loads a depot on first request, has it built once and caches it;
 * openings then run Initialize and closings Deinitialize. Animators turn a state and its progress
 * into positions, while timelines send signals that release or switch the train, puff particles
 * and roll the camera in. Overlapping train requests meet in wantedKey, where the last one asked
 * wins. Build comes before any train or timeline call, since those use the objects it makes.
 */
#include "screens/depot/depot_scene.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/paths.h"
#include "base/scope_guard.h"
#include "engine/audio/sound_behaviours.h"
#include "engine/scene/scene.h"
#include "engine/ui/interface_node.h"
#include "engine/world/pose.h"
#include "engine/world/world_models.h"
#include "framework/host/common_locator.h"
#include "framework/services/asset_manager.h"
#include "screens/start/start_components.h"
#include "world/environment/stage_components.h"

namespace Tavrin::Lumex {
namespace {

// Where the depot camera stands and what it looks at: the train on the turntable, a little from the side and above.
constexpr glm::vec3 CameraPosition{13.5f, 7.5f, -15.5f};
constexpr glm::vec3 CameraTarget{-1.5f, 1.2f, 0.5f};
// A roll out takes the train this far off the deck, along its own length.
constexpr float RollOutDistance = 14;
constexpr float RollOutSeconds = 1.2f;
// A reveal sinks the deck this far into the pit, where the new train is put on it.
constexpr float PitDepth = 3.5f;
// The camera rolls in from this far back along its line of sight.
constexpr float RollInDistance = 6;
constexpr float RollInSeconds = 1.6f;
constexpr float ParticleSeconds = 1.4f;
// The side of the depot's shadow map in texels below the highest quality. The room is small and the camera close to
// the train: 512 texels draw its shadows as 1024 do, and Qt keeps the map for as long as the picture lives, hidden or
// not (8 MB at 1024 texels a side, 2 MB at 512).
constexpr int ShadowMapSize = 512;

const Rgb DepotSky = RgbFromHex(0x24384a);

Lighting DepotLight() {
  Lighting light;
  // Light from the roof's windows, warm over the deck, and a cooler fill from the open doors.
  light.TowardsSun = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.4f));
  light.Sun = Rgb(0.58f, 0.5f, 0.36f);
  light.Ambient = Rgb(0.6f, 0.63f, 0.72f);
  return light;
}

}  // namespace

// The two resting states have no duration; rolling out lasts RollOutSeconds. The transitions name
// a target and a trigger but no source state, and each trigger shares its name with the state it
// leads to, so renaming one constant changes both.
AnimatorDefinition DepotTrainAnimator() {
  AnimatorDefinition definition;
  definition.Parameters = {{.Name = DepotAnimation::FinalPositionTrigger}, {.Name = DepotAnimation::RollingOutTrigger}};
  // A train comes in placed and is sent to its final position at once, so that no trigger is left waiting.
  AnimatorLayer layer{.Name = "Train", .Entry = "Placed"};
  layer.States = {{.Name = "Placed", .Tag = "rest"},
                  {.Name = DepotAnimation::FinalPositionTrigger, .Tag = "rest"},
                  {.Name = DepotAnimation::RollingOutTrigger, .Tag = "rolling", .Duration = RollOutSeconds}};
  layer.Transitions = {{.To = DepotAnimation::FinalPositionTrigger, .Trigger = DepotAnimation::FinalPositionTrigger},
                       {.To = DepotAnimation::RollingOutTrigger, .Trigger = DepotAnimation::RollingOutTrigger}};
  definition.Layers.push_back(std::move(layer));
  return definition;
}

// Slow at both ends and fastest in the middle. A share of 0.25 gives 0.0625, 0.5 gives 0.5 from
// either branch, and 0.75 gives 1 - 0.125 / 2 = 0.9375. The share is not clamped here, so callers
// keep it within 0 to 1.
float EaseInOutCubic(float share) {
  if (share < 0.5f) {
    return 4 * share * share * share;
  }
  const float rest = 2 - 2 * share;
  return 1 - rest * rest * rest / 2;
}

// Turns the forward axis by the rotation and measures its heading about the vertical. The
// arctangent gives -180 to 180 degrees, which is wrapped to 0 up to but not including 360: a
// heading of -90 comes out as 270.
float YawDegrees(const glm::quat& rotation) {
  const glm::vec3 facing = rotation * glm::vec3(0, 0, 1);
  const float degrees = glm::degrees(std::atan2(facing.x, facing.z));
  const float wrapped = std::fmod(degrees + 360.0f, 360.0f);
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

void PlatformRotatorBehaviour::ProcessFrame(SceneObject* bound, double clipTime, double clipDuration) {
  // The starting yaw and the target are taken on the first frame only. Later frames work from
  // these and the clip's time, not from the angle the deck has reached, so the turn does not build
  // up error.
  if (!platformTransform) {
    if (bound == nullptr) {
      LogManager::GetLogger("Depot").Error("platformTransform is not Transform");
      return;
    }
    platformTransform = Ref<SceneObject>(*bound);
    initialRotation = YawDegrees(bound->LocalRotation());
    // Picks the shorter way back to zero: from 270 the deck goes on up to 360, from 90 it goes
    // down to 0. Exactly 180 turns down to 0.
    targetYRotation = initialRotation > 180 ? 360.0f : 0.0f;
  }
  // A clip without a duration counts as finished, which avoids a division by zero and puts the
  // deck straight at its target.
  const float share = clipDuration > 0 ? static_cast<float>(std::clamp(clipTime / clipDuration, 0.0, 1.0)) : 1.0f;
  // From 270 towards 360, a quarter of the clip gives 270 + 90 * 0.0625, about 275.6 degrees, and
  // half of it gives 315.
  const float yaw = initialRotation + (targetYRotation - initialRotation) * EaseInOutCubic(share);
  platformTransform->SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
}

// Gives each clip of the track its own rotator, so each reads its own starting yaw. The rotators
// are found by the clip's address: the track must be the one inside the timeline's own definition,
// not a copy of it. The bound function shares ownership of the map and so keeps it alive.
void BindPlatformRotatorTrack(Timeline& timeline, const TimelineTrack& track, Ref<SceneObject> platform) {
  auto clips = std::make_shared<std::map<const TimelineClip*, PlatformRotatorBehaviour>>();
  for (const TimelineClip& clip : track.Clips) {
    clips->try_emplace(&clip);
  }
  timeline.Bind(track.Name, [clips, platform](const ClipProgress& progress) {
    const auto found = clips->find(progress.Clip);
    if (found != clips->end()) {
      found->second.ProcessFrame(platform.Get(), progress.Time, progress.Clip->Duration);
    }
  });
}

void DepotSignalReceiver::Add(std::string signal, std::function<void()> reaction) {
  // A second reaction to the same signal replaces the first.
  reactions.insert_or_assign(std::move(signal), std::move(reaction));
}

void DepotSignalReceiver::OnNotify(const TimelineMarker& marker) const {
  // A marker without a reaction is passed over silently.
  if (const auto found = reactions.find(marker.Name); found != reactions.end()) {
    found->second();
  }
}

// Makes the room, the deck, the camera, the animators, the director and the signal reactions, in
// that order because later parts hang on earlier ones. It adds objects and behaviours each time it
// runs, so it is meant to run once for a loaded depot. The stage, the library and the quality
// settings are kept as plain pointers and must outlive their use here.
void DepotComponent::Build(IWorldStage& onStage, ModelLibrary& models, DynamicQualitySettings* quality) {
  stage = &onStage;
  library = &models;
  dynamicQuality = quality;
  Scene& scene = Object().OwnerScene();
  stage->SetSky(DepotSky);
  stage->SetLighting(DepotLight());
  WorldModels spawner(models, onStage);
  SceneObject& room = scene.CreateObject("DepotRoom", onStage.MakeNode());
  if (!interiorModelKey.empty()) {
    spawner.Spawn(interiorModelKey, scene, &room);
  }
  SceneObject& deck = room.CreateChild("RotationPlatform", onStage.MakeNode());
  if (!platformModelKey.empty()) {
    // Kept apart from the deck object: the deck is what turns and sinks, while this model holds
    // the mesh that PlayParticles uses.
    deckModel = Ref<SceneObject>(spawner.Spawn(platformModelKey, scene, &deck));
  }
  platform = Ref<SceneObject>(deck);
  // A child of the deck, so the train turns, sinks and rises with it.
  trainContainer = Ref<SceneObject>(deck.CreateChild("TrainContainer", onStage.MakeNode()));

  SceneObject& eye = room.CreateChild("DepotCamera", onStage.MakeNode());
  auto& brain = eye.AddBehaviour<CameraBrain>();
  brain.Channel = DepotAnimation::CameraChannel;
  brain.Stage = &onStage;
  brain.DefaultBlend = {.Style = BlendStyle::Cut, .Seconds = 0};
  auto& shot = room.CreateChild("DepotVirtualCamera", onStage.MakeNode()).AddBehaviour<VirtualCamera>();
  shot.Channel = DepotAnimation::CameraChannel;
  shot.FieldOfView = 34;
  shot.Object().SetLocalPosition(CameraPosition);
  // The direction is the target minus the position, here (-15, -6.3, 16): forward, and a little
  // downwards.
  shot.Object().SetLocalRotation(Pose::Facing(CameraPosition, CameraTarget - CameraPosition).Rotation);
  camera = Ref<CameraBrain>(brain);

  BuildAnimators(deck, shot.Object());
  playableDirector = Ref<Timeline>(room.AddBehaviour<Timeline>("the depot's director"));
  particles = Ref<ParticleMeshSystem>(room.AddBehaviour<ParticleMeshSystem>(onStage));
  signalReceiver.Add(DepotAnimation::ReleaseTrainSignal, [this] { ReleaseCurrentTrain(); });
  signalReceiver.Add(DepotAnimation::SwitchTrainSignal, [this] { SwitchTrainMidAnimation(); });
  signalReceiver.Add(DepotAnimation::PlayParticlesSignal, [this] { PlayParticles(); });
  signalReceiver.Add(DepotAnimation::CameraRollInSignal, [this] { PlayCameraRollInAnimation(); });
}

// Switches the room back on after Deinitialize and chooses the drawing quality afresh, so a
// setting changed between openings takes effect at the next one.
void DepotComponent::Initialize() {
  if (auto* room = platform ? platform->Parent() : nullptr) {
    room->SetActive(true);
  }
  if (stage == nullptr) {
    return;
  }
  // Shadows belong to the depot's level 3; multisampling only to the dynamic quality's highest level.
  const bool high = dynamicQuality && dynamicQuality->SelectedQualityLevel() == DynamicQualityLevel::High;
  if (high) {
    stage->SetQuality(QualityLevel::High);
    return;
  }
  // Preview level 3 and above starts from the medium preset, anything lower from the low one.
  // Multisampling is then taken off and the shadow map capped at 512 texels; a preset that is
  // already smaller keeps its size.
  DrawingQuality quality = QualityOf(trainPreviewQualityLevel >= 3 ? QualityLevel::Medium : QualityLevel::Low);
  quality.Samples = 1;
  quality.ShadowMapSize = std::min(quality.ShadowMapSize, ShadowMapSize);
  stage->SetDrawingQuality(quality);
}

void DepotComponent::Deinitialize() {
  // A train still being made now finds that its key is no longer wanted, and InstantiateTrain
  // destroys it instead of putting it on the deck.
  wantedKey.clear();
  SceneObject* train = loadedTrain.Get();
  if (train != nullptr && !isAssetInstantiating) {
    // At most one train waits aside, so the earlier one goes before this one takes its place.
    if (auto* before = trainAside.Get(); before != nullptr && before != train) {
      before->Destroy();
    }
    train->SetActive(false);
    trainAside = loadedTrain;
    keyAside = loadedKey;
    // With the reference emptied, the ReleaseCurrentTrain below finds nothing to destroy. It does
    // destroy a train that was not put aside because another was being made.
    loadedTrain = Ref<SceneObject>();
    trainAnimator = Ref<Animator>();
    loadedKey.clear();
  }
  ReleaseCurrentTrain();
  // A timeline cut short can leave the deck sunk or turned, so its lift and its rotation are both
  // set back for the next opening.
  if (auto* lift = platformAnimator.Get()) {
    lift->Play("Up");
  }
  if (auto* deck = platform.Get()) {
    deck->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* room = deck->Parent()) {
      room->SetActive(false);
    }
  }
  trainAnimator = Ref<Animator>();
}

// Destroys the train on the deck and forgets it. The wanted key and the train put aside stay as
// they are, so a request under way goes on.
void DepotComponent::ReleaseCurrentTrain() {
  if (auto* train = loadedTrain.Get()) {
    logger.Debug("[DEPOT] Releasing train : " + train->Name());
    train->Destroy();
  }
  loadedTrain = Ref<SceneObject>();
  trainAnimator = Ref<Animator>();
  loadedKey.clear();
}

// Replaces the train on the deck without a timeline. If another train is being made, the call only
// records its key and returns at once, so its end does not mean that the train stands. An empty
// key just clears the deck.
Task<> DepotComponent::LoadTrainStatic(std::string key) {
  SetAudio(Object());
  wantedKey = key;
  if (isAssetInstantiating) {
    // The train being made makes way for this one once it stands.
    co_return;
  }
  ReleaseCurrentTrain();
  if (key.empty()) {
    co_return;
  }
  co_await InstantiateTrain(std::move(key));
}

// Hands out the train put aside at the last closing if it is the one asked for, which spares
// making it again. Otherwise that train is destroyed and null tells the caller to make one. Either
// way nothing is left aside afterwards.
SceneObject* DepotComponent::TakeTrainAside(const std::string& key) {
  SceneObject* aside = trainAside.Get();
  trainAside = Ref<SceneObject>();
  const bool same = keyAside == key;
  keyAside.clear();
  if (aside != nullptr && same) {
    aside->SetActive(true);
    return aside;
  }
  if (aside != nullptr) {
    aside->Destroy();
  }
  return nullptr;
}

Task<> DepotComponent::InstantiateTrain(std::string key) {
  isAssetInstantiating = true;
  const ScopeGuard done([this] { isAssetInstantiating = false; });
  const Ref<DepotComponent> self(*this);
  // A request that came while a train was being made takes its place, until the last one asked stands.
  while (true) {
    logger.Debug("[DEPOT] Instantiating train : " + key);
    SceneObject* made = TakeTrainAside(key);
    if (made == nullptr) {
      // InstantiateModel, where set, makes the train in place of SpawnModel.
      made =
          co_await (InstantiateModel ? InstantiateModel(key, *trainContainer) : SpawnModel(key, trainContainer.Get()));
    }
    if (!self) {
      co_return;
    }
    if (made == nullptr) {
      throw std::runtime_error("The depot could not make the train " + key);
    }
    // If B is asked for while A is being made, A is destroyed here and the loop starts again with
    // B. If A is asked for again before it is done, the keys match and A stays. An empty key means
    // the depot was closed or cleared, and nothing more is made.
    if (wantedKey != key) {
      made->Destroy();
      ReleaseCurrentTrain();
      if (wantedKey.empty()) {
        co_return;
      }
      key = wantedKey;
      continue;
    }
    loadedTrain = Ref<SceneObject>(*made);
    loadedKey = key;
    // A train taken from aside may have been put away while rolling out, so its place and rotation
    // are reset.
    made->SetLocalRotation(glm::quat(1, 0, 0, 0));
    made->SetLocalPosition(glm::vec3(0));
    auto* animator = made->Get<Animator>();
    // A train taken from aside still has its animator; adding another would have two of them
    // moving it.
    if (animator == nullptr) {
      animator = &made->AddBehaviour<Animator>(DepotTrainAnimator(), "DepotTrain");
      // Rolling out, the train runs off the deck along its length, gathering speed.
      animator->Published = [train = Ref<SceneObject>(*made)](std::size_t, const AnimatorStateInfo& state) {
        if (auto* shown = train.Get()) {
          const float share =
              state.IsName(DepotAnimation::RollingOutTrigger) ? static_cast<float>(state.NormalizedTime) : 0.0f;
          // The squared share makes it gather speed: 3.5 units off at half the time, 14 at the
          // end. Any other state holds the train at the centre of the deck.
          shown->SetLocalPosition({0, 0, RollOutDistance * share * share});
        }
      };
    }
    trainAnimator = Ref<Animator>(*animator);
    animator->SetTrigger(DepotAnimation::FinalPositionTrigger);
    // A step of zero time lets the animator take the trigger now instead of at the next frame.
    animator->Evaluate(0);
    SetAudio(*made);
    co_return;
  }
}

void DepotComponent::BuildAnimators(SceneObject& lift, SceneObject& shot) {
  // The deck's lift: the animation tracks of a reveal name the state to play for each clip.
  AnimatorDefinition deck;
  AnimatorLayer layer{.Name = "Deck", .Entry = "Up"};
  layer.States = {{.Name = "Up", .Tag = "up"},
                  {.Name = "Sinking", .Tag = "moving", .Duration = 1},
                  {.Name = "Underground", .Tag = "down"},
                  {.Name = "Rising", .Tag = "moving", .Duration = 1}};
  deck.Layers.push_back(std::move(layer));
  auto& lifted = lift.AddBehaviour<Animator>(std::move(deck), "the depot's deck");
  lifted.Published = [deck = Ref<SceneObject>(lift)](std::size_t, const AnimatorStateInfo& state) {
    if (auto* shown = deck.Get()) {
      const float time = static_cast<float>(std::clamp(state.NormalizedTime, 0.0, 1.0));
      // The depth is a share of PitDepth: halfway through sinking it is 0.5, which puts the deck
      // at -1.75, and underground it is 1, at -3.5. The state named Up keeps it at 0.
      float depth = 0;
      if (state.IsName("Sinking")) {
        depth = EaseInOutCubic(time);
      } else if (state.IsName("Underground")) {
        depth = 1;
      } else if (state.IsName("Rising")) {
        depth = 1 - EaseInOutCubic(time);
      }
      // Only the height is written, so the deck keeps its other two coordinates.
      glm::vec3 position = shown->LocalPosition();
      position.y = -PitDepth * depth;
      shown->SetLocalPosition(position);
    }
  };
  platformAnimator = Ref<Animator>(lifted);

  // The camera's roll in: from further back along its line of sight to where it films the train.
  AnimatorDefinition eye;
  eye.Parameters = {{.Name = DepotAnimation::RollingInTrigger}};
  AnimatorLayer rolling{.Name = "Camera", .Entry = "Still"};
  // The roll in falls back to Still by itself. Still films from the same place where the roll in
  // ends, so the picture does not jump.
  rolling.States = {
      {.Name = "Still", .Tag = "still"},
      {.Name = DepotAnimation::RollingInTrigger, .Tag = "rolling", .Duration = RollInSeconds, .Next = "Still"}};
  rolling.Transitions = {{.To = DepotAnimation::RollingInTrigger, .Trigger = DepotAnimation::RollingInTrigger}};
  eye.Layers.push_back(std::move(rolling));
  auto& filming = shot.AddBehaviour<Animator>(std::move(eye), "the depot's camera");
  filming.Published = [camera = Ref<SceneObject>(shot)](std::size_t, const AnimatorStateInfo& state) {
    if (auto* shown = camera.Get()) {
      const float share = state.IsName(DepotAnimation::RollingInTrigger)
                              ? EaseInOutCubic(static_cast<float>(std::clamp(state.NormalizedTime, 0.0, 1.0)))
                              : 1.0f;
      // The camera stands about 22.8 units from its target, so the roll in starts about 28.8 away
      // and closes the last 6.
      const glm::vec3 back = glm::normalize(CameraPosition - CameraTarget) * RollInDistance;
      shown->SetLocalPosition(CameraPosition + back * (1 - share));
    }
  };
  cameraAnimator = Ref<Animator>(filming);
}

// Takes the timeline from LoadTimeline where that is set, otherwise from a JSON text of the asset
// manager. Unknown members are refused, so a misspelt field shows up as an error instead of being
// ignored.
Task<TimelineDefinition> DepotComponent::ReadTimeline(std::string key) const {
  if (LoadTimeline) {
    co_return co_await LoadTimeline(std::move(key));
  }
  const auto assets = CommonLocator::Global().TryGet<AssetManager>();
  if (!assets) {
    throw std::runtime_error("The depot has no asset manager to read the timeline " + key);
  }
  co_return FromJson<TimelineDefinition>(co_await assets->LoadText(key), UnknownMembers::Refuse);
}

// Loads a timeline into the director and ties its tracks to the depot by their kind; tracks of
// other kinds stay unbound. The definition goes in first because the bindings point at the clips
// the director now holds. Bindings and the marker subscription of the previous timeline are
// dropped, or its signals would still be answered.
void DepotComponent::Direct(TimelineDefinition definition, bool bindPlatformAnimator) {
  Timeline& director = *playableDirector;
  director.SetDefinition(std::move(definition));
  director.ClearBindings();
  markers = {};
  logger.Debug("[DEPOT] Playing timeline: " + director.Definition().Name);
  for (const TimelineTrack& track : director.Definition().Tracks) {
    if (track.Kind == DepotAnimation::SignalTrackKind) {
      markers =
          director.MarkerReached.Subscribe([this](const TimelineMarker& marker) { signalReceiver.OnNotify(marker); });
    } else if (track.Kind == DepotAnimation::AnimationTrackKind && bindPlatformAnimator) {
      director.Bind(track.Name, [lift = platformAnimator](const ClipProgress& progress) {
        if (auto* animator = lift.Get()) {
          // The clip's name is the name of the lift's state: a clip called Sinking at half its
          // length shows the deck half sunk.
          animator->Play(progress.Clip->Name, 0, progress.Normalized);
        }
      });
    } else if (track.Kind == DepotAnimation::PlatformRotatorTrackKind) {
      BindPlatformRotatorTrack(director, track, platform);
    }
  }
}

// Starts a reveal and returns once it plays, not when it ends; WaitUntilRevealAnimationFinished
// waits for the end. The new train's key is stored first, because the train is made only when the
// timeline sends its switch signal.
Task<> DepotComponent::LoadTrainFromUnderground(std::string trainKey, std::string timelineKey) {
  SetAudio(Object());
  // Cleared before the first wait, so that a caller who starts waiting meanwhile does not see the
  // last reveal's end.
  isTrainRevealFinished = false;
  cachedNextTrainAssetKey = trainKey;
  const Ref<DepotComponent> self(*this);
  TimelineDefinition timeline = co_await ReadTimeline(std::move(timelineKey));
  if (!self) {
    co_return;
  }
  Direct(std::move(timeline), true);
  // Subscribed before Play, so that even a timeline that stops at once is noticed.
  revealStopped = playableDirector->Stopped.Subscribe([this] { isTrainRevealFinished = true; });
  playableDirector->Play();
  if (auto* animator = trainAnimator.Get()) {
    animator->SetTrigger(DepotAnimation::RollingOutTrigger);
  }
}

// Runs like a reveal, but with a fixed timeline, without the lift and without storing a next
// train.
Task<> DepotComponent::ConvertTrain() {
  isTrainConvertFinished = false;
  const Ref<DepotComponent> self(*this);
  TimelineDefinition timeline = co_await ReadTimeline(DepotAnimation::ConvertTimelineKey);
  if (!self) {
    co_return;
  }
  Direct(std::move(timeline), false);
  convertStopped = playableDirector->Stopped.Subscribe([this] {
    if (auto* deck = platform.Get()) {
      // Brings the deck to exactly zero, whatever angle the rotator clip left it at.
      deck->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    isTrainConvertFinished = true;
  });
  playableDirector->Play();
  if (auto* animator = trainAnimator.Get()) {
    animator->SetTrigger(DepotAnimation::RollingOutTrigger);
  }
}

Task<> DepotComponent::WaitUntilRevealAnimationFinished() {
  // Also ends when the depot is gone, since nothing would set the flag then and the caller would
  // wait for good. ConvertTrain's wait follows the same rule.
  co_await Loop().WaitUntil([self = Ref<DepotComponent>(*this)] { return !self || self->isTrainRevealFinished; });
}

Task<> DepotComponent::WaitUntilConvertAnimationFinished() {
  co_await Loop().WaitUntil([self = Ref<DepotComponent>(*this)] { return !self || self->isTrainConvertFinished; });
}

// Moves the director to its end. The finished flags are not set here: they still depend on the
// director's stop.
void DepotComponent::SkipAnimation() {
  if (auto* director = playableDirector.Get()) {
    director->SetTime(director->Duration());
  }
}

void DepotComponent::SwitchTrainMidAnimation() {
  Detach(SwitchTrain(cachedNextTrainAssetKey));
}

// Puts the next train on the deck in the middle of a timeline. Unlike LoadTrainStatic it does not
// release the train standing there; that is left to the timeline's release signal.
Task<> DepotComponent::SwitchTrain(std::string key) {
  wantedKey = key;
  if (isAssetInstantiating) {
    // The train being made makes way for this one once it stands.
    co_return;
  }
  co_await InstantiateTrain(key);
  logger.Debug("[DEPOT] Switching train : " + key);
}

void DepotComponent::PlayParticles() {
  auto* system = particles.Get();
  SceneObject* deck = deckModel.Get();
  const auto* model = deck ? dynamic_cast<const ModelNode*>(&deck->Node()) : nullptr;
  // A deck without a model, or whose model shows no mesh, gives no particles.
  if (system == nullptr || model == nullptr || !model->ShownMesh()) {
    return;
  }
  system->Play(*model->ShownMesh(), *deck, ParticleSeconds, ++puffs);
}

void DepotComponent::PlayCameraRollInAnimation() {
  if (auto* animator = cameraAnimator.Get()) {
    animator->SetTrigger(DepotAnimation::RollingInTrigger);
  }
}

// Copies the sound settings of this moment to the sources under the root. Sources added later are
// not reached, which is why each new train gets its own call.
void DepotComponent::SetAudio(SceneObject& root) const {
  const auto audio = CommonLocator::Global().TryGet<Audio::AudioManager>();
  if (!audio) {
    return;
  }
  const bool muted = !audio->Sfx().IsEnabled();
  const float volume = audio->Sfx().GetVolume();
  // Inactive sources are included, so that one switched on later already has the right volume.
  for (auto* source : root.FindAllInChildren<SoundSource>(Inactive::Include)) {
    source->Source.SetMuted(muted);
    source->Source.SetVolume(volume);
  }
}

Task<SceneObject*> DepotComponent::SpawnModel(std::string key, SceneObject* container) {
  if (library == nullptr || stage == nullptr || !library->Contains(key)) {
    throw std::runtime_error("There is no depot model " + key);
  }
  WorldModels spawner(*library, *stage);
  co_return &spawner.Spawn(key, Object().OwnerScene(), container);
}

// Hooks a screen up to the depot: dragging turns the deck, and the picture goes into the output.
// The camera is refreshed and the picture placed before the splash is hidden, so the splash covers
// the preparation.
void DepotSceneDataModel::ShowOn(SceneObject& output, RotationController& rotation, SceneObject& splash) const {
  if (auto* platform = DepotComponent()->RotationPlatform()) {
    rotation.SetTargetTransform(*platform);
  }
  if (auto* camera = DepotComponent()->DepotCamera()) {
    camera->Refresh(0);
  }
  ShowIn(output);
  splash.SetActive(false);
}

void DepotSceneDataModel::ShowIn(SceneObject& output) const {
  if (!Texture) {
    return;
  }
  SceneObject& surface = Texture->Surface();
  surface.SetParent(&output, Placement::KeepLocal);
  surface.SetActive(true);
  if (auto* item = dynamic_cast<InterfaceNode*>(&surface.Node())) {
    // The picture takes the output's size only where both are interface nodes; otherwise it keeps
    // its own.
    if (const auto* frame = dynamic_cast<const InterfaceNode*>(&output.Node())) {
      item->SetSize(frame->Size());
    }
  }
  surface.SetLocalPosition(glm::vec3(0));
}

// Puts the depot away but keeps it loaded for the next opening. The picture returns to the depot
// first, since as a child of the screen's output it would be destroyed along with that. Nothing
// happens once the depot itself is gone.
void DepotSceneDataModel::Deinitialize() const {
  if (auto* depot = Depot.Get()) {
    if (Texture) {
      Texture->Surface().SetParent(&depot->Object(), Placement::KeepLocal);
      Texture->Surface().SetActive(false);
    }
    depot->Object().SetActive(false);
    depot->Deinitialize();
  }
}

DepotScenes::DepotScenes(FrameLoop& loop, DynamicQualitySettings* quality) : loop(loop), quality(quality) {
  // Every depot built here keeps a pointer to this library and spawns trains from it later, so the
  // library has to outlive them.
  models.AddFolder(ContentFolder() / "models");
}

DepotScenes::~DepotScenes() = default;

void DepotScenes::HideShown() {
  for (const auto& [key, model] : cached) {
    // Only depots still switched on are put away, so calling this twice does no harm.
    if (auto* depot = model->Depot.Get(); depot && depot->Object().ActiveSelf()) {
      model->Deinitialize();
    }
  }
}

// Returns a depot ready to show, loading and building it only when the cache has none or its depot
// has been destroyed. The cache owns the returned model, so the pointer holds until that entry is
// replaced.
Task<DepotSceneDataModel*> DepotScenes::LoadDepotToTexture(std::string key) {
  auto found = cached.find(key);
  if (found == cached.end() || !found->second->Depot) {
    Scene* scene = co_await loop.LoadScene(key, LoadMode::Additive);
    auto* depot = scene->Find<DepotComponent>(Inactive::Include);
    if (depot == nullptr) {
      // Unloaded before the throw, or the useless scene would stay in the game.
      loop.UnloadScene(*scene);
      throw std::runtime_error(fmt::format("The depot scene {} has no depot component", key));
    }
    auto made = std::make_unique<DepotSceneDataModel>();
    made->Depot = Ref<DepotComponent>(*depot);
    made->SceneName = scene->Name();
    made->Texture =
        std::make_unique<RenderTexture>(loop, PictureSize, 24, RenderTextureFormat::Default, TextureFilter::Bilinear);
    // Waits under the depot until ShowIn moves it into a screen.
    made->Texture->Surface().SetParent(&depot->Object(), Placement::KeepLocal);
    depot->Build(made->Texture->Stage(), models, quality);
    found = cached.insert_or_assign(key, std::move(made)).first;
  }
  DepotSceneDataModel& model = *found->second;
  // Runs for a cached depot too, because Deinitialize switched it off at the last closing.
  model.Depot->Object().SetActive(true);
  model.Depot->Initialize();
  co_return &model;
}

}  // namespace Tavrin::Lumex
