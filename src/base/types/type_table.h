// The run-time description of a type, made from its BOOST_DESCRIBE_STRUCT. This one type-erased table serves JSON,
// prefab binding and the reflection helpers, so none of them needs templates of its own. type_info.h builds the tables.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/types/function_ref.h"

namespace boost::json {
class value;
}

namespace Tavrin {

class Lifetime;
struct TypeInfo;

using JsonValue = boost::json::value;

// Tables name one another through functions, because a record may contain its own type.
using TypeGetter = const TypeInfo& (*)();

enum class TypeKind {
  Bool,
  Integer,
  Enum,
  Float,
  Double,
  Text,
  DateTime,
  TimeSpan,
  Json,       // a JsonValue, kept as it is
  Nullable,   // optional, shared_ptr or unique_ptr
  List,       // vector, deque, list or set
  Map,        // OrderedMap or a standard map
  Record,     // a described struct
  Reference,  // a Ref
  Opaque,     // anything else; known by `Identity` alone
};

struct FieldInfo {
  // The member's name. A trailing underscore, which lets a keyword be a stored name, is dropped.
  std::string_view Name;
  TypeGetter Type;
  void* (*Address)(void* record);

  void* In(void* record) const { return Address(record); }
  const void* In(const void* record) const { return Address(const_cast<void*>(record)); }
};

struct Enumerator {
  std::string_view Name;
  std::int64_t Value;
};

// For integers and enumerations. Unsigned 64-bit values travel as their bit pattern.
struct IntegerAccess {
  std::int64_t Minimum = 0;
  std::uint64_t Maximum = 0;
  std::int64_t (*Get)(const void* integer) = nullptr;
  void (*Set)(void* integer, std::int64_t value) = nullptr;
};

// An object seen as the class it was made as.
struct DynamicObject {
  const std::type_info* Identity = nullptr;
  const void* Address = nullptr;
};

struct NullableAccess {
  const void* (*Get)(const void* holder) = nullptr;
  void (*Reset)(void* holder) = nullptr;

  // Puts a new default element in and returns it. Null when the element type is abstract.
  void* (*Emplace)(void* holder) = nullptr;

  // Only for a shared_ptr to a polymorphic class. `element` points at the element type's part of the object.
  DynamicObject (*GetDynamic)(const void* holder) = nullptr;
  void (*Adopt)(void* holder, std::shared_ptr<void> element) = nullptr;
};

// For lists, whose keys are null, and for maps.
struct CollectionAccess {
  using Visitor = FunctionRef<void(const void* key, const void* element)>;
  using Filler = FunctionRef<bool(void* key, void* element)>;

  void (*ForEach)(const void* collection, Visitor visit) = nullptr;
  void (*Clear)(void* collection) = nullptr;

  // Has a default entry filled, and adds it unless the filler returns false.
  void (*Add)(void* collection, Filler fill) = nullptr;
};

struct ReferenceAccess {
  bool (*IsSet)(const void* reference) = nullptr;

  // Returns false, and leaves the Ref empty, when the object is not of the Ref's type.
  bool (*TryAssign)(void* reference, Lifetime* object) = nullptr;
};

struct TypeInfo {
  TypeKind Kind = TypeKind::Opaque;
  const std::type_info* Identity = nullptr;

  // What a nullable, list or map holds, or what a reference points at.
  TypeGetter Element = nullptr;
  TypeGetter Key = nullptr;

  // Base members come first.
  std::span<const FieldInfo> Fields;

  // Filled for an enumeration that has a BOOST_DESCRIBE_ENUM.
  std::span<const Enumerator> Enumerators;

  IntegerAccess Integer;
  NullableAccess Nullable;
  CollectionAccess Collection;
  ReferenceAccess Reference;

  // A type may have `void OnDeserialize()`, which runs once its fields have been read.
  void (*OnDeserialize)(void* object) = nullptr;

  // A type may have a check that runs before it is written, `BeforeSerialize(const T&)`, found in the namespaces of
  // the type and its bases. What it throws fails the writing of the whole document.
  void (*BeforeSerialize)(const void* object) = nullptr;

  // A type may choose its own JSON form with `void WriteJson(JsonValue&) const` and `void ReadJson(const JsonValue&)`.
  void (*WriteJson)(const void* object, JsonValue& json) = nullptr;
  void (*ReadJson)(void* object, const JsonValue& json) = nullptr;

  template <typename T>
  bool Is() const {
    return *Identity == typeid(T);
  }

  // Without its namespace.
  std::string Name() const;

  // Null when there is none of that name.
  const FieldInfo* FindField(std::string_view name) const;
  const Enumerator* FindEnumerator(std::string_view name) const;
};

// A class's name without its namespace.
std::string ShortTypeName(const std::type_info& type);

}  // namespace Tavrin
