/*
 * Answers queries about stored trains: which ones a user has on a map, and which chart row fits a
 * train's star level. The map query reads the groups of the repository's index, while the star
 * level lookup goes through the definitions alone.
 */
#include "server/train/train_repository.h"

#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

std::vector<TrainRepository::Pointer> TrainRepository::GetTrainsByMapId(Id userId, Id mapId,
                                                                        IndependentTrains independent) const {
  const Group* onMap = FindGroup(mapId);
  if (onMap == nullptr) {
    return {};
  }
  // A copy, because the independent trains may be merged into it and the index's own group must
  // not change.
  Group found = *onMap;
  if (independent == IndependentTrains::Included) {
    if (const Group* unbound = FindGroup(IndependentMapId)) {
      found.insert(unbound->begin(), unbound->end());
    }
  }
  std::vector<Pointer> trains;
  trains.reserve(found.size());
  for (const auto& [id, train] : found) {
    // Groups are keyed by map alone, so the user is filtered here, after the merge.
    if (train->UserId == userId) {
      trains.push_back(train);
    }
  }
  return trains;
}

const StarLevelDefinition* StarLevelOf(const Train& train, const DefinitionSet& definitions) {
  const TrainDefinition* definition = definitions.Find(train.Definition);
  if (definition == nullptr) {
    return nullptr;
  }
  const StarLevelChartDefinition* chart = definitions.Find(definition->StarLevelChartDefinitionId);
  return chart == nullptr ? nullptr : FindLevel(chart->StarLevels, train.StarLevel);
}

}  // namespace Tavrin::Lumex
