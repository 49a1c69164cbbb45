// Registers the rewards with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/reward/gatcha_chest.h"
#include "model/reward/reward_table.h"

namespace Tavrin::Lumex {

void RegisterRewardModel(auto& model) {
  model.Add(DefinitionKind<GatchaChestDefinition>{.DataKey = "GatchaChestDefinitions", .Place = 18});
  model.Add(DefinitionKind<RewardTableDefinition>{.DataKey = "RewardTableDefinitions", .Place = 33});
}

}  // namespace Tavrin::Lumex
