/*
 * Resolves stored type names, former ones included, to registered types, and converts objects to
 * and from the library's JSON by walking their type descriptions. A name is stripped of its
 * version details and split from its unit, then looked up in the registry and last among the
 * former names. Writing carries a depth and a path down the object, so that generic data can stand
 * in for members; reading follows the members of the JSON. Field options and enumeration
 * declarations are shared by the process, so they have to be declared before the conversions they
 * are to affect. Former names and declarations have a mutex each.
 */
#include "sdk/core/reflection.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <stdexcept>
#include <typeindex>
#include <utility>

#include <fmt/format.h>

#include "base/strings.h"
#include "kernel/registry/type_extensions.h"
#include "sdk/core/exceptions.h"

namespace Ombrel {

namespace {

// Held only around single uses of the map. Nothing called under it may take it again, since
// std::mutex is not recursive.
std::mutex formerMutex;
// From the previous name to the current one. The transparent comparison lets a string_view be
// looked up without making a string.
std::map<std::string, std::string, std::less<>> formerTypeNames;

const Tavrin::RegisteredType* Find(std::string_view name) {
  return Tavrin::TypeRegistry::Global().Find(name);
}

// The comma that separates a name from its unit: the last one outside brackets. None when there is none.
std::optional<std::size_t> UnitSeparator(std::string_view name) {
  // In "A<B, C>, Unit" the comma at 3 lies at depth 1 and is passed over, and the one at 7 is
  // found. A comma at 0 is ignored, as it would leave an empty name.
  int depth = 0;
  std::optional<std::size_t> found;
  for (std::size_t index = 0; index < name.size(); ++index) {
    const char letter = name[index];
    if (letter == '<' || letter == '[') {
      ++depth;
    } else if (letter == '>' || letter == ']') {
      --depth;
    } else if (letter == ',' && depth == 0 && index > 0) {
      found = index;
    }
  }
  return found;
}

// Names that the library's own types went by in earlier versions, whatever else is added at run time.
constexpr std::pair<std::string_view, std::string_view> BuiltInFormerNames[] = {
    {"Ombrel.Data.PropertyTree", "Ombrel.PropertyTree"},
    {"Ombrel.Data.Container", "Ombrel.PropertyTree"},
    {"Ombrel.SmartProperty, Core", "Ombrel.SmartProperty"},
    {"Ombrel.SmartProperty, Assembly-CSharp", "Ombrel.SmartProperty"},
    {"Ombrel.Data.ISmartProperty", "Ombrel.ISmartProperty"},
    {"Ombrel.Data.IExternalUpdateController", "Ombrel.IExternalUpdateController"},
};

// The current name without its unit, as the registry knows it.
std::optional<std::string> FormerToCurrent(std::string_view name) {
  // The built-in table is asked first, so a name added at run time under the same key has no
  // effect.
  std::string current;
  if (const auto builtIn =
          std::ranges::find(BuiltInFormerNames, name, &std::pair<std::string_view, std::string_view>::first);
      builtIn != std::end(BuiltInFormerNames)) {
    current = builtIn->second;
  } else {
    const std::scoped_lock lock(formerMutex);
    const auto found = formerTypeNames.find(name);
    if (found == formerTypeNames.end()) {
      return std::nullopt;
    }
    // Copied while the lock is held, because the entry may be gone once it is released.
    current = found->second;
  }
  const std::optional<std::size_t> separator = UnitSeparator(current);
  return separator ? std::string(Tavrin::Trim(std::string_view(current).substr(0, *separator))) : current;
}

// The positions of the generic argument list "<...>" at the top level of a name; none without one.
std::optional<std::pair<std::size_t, std::size_t>> GenericArguments(std::string_view name) {
  // "List<A<B>>" gives 4 and 9, the outermost pair. A name that ends in "[]" has no list by this
  // test, so the caller takes the array suffix off first.
  const std::size_t open = name.find('<');
  if (open == std::string_view::npos || !name.ends_with('>')) {
    return std::nullopt;
  }
  return std::pair(open, name.size() - 1);
}

// The arguments of a list "A, B<C, D>", split at its top-level commas and trimmed.
std::vector<std::string> SplitArguments(std::string_view list) {
  std::vector<std::string> arguments;
  int depth = 0;
  std::size_t start = 0;
  // Runs one step past the end with a comma made up there, which closes the last argument: "A,
  // B<C, D>" gives "A" and "B<C, D>". An empty list gives one empty argument.
  for (std::size_t index = 0; index <= list.size(); ++index) {
    const char letter = index < list.size() ? list[index] : ',';
    if (letter == '<' || letter == '[') {
      ++depth;
    } else if (letter == '>' || letter == ']') {
      --depth;
    } else if (letter == ',' && depth == 0) {
      arguments.emplace_back(Tavrin::Trim(list.substr(start, index - start)));
      start = index + 1;
    }
  }
  return arguments;
}

// The current name of a type name, with or without its unit: itself when it never went by another.
std::string CurrentName(std::string_view name) {
  // Calls TryGetFormerType, which calls this again for the arguments of a generic name, so nested
  // names are brought up to date at every level. The unit helps to find the former name but is not
  // part of the result.
  const std::string stripped = ReflectionUtility::StripAssemblyFullyQualifiedTypeName(name);
  const std::optional<std::size_t> separator = UnitSeparator(stripped);
  const std::string bare(Tavrin::Trim(std::string_view(stripped).substr(0, separator.value_or(stripped.size()))));
  const std::string unit =
      separator ? std::string(Tavrin::Trim(std::string_view(stripped).substr(*separator + 1))) : std::string();
  return ReflectionUtility::TryGetFormerType(bare, unit).value_or(bare);
}

// Renames the key in every object of the document, at any depth. With resolve, a type name that
// leads to a registered type is replaced by that type's current name; one that does not is kept as
// it stands.
void RenameKeys(Tavrin::JsonValue& json, std::string_view from, std::string_view to, bool resolve) {
  if (auto* object = json.if_object()) {
    if (auto* marker = object->if_contains(from)) {
      // A copy, because the marker lies inside the object and is gone after the erase below.
      Tavrin::JsonValue name = *marker;
      if (resolve && name.is_string()) {
        if (const auto* type = ReflectionUtility::GetTypeIncludingFormerNames(name.get_string())) {
          name = type->Name;
        }
      }
      object->erase(from);
      (*object)[to] = std::move(name);
    }
    // Comes after the renaming, since adding or erasing a member would invalidate the iterators of
    // this loop.
    for (auto& member : *object) {
      RenameKeys(member.value(), from, to, resolve);
    }
  } else if (auto* array = json.if_array()) {
    for (auto& element : *array) {
      RenameKeys(element, from, to, resolve);
    }
  }
}

}  // namespace

std::string ReflectionUtility::StripAssemblyFullyQualifiedTypeName(std::string_view name) {
  static const std::regex Qualifiers(R"(, ((Culture|PublicKeyToken)=\w*)|(, Version=\d+.\d+.\d+.\d+))");
  return std::regex_replace(std::string(name), Qualifiers, "");
}

// The current name is stored without version details, the previous one exactly as given. It is
// therefore found only if it reads "Name" or "Name, Unit", the two forms that TryGetFormerType
// asks for. A previous name can be added once; a second time throws and leaves the first entry in
// force.
void ReflectionUtility::AddFormerTypeName(std::string currentName, std::string previousName) {
  const std::scoped_lock lock(formerMutex);
  if (!formerTypeNames.emplace(std::move(previousName), StripAssemblyFullyQualifiedTypeName(currentName)).second) {
    throw std::logic_error("An item with the same key has already been added.");
  }
}

void ReflectionUtility::ForgetFormerNames() {
  const std::scoped_lock lock(formerMutex);
  formerTypeNames.clear();
}

// Takes the name apart into array suffix, generic arguments and definition, maps the parts and
// puts them together again. "Ombrel.Data.Container[]" loses its suffix, is found in the built-in
// table and comes back as "Ombrel.PropertyTree[]".
std::optional<std::string> ReflectionUtility::TryGetFormerType(std::string_view typeName, std::string_view unitName) {
  std::string_view name = typeName;
  const bool isArray = name.ends_with("[]");
  if (isArray) {
    name.remove_suffix(2);
  }
  const auto arguments = GenericArguments(name);
  const std::string_view definition = arguments ? name.substr(0, arguments->first) : name;
  std::optional<std::string> current;
  // The name with its unit goes first, so that an entry for one unit is preferred to an entry for
  // the bare name.
  if (!unitName.empty()) {
    current = FormerToCurrent(fmt::format("{}, {}", definition, unitName));
  }
  if (!current) {
    current = FormerToCurrent(definition);
  }
  // Finding an entry counts as a change even if the text stays the same: "Ombrel.SmartProperty" in
  // unit "Core" gives "Ombrel.SmartProperty", not nothing.
  bool changed = current.has_value();
  std::string rebuilt = current.value_or(std::string(definition));
  if (arguments) {
    std::vector<std::string> mapped;
    for (const std::string& argument :
         SplitArguments(name.substr(arguments->first + 1, arguments->second - arguments->first - 1))) {
      mapped.push_back(CurrentName(argument));
      changed = changed || mapped.back() != argument;
    }
    // Joined without spaces: "Map<A, Ombrel.Data.Container>" becomes "Map<A,Ombrel.PropertyTree>".
    rebuilt += "<" + Tavrin::Join(mapped, ",") + ">";
  }
  if (!changed) {
    return std::nullopt;
  }
  return isArray ? rebuilt + "[]" : rebuilt;
}

// Tries the name with its unit, then without it, then the former names, so a registered type is
// preferred to a rename of the same name. An empty or unknown name gives null, which callers have
// to check.
const Tavrin::RegisteredType* ReflectionUtility::GetTypeIncludingFormerNames(std::string_view given) {
  if (given.empty()) {
    return nullptr;
  }
  const std::string name = StripAssemblyFullyQualifiedTypeName(given);
  const std::optional<std::size_t> separator = UnitSeparator(name);
  const std::string bare(Tavrin::Trim(std::string_view(name).substr(0, separator.value_or(name.size()))));
  const std::string unit =
      separator ? std::string(Tavrin::Trim(std::string_view(name).substr(*separator + 1))) : std::string();
  // The registry knows classes by their names alone.
  if (const auto* type = Find(name)) {
    return type;
  }
  if (const auto* type = Find(bare)) {
    return type;
  }
  // A rename counts only if its target is registered; otherwise the name is treated as unknown.
  if (const auto current = TryGetFormerType(bare, unit)) {
    if (const auto* type = Find(*current)) {
      return type;
    }
  }
  // A closed generic name of the older stored form, "Name`1[[Argument, Unit]]", says nothing without its own unit.
  // The program's own form, "Name<Argument>", is found by its name alone.
  if (bare.find('`') != std::string::npos && bare.ends_with("]]") && unit.empty()) {
    Exceptions::Throw(std::invalid_argument(
        fmt::format("Invalid type name exception for type '{}'. Generic types names are required to have assembly "
                    "name specified",
                    given)));
  }
  return nullptr;
}

namespace {

// Abstract is a type that has no way to make it, or that the registry knows as an abstract base.
bool IsAbstract(const Tavrin::RegisteredType& type) {
  return !type.Create || Tavrin::TypeRegistry::Global().IsAbstractBase(*type.Type->Identity);
}

// Told by the name: an abstract type whose last part starts with "I" and another capital.
// "Ombrel.ISmartProperty" qualifies, "Ombrel.Item" does not.
bool IsInterface(const Tavrin::RegisteredType& type) {
  const std::size_t dot = type.Name.rfind('.');
  const std::string_view shortName =
      dot == std::string::npos ? std::string_view(type.Name) : std::string_view(type.Name).substr(dot + 1);
  return IsAbstract(type) && shortName.size() > 1 && shortName[0] == 'I' && std::isupper(shortName[1]) != 0;
}

}  // namespace

// Keeps the registry's order. The pointers are the registry's own entries, not copies.
std::vector<const Tavrin::RegisteredType*> ReflectionUtility::GetInheritingTypes(
    const std::type_info& base, const InheritingTypesOptions& options) {
  std::vector<const Tavrin::RegisteredType*> types;
  for (const auto* type : Tavrin::TypeRegistry::Global().All()) {
    const bool isBase = *type->Type->Identity == base;
    if (!type->IsA(base) || (isBase && !options.includeBaseType)) {
      continue;
    }
    // An interface is abstract by the test above, so it is listed only when both includeAbstract
    // and includeInterfaces are set.
    if (IsAbstract(*type) && !options.includeAbstract) {
      continue;
    }
    if (IsInterface(*type) && !options.includeInterfaces) {
      continue;
    }
    // Null entries among the excluded types are ignored.
    if (std::ranges::any_of(options.excludingDerivingFrom,
                            [&](const std::type_info* excluded) { return excluded && type->IsA(*excluded); })) {
      continue;
    }
    types.push_back(type);
  }
  return types;
}

namespace Json {

namespace {

using Tavrin::FieldInfo;
using Tavrin::JsonValue;
using Tavrin::TypeInfo;
using Tavrin::TypeKind;

struct Declarations {
  std::mutex mutex;
  std::map<std::type_index, std::vector<FieldOption>> fields;
  std::set<std::type_index> enumsAsText;
};

// Made at the first call, so that static initialisers elsewhere can declare options whatever their
// order.
Declarations& Declared() {
  static Declarations declared;
  return declared;
}

// Returns a copy, since another thread may replace the record's options as soon as the lock is
// released.
std::optional<FieldOption> OptionOf(const TypeInfo& record, std::string_view field) {
  Declarations& declared = Declared();
  const std::scoped_lock lock(declared.mutex);
  const auto found = declared.fields.find(*record.Identity);
  if (found == declared.fields.end()) {
    return std::nullopt;
  }
  const auto option = std::ranges::find(found->second, field, &FieldOption::Field);
  return option == found->second.end() ? std::nullopt : std::optional(*option);
}

bool IsEnumAsText(const TypeInfo& type) {
  Declarations& declared = Declared();
  const std::scoped_lock lock(declared.mutex);
  return declared.enumsAsText.contains(*type.Identity);
}

// A value without an enumerator comes out as its number in text.
std::string EnumeratorName(const TypeInfo& type, std::int64_t value) {
  const auto named = std::ranges::find(type.Enumerators, value, &Tavrin::Enumerator::Value);
  return named == type.Enumerators.end() ? std::to_string(value) : std::string(named->Name);
}

// Integers and enumerations as numbers; unsigned 64-bit ones travel as their bit pattern.
JsonValue IntegerJson(const TypeInfo& type, const void* object) {
  const std::int64_t value = type.Integer.Get(object);
  // Only a type that starts at 0 and reaches beyond INT64_MAX needs the cast: its largest value
  // arrives as -1 and is written as 18446744073709551615.
  if (type.Integer.Minimum == 0 && type.Integer.Maximum > static_cast<std::uint64_t>(INT64_MAX)) {
    return JsonValue(static_cast<std::uint64_t>(value));
  }
  return JsonValue(value);
}

// Numbers and booleans as their text, enumerations by name.
JsonValue Quoted(const TypeInfo& type, const void* object, JsonValue json) {
  if (type.Kind == TypeKind::Enum) {
    return JsonValue(EnumeratorName(type, type.Integer.Get(object)));
  }
  // 5 becomes "5" and true becomes "true"; texts, nulls, lists and objects pass through unchanged.
  if (json.is_number() || json.is_bool()) {
    return JsonValue(boost::json::serialize(json));
  }
  return json;
}

bool IsKeyType(const TypeInfo& type) {
  return type.Kind == TypeKind::Text || type.Kind == TypeKind::Integer || type.Kind == TypeKind::Enum;
}

// Takes only the kinds that IsKeyType allows. Whatever is neither text nor enumeration is read as
// an integer, so the two functions have to change together.
std::string KeyText(const TypeInfo& type, const void* key) {
  if (type.Kind == TypeKind::Text) {
    return *static_cast<const std::string*>(key);
  }
  if (type.Kind == TypeKind::Enum) {
    return EnumeratorName(type, type.Integer.Get(key));
  }
  return boost::json::serialize(IntegerJson(type, key));
}

// Where a value being written sits: how deep, and, under a root with generic data, its path from that root.
struct Writing {
  const IGenericDataProvider* GenericData = nullptr;
  std::string Path;
  int Depth = 0;

