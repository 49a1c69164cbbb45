// The events that the main map's own controls fire on its bus, and that other screens with the same controls share.
// Each asks for a screen or a dialog; the screen's state decides what opens.
#pragma once

#include <string>

#include "base/types/id.h"

namespace Tavrin::Lumex {

// The depot.
struct TrainStationOpenEvent {};
// The quest screen; the section key picks its tab ("DailyLoginTab"), empty for the first.
struct OpenQuestScreenEvent {
  std::string SectionKey;
};
struct OpenMegaBoxEvent {};
struct OpenGatchaChestEvent {};
struct OpenTrainDispatcherEvent {};
struct OpenSettingsEvent {};
struct OpenRateUsEvent {};
struct OpenQuestLogEvent {};
struct OpenContinentEvent {};
struct OpenDebugMenuEvent {};
struct BattlePassOpenEvent {};
// The live event's button.
struct LiveOpsOpenEvent {};
// Skips the tutorial's current step.
struct OpenSkipOnboardingEvent {};

// The tracked quest's claim button.
struct QuestCompletedEvent {
  Tavrin::Id QuestStationId = 0;
  std::string QuestStationAsset2DKey;
};

}  // namespace Tavrin::Lumex
