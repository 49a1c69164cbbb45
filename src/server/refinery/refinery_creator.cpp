#include "server/refinery/refinery_creator.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "model/refinery/refinery_analytics.h"

namespace Tavrin::Lumex {

Refinery NewRefinery(const RefineryDefinition& definition, const SpawnDefinition& spawn, Id mapId, Id continentId) {
  Refinery refinery;
  refinery.SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  refinery.Level = 1;
  refinery.MapId = mapId;
  refinery.ContinentId = continentId;
  refinery.Definition = definition.Id;
  for (const RefineryCurrencyDefinition& row : definition.RecipeSlotDefinitions) {
    refinery.CurrencyAmounts.insert_or_assign(row.CurrencyDefinitionSelection.DefinitionId, 0);
  }
  refinery.CurrencyAmounts.insert_or_assign(definition.ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId,
                                            0);
  for (const ProductionSlotBuyDefinition& row : definition.ProductionSlotBuyDefinitions) {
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
  const auto onMap = refineries.GetByMapId(session.ActiveMapId);
  if (onMap.empty()) {
    return Result(fmt::format("Refineries under map Id {} was not found", session.ActiveMapId));
  }
  const auto center = dispatchers.GetCurrentDispatchingCenter(session);
  std::vector<Id> kept;
  for (const auto& refinery : onMap) {
    std::vector<Id> trainIds;
    for (const auto& [trainId, trip] : refinery->Assignment) {
      trainIds.push_back(trainId);
    }
    bool allReleased = true;
    for (const Id trainId : trainIds) {
      const auto train = trains.Get(trainId);
      if (!train) {
        logger.Error("ReleaseAssignmentAndRemove: Train with id {TrainId} cant be found", trainId);
        allReleased = false;
        break;
      }
      ReleaseAssignment(TripsOf(*refinery), *train);
      if (!center.HasError) {
        dispatchers.ReleaseDispatcher(**center.Data, {.TrainId = trainId});
      }
    }
    if (allReleased) {
      refineries.Remove(refinery->Id);
    } else {
      kept.push_back(refinery->Id);
    }
  }
  trains.Save();
  refineries.Save();
  for (const auto& refinery : onMap) {
    analytics.Send(DeleteRefineryAnalyticsEvent(refinery->Id));
  }
  if (!kept.empty()) {
    return Result(fmt::format("Refineries {} keep trains that cant be found", fmt::join(kept, ", ")));
  }
  return {};
}

}  // namespace Tavrin::Lumex
