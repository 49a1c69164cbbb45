// Registers the statistics with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

void RegisterStatisticModel(auto& model) {
  model.Add(DefinitionKind<StatisticDefinition>{.DataKey = "StatisticDefinitions", .Place = 37});
}

}  // namespace Tavrin::Lumex
