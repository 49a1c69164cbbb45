// Questions about run-time types that the serializer and the registry ask, answered from the one field table of a
// type (base/types/type_table.h): is one a subtype of another, what a list or map holds, whether a type converts to a
// plain kind, and conversions of a value to a type.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>

#include "base/types/type_info.h"
#include "kernel/registry/instance_factory.h"

namespace Tavrin {

// The plain kinds a type converts to. An enumeration has the kind of its underlying integer.
enum class PrimitiveKind : std::int32_t {
  Empty = 0,
  Object = 1,
  Boolean = 3,
  Char = 4,
  SByte = 5,
  Byte = 6,
  Int16 = 7,
  UInt16 = 8,
  Int32 = 9,
  UInt32 = 10,
  Int64 = 11,
  UInt64 = 12,
  Single = 13,
  Double = 14,
  DateTime = 16,
  String = 18,
};

// The same type answers `ifEquals`; otherwise whether the type registry lets `self` stand in for `subType`.
bool IsSubclass(const std::type_info* self, const std::type_info* subType, bool ifEquals = true);

// What a list holds; an ArgumentError "Invalid list type" for anything else.
const TypeInfo& ListValueType(const TypeInfo& self);

// The key and value types of a map; an ArgumentError "Invalid dictionary type" for anything else.
const TypeInfo& DictionaryKeyType(const TypeInfo& type);
const TypeInfo& DictionaryValueType(const TypeInfo& type);

inline bool IsStruct(const TypeInfo& self) {
  return self.Kind == TypeKind::Record;
}
inline bool IsNullable(const TypeInfo& self) {
  return self.Kind == TypeKind::Nullable;
}
inline bool IsEnum(const TypeInfo& self) {
  return self.Kind == TypeKind::Enum;
}

PrimitiveKind ConvertibleKind(const TypeInfo& self);
inline bool IsConvertible(const TypeInfo& self) {
  return ConvertibleKind(self) != PrimitiveKind::Empty;
}

// A record, or a type with a JSON form of its own.
bool IsSerializable(const TypeInfo& type);

// A number, flag, enumeration, text, time or JSON value: one value rather than a collection, a record or a holder.
bool IsValueKind(TypeKind kind);

std::string PrettyFullName(const std::type_info& type);

// Stores the value, given as JSON, into `target` of type `type`. An enumeration takes an enumerator's name in any
// letter case, or a number; null leaves a nullable empty. A value that does not fit throws JsonError.
void ConvertValue(const TypeInfo& type, void* target, const JsonValue& value);

template <typename T>
T ConvertValue(const JsonValue& value) {
  T converted{};
  ConvertValue(TypeOf<T>(), &converted, value);
  return converted;
}

template <typename T>
std::shared_ptr<T> CreateInstance(const std::type_info& type, std::span<const std::any> args = {}) {
  return std::static_pointer_cast<T>(InstanceFactory::Create(&type, args));
}

// Null pointers and empty optionals are null; a plain value never is.
template <typename T>
bool IsNull(const T& value) {
  if constexpr (requires { value.has_value(); }) {
    return !value.has_value();
  } else if constexpr (requires { value == nullptr; }) {
    return value == nullptr;
  } else {
    return false;
  }
}

}  // namespace Tavrin
