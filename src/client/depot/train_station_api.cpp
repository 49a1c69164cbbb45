/*
 * Keeps one depot copy and answers the depot questions from it, joined with the train cache and
 * the definitions. Only Load talks to the server here; the rest read the copy as it stands, so
 * they are as fresh as the last load or SetTrainStation. Each of them checks for a missing copy
 * first.
 */
#include "client/depot/train_station_api.h"

#include <algorithm>

namespace Tavrin::Lumex {

Task<LoadTrainStationResult> TrainStationApi::Load() {
  LoadTrainStationResult answer = co_await serviceFacade.Ask(TrainStationActions::LoadTrainStation);
  if (!answer.HasError()) {
    station = answer.TrainStation;
  }
  co_return answer;
}

std::vector<Train> TrainStationApi::GetOwnedTrains(bool includeIndependent) const {
  std::vector<Train> owned;
  if (!station) {
    return owned;
  }
  const TrainStationDefinition* definition = definitions.Find<TrainStationDefinition>(station->DefinitionId);
  if (definition == nullptr) {
    logger.Error("Could not find train station definition");
    return owned;
  }
  for (const auto& [id, train] : trains.Trains) {
    if (std::ranges::find(definition->TrainDefinitionIds, train.Definition.DefinitionId) ==
        definition->TrainDefinitionIds.end()) {
      continue;
    }
    // With the depot on map 3, a train on map 3 passes, one on map 4 does not, and one with -1
    // passes only when includeIndependent is set.
    if (train.MapId == station->MapId || (includeIndependent && train.MapId == -1)) {
      owned.push_back(train);
    }
  }
  return owned;
}

const std::vector<TrainSlot>& TrainStationApi::GetSlots() const {
  // Static because a reference is returned: a local empty list would be gone before the caller
  // read it.
  static const std::vector<TrainSlot> none;
  return station ? station->TrainSlots : none;
}

bool TrainStationApi::HasTrainSlot(std::int32_t slotIndex) const {
  return std::ranges::any_of(GetSlots(), [&](const TrainSlot& slot) { return slot.SlotIndex == slotIndex; });
}

std::optional<TrainStationSlotPriceDefinition> TrainStationApi::GetNextLevelDefinition() const {
  if (!station) {
    return std::nullopt;
  }
  const TrainStationDefinition* definition = definitions.Find<TrainStationDefinition>(station->DefinitionId);
  if (definition == nullptr) {
    logger.Error("Could not find train station definition with id: {Id}", station->DefinitionId);
    return std::nullopt;
  }
  // Matched by level, not position: at Level 2 the row with Level 3 is sought wherever it stands.
  const auto row = std::ranges::find_if(definition->LevelDefinitions, [&](const TrainStationSlotPriceDefinition& each) {
    return each.Level == station->Level + 1;
  });
  if (row == definition->LevelDefinitions.end()) {
    return std::nullopt;
  }
  return *row;
}

}  // namespace Tavrin::Lumex
