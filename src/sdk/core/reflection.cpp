#include "sdk/core/reflection.h"

#include <map>
#include <mutex>
#include <regex>

#include <fmt/format.h>

#include "base/strings.h"

namespace Ombrel {

namespace {

std::mutex formerMutex;
std::map<std::string, std::string, std::less<>> formerTypeNames;

const Tavrin::RegisteredType* Find(std::string_view name) {
  return Tavrin::TypeRegistry::Global().Find(name);
}

std::optional<std::string> FormerToCurrent(std::string_view name) {
  const std::scoped_lock lock(formerMutex);
  const auto found = formerTypeNames.find(name);
  return found == formerTypeNames.end() ? std::nullopt : std::optional(found->second);
}

void RenameKeys(Tavrin::JsonValue& json, std::string_view from, std::string_view to, bool resolve) {
  if (auto* object = json.if_object()) {
    if (auto* marker = object->if_contains(from)) {
      Tavrin::JsonValue name = *marker;
      if (resolve && name.is_string()) {
        if (const auto* type = ReflectionUtility::GetTypeIncludingFormerNames(name.get_string())) {
          name = type->Name;
        }
      }
      object->erase(from);
      (*object)[to] = std::move(name);
    }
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

const Tavrin::RegisteredType* ReflectionUtility::GetTypeIncludingFormerNames(std::string_view given) {
  if (given.empty()) {
    return nullptr;
  }
  std::string name = StripAssemblyFullyQualifiedTypeName(given);
  if (const auto* type = Find(name)) {
    return type;
  }
  if (const auto current = FormerToCurrent(name)) {
    return Find(*current);
  }
  // "Name, Unit": the registry knows classes by their names alone.
  const auto comma = name.rfind(',');
  if (comma != std::string::npos && comma > 0 && !name.ends_with("]]")) {
    const std::string bare(Tavrin::Trim(std::string_view(name).substr(0, comma)));
    if (const auto* type = Find(bare)) {
      return type;
    }
    if (const auto current = FormerToCurrent(bare)) {
      return Find(*current);
    }
  }
  return nullptr;
}

std::vector<const Tavrin::RegisteredType*> ReflectionUtility::GetInheritingTypes(const std::type_info& base) {
  std::vector<const Tavrin::RegisteredType*> types;
  for (const auto* type : Tavrin::TypeRegistry::Global().All()) {
    if (type->IsA(base) && *type->Type->Identity != base) {
      types.push_back(type);
    }
  }
  return types;
}

namespace Json {

void ToLibraryMarkers(Tavrin::JsonValue& json) {
  RenameKeys(json, Tavrin::JsonTypeMarker, EncodedTypeKey, false);
}

void ToProgramMarkers(Tavrin::JsonValue& json) {
  RenameKeys(json, EncodedTypeKey, Tavrin::JsonTypeMarker, true);
}

}  // namespace Json

}  // namespace Ombrel
