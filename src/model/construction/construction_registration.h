// Registers the building site with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/construction/construction.h"
#include "model/map/continent.h"

namespace Tavrin::Lumex {

void RegisterConstructionModel(auto& model) {
  model.Add(DefinitionKind<ConstructionDefinition>{.DataKey = "ConstructionDefinitions", .Place = 28});
  model.Add(DispatchedKind<Construction, ConstructionDefinition>(&MiniZoneDefinition::Constructions));
}

}  // namespace Tavrin::Lumex
