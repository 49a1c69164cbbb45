// Registers the daily login with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/daily_login/daily_login.h"

namespace Tavrin::Lumex {

void RegisterDailyLoginModel(auto& model) {
  model.Add(DefinitionKind<DailyLoginDefinition>{.DataKey = "DailyLoginDefinitions", .Place = 39});
}

}  // namespace Tavrin::Lumex
