// Records as JSON, by way of their field tables.
//
// Members are written in declared order, nulls and defaults included; enumerations as numbers; map keys as text; dates
// in ISO 8601. A shared_ptr that holds a class derived from its declared one ends in a "poly_type" member with that
// class's name in TypeRegistry::Global(). Reading keeps the defaults of missing members, takes a described enumerator's
// name as well as its number, and leaves out a list element whose "poly_type" is unknown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "base/types/type_info.h"

namespace Tavrin {

using JsonObject = boost::json::object;
using JsonArray = boost::json::array;

// Malformed text, or a value that does not fit its field. The message names the path to the value.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class JsonLayout { Compact, Indented };

// Refusing suits authored content, where an unknown member or class is a slip of the pen.
enum class UnknownMembers { Ignore, Refuse };

inline constexpr std::string_view JsonTypeMarker = "poly_type";
inline constexpr std::size_t JsonMaximumDepth = 64;

// Keeps the order of members and every digit of a number.
JsonValue ParseJson(std::string_view text);

std::string WriteJson(const TypeInfo& type, const void* object, JsonLayout layout = JsonLayout::Compact);
void ReadJson(const TypeInfo& type, void* object, const JsonValue& json,
              UnknownMembers unknown = UnknownMembers::Ignore);

// What ReadJsonText made of a text.
enum class JsonDocument {
  Read,
  // The document is null, and nothing was read.
  Null,
  // A record names a member twice, and is left half read: its tree keeps the last of them, so it is to be read again
  // from that, into a fresh object.
  Repeated,
};

// Reads the text straight into the object, without the tree that ParseJson makes, and fails as ReadJson over ParseJson
// would. `rootMembers`, when given, receives the names of the fields that a record at the root was given.
JsonDocument ReadJsonText(const TypeInfo& type, void* object, std::string_view text,
                          UnknownMembers unknown = UnknownMembers::Ignore,
                          std::vector<std::string_view>* rootMembers = nullptr);

// T may also be a JsonValue, a list, a map or a pointer.
template <typename T>
std::string ToJson(const T& value, JsonLayout layout = JsonLayout::Compact) {
  return WriteJson(TypeOf<T>(), &value, layout);
}

template <typename T>
JsonValue ToJsonValue(const T& value) {
  return ParseJson(ToJson(value));
}

template <typename T>
T FromJsonValue(const JsonValue& json, UnknownMembers unknown = UnknownMembers::Ignore) {
  auto value = T();
  ReadJson(TypeOf<T>(), &value, json, unknown);
  return value;
}

template <typename T>
T FromJson(std::string_view text, UnknownMembers unknown = UnknownMembers::Ignore) {
  return FromJsonValue<T>(ParseJson(text), unknown);
}

}  // namespace Tavrin
