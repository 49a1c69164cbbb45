/*
 * Finds or creates property entries by key and tracks two containers for each: the one it was
 * loaded from and the one code asked for, which wins when set. A request runs through GetOrCreate,
 * which settles the container of a new key and then compares the wanted container with the entry.
 * Loaded entries arrive through SetPropertyData, and the first request after that can list them in
 * MovedProperties. Profiles separately keeps a list that is searched by key or identifier.
 */
#include "sdk/data/data_properties.h"

#include <algorithm>

namespace Ombrel {

std::shared_ptr<ISmartProperty> Properties::GetUntypedProperty(const std::string& key,
                                                               std::string_view propertyTypeName,
                                                               const std::optional<std::string>& dataContainerKey,
                                                               const std::string& propertyTag,
                                                               const ISmartProperty* defaultValue) {
  // The function runs only for a key that is not in the registry, and before Create stores
  // anything, so a throw leaves the registry as it was.
  PropertyDataPointer entry = GetOrCreate(key, dataContainerKey, propertyTag, [&] {
    std::shared_ptr<ISmartProperty> created = CreateSmartProperty(propertyTypeName);
    if (!created) {
      throw std::runtime_error(fmt::format("Failed to create SmartProperty of type '{}'", propertyTypeName));
    }
    if (defaultValue && !created->CopyValueFrom(*defaultValue)) {
      throw std::runtime_error(fmt::format("Cannot assign value '{}' of type '{}' to SmartProperty of type '{}'",
                                           defaultValue->ValueText(), defaultValue->TypeName(), created->TypeName()));
    }
    return created;
  });
  return entry->Property();
}

PropertyDataPointer Properties::GetOrCreate(const std::string& key, const std::optional<std::string>& dataContainerKey,
                                            const std::string& propertyTag,
                                            const std::function<std::shared_ptr<ISmartProperty>()>& make) {
  std::optional<std::string> container = dataContainerKey;
  if (!PropertyData.contains(key)) {
    const PropertyDefinition* definition = nullptr;
    const DataContainerConfiguration* configured = TryGetPropertyConfig(key, &definition);
    // A new key goes on with the resolved container, not the requested one. If it is pinned to B
    // and asked for in A, the entry is created with B and the check below compares B with B.
    container = ResolveContainer(key, configured, dataContainerKey);
    // A fresh default counts as already converted: with three converters in the definition the
    // version is 3, without a definition it is 0.
    const auto version = static_cast<std::uint32_t>(definition ? definition->converters.size() : 0);
    Create(key, container, propertyTag, version, make());
  }
  PropertyDataPointer entry = PropertyData.at(key);
  DetectContainerChange(*entry, container);
  return entry;
}

// A pinned key stays in its container whatever is requested. Otherwise the request counts only if
// that container is configured; with no container or an unknown one the result is none, which
// Create stores as the empty key.
std::optional<std::string> Properties::ResolveContainer(const std::string& key,
                                                        const DataContainerConfiguration* configured,
                                                        const std::optional<std::string>& requested) const {
  if (configured) {
    if (requested && *requested != configured->key) {
      Log::WarningFormat(
          "Trying to get property '{0}' from container '{1}', but it is configured in Data Config with container "
          "'{2}'. Container '{2}' will be used for this property.",
          key, *requested, configured->key);
    }
    return configured->key;
  }
  if (requested && GetDataContainerConfig(*requested)) {
    return requested;
  }
  Log::ErrorFormat(
      "Attempting to GetProperty '{0}' from data container '{1}', but '{1}' is not valid data container. Property "
      "will not be saved.",
      key, requested.value_or(""));
  return std::nullopt;
}

PropertyDataPointer Properties::Create(const std::string& key, const std::optional<std::string>& container,
                                       const std::string& tag, std::uint32_t version,
                                       std::shared_ptr<ISmartProperty> value) {
  Log::InfoFormat("Create Property data '{}' with default value '{}', Data Container '{}', version '{}'", key,
                  value->ValueText(), container.value_or(""), version);
  // The type is written in full because the member PropertyData hides its name inside this class.
  auto entry = std::make_shared<::Ombrel::PropertyData>();
  entry->Key = key;
  entry->RequestDataContainerKey = container.value_or("");
  entry->LoadingDataContainerKey = container.value_or("");
  entry->RequestTag = tag;
  entry->LoadingTag = tag;
  entry->version = version;
  entry->SetProperty(std::move(value));
  // Stored before the event is raised, so that listeners can already find the entry under its key.
  PropertyData.insert_or_assign(key, entry);
  PropertyCreated.Raise(entry);
  return entry;
}

// The first non-empty container asked for is kept by later requests. An entry loaded from A and
// asked for in B is set to B and listed as moved; a request for C after that only logs an error.
void Properties::DetectContainerChange(::Ombrel::PropertyData& entry,
                                       const std::optional<std::string>& dataContainerKey) {
  const std::string given = dataContainerKey.value_or("");
  if (!entry.RequestDataContainerKey.empty()) {
    if (entry.CurrentDataContainerKey() != given) {
      Log::ErrorFormat(
          "You are trying to access property '{}' from two different data containers: '{}' and '{}'. This is not "
          "supported. Call either GetProperty or GetTemporaryProperty for one property key.",
          entry.Key, entry.CurrentDataContainerKey(), given);
    }
    return;
  }
  entry.RequestDataContainerKey = given;
  if (!entry.LoadingDataContainerKey.empty() && entry.LoadingDataContainerKey != given && !given.empty()) {
    Log::InfoFormat("Changing container for property '{}' from '{}' to '{}' based on request change.", entry.Key,
                    entry.LoadingDataContainerKey, given);
    // MovedProperties holds shared pointers, so the entry's own pointer is fetched from the
    // registry, where it must be stored under its key.
    const PropertyDataPointer pointer = PropertyData.at(entry.Key);
    if (std::ranges::find(MovedProperties, pointer) == MovedProperties.end()) {
      MovedProperties.push_back(pointer);
    }
  }
}

void Properties::DetectTagChange(::Ombrel::PropertyData& entry, const std::string& propertyTag) {
  if (entry.RequestTag) {
    if (*entry.RequestTag != propertyTag) {
      Log::ErrorFormat(
          "You are trying to access property '{0}' with two different tags: '{1}' and '{2}'. This is not supported. "
          "Tag '{1}' will be used. If one of the tags is empty string, it means GetProperty was called without tag "
          "specified in one of the cases.",
          entry.Key, *entry.RequestTag, propertyTag);
    }
    return;
  }
  // Setting even the empty tag ends the first-request case, so a later request with another tag is
  // logged as an error.
  entry.RequestTag = propertyTag;
  if (!entry.LoadingTag.empty() && entry.LoadingTag != propertyTag) {
    Log::InfoFormat("Changing tag for property '{}' from '{}' to '{}' based on request change.", entry.Key,
                    entry.LoadingTag, propertyTag);
  }
}

Tavrin::OrderedMap<std::string, std::shared_ptr<ISmartProperty>> Properties::GetProperties(
    std::string_view dataContainerKey) const {
  Tavrin::OrderedMap<std::string, std::shared_ptr<ISmartProperty>> found;
  for (const auto& [key, entry] : PropertyData) {
    // The current container counts, so an entry loaded from A and asked for in B is found under B
    // even before it is saved there.
    if (entry->CurrentDataContainerKey() == dataContainerKey) {
      found.insert_or_assign(key, entry->Property());
    }
  }
  return found;
}

PropertyDataPointer Properties::GetPropertyData(const std::string& key) const {
  const PropertyDataPointer* found = PropertyData.Find(key);
  return found ? *found : nullptr;
}

const std::type_info* Properties::GetPropertyValueType(const std::string& key) const {
  const PropertyDataPointer entry = GetPropertyData(key);
  return entry && entry->Property() ? &entry->Property()->ValueType() : nullptr;
}

bool Properties::RemoveProperty(const std::string& key) {
  // This copy of the pointer keeps the entry alive after the erase, for the listeners that get it
  // once the key is gone.
  const PropertyDataPointer entry = GetPropertyData(key);
  if (!entry) {
    return false;
  }
  PropertyData.erase(key);
  PropertyRemoved.Raise(entry);
  return true;
}

// When the types differ, the existing value stays, but the container the entry was loaded from is
// still taken over. The requested container is left alone, and an entry with a new key is stored
// without raising PropertyCreated.
void Properties::SetPropertyData(const PropertyDataPointer& loaded) {
  if (const PropertyDataPointer existing = GetPropertyData(loaded->Key)) {
    if (existing->Property() && loaded->Property() && !existing->Property()->CopyValueFrom(*loaded->Property())) {
      Log::ErrorFormat("Property with Key '{}' was already created with different type '{}'.", loaded->Key,
                       existing->Property()->TypeName());
    }
    existing->LoadingDataContainerKey = loaded->LoadingDataContainerKey;
    return;
  }
  PropertyData.insert_or_assign(loaded->Key, loaded);
}

// The first match wins: containers in their listed order, and in each its own definitions before
// the generated ones. The definition is written only on a match, so the caller must set it to null
// beforehand, as GetOrCreate does.
const DataContainerConfiguration* Properties::TryGetPropertyConfig(std::string_view key,
                                                                   const PropertyDefinition** definition) const {
  for (const DataContainerSlot& container : GetAllDataContainers(dataConfigNode)) {
    auto matches = [&](const PropertyDefinition& property) { return property.key == key; };
    const auto pinned = std::ranges::find_if(container->propertiesDefinitions, matches);
    if (pinned != container->propertiesDefinitions.end()) {
      if (definition) {
        *definition = &*pinned;
      }
      return &*container;
    }
    for (const GeneratedPropertiesDefinition& generated : container->generatedPropertiesDefinitions) {
      const auto found = std::ranges::find_if(generated.propertiesDefinitions, matches);
      if (found != generated.propertiesDefinitions.end()) {
        if (definition) {
          *definition = &*found;
        }
        return &*container;
      }
    }
  }
  return nullptr;
}

// LoadingDataContainerKey is not changed, so after a move from A to B an entry loaded from A
// matches both in WasPropertyMovedToOrFromContainer. Moving it on to C does not list it twice.
void Properties::MoveProperties(const std::string& source, const std::string& destination) {
  for (const auto& [key, entry] : PropertyData) {
    if (entry->CurrentDataContainerKey() != source) {
      continue;
    }
    entry->RequestDataContainerKey = destination;
    if (std::ranges::find(MovedProperties, entry) == MovedProperties.end()) {
      MovedProperties.push_back(entry);
    }
  }
}

bool Properties::WasPropertyMovedToOrFromContainer(std::string_view key) const {
  return std::ranges::any_of(MovedProperties, [&](const PropertyDataPointer& entry) {
    return entry->CurrentDataContainerKey() == key || entry->LoadingDataContainerKey == key;
  });
}

std::optional<std::string> Properties::GetDefaultDataContainerKey() const {
  if (!dataConfigNode) {
    return std::nullopt;
  }
  return dataConfigNode->defaultDataContainerKey;
}

// ResolveContainer takes null as the sign that the requested container is not valid.
const DataContainerConfiguration* Properties::GetDataContainerConfig(std::string_view key) const {
  for (const DataContainerSlot& container : GetAllDataContainers(dataConfigNode)) {
    if (container->key == key) {
      return &*container;
    }
  }
  return nullptr;
}

void Profiles::Initialize(const std::vector<ProfileDefinition>& configuredProfiles) {
  profilesDefinitions = configuredProfiles;
  // After this the list has at least one profile; before Initialize it is empty and lookups return
  // null.
  if (profilesDefinitions.empty()) {
    profilesDefinitions = {{.key = "DefaultProfile", .uniqueIdentifier = std::string(FirstProfileUniqueId)}};
  }
}

std::vector<std::string> Profiles::GetProfilesKeys() const {
  std::vector<std::string> keys;
  for (const ProfileDefinition& profile : profilesDefinitions) {
    keys.push_back(profile.key);
  }
  return keys;
}

// The pointer leads into the list, so it must not be kept across another Initialize. Among equal
// keys the first profile is found.
const ProfileDefinition* Profiles::GetProfile(std::string_view profileKey) const {
  const auto found = std::ranges::find(profilesDefinitions, profileKey, &ProfileDefinition::key);
  return found == profilesDefinitions.end() ? nullptr : &*found;
}

const ProfileDefinition* Profiles::GetProfileByIdentifier(std::string_view identifier) const {
  const auto found = std::ranges::find(profilesDefinitions, identifier, &ProfileDefinition::uniqueIdentifier);
  return found == profilesDefinitions.end() ? nullptr : &*found;
}

}  // namespace Ombrel
