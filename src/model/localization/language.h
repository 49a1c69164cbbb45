// The game's languages as both sides know them: the language definitions of the content, the language each player has
// chosen on the server, and the two requests of the texts service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/selection.h"

namespace Tavrin::Lumex {

// The definition of the language that a new player starts with.
inline constexpr Id DefaultLanguageId = 1;

struct LanguageDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  Asset2DKeyDefinition FlagSprite;
  OrderedMap<std::string, std::string> Texts;
};
BOOST_DESCRIBE_STRUCT(LanguageDefinition, (), (Id, Name, FlagSprite, Texts))

struct LanguageSettings {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<LanguageDefinition> SelectedLanguage;

  friend bool operator==(const LanguageSettings&, const LanguageSettings&) = default;
};
BOOST_DESCRIBE_STRUCT(LanguageSettings, (), (Id, UserId, SelectedLanguage))

struct SelectUserLanguageRequest {
  Tavrin::Id LanguageId = 0;
};
BOOST_DESCRIBE_STRUCT(SelectUserLanguageRequest, (), (LanguageId))

struct [[nodiscard]] LoadLanguageResult : Result {
  std::shared_ptr<Lumex::LanguageSettings> LanguageSettings;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadLanguageResult, (Result), (LanguageSettings))

inline constexpr std::string_view NoDefaultLanguage = "No default language definition.";
inline constexpr std::string_view UnrecognizedLanguage = "Unrecognized language definition.";

struct LocalizationActions : ServiceActions<20> {
  static constexpr Action<SelectUserLanguageRequest, Result> SelectLanguage{1};
  static constexpr Action<void, LoadLanguageResult> Load{2};
};

}  // namespace Tavrin::Lumex
