// Types by name, for configuration and stored data that say which class to make. Names resolve through the program's
// type registry (base/types/type_registry.h), and names that classes went by before still resolve through their former
// names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <boost/json/serialize.hpp>

#include "base/json/json.h"
#include "base/types/type_registry.h"
#include "sdk/core/log.h"
#include "sdk/data/property_tree_json.h"

namespace Ombrel {

class ReflectionUtility {
 public:
  // Drops the version, culture and public key token of a qualified name: "A.B, Unit, Version=1.0.0.0" is "A.B, Unit".
  static std::string StripAssemblyFullyQualifiedTypeName(std::string_view name);

  // Adding a former name twice is a programming error.
  static void AddFormerTypeName(std::string currentName, std::string previousName);

  // The registered type of that name, or of a name it went by before; an array's element and a generic argument
  // resolve alike. Null when none has it.
  static const Tavrin::RegisteredType* GetTypeIncludingFormerNames(std::string_view name);

  // The registered types that are a `base` and not it, in registry order.
  static std::vector<const Tavrin::RegisteredType*> GetInheritingTypes(const std::type_info& base);

  static void ForgetFormerNames();
};

// The library's JSON of records. An object whose class differs from the declared one names it in "core_InstanceType";
// only classes that are kinds of the declared one are accepted from it.
namespace Json {

inline constexpr std::string_view EncodedTypeKey = "core_InstanceType";
inline constexpr std::string_view EncodedValueKey = "core_InstanceValue";

// Renames the class markers of one form to those of the other, to any depth the parser allows.
void ToLibraryMarkers(Tavrin::JsonValue& json);
void ToProgramMarkers(Tavrin::JsonValue& json);

template <typename T>
std::string SerializeToString(const T& value, bool prettyPrint = false) {
  Tavrin::JsonValue json = Tavrin::ToJsonValue(value);
  ToLibraryMarkers(json);
  std::string text = boost::json::serialize(json);
  return prettyPrint ? PrettyPrintJson(text) : text;
}

// None, with the reason logged, for text that is no such record.
template <typename T>
std::optional<T> DeserializeFromString(std::string_view text) {
  try {
    Tavrin::JsonValue json = Tavrin::ParseJson(text);
    ToProgramMarkers(json);
    return Tavrin::FromJsonValue<T>(json);
  } catch (const Tavrin::JsonError& error) {
    Log::Error(std::string("Can't deserialize as object: ") + error.what());
    return std::nullopt;
  }
}

}  // namespace Json

}  // namespace Ombrel
