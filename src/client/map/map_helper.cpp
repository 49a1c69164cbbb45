/*
 * Finds the map to which a train definition belongs, by going through the continent definition's
 * maps and searching each one's depot list.
 */
#include "client/map/map_helper.h"

#include <algorithm>

#include "model/depot/train_station.h"

namespace Tavrin::Lumex::MapHelper {

const MapDefinition* GetTrainMap(const Continent* continent, const DefinitionSet& definitions, Id trainDefinitionId) {
  const ContinentDefinition* continentDefinition = continent ? definitions.Find(continent->Definition) : nullptr;
  if (continentDefinition == nullptr) {
    return nullptr;
  }
  for (const Selection<MapDefinition>& each : continentDefinition->MapDefinitions) {
    const MapDefinition* definition = definitions.Find(each);
    // A selection whose definition is not found is passed over and does not end the search; a
    // missing depot is treated alike.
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
