/*
 * Joins the steps of a JsonPlace into a readable path and throws it in a JsonFieldError.
 */
#include "base/json/json_field_error.h"

#include <fmt/format.h>

namespace Tavrin {

void JsonPlace::Fail(std::string_view reason, std::string_view reporter) const {
  std::string path;
  std::string member;
  // The steps "items", 2 and "name" give the path "items[2].name", and the last one stays as the
  // member, "name".
  for (const auto& step : steps) {
    if (const auto* name = std::get_if<std::string_view>(&step)) {
      member = *name;
      path += fmt::format("{}{}", path.empty() ? "" : ".", *name);
    } else {
      member = fmt::to_string(std::get<std::size_t>(step));
      path += fmt::format("[{}]", member);
    }
  }
  throw JsonFieldError(std::move(member), std::move(path), std::string(reason), std::string(reporter));
}

}  // namespace Tavrin
