// The toasts of a mine's lookups and unlock, which the refinery shows too.
#pragma once

#include <string_view>

namespace Tavrin::Lumex::MineToasts {

inline constexpr std::string_view CurrencyDefinitionNotFound = "UI/Toasts/Mine/CurrencyDefinitionNotFound";
inline constexpr std::string_view NotFound = "UI/Toasts/Mine/NotFound";
inline constexpr std::string_view DefinitionNotFound = "UI/Toasts/Mine/DefinitionNotFound";
inline constexpr std::string_view AlreadyUnlocked = "UI/Toasts/Mine/AlreadyUnlocked";

}  // namespace Tavrin::Lumex::MineToasts
