// Where the quest log of the active map is gathered from: the client's quest stations, building sites and running
// live-ops event, read with the clock, texts and definitions, and the map's answer to which spawn points are open. The
// map's quest log button and the quest log read the same list through it.
#pragma once

#include "client/map/continent_api.h"
#include "widgets/quest_log/live_ops_quest_view_model.h"
#include "widgets/quest_log/quest_log_view_model.h"

namespace Tavrin::Lumex {

struct QuestLogSource {
  QuestStationApi* QuestStations = nullptr;
  ConstructionApi* Constructions = nullptr;
  // Without it the event's quests are left out.
  LiveOpsEventApi* LiveOps = nullptr;
  ContinentApi* Continent = nullptr;
  // The map whose quests are listed, when it is not the continent's active one.
  std::function<Id()> MapId;
  const IClock* Clock = nullptr;
  const ITextsApi* Texts = nullptr;
  const DefinitionSet* Definitions = nullptr;
  // Without it no station or site is available.
  SpawnAvailability IsSpawnAvailable;
  const QuestCheckHelper* Checks = nullptr;

  // Whether there is what a list needs.
  bool CanGather() const {
    return QuestStations && Constructions && (Continent || MapId) && Clock && Texts && Definitions;
  }
  // The quests of the active map; none without a map or what a list needs.
  QuestLogList Gather() const;
};

// The same list as the quest checks read it.
QuestLog AsQuestLog(const QuestLogList& quests);

}  // namespace Tavrin::Lumex
