// The one road by which the framework writes and reads its records as JSON: payloads, table files, local storage, the
// definitions and their cache, frames and pushed messages. A failure is logged here, once, with its member and path
// on the "Serialize" logger, and then passed on unchanged to the caller.
//
//   const auto table = ModelSerializer::Deserialize<SerializableDataTable<Mine>>(text);
#pragma once

#include <string>
#include <string_view>

#include "base/json/json.h"

namespace Tavrin {

class ModelSerializer {
 public:
  template <typename T>
  static std::string Serialize(const T& value, JsonLayout layout = JsonLayout::Compact) {
    return Write(TypeOf<T>(), &value, layout);
  }

  // Malformed text, or text that does not fit T, throws JsonError.
  template <typename T>
  static T Deserialize(std::string_view text, UnknownMembers unknown = UnknownMembers::Ignore) {
    return Read<T>(Parse(text), unknown);
  }

  template <typename T>
  static T Read(const JsonValue& json, UnknownMembers unknown = UnknownMembers::Ignore) {
    auto value = T();
    Read(TypeOf<T>(), &value, json, unknown);
    return value;
  }

  static JsonValue Parse(std::string_view text);
  static std::string Write(const TypeInfo& type, const void* object, JsonLayout layout = JsonLayout::Compact);
  static void Read(const TypeInfo& type, void* object, const JsonValue& json,
                   UnknownMembers unknown = UnknownMembers::Ignore);
};

}  // namespace Tavrin
