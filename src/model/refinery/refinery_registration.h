// Registers the refinery with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/map/continent.h"
#include "model/refinery/refinery.h"

namespace Tavrin::Lumex {

void RegisterRefineryModel(auto& model) {
  model.Add(DefinitionKind<RefineryDefinition>{.DataKey = "RefineryDefinitions", .Place = 7});
  model.Add(DispatchedKind<Refinery, RefineryDefinition>(&MiniZoneDefinition::Refineries));
}

}  // namespace Tavrin::Lumex