  // Paths are followed only where there is generic data to find by them.
  Writing Deeper(std::string_view part) const {
    if (GenericData == nullptr) {
      return {nullptr, {}, Depth + 1};
    }
    // Below "items" the part "0" gives "items/0"; at the root the part stands alone, without a
    // slash.
    return {GenericData, Path.empty() ? std::string(part) : Path + "/" + std::string(part), Depth + 1};
  }
};

JsonValue Write(const TypeInfo& type, const void* object, const Writing& at);
JsonValue Unquoted(const TypeInfo& type, const JsonValue& json);

// A text property as a value of the type: numbers and booleans unquoted.
JsonValue PropertyValue(const TypeInfo& type, const JsonProperty& property) {
  if (property.IsNull()) {
    return nullptr;
  }
  const TypeInfo& target = type.Kind == TypeKind::Nullable ? type.Element() : type;
  // The text is matched with an enumerator's exact name, then read as a number. With an enumerator
  // Blue of value 3, both "Blue" and "3" give "Blue" when the enumeration is declared as text, and
  // 3 otherwise.
  if (target.Kind == TypeKind::Enum) {
    const std::string text(Tavrin::Trim(property.Value()));
    std::int64_t value = 0;
    const auto named = std::ranges::find(target.Enumerators, text, &Tavrin::Enumerator::Name);
    if (named != target.Enumerators.end()) {
      value = named->Value;
    } else if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
               error != std::errc() || end != text.data() + text.size()) {
      // Neither a name nor a whole number, such as "12x", whose reading stops at the "x": the text
      // is passed on as it is.
      return JsonValue(text);
    }
    return IsEnumAsText(target) ? JsonValue(EnumeratorName(target, value)) : JsonValue(value);
  }
  return Unquoted(target, Json::ToJsonValue(property));
}

// A member of the type as the generic data holds it at the path.
JsonValue WriteGeneric(const TypeInfo& type, const PropertyTree& tree, const Writing& at) {
  if (at.Depth > static_cast<int>(Tavrin::JsonMaximumDepth)) {
    throw Tavrin::JsonError("The value nests deeper than JSON is written");
  }
  // A subtree is preferred to a property of the same key; a key that has neither gives null.
  const auto entry = [&](const TypeInfo& entryType, const std::string& key) -> JsonValue {
    if (const auto child = tree.GetPropertyTree(key)) {
      return WriteGeneric(entryType, *child, at.Deeper(key));
    }
    if (const auto property = tree.GetProperty(key)) {
      return PropertyValue(entryType, *property);
    }
    return nullptr;
  };
  // A plain value that has a tree of its own keeps its content in one property of that tree.
  if (Tavrin::IsValueKind(type.Kind)) {
    const auto value = tree.GetProperty(EncodedValueKey);
    return value ? PropertyValue(type, *value) : JsonValue(nullptr);
  }
  switch (type.Kind) {
    case TypeKind::Nullable:
      return WriteGeneric(type.Element(), tree, at);
    case TypeKind::List: {
      boost::json::array json;
      // Elements lie under the keys "0", "1" and so on, some as properties and some as subtrees,
      // so both are counted. An index found in neither becomes null.
      const std::size_t count = tree.Properties().size() + tree.PropertyTrees().size();
      for (std::size_t index = 0; index < count; ++index) {
        json.push_back(entry(type.Element(), std::to_string(index)));
      }
      return json;
    }
    case TypeKind::Map: {
      boost::json::object json;
      for (const auto& [key, child] : tree.PropertyTrees()) {
        json[key] = WriteGeneric(type.Element(), *child, at.Deeper(key));
      }
      // Properties come second, so here a property replaces a subtree of the same key.
      for (const auto& [key, property] : tree.Properties()) {
        json[key] = PropertyValue(type.Element(), *property);
      }
      return json;
    }
    default:
      break;
  }
  const auto named = tree.GetProperty(EncodedTypeKey);
  const std::string className = named ? named->Value() : std::string();
  // Without a class of its own, the object is of the declared one.
  const Tavrin::RegisteredType* registered =
      className.empty() ? nullptr : ReflectionUtility::GetTypeIncludingFormerNames(className);
  // No class name means the declared type, a known one its registered type, and an unknown one
  // null, which is logged below.
  const TypeInfo* target = className.empty() ? &type : registered ? registered->Type : nullptr;
  if (target == nullptr || target->Kind != TypeKind::Record) {
    Log::ErrorFormat("Unable to serialize generic object object {} of type {}", at.Path,
                     className.empty() ? type.Name() : className);
    return nullptr;
  }
  boost::json::object json;
  if (registered) {
    // Writes the registered name, so a former name in the tree is brought up to date.
    json[EncodedTypeKey] = ReflectionUtility::StripAssemblyFullyQualifiedTypeName(registered->Name);
  }
  // Every field of the class is written, as null where the tree has nothing for it.
  for (const FieldInfo& field : target->Fields) {
    json[field.Name] = entry(field.Type(), std::string(field.Name));
  }
  return json;
}

// The instance type is given only when the object's class differs from the declared one; the
// marker then names the class to make when reading.
JsonValue WriteRecord(const TypeInfo& type, const void* record, std::string_view instanceType, const Writing& at) {
  boost::json::object json;
  if (!instanceType.empty()) {
    json[EncodedTypeKey] = instanceType;
  }
  for (const FieldInfo& field : type.Fields) {
    const std::optional<FieldOption> option = OptionOf(type, field.Name);
    // The path is built from the field's own name, even when the JSON key is its alias.
    const Writing member = at.Deeper(field.Name);
    const std::string_view key = option && !option->Alias.empty() ? option->Alias : field.Name;
    const bool generic = option && option->GenericObject;
    const bool holdsNothing = field.Type().Kind == TypeKind::Nullable && !field.Type().Nullable.Get(field.In(record));
    // Generic data fills a field marked for it, or a nullable one that holds nothing. If there is
    // none, the marked field is logged and written as null, while the other goes on to the normal
    // writing below. Without a provider both are written normally.
    if (at.GenericData && (generic || holdsNothing)) {
      const auto tree = at.GenericData->GetGenericData(member.Path);
      if (tree) {
        json[key] = WriteGeneric(field.Type(), *tree, member);
        continue;
      }
      if (generic) {
        Log::ErrorFormat("Could not serialize generic data of the {}", member.Path);
        json[key] = nullptr;
        continue;
      }
    }
    JsonValue value = Write(field.Type(), field.In(record), member);
    if (option && option->AsString) {
      value = Quoted(field.Type(), field.In(record), std::move(value));
    }
    json[key] = std::move(value);
  }
  return json;
}

JsonValue Write(const TypeInfo& type, const void* object, const Writing& at) {
  // Pointers that lead back to themselves end here with an exception instead of recursing until
  // the stack is used up.
  if (at.Depth > static_cast<int>(Tavrin::JsonMaximumDepth)) {
    throw Tavrin::JsonError("The value nests deeper than JSON is written");
  }
  // A type's own writer comes before its kind, and sees neither the path nor the generic data.
  if (type.WriteJson) {
    JsonValue json;
    type.WriteJson(object, json);
    return json;
  }
  switch (type.Kind) {
    case TypeKind::Bool:
      return JsonValue(*static_cast<const bool*>(object));
    case TypeKind::Integer:
      return IntegerJson(type, object);
    case TypeKind::Enum:
      return IsEnumAsText(type) ? JsonValue(EnumeratorName(type, type.Integer.Get(object))) : IntegerJson(type, object);
    // 0.1f converted directly would read 0.10000000149011612; by way of its text it is 0.1.
    case TypeKind::Float:
      // Through its shortest text, so that the number reads as the float was written and not as its double.
      return JsonValue(std::stod(fmt::format("{}", *static_cast<const float*>(object))));
    case TypeKind::Double:
      return JsonValue(*static_cast<const double*>(object));
    case TypeKind::Text:
      return JsonValue(*static_cast<const std::string*>(object));
    case TypeKind::DateTime: {
      const auto& date = *static_cast<const Tavrin::DateTime*>(object);
      // Whole seconds only; finer parts of the time are not written.
      return JsonValue(fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.Year(), date.Month(), date.Day(),
                                   date.Hour(), date.Minute(), date.Second()));
    }
    case TypeKind::TimeSpan:
      return JsonValue(static_cast<const Tavrin::TimeSpan*>(object)->ToString());
    case TypeKind::Json:
      return *static_cast<const JsonValue*>(object);
    case TypeKind::Nullable: {
      const void* held = type.Nullable.Get(object);
      if (!held) {
        return nullptr;
      }
      // The object may be of a class derived from the declared one. A registered class is written
      // with its own fields and a type marker; an unregistered one falls through and is written as
      // the declared type.
      if (type.Nullable.GetDynamic) {
        const Tavrin::DynamicObject dynamic = type.Nullable.GetDynamic(object);
        if (*dynamic.Identity != *type.Element().Identity) {
          if (const auto* registered = Tavrin::TypeRegistry::Global().Find(*dynamic.Identity)) {
            return WriteRecord(*registered->Type, dynamic.Address,
                               ReflectionUtility::StripAssemblyFullyQualifiedTypeName(registered->Name), at);
          }
        }
      }
      // The path stays, since a nullable is no step in it, but the depth grows so that the limit
      // also counts chains of pointers.
      return Write(type.Element(), held, {at.GenericData, at.Path, at.Depth + 1});
    }
    case TypeKind::List: {
      boost::json::array json;
      type.Collection.ForEach(object, [&](const void*, const void* element) {
        // The size before the push is the index of this element, so the first one gets the path
        // part "0".
        json.push_back(Write(type.Element(), element, at.Deeper(std::to_string(json.size()))));
      });
      return json;
    }
    case TypeKind::Map: {
      // Checked before any key is turned into text, as KeyText relies on it. The whole map becomes
      // null, even if it is empty.
      if (!IsKeyType(type.Key())) {
        Log::ErrorFormat("Type {} can't be used as a key in serialized dictionary!", type.Key().Name());
        return nullptr;
      }
      boost::json::object json;
      type.Collection.ForEach(object, [&](const void* key, const void* element) {
        const std::string name = KeyText(type.Key(), key);
        json[name] = Write(type.Element(), element, at.Deeper(name));
      });
      return json;
    }
    case TypeKind::Record:
      return WriteRecord(type, object, {}, at);
    case TypeKind::Reference:
    case TypeKind::Opaque:
      break;
  }
  // Written as null, so that the text stays valid.
  Log::ErrorFormat("Unable to parse object {} of type {} with key {}", Tavrin::ShortTypeName(*type.Identity),
                   type.Name(), "");
  return nullptr;
}

// A quoted number or boolean back as its JSON value, for a field written as text.
JsonValue Unquoted(const TypeInfo& type, const JsonValue& json) {
  if (!json.is_string()) {
    return json;
  }
  const boost::json::string& raw = json.get_string();
  const std::string_view text(raw.data(), raw.size());
  switch (type.Kind) {
    case TypeKind::Bool: {
      // Spaces around the word and its case do not matter: " True " is true. Any other text stays
      // a string.
      const std::string lower = Tavrin::ToLower(Tavrin::Trim(text));
      return lower == "true" ? JsonValue(true) : lower == "false" ? JsonValue(false) : json;
    }
    case TypeKind::Integer:
    case TypeKind::Float:
    case TypeKind::Double:
      try {
        // The JSON parser decides what a number is. "[1]" parses too but is no number, so the
        // original text is returned.
        const JsonValue number = Tavrin::ParseJson(Tavrin::Trim(text));
        return number.is_number() ? number : json;
      } catch (const Tavrin::JsonError&) {
        return json;
      }
    default:
      return json;
  }
}

void ReadValue(const TypeInfo& type, void* object, const JsonValue& json, std::string_view name,
               StringNullTreatment nulls, int depth);

void ReadRecord(const TypeInfo& type, void* record, const boost::json::object& json, StringNullTreatment nulls,
                int depth) {
  // Goes by the members of the JSON, not by the fields: a field that the JSON lacks keeps the
  // value it had, and a key that belongs to no field is skipped.
  for (const auto& member : json) {
    const std::string_view key(member.key().data(), member.key().size());
    const JsonValue& value = member.value();
    const FieldInfo* field = type.FindField(key);
    std::optional<FieldOption> option = field ? OptionOf(type, field->Name) : std::nullopt;
    if (!field) {
      // Aliases are tried only when no field has the key as its name, so a real name wins over
      // another field's alias.
      for (const FieldInfo& each : type.Fields) {
        if (const auto aliased = OptionOf(type, each.Name); aliased && aliased->Alias == key) {
          field = &each;
          option = aliased;
          break;
        }
      }
    }
    if (!field) {
      continue;
    }
    ReadValue(field->Type(), field->In(record), option && option->AsString ? Unquoted(field->Type(), value) : value,
              field->Name, nulls, depth + 1);
  }
  // Runs after all members have been read, so the hook sees the complete record, also when the
  // JSON object was empty.
  if (type.OnDeserialize) {
    type.OnDeserialize(record);
  }
}

void ReadValue(const TypeInfo& type, void* object, const JsonValue& json, std::string_view name,
               StringNullTreatment nulls, int depth) {
  // Thrown outside the try below, so text that nests too deep stops the whole read instead of
  // being logged as a single bad field.
  if (depth > static_cast<int>(Tavrin::JsonMaximumDepth)) {
    throw Tavrin::JsonError("The text nests deeper than JSON is read");
  }
  if (json.is_null() && type.Kind == TypeKind::Text) {
    *static_cast<std::string*>(object) = nulls == StringNullTreatment::NullToString ? "null" : "";
    return;
  }
  // Only records without a reader of their own are walked here, with options and aliases. Other
  // kinds, lists and maps included, are handed whole to Tavrin::ReadJson.
  if (type.Kind == TypeKind::Record && !type.ReadJson && json.is_object()) {
    ReadRecord(type, object, json.get_object(), nulls, depth);
    return;
  }
  try {
    Tavrin::ReadJson(type, object, json);
  } catch (const Tavrin::JsonError&) {
    // A value that does not fit is logged, and reading goes on with the next field.
    Log::ErrorFormat("Can't parse and match type for field: {} with value '{}'", name,
                     json.is_string() ? std::string(json.get_string()) : boost::json::serialize(json));
  }
}

}  // namespace

