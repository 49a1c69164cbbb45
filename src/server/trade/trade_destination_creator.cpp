/*
 * Turns a map's spawn points into stored trade destinations and clears those of the active map.
 * Creation builds each record from its definition and spawn point, saves the table once, then
 * reports each new destination to analytics. Deletion is handed to the shared map removal with
 * this kind's texts and event.
 */
#include "server/trade/trade_destination_creator.h"

#include <fmt/format.h>

#include "server/assignment/map_removal.h"

namespace Tavrin::Lumex {

TradeDestination NewTradeDestination(const TradeDestinationDefinition& definition, const SpawnDefinition& spawn,
                                     Id mapId) {
  TradeDestination destination;
  // Keeps the spawn point's own id, which is separate from the id of the trade destination
  // definition it selects.
  destination.SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  destination.MapId = mapId;
  destination.Unlocked = definition.UnlockPrice.empty();
  destination.DefinitionId = definition.Id;
  return destination;
}

// With three spawn points of which the second selects something else, two records are made, and
// the ids answered are those of the first and third.
std::vector<Id> TradeDestinationCreator::Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId) {
  std::vector<std::pair<Id, const TradeDestinationDefinition*>> created;
  for (const SpawnDefinition* spawn : spawns) {
    const auto* definition = definitions.Find<TradeDestinationDefinition>(spawn->Selection.DefinitionId);
    if (definition == nullptr) {
      continue;
    }
    // The id is read from the record Add returns, as the new record is built without one.
    const auto added =
        destinations.Add(std::make_shared<TradeDestination>(NewTradeDestination(*definition, *spawn, mapId)));
    created.emplace_back(added->Id, definition);
  }
  destinations.Save();
  std::vector<Id> ids;
  // Events go out only after the save, which is why the loop above keeps each id with its
  // definition.
  for (const auto& [id, definition] : created) {
    CreateTradeDestinationAnalyticsEvent event;
    event.TradeDestinationId = id;
    event.TradeDestinationDefinitionId = definition->Id;
    event.TradeDestinationName = definition->Name;
    event.MapId = mapId;
    analytics.Send(std::move(event));
    ids.push_back(id);
  }
  return ids;
}

void TradeDestinationCreator::CreateOn(const Session& /*session*/, const MapDefinition& definition, const Map& map,
                                       Id /*continentId*/) {
  Create(SpawnsOf(definition, definitions, &MiniZoneDefinition::TradeDestinations), map.Id);
}

Result TradeDestinationCreator::Delete(const Session& session) {
  return DeleteFromActiveMap(
      destinations, trains, dispatchers, session,
      {.NoneFound = fmt::format("Trade Destinations under map Id {} was not found", session.ActiveMapId),
       .Kind = "Trade destinations",
       .Kept = KeptDestinations::Reported},
      DeleteEventsOf(analytics, &DeleteTradeDestinationAnalyticsEvent::TradeDestinationId));
}

}  // namespace Tavrin::Lumex
