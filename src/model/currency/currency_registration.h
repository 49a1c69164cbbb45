// Registers the currencies with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/currency/currency.h"

namespace Tavrin::Lumex {

void RegisterCurrencyModel(auto& model) {
  model.Add(DefinitionKind<CurrencyDefinition>{.DataKey = "CurrencyDefinitions", .Place = 0});
}

}  // namespace Tavrin::Lumex
