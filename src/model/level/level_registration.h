// Registers the player's levels with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/level/player_level.h"

namespace Tavrin::Lumex {

void RegisterPlayerLevelModel(auto& model) {
  model.Add(DefinitionKind<PlayerLevelDefinition>{.DataKey = "PlayerLevelDefinitions", .Place = 26});
}

}  // namespace Tavrin::Lumex
