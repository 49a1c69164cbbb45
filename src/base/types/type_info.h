// `TypeOf<T>()`: the run-time description (type_table.h) of a record, a field or anything that a field can hold.
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include "base/date_time.h"
#include "base/types/ref.h"
#include "base/types/type_table.h"

namespace Tavrin {

// Builds, at compile time, one constant table per type that lets code handle a value through a
// void pointer. Describe picks the kind of T and hands over to the Describe function for that
// kind, which fills the table with captureless lambdas that cast the pointer back to T. Tables
// refer to each other through getter functions instead of pointers to finished tables, so a record
// may contain a list of itself. The pointer passed to an accessor must point to exactly the type
// that the table describes.
template <typename T>
const TypeInfo& TypeOf();

namespace Detail {

template <typename T, template <typename...> class Template>
constexpr bool IsInstanceOf = false;

template <template <typename...> class Template, typename... Args>
constexpr bool IsInstanceOf<Template<Args...>, Template> = true;

template <typename T>
T& As(void* object) {
  return *static_cast<T*>(object);
}

template <typename T>
const T& As(const void* object) {
  return *static_cast<const T*>(object);
}

// The member is a template argument, so each field gets a plain function of its own whose address
// fits in a constant table.
template <typename Record, auto Member>
void* AddressOfMember(void* record) {
  return &(static_cast<Record*>(record)->*Member);
}

// The parameter only serves to deduce the member's type. The getter is returned uncalled, so the
// member's table need not be complete while the record's is being built.
template <typename Class, typename Member>
constexpr TypeGetter TypeOfMember(Member Class::*) {
  return &TypeOf<Member>;
}

// A member `count_` is stored as "count"; only one underscore is dropped.
constexpr std::string_view StoredName(std::string_view member) {
  return member.ends_with('_') ? member.substr(0, member.size() - 1) : member;
}

template <typename Record, template <typename...> class List, typename... Members>
constexpr std::array<FieldInfo, sizeof...(Members)> ListFields(List<Members...>) {
  return {FieldInfo{StoredName(Members::name), TypeOfMember(Members::pointer),
                    &AddressOfMember<Record, Members::pointer>}...};
}

// TypeInfo only refers to its fields through a span, so the array needs static storage of its own.
// Private and inherited members are listed as well.
template <typename Record>
constexpr auto FieldsOf = ListFields<Record>(
    boost::describe::describe_members<Record, boost::describe::mod_any_access | boost::describe::mod_inherited>());

template <template <typename...> class List, typename... Enumerators>
constexpr std::array<Enumerator, sizeof...(Enumerators)> ListEnumerators(List<Enumerators...>) {
  return {Enumerator{Enumerators::name, static_cast<std::int64_t>(Enumerators::value)}...};
}

template <typename Enum>
constexpr auto EnumeratorsOf = ListEnumerators(boost::describe::describe_enumerators<Enum>());

// For an enum, Number is the underlying type, because std::numeric_limits is not specialised for
// enums and would give a zero value for both limits.
template <typename T, typename Number>
constexpr void DescribeInteger(TypeInfo& type) {
  type.Kind = std::is_enum_v<T> ? TypeKind::Enum : TypeKind::Integer;
  type.Integer.Minimum = std::numeric_limits<Number>::min();
  type.Integer.Maximum = std::numeric_limits<Number>::max();
  type.Integer.Get = [](const void* integer) { return static_cast<std::int64_t>(As<T>(integer)); };
  // The cast does not check the range, so the caller has to compare with Minimum and Maximum
  // first: 300 written to an 8-bit unsigned integer would be stored as 44.
  type.Integer.Set = [](void* integer, std::int64_t value) { As<T>(integer) = static_cast<T>(value); };
  if constexpr (boost::describe::has_describe_enumerators<T>::value) {
    type.Enumerators = EnumeratorsOf<T>;
  }
}

// Replaces whatever the holder had with a value-initialised element, so plain numbers without a
// default start at zero, and returns its address for the caller to fill.
template <typename Holder, typename Element>
void* EmplaceElement(void* erased) {
  Holder& holder = As<Holder>(erased);
  if constexpr (IsInstanceOf<Holder, std::optional>) {
    return &holder.emplace();
  } else {
    // Not make_shared, which instantiates several times as much code for every record.
    auto* element = new Element();
    holder = std::unique_ptr<Element>(element);
    return element;
  }
}

template <typename Holder>
constexpr void DescribeNullable(TypeInfo& type) {
  using Element = std::remove_cvref_t<decltype(*std::declval<Holder&>())>;

  type.Kind = TypeKind::Nullable;
  type.Element = &TypeOf<Element>;
  type.Nullable.Reset = [](void* holder) { As<Holder>(holder).reset(); };
  type.Nullable.Get = [](const void* holder) -> const void* {
    return As<Holder>(holder) ? &*As<Holder>(holder) : nullptr;
  };
  // Types without a default constructor, abstract classes among them, get no Emplace; a shared
  // pointer to such a class can still be filled through Adopt.
  if constexpr (std::is_default_constructible_v<Element>) {
    type.Nullable.Emplace = &EmplaceElement<Holder, Element>;
  }
  if constexpr (IsInstanceOf<Holder, std::shared_ptr> && std::is_polymorphic_v<Element>) {
    type.Nullable.GetDynamic = [](const void* holder) {
      // The holder is dereferenced unchecked, so it must not be empty. Since the element is
      // polymorphic, typeid names the actual class, and the cast to void gives the start of the
      // whole object, which may differ from the address of its Element part.
      const Element& element = *As<Holder>(holder);
      return DynamicObject{&typeid(element), dynamic_cast<const void*>(&element)};
    };
    // The void pointer must already point to the Element part of the object, because a static cast
    // from void cannot adjust for a base at another offset. RegisteredType::Cast yields such an
    // address.
    type.Nullable.Adopt = [](void* holder, std::shared_ptr<void> element) {
      As<Holder>(holder) = std::static_pointer_cast<Element>(element);
    };
  }
}

template <typename List>
constexpr void DescribeList(TypeInfo& type) {
  using Element = List::value_type;

  type.Kind = TypeKind::List;
  type.Element = &TypeOf<Element>;
  type.Collection.Clear = [](void* list) { As<List>(list).clear(); };
  type.Collection.ForEach = [](const void* list, CollectionAccess::Visitor visit) {
    for (const Element& element : As<List>(list)) {
      visit(nullptr, &element);
    }
  };
  // The element is filled before it goes in, since a set's elements cannot be changed afterwards.
  // When the filler returns false, the list stays as it was.
  type.Collection.Add = [](void* list, CollectionAccess::Filler fill) {
    auto element = Element();
    if (!fill(nullptr, &element)) {
      return;
    }
    // Sets have a key_type and take insert; other lists are appended to.
    if constexpr (requires { typename List::key_type; }) {
      As<List>(list).insert(std::move(element));
    } else {
      As<List>(list).push_back(std::move(element));
    }
  };
}

template <typename Map>
constexpr void DescribeMap(TypeInfo& type) {
  type.Kind = TypeKind::Map;
  type.Key = &TypeOf<typename Map::key_type>;
  type.Element = &TypeOf<typename Map::mapped_type>;
  type.Collection.Clear = [](void* map) { As<Map>(map).clear(); };
  type.Collection.ForEach = [](const void* map, CollectionAccess::Visitor visit) {
    for (const auto& [key, element] : As<Map>(map)) {
      visit(&key, &element);
    }
  };
  type.Collection.Add = [](void* map, CollectionAccess::Filler fill) {
    auto key = typename Map::key_type();
    auto element = typename Map::mapped_type();
    if (fill(&key, &element)) {
      // A repeated key overwrites the earlier element, so the last one wins.
      As<Map>(map).insert_or_assign(key, std::move(element));
    }
  };
}

// The target's fields are left out: a reference is never followed, and they would pull in table after table.
template <typename T>
const TypeInfo& OpaqueTypeOf() {
  static constexpr TypeInfo Type{.Identity = &typeid(T)};
  return Type;
}

template <typename T>
constexpr void DescribeReference(TypeInfo& type) {
  type.Kind = TypeKind::Reference;
  type.Element = &OpaqueTypeOf<typename T::Target>;
  type.Reference.IsSet = [](const void* reference) { return static_cast<bool>(As<T>(reference)); };
  // A null object or one of another class makes the cast give null. The reference is then emptied,
  // losing its earlier target, and the result is false.
  type.Reference.TryAssign = [](void* reference, Lifetime* object) {
    As<T>(reference) = dynamic_cast<T::Target*>(object);
    return static_cast<bool>(As<T>(reference));
  };
}

template <typename T>
constexpr void DescribeHooks(TypeInfo& type) {
  if constexpr (requires(T& object) { object.OnDeserialize(); }) {
    type.OnDeserialize = [](void* object) { As<T>(object).OnDeserialize(); };
  }
  // The call is unqualified, so a free function BeforeSerialize is found in the namespace of T.
  if constexpr (requires(const T& object) { BeforeSerialize(object); }) {
    type.BeforeSerialize = [](const void* object) { BeforeSerialize(As<T>(object)); };
  }
  // Only WriteJson is tested for, so a type that has it must have ReadJson too or it will not
  // compile.
  if constexpr (requires { &T::WriteJson; }) {
    type.WriteJson = [](const void* object, JsonValue& json) { As<T>(object).WriteJson(json); };
    type.ReadJson = [](void* object, const JsonValue& json) { As<T>(object).ReadJson(json); };
  }
}

template <typename T>
constexpr TypeKind PlainKindOf = TypeKind::Opaque;
template <>
inline constexpr TypeKind PlainKindOf<bool> = TypeKind::Bool;
template <>
inline constexpr TypeKind PlainKindOf<float> = TypeKind::Float;
template <>
inline constexpr TypeKind PlainKindOf<double> = TypeKind::Double;
template <>
inline constexpr TypeKind PlainKindOf<std::string> = TypeKind::Text;
template <>
inline constexpr TypeKind PlainKindOf<DateTime> = TypeKind::DateTime;
template <>
inline constexpr TypeKind PlainKindOf<TimeSpan> = TypeKind::TimeSpan;
template <>
inline constexpr TypeKind PlainKindOf<JsonValue> = TypeKind::Json;

// The order of the tests matters. Plain kinds come first because bool is also an integral type and
// std::string also has an allocator_type, which would make it a list. Maps come before lists
// because standard maps have an allocator_type as well. A type that matches nothing stays Opaque
// but can still have hooks.
template <typename T>
constexpr TypeInfo Describe() {
  TypeInfo type{.Kind = PlainKindOf<T>, .Identity = &typeid(T)};
  if constexpr (PlainKindOf<T> != TypeKind::Opaque) {
    return type;
  } else if constexpr (std::is_integral_v<T>) {
    DescribeInteger<T, T>(type);
  } else if constexpr (std::is_enum_v<T>) {
    DescribeInteger<T, std::underlying_type_t<T>>(type);
  } else if constexpr (IsInstanceOf<T, std::optional> || IsInstanceOf<T, std::shared_ptr> ||
                       IsInstanceOf<T, std::unique_ptr>) {
    DescribeNullable<T>(type);
  } else if constexpr (IsInstanceOf<T, Ref>) {
    DescribeReference<T>(type);
  } else if constexpr (boost::describe::has_describe_members<T>::value) {
    type.Kind = TypeKind::Record;
    type.Fields = FieldsOf<T>;
  } else if constexpr (requires { typename T::mapped_type; }) {
    DescribeMap<T>(type);
  } else if constexpr (requires { typename T::allocator_type; }) {
    DescribeList<T>(type);
  }
  DescribeHooks<T>(type);
  return type;
}

}  // namespace Detail

template <typename T>
const TypeInfo& TypeOf() {
  // Being a constant, the table is ready before any dynamic initialisation. There is one per type,
  // so TypeRegistry can compare addresses to tell whether two registrations mean the same type.
  static constexpr TypeInfo Type = Detail::Describe<T>();
  return Type;
}

}  // namespace Tavrin
