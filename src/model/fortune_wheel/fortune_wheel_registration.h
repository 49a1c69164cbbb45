// Registers the fortune wheel with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/fortune_wheel/fortune_wheel.h"

namespace Tavrin::Lumex {

void RegisterFortuneWheelModel(auto& model) {
  model.Add(DefinitionKind<FortuneWheelDefinition>{.DataKey = "FortuneWheelDefinitions", .Place = 55});
}

}  // namespace Tavrin::Lumex
