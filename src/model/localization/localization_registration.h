// Registers the languages with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/localization/language.h"

namespace Tavrin::Lumex {

void RegisterLocalizationModel(auto& model) {
  model.Add(DefinitionKind<LanguageDefinition>{.DataKey = "LanguageDefinitions", .Place = 23});
}

}  // namespace Tavrin::Lumex
