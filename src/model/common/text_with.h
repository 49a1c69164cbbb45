// A text with values written into it, such as a refusal that names the record it did not find. The text is checked
// against the values' types where it is declared, so that a table of such texts reads as one list of names and texts:
//
//   inline constexpr TextWith<Id> MineNotFound{"Mine with id {} was not found"};
//   return Refuse(MineTexts::MineNotFound(request.MineId));
#pragma once

#include <string>

#include <fmt/core.h>

namespace Tavrin::Lumex {

template <typename... Values>
struct TextWith {
  fmt::format_string<Values...> Format;

  std::string operator()(Values... values) const { return fmt::vformat(Format, fmt::make_format_args(values...)); }
};

}  // namespace Tavrin::Lumex
