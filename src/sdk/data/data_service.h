// The library's data module: named, observable values of any stored type (properties), kept in the configured
// containers, loaded when a container starts, saved on request or automatically, with one set of data per profile.
// It holds the library's and analytics' own values; the game's progress lives elsewhere. Every operation that waits
// for the store reports through a callback with a `DataOperationResult`; none throws.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/core.h"
#include "sdk/core/core_service.h"
#include "sdk/data/data_config.h"
#include "sdk/data/data_conflicts.h"
#include "sdk/data/data_controllers.h"
#include "sdk/data/data_properties.h"
#include "sdk/data/data_saving.h"
#include "sdk/data/data_types.h"

namespace Ombrel {

class DataService final : public AsyncCoreService {
 public:
  static constexpr std::string_view CurrentProfileIdentifierPropertyKey = "dataServiceCurrentProfileId";
  static constexpr std::string_view ClassName = "Ombrel.Data.DataService";

  // What the service stands on: the store, the frame host of its batch windows and automatic saves, the library's
  // configuration, and the restart of the whole library that a profile switch asks for.
  struct Host {
    std::shared_ptr<IKeyValueStore> Store;
    FrameHostSource FrameHost;
    std::function<std::shared_ptr<Config>()> Configuration;
    std::function<void(std::function<void()> restarted)> RestartLibrary;
  };

  explicit DataService(Host host);
  ~DataService() override;

  std::string ServiceTypeName() const override { return std::string(ClassName); }

  Tavrin::Event<const std::string&> PropertyCreated;
  Tavrin::Event<const std::string&> PropertyRemoved;
  Tavrin::Event<const std::string&> PropertyDeleted;
  DataContainerControllers& Containers() { return dataContainerControllers; }
  Properties& PropertySet() { return properties; }
  // Where callers add the converters that their properties' definitions name.
  DataTypes& Types() { return types; }
  DataSaveController& Saves() { return dataSaveController; }

  // The configuration-based values are valid after the first start.
  std::optional<std::string> CurrentProfileKey();
  std::string DefaultContainerKey() const;
  std::string DefaultLocalContainerKey() const;
  std::optional<std::string> DefaultCloudContainerKey() const;
  std::optional<std::string> InternalContainerKey() const;
  // Conflicts between two copies of a container's data, and the outcome of their resolution.
  Tavrin::Event<const std::shared_ptr<Ombrel::DataConflict>&>& DataConflict;
  Tavrin::Event<const std::shared_ptr<DataConflictResolutionStatus>&>& DataConflictResolutionFinished;
  decltype(DataConflictController::DataConflictLegacy)& DataConflictLegacy;
  bool IsResolvingConflict() const { return dataConflictController.IsResolvingConflict(); }

  bool IsContainerInitialized(const std::string& key) const {
    return dataContainerControllers.IsContainerInitialized(key);
  }
  bool IsContainerInitializing(const std::string& key) const {
    return dataContainerControllers.IsContainerInitializing(key);
  }
  void InitializeDataContainer(const std::string& key, DataCallback callback = nullptr);
  void DeinitializeDataContainer(const std::string& key, std::function<void(bool)> callback = nullptr);

  template <typename T>
  std::shared_ptr<SmartProperty<T>> GetProperty(const std::string& key, const T& defaultValue = T()) {
    return properties.GetProperty<T>(key, defaultValue);
  }
  template <typename T>
  std::shared_ptr<SmartProperty<T>> GetProperty(const std::string& key, const T& defaultValue,
                                                const std::string& dataContainerKey,
                                                const std::string& propertyTag = {}) {
    return properties.GetProperty<T>(key, defaultValue, dataContainerKey, propertyTag);
  }
  std::shared_ptr<ISmartProperty> GetUntypedProperty(const std::string& key, std::string_view propertyTypeName,
                                                     const std::string& dataContainerKey,
                                                     const std::string& propertyTag = {},
                                                     const ISmartProperty* defaultValue = nullptr) {
    return properties.GetUntypedProperty(key, propertyTypeName, dataContainerKey, propertyTag, defaultValue);
  }
  Tavrin::OrderedMap<std::string, std::shared_ptr<ISmartProperty>> GetProperties(const std::string& key) const {
    return properties.GetProperties(key);
  }
  template <typename T>
  std::shared_ptr<SmartProperty<T>> GetTemporaryProperty(const std::string& key, const T& defaultValue = T()) {
    return properties.GetTemporaryProperty<T>(key, defaultValue);
  }
  template <typename T>
  void SetPropertyValue(const std::string& key, T value, const std::string& dataContainerKey) {
    if (auto property = properties.GetProperty<T>(key, T(), dataContainerKey)) {
      property->SetValue(std::move(value));
    }
  }
  bool RemoveProperty(const std::string& key) { return properties.RemoveProperty(key); }
  bool ContainsPropertyKey(const std::string& key) const { return properties.ContainsPropertyKey(key); }
  const std::type_info* GetPropertyValueType(const std::string& key) const {
    return properties.GetPropertyValueType(key);
  }

