// Registers the dispatching center with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/dispatcher/dispatching_center.h"

namespace Tavrin::Lumex {

void RegisterDispatcherModel(auto& model) {
  model.Add(
      DefinitionKind<TrainDispatchingCenterDefinition>{.DataKey = "TrainDispatchingCenterDefinitions", .Place = 34});
  model.Add(
      DefinitionKind<TrainDispatcherPurchaseDefinition>{.DataKey = "TrainDispatcherPurchaseDefinitions", .Place = 35});
}

}  // namespace Tavrin::Lumex
