// Registers the long-distance line with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/long_distance/long_distance.h"

namespace Tavrin::Lumex {

void RegisterLongDistanceModel(auto& model) {
  model.Add(
      DefinitionKind<LongDistanceDestinationDefinition>{.DataKey = "LongDistanceDestinationDefinitions", .Place = 16});
  model.Add(DefinitionKind<LongDistanceDestinationSlotDefinition>{.DataKey = "LongDistanceDestinationSlotDefinitions",
                                                                  .Place = 17});
  model.Add(PlacedKind{.Type = LongDistanceDestinationSlot::DestinationType,
                       .TakesTrains = true,
                       .SpawnSelects = typeid(LongDistanceDestinationDefinition)});
}

}  // namespace Tavrin::Lumex
