// Registers the battle pass with the model: the feature's kinds of definition.
#pragma once

#include "model/battle_pass/battle_pass.h"
#include "model/common/model_registration.h"

namespace Tavrin::Lumex {

void RegisterBattlePassModel(auto& model) {
  model.Add(DefinitionKind<BattlePassDefinition>{.DataKey = "BattlePassDefinitions", .Place = 45});
  model.Add(DefinitionKind<BattlePassSpeedupDefinition>{.DataKey = "BattlePassSpeedupDefinitions", .Place = 50});
  model.Add(DefinitionKind<BattlePassScheduleDefinition>{.DataKey = "BattlePassScheduleDefinitions", .Place = 51});
}

}  // namespace Tavrin::Lumex
