// Registers the depot, which stands in the map's own scene, with the model: the feature's kinds of definition and its
// kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/depot/train_station.h"

namespace Tavrin::Lumex {

void RegisterDepotModel(auto& model) {
  model.Add(DefinitionKind<TrainStationDefinition>{.DataKey = "TrainStationDefinitions", .Place = 19});
  model.Add(
      PlacedKind{.Type = "TrainStation", .SpawnSelects = typeid(TrainStationDefinition), .HasEnvironment = false});
}

}  // namespace Tavrin::Lumex
