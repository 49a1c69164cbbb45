// Registers the factory with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/factory/factory.h"

namespace Tavrin::Lumex {

void RegisterFactoryModel(auto& model) {
  model.Add(DefinitionKind<FactoryDefinition>{.DataKey = "FactoryDefinitions", .Place = 30});
  model.Add(DefinitionKind<FactoryRecipeDefinition>{.DataKey = "FactoryRecipeDefinitions", .Place = 31});
  model.Add(PlacedKind{.Type = Factory::DestinationType});
}

}  // namespace Tavrin::Lumex
