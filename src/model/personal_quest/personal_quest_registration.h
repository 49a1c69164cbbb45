// Registers the personal quests with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/personal_quest/personal_quest.h"

namespace Tavrin::Lumex {

void RegisterPersonalQuestModel(auto& model) {
  model.Add(
      DefinitionKind<PersonalQuestCollectionDefinition>{.DataKey = "PersonalQuestCollectionDefinitions", .Place = 42});
  model.Add(DefinitionKind<PersonalQuestDefinition>{.DataKey = "PersonalQuestDefinitions", .Place = 43});
}

}  // namespace Tavrin::Lumex
