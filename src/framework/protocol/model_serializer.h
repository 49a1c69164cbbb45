// The one road by which the framework writes and reads its records as JSON: payloads, table files, local storage, the
// definitions and their cache, frames and pushed messages. A failure is logged here, once, with its member and path
// on the "Serialize" logger, and then passed on unchanged to the caller.
//
//   const auto table = ModelSerializer::Deserialize<SerializableDataTable<Mine>>(text);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // The text read straight into a T, without its tree; none for a document that is null. Fails as Deserialize does.
  // `rootMembers`, when given, receives the names of the members that a record at the root was given.
  template <typename T>
  static std::optional<T> ReadDocument(std::string_view text, std::vector<std::string_view>* rootMembers = nullptr) {
    std::optional<T> value(std::in_place);
    switch (ReadDocument(TypeOf<T>(), &*value, text, rootMembers)) {
      case JsonDocument::Read:
        return value;
      case JsonDocument::Null:
        return std::nullopt;
      case JsonDocument::Repeated:
        break;
    }
    const auto json = Parse(text);
    if (json.is_null()) {
      return std::nullopt;
    }
    value.emplace();
    Read(TypeOf<T>(), &*value, json);
    NameRootMembers(TypeOf<T>(), json, rootMembers);
    return value;
  }

  static JsonValue Parse(std::string_view text);
  static std::string Write(const TypeInfo& type, const void* object, JsonLayout layout = JsonLayout::Compact);
  static void Read(const TypeInfo& type, void* object, const JsonValue& json,
                   UnknownMembers unknown = UnknownMembers::Ignore);

 private:
  static JsonDocument ReadDocument(const TypeInfo& type, void* object, std::string_view text,
                                   std::vector<std::string_view>* rootMembers);
  // The fields of the type that the object at the root of the tree names, for a document read from its tree.
  static void NameRootMembers(const TypeInfo& type, const JsonValue& json, std::vector<std::string_view>* rootMembers);
};

}  // namespace Tavrin
