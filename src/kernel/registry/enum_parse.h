// Enumerations from their texts, for enumerations that have a BOOST_DESCRIBE_ENUM.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "base/strings.h"

namespace Tavrin {

namespace Detail {

std::optional<long long> ParseEnumText(std::span<const std::pair<std::string_view, long long>> members,
                                       std::string_view text, bool ignoreCase);

[[noreturn]] void ThrowUnknownEnumText(std::string_view text, std::string_view typeName,
                                       std::span<const std::pair<std::string_view, long long>> members);

std::string RemoveSpaces(std::string_view text);

template <typename Enum>
constexpr auto EnumMembers() {
  std::array<std::pair<std::string_view, long long>,
             boost::mp11::mp_size<boost::describe::describe_enumerators<Enum>>::value>
      members{};
  std::size_t index = 0;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<Enum>>(
      [&](auto member) { members[index++] = {member.name, static_cast<long long>(member.value)}; });
  return members;
}

std::string DemangledName(const std::type_info& type);

}  // namespace Detail

// Every value of the enumeration, ascending by value. The same list every time.
template <typename Enum>
std::span<const Enum> GetEnumValues() {
  static const auto Values = [] {
    std::array<Enum, Detail::EnumMembers<Enum>().size()> values{};
    std::size_t index = 0;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Enum>>(
        [&](auto member) { values[index++] = member.value; });
    std::ranges::sort(values);
    return values;
  }();
  return Values;
}

// The value that the text names, by a member's name or by number. Throws std::invalid_argument, listing the valid
// names, when it names none. With `ignoreSpaces` every space is removed first.
template <typename Enum>
Enum ToEnum(std::string_view value, bool ignoreCase = false, bool ignoreSpaces = false) {
  static constexpr auto Members = Detail::EnumMembers<Enum>();
  const std::string text = ignoreSpaces ? Detail::RemoveSpaces(value) : std::string(value);
  if (const auto parsed = Detail::ParseEnumText(Members, text, ignoreCase)) {
    return static_cast<Enum>(*parsed);
  }
  Detail::ThrowUnknownEnumText(text, Detail::DemangledName(typeid(Enum)), Members);
}

// As above, with `defaultValue` in place of the error.
template <typename Enum>
Enum ToEnum(std::string_view value, Enum defaultValue, bool ignoreCase = false, bool ignoreSpaces = false) {
  try {
    return ToEnum<Enum>(value, ignoreCase, ignoreSpaces);
  } catch (const std::invalid_argument&) {
    return defaultValue;
  }
}

}  // namespace Tavrin
