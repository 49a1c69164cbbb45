/*
 * Turns the source's optional parts into the services that GatherQuestLog needs, once CanGather
 * has shown that the required pointers are set.
 */
#include "widgets/quest_log/quest_log_source.h"

namespace Tavrin::Lumex {

QuestLogList QuestLogSource::Gather() const {
  if (!CanGather()) {
    return {};
  }
  const Map* active = Continent ? Continent->ActiveMap() : nullptr;
  // MapId wins over the continent's active map when both are set; an id of 0 from either means
  // there is no map.
  const Id mapId = MapId ? MapId() : active ? active->Id : 0;
  if (mapId == 0) {
    return {};
  }
  const QuestLogServices services{.Clock = *Clock,
                                  .Texts = *Texts,
                                  .Definitions = *Definitions,
                                  .IsSpawnAvailable = IsSpawnAvailable,
                                  .Checks = Checks};
  return GatherQuestLog(mapId, QuestStations->Stations(), *Constructions, services, LiveOps);
}

QuestLog AsQuestLog(const QuestLogList& quests) {
  return {quests.begin(), quests.end()};
}

}  // namespace Tavrin::Lumex
