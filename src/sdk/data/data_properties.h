// The data service's registry of properties and its list of profiles. A property is created on its first request,
// in the container that the configuration pins its key to, or the one asked for; a request with another container
// or tag is reported and changes nothing. Properties loaded from one container and asked for in another are listed
// as moved until the save controller has written both.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "base/types/ordered_map.h"
#include "sdk/core/log.h"
#include "sdk/data/data_config.h"
#include "sdk/data/data_property.h"

namespace Ombrel {

struct ProfileState {
  std::string Key;
  bool IsEmpty = false;
};

class Properties {
 public:
  static constexpr std::string_view DefaultPropertyTag = "";

  Tavrin::Event<const PropertyDataPointer&> PropertyCreated;
  Tavrin::Event<const PropertyDataPointer&> PropertyRemoved;

  Tavrin::OrderedMap<std::string, PropertyDataPointer> PropertyData;
  std::vector<PropertyDataPointer> MovedProperties;

  void Initialize(std::shared_ptr<DataConfigNode> node) { dataConfigNode = std::move(node); }

  // Null, with the error logged, when the key was created with another value type.
  template <typename T>
  std::shared_ptr<SmartProperty<T>> GetProperty(const std::string& key, const T& defaultValue,
                                                const std::optional<std::string>& dataContainerKey,
                                                const std::string& propertyTag = std::string(DefaultPropertyTag)) {
    PropertyDataPointer entry = GetOrCreate(key, dataContainerKey, propertyTag,
                                            [&] { return std::make_shared<DataSmartProperty<T>>(defaultValue); });
    DetectTagChange(*entry, propertyTag);
    return Typed<T>(*entry);
  }

  template <typename T>
  std::shared_ptr<SmartProperty<T>> GetProperty(const std::string& key, const T& defaultValue = T()) {
    return GetProperty<T>(key, defaultValue, GetDefaultDataContainerKey());
  }

  // The same with the value type given by its stored name, and the default value in a property of that type. Throws
  // when no such value class is registered, and when the default value is of another type.
  std::shared_ptr<ISmartProperty> GetUntypedProperty(const std::string& key, std::string_view propertyTypeName,
                                                     const std::optional<std::string>& dataContainerKey,
                                                     const std::string& propertyTag = std::string(DefaultPropertyTag),
                                                     const ISmartProperty* defaultValue = nullptr);

  // A property in no container, never saved.
  template <typename T>
  std::shared_ptr<SmartProperty<T>> GetTemporaryProperty(const std::string& key, const T& defaultValue = T()) {
    if (!PropertyData.contains(key)) {
      Create(key, std::nullopt, std::string(DefaultPropertyTag), 0,
             std::make_shared<DataSmartProperty<T>>(defaultValue));
    }
    return Typed<T>(*PropertyData.at(key));
  }

  // Every property whose current container is the key; the empty key means no container.
  Tavrin::OrderedMap<std::string, std::shared_ptr<ISmartProperty>> GetProperties(
      std::string_view dataContainerKey) const;
  PropertyDataPointer GetPropertyData(const std::string& key) const;
  bool ContainsPropertyKey(const std::string& key) const { return PropertyData.contains(key); }
  const std::type_info* GetPropertyValueType(const std::string& key) const;
  bool RemoveProperty(const std::string& key);
  // Merges a loaded entry: an existing value object takes the loaded value, so references to it stay valid.
  void SetPropertyData(const PropertyDataPointer& loaded);
  // The container that pins the key, and its definition; none when no container does.
  const DataContainerConfiguration* TryGetPropertyConfig(std::string_view key,
                                                         const PropertyDefinition** definition = nullptr) const;
  void MoveProperties(const std::string& sourceDataContainerKey, const std::string& destinationDataContainerKey);
  bool WasPropertyMovedToOrFromContainer(std::string_view dataContainerKey) const;
  std::optional<std::string> GetDefaultDataContainerKey() const;
  const DataContainerConfiguration* GetDataContainerConfig(std::string_view dataContainerKey) const;

 private:
  template <typename T>
  std::shared_ptr<SmartProperty<T>> Typed(const ::Ombrel::PropertyData& entry) {
    auto typed = std::dynamic_pointer_cast<SmartProperty<T>>(entry.Property());
    if (!typed) {
      Log::ErrorFormat("Property with Key '{}' was already created with different type '{}'.", entry.Key,
                       entry.Property() ? entry.Property()->TypeName() : std::string("null"));
    }
    return typed;
  }

  PropertyDataPointer GetOrCreate(const std::string& key, const std::optional<std::string>& dataContainerKey,
                                  const std::string& propertyTag,
                                  const std::function<std::shared_ptr<ISmartProperty>()>& make);
  // The container a new entry goes to; none for a key that no valid container can hold.
  std::optional<std::string> ResolveContainer(const std::string& key, const DataContainerConfiguration* configured,
                                              const std::optional<std::string>& requested) const;
  PropertyDataPointer Create(const std::string& key, const std::optional<std::string>& container,
                             const std::string& tag, std::uint32_t version, std::shared_ptr<ISmartProperty> value);
  void DetectContainerChange(::Ombrel::PropertyData& entry, const std::optional<std::string>& dataContainerKey);
  static void DetectTagChange(::Ombrel::PropertyData& entry, const std::string& propertyTag);

  std::shared_ptr<DataConfigNode> dataConfigNode;
};

class Profiles {
 public:
  static constexpr std::string_view FirstProfileUniqueId = "";

  // None or no profiles stands for the one profile "DefaultProfile" with the empty identifier.
  void Initialize(const std::vector<ProfileDefinition>& configuredProfiles);

  std::vector<std::string> GetProfilesKeys() const;
  const std::vector<ProfileDefinition>& GetProfiles() const { return profilesDefinitions; }
  const ProfileDefinition* GetProfile(std::string_view profileKey) const;
  const ProfileDefinition* GetProfileByIdentifier(std::string_view profileIdentifier) const;
  bool ProfileExists(std::string_view profileKey) const { return GetProfile(profileKey) != nullptr; }
  bool ProfileExistsByIdentifier(std::string_view identifier) const { return GetProfileByIdentifier(identifier); }

 private:
  std::vector<ProfileDefinition> profilesDefinitions;
};

}  // namespace Ombrel
