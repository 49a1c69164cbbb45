/*
 * Answers two requests about a player's language, both working on the player's one settings
 * record: selecting changes or creates it once the content is known to have the language, and
 * loading returns it or creates it with the default.
 */
#include "server/localization/localization_service.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {

LocalizationService::LocalizationService(LanguageSettingsRepository& settings, const DefinitionSet& definitions)
    : settings(settings), definitions(definitions) {
  Register(LocalizationActions::SelectLanguage, &LocalizationService::SelectUserLanguage);
  Register(LocalizationActions::Load, &LocalizationService::Load);
}

Result LocalizationService::SelectUserLanguage(Session& session, const SelectUserLanguageRequest& request) {
  if (definitions.Find<LanguageDefinition>(request.LanguageId) == nullptr) {
    return Result(std::string(UnrecognizedLanguage));
  }
  const Selection<LanguageDefinition> language{request.LanguageId};
  if (const auto existing = settings.GetByUserId(session.UserId)) {
    existing->SelectedLanguage = language;
  } else {
    // Reached when a player selects before any load has made the record; it is logged as an error,
    // yet the request goes on, since it names all that the record needs.
    logger.Error(fmt::format("User's {} language settings not found, recreating new", session.UserId));
    settings.Add(
        std::make_shared<LanguageSettings>(LanguageSettings{.UserId = session.UserId, .SelectedLanguage = language}));
  }
  settings.Save();
  return {};
}

LoadLanguageResult LocalizationService::Load(Session& session) {
  if (const auto existing = settings.GetByUserId(session.UserId)) {
    LoadLanguageResult result;
    result.LanguageSettings = existing;
    return result;
  }
  // Looked up only for a player without a record, so a stored choice loads even when the content
  // lacks the default.
  if (definitions.Find<LanguageDefinition>(DefaultLanguageId) == nullptr) {
    return LoadLanguageResult(std::string(NoDefaultLanguage));
  }
  LoadLanguageResult result;
  result.LanguageSettings = settings.Add(std::make_shared<LanguageSettings>(LanguageSettings{
      .UserId = session.UserId, .SelectedLanguage = Selection<LanguageDefinition>{DefaultLanguageId}}));
  settings.Save();
  return result;
}

}  // namespace Tavrin::Lumex
