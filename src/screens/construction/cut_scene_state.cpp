/*
 * Looks up the timeline of a finished stage and plays it on the map, or leaves at once when the
 * lookup fails. The state follows the chain from construction id to site, spawn definition, root
 * stage component and timeline, then hands the result to its controller. There camera clips turn
 * the world's camera and markers go to the receiver. The timeline's stop comes back over the
 * screen's bus as CutSceneFinishedEvent, which returns the player to the previous checkpoint.
 */
#include "screens/construction/cut_scene_state.h"

#include "engine/scene/scene_object.h"
#include "screens/construction/construction_screen_names.h"
#include "world/environment/stage_components.h"

namespace Tavrin::Lumex {

void IncreaseStageSignalReceiver::OnNotify(const TimelineMarker& marker) const {
  Log::Debug("OnNotify: " + marker.Name);
  // A marker that matches no component is logged and skipped, and the timeline plays on.
  IStageComponent* component = stages ? stages->GetStageComponent(marker.Name) : nullptr;
  if (!component) {
    Log::Error("Could not find stage component with key: " + marker.Name);
    return;
  }
  component->RunVFX(true);
}

void CutSceneViewController::RunTimeline(Timeline& timeline, SpawnInfo site,
                                         const IncreaseStageSignalReceiver& receiver) {
  for (const TimelineTrack& track : timeline.Definition().Tracks) {
    if (track.Kind == CutSceneCameraTrackKind && world) {
      timeline.Bind(track.Name, [world = world, site](const ClipProgress& progress) {
        // Progress 0 to 1 becomes an angle from -25 to +25 degrees: 0.5 gives 0 and 0.75 gives
        // 12.5.
        world->CircleAround(site, CutSceneState::CircleDegrees * static_cast<float>(progress.Normalized - 0.5));
      });
    }
  }
  // Both subscriptions are made before Play, so that a marker at the very start is heard too.
  marked = timeline.MarkerReached.Subscribe([receiver](const TimelineMarker& marker) { receiver.OnNotify(marker); });
  stopped = timeline.Stopped.Subscribe([this] { Events().FireEvent(CutSceneFinishedEvent{}); });
  timeline.SetTime(0);
  timeline.Play();
}

// The base is built first and reads World before the services are moved from. The receiver reads
// the member, so services must stay declared before it.
CutSceneState::CutSceneState(ViewVortexManager& manager, DeliveryScreenServices screenServices)
    : Displayable(manager, std::make_unique<CutSceneViewController>(screenServices.Common.World)),
      services(std::move(screenServices)),
      receiver(services.Stages) {}

CutSceneState::~CutSceneState() {
  EndLifetime();
}

void CutSceneState::OnEventRegister(EventBuilder& events) {
  events.AddListener(*this, &CutSceneState::OnFinished);
}

Task<> CutSceneState::OnTransitionIn(TransitionInfoPtr info) {
  services.Common.SetRenderState(RenderState::WorldAndUI);
  const auto* arguments = info->Opened(ScreenNames::CutScene);
  const Construction* site = arguments && services.Constructions
                                 ? services.Constructions->GetConstruction(arguments->ConstructionId)
                                 : nullptr;
  const auto* spawn = site ? services.Common.Definitions->Find(site->SpawnInfo.SpawnDefinitionSelection) : nullptr;
  auto* root = spawn && services.Stages
                   ? dynamic_cast<RootStageComponent*>(services.Stages->GetStageComponent(spawn->Name))
                   : nullptr;
  // A root implies that the arguments and the site were found, so the one null check below covers
  // the whole chain.
  Timeline* timeline = root ? root->GetTimelinePlayer(arguments->Stage) : nullptr;
  if (!timeline) {
    // Nothing to play: the site's screen shows the stage's reward at once.
    SwitchToPreviousCheckpoint();
    co_return;
  }
  View().RunTimeline(*timeline, site->SpawnInfo, receiver);
  // The film shows the site alone: no pin stands over the letterbox, and the map takes no taps.
  if (services.Common.Environment) {
    services.Common.Environment->HideEnvironmentSubsystem();
    services.Common.Environment->DisableMapInteraction();
  }
}

Task<> CutSceneState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (services.Common.Environment) {
    services.Common.Environment->ShowEnvironmentSubsystem();
    services.Common.Environment->EnableMapInteraction();
  }
  co_return;
}

}  // namespace Tavrin::Lumex
