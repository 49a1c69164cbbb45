// Registers the player with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/user/user.h"

namespace Tavrin::Lumex {

void RegisterUserModel(auto& model) {
  model.Add(DefinitionKind<UserInitialDefinition>{
      .DataKey = "UserInitialDefinitions", .Place = 57, .Readers = DefinitionReaders::Server});
}

}  // namespace Tavrin::Lumex
