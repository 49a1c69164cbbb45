// Types by name, for configuration and stored data that say which class to make. Names resolve through the program's
// type registry (base/types/type_registry.h), and names that classes went by before still resolve through their former
// names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <boost/json/serialize.hpp>

#include "base/json/json.h"
#include "base/types/type_registry.h"
#include "sdk/core/log.h"
#include "sdk/data/property_tree_json.h"

namespace Ombrel {

// Which kinds of a base GetInheritingTypes lists besides its concrete ones.
struct InheritingTypesOptions {
  bool includeAbstract = false;
  // Interfaces count as abstract, so they need both flags.
  bool includeInterfaces = false;
  // Types that are any of these, or kinds of them, are left out.
  std::vector<const std::type_info*> excludingDerivingFrom;
  bool includeBaseType = false;
};

class ReflectionUtility {
 public:
  // Drops the version, culture and public key token of a qualified name: "A.B, Unit, Version=1.0.0.0" is "A.B, Unit".
  static std::string StripAssemblyFullyQualifiedTypeName(std::string_view name);

  // Adding a former name twice is a programming error.
  static void AddFormerTypeName(std::string currentName, std::string previousName);

  // The registered type of that name, or of a name it went by before; an array's element and a generic argument
  // resolve alike. Null when none has it. A generic name without a unit that resolves to nothing is an error of the
  // exception policy.
  static const Tavrin::RegisteredType* GetTypeIncludingFormerNames(std::string_view name);

  // The current name of a former one: a trailing "[]" is kept, and each generic argument ("Name<Argument>") is mapped
  // in its turn. None when neither the name nor any argument went by another name.
  static std::optional<std::string> TryGetFormerType(std::string_view typeName, std::string_view unitName = {});

  // The registered types that are a `base`, in registry order. A type that cannot be made is abstract, and an
  // interface when its name, as the library's are, is "I" and a capital.
  static std::vector<const Tavrin::RegisteredType*> GetInheritingTypes(const std::type_info& base,
                                                                       const InheritingTypesOptions& options = {});

  static void ForgetFormerNames();
};

// The library's JSON of records. An object whose class differs from the declared one names it in "core_InstanceType";
// only classes that are kinds of the declared one are accepted from it. Dates are written to the second,
// "yyyy-MM-ddTHH:mm:ss". A record may declare how some of its fields are written (DeclareFieldOptions).
namespace Json {

inline constexpr std::string_view EncodedTypeKey = "core_InstanceType";
inline constexpr std::string_view EncodedValueKey = "core_InstanceValue";

// Whether a JSON null read into a text gives the empty text or the text "null".
enum class StringNullTreatment : std::int32_t { Default = 0, NullToString = 1 };

// How one field is written: under another key, which reading accepts as well, and quoted: numbers and booleans as
// text, enumerations by name. A generic object is written from the generic data of the root object being written.
struct FieldOption {
  std::string_view Field;
  std::string_view Alias;
  bool AsString = false;
  bool GenericObject = false;
};

// A root object that keeps free-form values beside its fields, as a tree found by each member's path from the root:
// field names and element positions joined by "/". When such an object is written, its generic objects and its
// members that hold nothing are written from that tree: a value from its "core_InstanceValue", a list or map entry
// by entry, and a record as one of the class its "core_InstanceType" names.
class IGenericDataProvider {
 public:
  virtual ~IGenericDataProvider() = default;

  virtual PropertyTree& GenericData() = 0;
  virtual void MarkDirty() = 0;
  virtual void UpdateIfDirty() = 0;
  // None as soon as one part of the path is missing.
  virtual std::shared_ptr<PropertyTree> GetGenericData(std::string_view path) const = 0;
  virtual std::shared_ptr<PropertyTree> GetOrCreateGenericData(std::string_view path) = 0;
};

// Made once for each record type that needs them, before its first use: registration is an explicit list.
void DeclareFieldOptions(const std::type_info& record, std::vector<FieldOption> options);
// Every field of the enumeration's type is written by name.
void DeclareEnumAsString(const std::type_info& enumeration);
void ForgetDeclarations();

// Renames the class markers of one form to those of the other, to any depth the parser allows.
void ToLibraryMarkers(Tavrin::JsonValue& json);
void ToProgramMarkers(Tavrin::JsonValue& json);

// The value as the library writes it: the declared field options, dates to the second, and a map whose keys are no
// text, integer or enumeration written as null with an error.
Tavrin::JsonValue ToLibraryJson(const Tavrin::TypeInfo& type, const void* object,
                                const IGenericDataProvider* genericData = nullptr);
// Reads field by field: a field whose value does not fit is logged and keeps its default.
void ReadLibraryForm(const Tavrin::TypeInfo& type, void* object, const Tavrin::JsonValue& json,
                     StringNullTreatment nulls);

template <typename T>
std::string SerializeToString(const T& value, bool prettyPrint = false) {
  const IGenericDataProvider* genericData = nullptr;
  if constexpr (std::is_base_of_v<IGenericDataProvider, T>) {
    genericData = &value;
  }
  const Tavrin::JsonValue json = ToLibraryJson(Tavrin::TypeOf<T>(), &value, genericData);
  std::string text = boost::json::serialize(json);
  return prettyPrint ? PrettyPrintJson(text) : text;
}

// None, with the reason logged, for text that is no JSON.
template <typename T>
std::optional<T> DeserializeFromString(std::string_view text,
                                       StringNullTreatment nulls = StringNullTreatment::Default) {
  try {
    Tavrin::JsonValue json = Tavrin::ParseJson(text);
    ToProgramMarkers(json);
    T value{};
    ReadLibraryForm(Tavrin::TypeOf<T>(), &value, json, nulls);
    return value;
  } catch (const Tavrin::JsonError& error) {
    Log::Error(std::string("Can't deserialize as object: ") + error.what());
    return std::nullopt;
  }
}

}  // namespace Json

}  // namespace Ombrel
