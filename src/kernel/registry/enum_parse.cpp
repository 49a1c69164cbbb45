/*
 * Does the work of enum parsing that needs no knowledge of the enumeration's type: members come as
 * pairs of name and number, so the header's templates only build that table and cast the result.
 */
#include "kernel/registry/enum_parse.h"

#include <boost/core/demangle.hpp>

namespace Tavrin::Detail {

std::optional<long long> ParseEnumText(std::span<const std::pair<std::string_view, long long>> members,
                                       std::string_view text, bool ignoreCase) {
  const std::string_view trimmed = Trim(text);
  for (const auto& [name, number] : members) {
    if (ignoreCase ? EqualsIgnoringCase(name, trimmed) : name == trimmed) {
      return number;
    }
  }
  // Names are tried first. A number is returned without being looked up among the members, so with
  // members 0 and 1 the text "7" still gives 7.
  if (const auto number = ParseNumber<long long>(trimmed)) {
    return number;
  }
  return std::nullopt;
}

void ThrowUnknownEnumText(std::string_view text, std::string_view typeName,
                          std::span<const std::pair<std::string_view, long long>> members) {
  std::string message = "String '" + std::string(text) + "' can't be converted to enum of type '" +
                        std::string(typeName) + "' - valid values:\n";
  // The line break goes before each name but the first, so the message does not end in one.
  for (std::size_t index = 0; index < members.size(); ++index) {
    message += (index > 0 ? "\n" : "") + std::string(members[index].first);
  }
  throw std::invalid_argument(message);
}

std::string RemoveSpaces(std::string_view text) {
  std::string kept;
  for (const char letter : text) {
    if (letter != ' ') {
      kept += letter;
    }
  }
  return kept;
}

std::string DemangledName(const std::type_info& type) {
  return boost::core::demangle(type.name());
}

}  // namespace Tavrin::Detail
