// The client's end of the texts service: the player's language as the game server keeps it. The texts themselves come
// from the library's localisation, which sends nothing.
#pragma once

#include "framework/service_facade.h"
#include "model/localization/language.h"

namespace Tavrin::Lumex {

class TextsServiceFacade final : public AServiceFacade {
 public:
  explicit TextsServiceFacade(ClientServices services) : AServiceFacade(std::move(services)) {}

  Task<LoadLanguageResult> Load() {
    return Send<LoadLanguageResult>(LocalizationActions::ServiceId, LocalizationActions::Load);
  }
  Task<Result> SelectUserLanguage(Id languageId) {
    return Send<Result>(LocalizationActions::ServiceId, LocalizationActions::SelectLanguage,
                        SelectUserLanguageRequest{languageId});
  }
};

}  // namespace Tavrin::Lumex
