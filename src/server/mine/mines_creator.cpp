/*
 * Turns a map's spawn points into stored mines and takes them away again with the map. Create
 * builds each record through NewMine, saves the batch and then reports each mine; Delete leaves
 * the work to the removal helper and supplies the mines' texts and event.
 */
#include "server/mine/mines_creator.h"

#include <fmt/format.h>

#include "model/level/level_helper.h"
#include "model/mine/mine_analytics.h"
#include "server/assignment/map_removal.h"

namespace Tavrin::Lumex {

Mine NewMine(const MineDefinition& definition, const SpawnDefinition& spawn, Id mapId, Id continentId) {
  Mine mine;
  mine.Unlocked = definition.UnlockPrice.empty();
  mine.Definition = definition.Id;
  mine.MapId = mapId;
  mine.ContinentId = continentId;
  mine.SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  const MineLevelDefinition* first = definition.LevelRow(1);
  // A definition without a row for level 1 gives a mine with no stock, not a failure.
  mine.LastAmount = first == nullptr ? 0 : first->ResourceCapacity;
  mine.OnRailsTime = definition.OnRailsTime;
  mine.SumTime = definition.SumTime;
  return mine;
}

std::vector<std::shared_ptr<Mine>> MinesCreator::Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId,
                                                        Id continentId) {
  std::vector<std::shared_ptr<Mine>> created;
  for (const SpawnDefinition* spawn : spawns) {
    const MineDefinition* definition = definitions.Find<MineDefinition>(spawn->Selection.DefinitionId);
    if (definition != nullptr) {
      created.push_back(mines.Add(std::make_shared<Mine>(NewMine(*definition, *spawn, mapId, continentId))));
    }
  }
  // With nothing placed there is nothing to save or report.
  if (created.empty()) {
    return created;
  }
  mines.Save();
  for (const auto& mine : created) {
    // Needs no null test: each mine in this list was made from a definition found in the same set
    // above.
    const MineDefinition* definition = definitions.Find(mine->Definition);
    CreateMineAnalyticsEvent event;
    static_cast<MineEventData&>(event) = MineEventDataOf(*mine, *definition);
    event.MapId = mapId;
    analytics.Send(std::move(event));
  }
  return created;
}

Result MinesCreator::Delete(const Session& session) {
  return DeleteFromActiveMap(
      mines, trains, dispatchers, session,
      {.NoneFound = fmt::format("Mines under map Id {} was not found", session.ActiveMapId), .Kind = "Mines"},
      DeleteEventsOf(analytics, &DeleteMineAnalyticsEvent::MineId));
}

}  // namespace Tavrin::Lumex
