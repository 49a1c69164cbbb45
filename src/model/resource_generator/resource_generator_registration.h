// Registers the resource generator with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/resource_generator/resource_generator.h"

namespace Tavrin::Lumex {

void RegisterResourceGeneratorModel(auto& model) {
  model.Add(DefinitionKind<ResourceGeneratorDefinition>{.DataKey = "ResourceGeneratorDefinitions", .Place = 29});
  model.Add(PlacedKind{.Type = ResourceGenerator::DestinationType});
}

}  // namespace Tavrin::Lumex
