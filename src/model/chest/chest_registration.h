// Registers the chests with the model: the feature's kinds of definition.
#pragma once

#include "model/chest/chest.h"
#include "model/common/model_registration.h"

namespace Tavrin::Lumex {

void RegisterChestModel(auto& model) {
  model.Add(DefinitionKind<ChestDefinition>{.DataKey = "ChestDefinitions", .Place = 32});
}

}  // namespace Tavrin::Lumex
