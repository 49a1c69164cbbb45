/*
 * Turns spawn points into stored refineries and removes those of the active map. NewRefinery fills
 * a record from its definition, Place adds it to the repository, and the Create forms save, once
 * for a whole list. Delete hands the refineries, trains and dispatchers to the shared map removal,
 * together with the event to send for a refinery that goes.
 */
#include "server/refinery/refinery_creator.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "model/refinery/refinery_analytics.h"
#include "server/assignment/map_removal.h"

namespace Tavrin::Lumex {

Refinery NewRefinery(const RefineryDefinition& definition, const SpawnDefinition& spawn, Id mapId, Id continentId) {
  Refinery refinery;
  refinery.SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  refinery.Level = 1;
  refinery.MapId = mapId;
  refinery.ContinentId = continentId;
  refinery.Definition = definition.Id;
  // RefineryService refuses a delivery or a production start for an input with no entry, so the
  // zeros matter. insert_or_assign keeps one entry per currency, also when the product is an input
  // too.
  for (const RefineryCurrencyDefinition& row : definition.RecipeSlotDefinitions) {
    refinery.CurrencyAmounts.insert_or_assign(row.CurrencyDefinitionSelection.DefinitionId, 0);
  }
  refinery.CurrencyAmounts.insert_or_assign(definition.ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId,
                                            0);
  for (const ProductionSlotBuyDefinition& row : definition.ProductionSlotBuyDefinitions) {
    // With a row for slot 0 without a price and one for slot 1 with a price, slot 0 is ready at
    // once and slot 1 waits for BuyProductionSlot, which finds its price through the same
    // SlotIndex.
    refinery.ProductionSlots.push_back({.SlotIndex = row.SlotIndex, .Unlocked = row.PriceDefinitions.empty()});
  }
  return refinery;
}

std::shared_ptr<Refinery> RefineryCreator::Place(const SpawnDefinition& spawn, Id mapId, Id continentId) {
  const RefineryDefinition* definition = definitions.Find<RefineryDefinition>(spawn.Selection.DefinitionId);
  if (definition == nullptr) {
    return nullptr;
  }
  return refineries.Add(std::make_shared<Refinery>(NewRefinery(*definition, spawn, mapId, continentId)));
}

std::shared_ptr<Refinery> RefineryCreator::Create(const SpawnDefinition& spawn, Id mapId, Id continentId) {
  auto refinery = Place(spawn, mapId, continentId);
  if (refinery) {
    refineries.Save();
  }
  return refinery;
}

std::vector<std::shared_ptr<Refinery>> RefineryCreator::Create(const std::vector<const SpawnDefinition*>& spawns,
                                                               Id mapId, Id continentId) {
  std::vector<std::shared_ptr<Refinery>> created;
  for (const SpawnDefinition* spawn : spawns) {
    if (auto refinery = Place(*spawn, mapId, continentId)) {
      created.push_back(std::move(refinery));
    }
  }
  refineries.Save();
  return created;
}

void RefineryCreator::CreateOn(const Session& /*session*/, const MapDefinition& definition, const Map& map,
                               Id continentId) {
  Create(SpawnsOf(definition, definitions, &MiniZoneDefinition::Refineries), map.Id, continentId);
}

Result RefineryCreator::Delete(const Session& session) {
  return DeleteFromActiveMap(
      refineries, trains, dispatchers, session,
      {.NoneFound = fmt::format("Refineries under map Id {} was not found", session.ActiveMapId), .Kind = "Refineries"},
      DeleteEventsOf(analytics, &DeleteRefineryAnalyticsEvent::RefineryId));
}

}  // namespace Tavrin::Lumex
