// Registers the mega box with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/mega_box/mega_box.h"

namespace Tavrin::Lumex {

void RegisterMegaBoxModel(auto& model) {
  model.Add(DefinitionKind<MegaBoxDefinition>{.DataKey = "MegaBoxDefinitions", .Place = 38});
}

}  // namespace Tavrin::Lumex