  // Deletes and saves the containers concerned; the properties leave the registry once their container saved.
  void DeleteProperty(const std::string& key, DataCallback callback = nullptr, bool isImmediate = false);
  void DeleteProperties(const std::vector<std::string>& keys, DataCallback callback = nullptr,
                        bool isImmediate = false);
  void DeletePropertiesWithoutSave(const std::vector<std::string>& keys);

  bool IsContainerAvailable(const std::string& key) const { return dataContainerControllers.IsContainerAvailable(key); }
  bool HasContainer(const std::string& key) const;
  void CanSave(const std::string& key, KeyedDataCallback callback);
  void SaveAll(DataCallback callback = nullptr, bool isImmediate = false);
  void Save(const std::string& containerKey, KeyedDataCallback callback = nullptr, bool isImmediate = false);
  void SaveProperty(const std::string& propertyKey, KeyedDataCallback callback = nullptr, bool isImmediate = false);
  void MoveProperties(const std::string& sourceContainerKey, const std::string& targetContainerKey,
                      DataCallback callback = nullptr);

  void SwitchProfile(const std::string& profileKey);
  void GetProfileState(const std::string& profileKey, std::function<void(bool, ProfileState)> callback);
  void GetProfileState(const std::string& profileKey, const std::string& containerKey,
                       std::function<void(bool, ProfileState)> callback);
  void GetProfilesStates(std::function<void(bool, std::vector<ProfileState>)> callback);
  void ClearProfileData(const std::string& profileKey, DataCallback callback = nullptr);
  void ClearProfileData(const std::string& profileKey, const std::string& containerKey, DataCallback callback);
  std::vector<std::string> GetProfilesKeys() const { return profiles.GetProfilesKeys(); }
  const ProfileDefinition* GetProfile(const std::string& key) const { return profiles.GetProfile(key); }
  const std::vector<ProfileDefinition>& GetProfiles() const { return profiles.GetProfiles(); }

  void ClearAll(DataCallback callback = nullptr);
  void Clear(const std::string& containerKey, DataCallback callback = nullptr);
  // Clear, then restart the library; the callback gets the clear's outcome.
  void ClearAllAndReinitialize(std::function<void(bool)> callback = nullptr);
  void ClearAndReinitialize(const std::string& containerKey, std::function<void(bool)> callback = nullptr);
  bool IsDataFormatCorrect(const std::string& key) const { return dataContainerControllers.IsDataFormatCorrect(key); }
  // Null without a controller, or before its container exists.
  IDataProvider* GetDataProvider(const std::string& key) const { return dataContainerControllers.GetDataProvider(key); }
  void ChangeDataContainerConfiguration(const std::string& key, const DataContainerConfigurationChange& change);

  std::string CurrentProfileIdentifier();
  void SetCurrentProfileIdentifier(const std::string& identifier);

 protected:
  void OnInitialize(std::function<void(bool)> done) override;
  void OnDeinitialize(std::function<void()> done) override;

 private:
  std::shared_ptr<SmartProperty<std::string>> CurrentProfileProperty();
  // Before the service has started, what was `asked` is logged and refused; none once it has.
  std::optional<DataOperationResult> RefuseBeforeStart(std::string_view asked) const;
  // The same, answering the callback with the refusal, after the key for a keyed callback; false once started.
  template <typename Callback, typename... Key>
  bool RefusedBeforeStart(std::string_view asked, const Callback& callback, const Key&... key) const {
    const auto refused = RefuseBeforeStart(asked);
    if (refused) {
      Answer(callback, key..., *refused);
    }
    return refused.has_value();
  }
  bool RefuseClear(const DataCallback& callback) const;
  // Restarts the library whatever the clear reported, then tells the caller how the clear went.
  DataCallback RestartAfterClear(std::function<void(bool)> callback) const;
  void DeleteAndSave(std::vector<PropertyDataPointer> deleted, bool isImmediate, DataCallback callback);
  void SaveContainersInTurn(std::shared_ptr<std::vector<std::string>> keys, std::size_t next,
                            std::shared_ptr<std::vector<PropertyDataPointer>> deleted, bool isImmediate,
                            DataCallback callback);

  Host host;
  DataTypes types;
  Properties properties;
  Profiles profiles;
  DataConflictController dataConflictController;
  DataContainerControllers dataContainerControllers;
  DataSaveController dataSaveController;
  AutomaticSaveController automaticSaveController;
  std::shared_ptr<SmartProperty<std::string>> currentProfileIdentifierProperty;
  std::shared_ptr<DataConfigNode> dataConfigNode;
  std::vector<Tavrin::Subscription> subscriptions;
};

}  // namespace Ombrel
