/*
 * Builds the settings repository first, because the service constructed after it keeps a reference
 * to it.
 */
#include "server/localization/localization_wiring.h"

namespace Tavrin::Lumex {

LocalizationWiring::LocalizationWiring(ServerParts& parts)
    : Settings(parts.Table("LanguageSettingsTable")), Service(Settings, parts.Definitions) {
  parts.Keep(Settings);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex
