// The texts service on the server: the language each player has chosen, kept in "LanguageSettingsTable". A player
// without a record starts with the default language of the content.
#pragma once

#include <memory>

#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/localization/language.h"
#include "server/repositories/indexed_repository.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

class LanguageSettingsRepository final : public UniqueKeyRepository<LanguageSettings, &LanguageSettings::UserId> {
 public:
  explicit LanguageSettingsRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source), "language settings", "user") {}

  Pointer GetByUserId(Id userId) const { return ByKey(userId); }
};

class LocalizationService final : public AService<Session, LocalizationActions::ServiceId> {
 public:
  LocalizationService(LanguageSettingsRepository& settings, const DefinitionSet& definitions);

  // Chooses a language of the content; an unknown one is refused and changes nothing.
  Result SelectUserLanguage(Session& session, const SelectUserLanguageRequest& request);
  // The player's choice, made and saved with the default language on the first call.
  LoadLanguageResult Load(Session& session);

 private:
  LanguageSettingsRepository& settings;
  const DefinitionSet& definitions;
  Logger logger = LogManager::GetLogger("LocalizationService");
};

}  // namespace Tavrin::Lumex
