// Registers the achievements with the model: the feature's kinds of definition.
#pragma once

#include "model/achievements/achievement.h"
#include "model/common/model_registration.h"

namespace Tavrin::Lumex {

void RegisterAchievementModel(auto& model) {
  model.Add(DefinitionKind<AchievementDefinition>{.DataKey = "AchievementDefinitions", .Place = 36});
}

}  // namespace Tavrin::Lumex