void DeclareFieldOptions(const std::type_info& record, std::vector<FieldOption> options) {
  Declarations& declared = Declared();
  const std::scoped_lock lock(declared.mutex);
  // Replaces everything declared for the record before, so one call has to give all its options.
  declared.fields.insert_or_assign(record, std::move(options));
}

void DeclareEnumAsString(const std::type_info& enumeration) {
  Declarations& declared = Declared();
  const std::scoped_lock lock(declared.mutex);
  declared.enumsAsText.insert(enumeration);
}

void ForgetDeclarations() {
  Declarations& declared = Declared();
  const std::scoped_lock lock(declared.mutex);
  declared.fields.clear();
  declared.enumsAsText.clear();
}

Tavrin::JsonValue ToLibraryJson(const Tavrin::TypeInfo& type, const void* object,
                                const IGenericDataProvider* genericData) {
  // Starts at depth 0 with an empty path; a null provider turns off both path keeping and generic
  // data.
  return Write(type, object, Writing{.GenericData = genericData});
}

void ReadLibraryForm(const Tavrin::TypeInfo& type, void* object, const Tavrin::JsonValue& json,
                     StringNullTreatment nulls) {
  // The root belongs to no field, so its type name stands in for one in the log.
  ReadValue(type, object, json, type.Name(), nulls, 0);
}

void ToLibraryMarkers(Tavrin::JsonValue& json) {
  // Changes the key alone; the type names are left as they are.
  RenameKeys(json, Tavrin::JsonTypeMarker, EncodedTypeKey, false);
}

void ToProgramMarkers(Tavrin::JsonValue& json) {
  // Also resolves the names, so that former ones reach the program as the current registered
  // names.
  RenameKeys(json, EncodedTypeKey, Tavrin::JsonTypeMarker, true);
}

}  // namespace Json

}  // namespace Ombrel
