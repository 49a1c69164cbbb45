// The texts service: the language each player has chosen.
#pragma once

#include "server/host/server_parts.h"
#include "server/localization/localization_service.h"

namespace Tavrin::Lumex {

struct LocalizationWiring {
  explicit LocalizationWiring(ServerParts& parts);

  LanguageSettingsRepository Settings;
  LocalizationService Service;
};

}  // namespace Tavrin::Lumex
