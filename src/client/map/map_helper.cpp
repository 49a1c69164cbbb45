#include "client/map/map_helper.h"

#include <algorithm>

#include "model/depot/train_station.h"

namespace Tavrin::Lumex::MapHelper {

const MapDefinition* GetTrainMap(const std::vector<std::shared_ptr<Map>>& maps, const DefinitionSet& definitions,
                                 Id trainDefinitionId) {
  for (const auto& map : maps) {
    const auto* definition = map ? definitions.Find(map->Definition) : nullptr;
    if (definition == nullptr) {
      continue;
    }
    const auto* depot = definitions.Find(definition->TrainStationDefinitionSelection);
    if (depot != nullptr &&
        std::ranges::find(depot->TrainDefinitionIds, trainDefinitionId) != depot->TrainDefinitionIds.end()) {
      return definition;
    }
  }
  return nullptr;
}

}  // namespace Tavrin::Lumex::MapHelper
