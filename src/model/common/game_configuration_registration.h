// Registers the game's configuration with the model: the feature's kinds of definition.
#pragma once

#include "framework/content/game_configuration.h"
#include "model/common/model_registration.h"

namespace Tavrin::Lumex {

void RegisterGameConfigurationModel(auto& model) {
  model.Add(DefinitionKind<UiConfigDefinition>{.DataKey = "UiConfigDefinitions", .Place = 52});
  model.Add(DefinitionKind<GeneralConfigDefinition>{
      .DataKey = "GeneralConfigDefinitions", .Place = 56, .Readers = DefinitionReaders::ServerApart});
}

}  // namespace Tavrin::Lumex
