// An enumeration stored under its member's name rather than its number, for the few stored fields whose files spell
// them out. Reading takes either form.
#pragma once

#include <string>

#include "base/json/json.h"

namespace Tavrin::Lumex {

template <typename Enum>
struct NamedEnum {
  Enum Value{};

  NamedEnum() = default;
  NamedEnum(Enum value) : Value(value) {}  // NOLINT(google-explicit-constructor)
  operator Enum() const { return Value; }  // NOLINT(google-explicit-constructor)

  void WriteJson(JsonValue& json) const {
    const TypeInfo& type = TypeOf<Enum>();
    const auto number = static_cast<std::int64_t>(Value);
    for (const Enumerator& member : type.Enumerators) {
      if (member.Value == number) {
        json = boost::json::string(member.Name);
        return;
      }
    }
    json = number;
  }

  void ReadJson(const JsonValue& json) { Tavrin::ReadJson(TypeOf<Enum>(), &Value, json); }
};

}  // namespace Tavrin::Lumex
