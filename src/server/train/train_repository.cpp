#include "server/train/train_repository.h"

#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

std::vector<TrainRepository::Pointer> TrainRepository::GetTrainsOfMap(Id userId, Id mapId) const {
  std::vector<Pointer> found;
  for (const Pointer& train : GetAll()) {
    if (train->UserId == userId && (train->MapId == mapId || train->IsIndependent())) {
      found.push_back(train);
    }
  }
  return found;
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
