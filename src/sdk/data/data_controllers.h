// The life of the data service's containers. A `DataContainerController` owns one configured container for one
// profile: it creates it from the current definition (or the default local store when the configured provider is
// unavailable), starts it, loads its properties into the registry (converting older value formats and migrating data
// stored under an older definition), and saves and deletes them. `DataContainerControllers` holds one controller per
// configured container and answers what concerns several of them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "base/types/ordered_map.h"
#include "sdk/data/data_containers.h"
#include "sdk/data/data_properties.h"

namespace Ombrel {

// A record of a provider's and its data's versions; declared for stored data, read and written by no operation.
struct DataProviderMetadata {
  static constexpr std::string_view MetadataKey = "dataProviderMetadata";
  std::int32_t providerVersion = 0;
  std::int32_t dataVersion = 0;
};
BOOST_DESCRIBE_STRUCT(DataProviderMetadata, (), (providerVersion, dataVersion))

class DataContainerController {
 public:
  DataContainerController(DataContainerSlot configuration, std::optional<std::string> profileIdentifier,
                          Properties& properties, const DataTypes& types);
  DataContainerController(const DataContainerController&) = delete;
  DataContainerController& operator=(const DataContainerController&) = delete;

  Tavrin::Event<> WillInitialize;
  Tavrin::Event<> InitializationSucceeded;
  Tavrin::Event<> InitializationFailed;
  Tavrin::Event<const std::string&> DataFormatError;
  // The container's conflict events, with the container key put in front where they carry data.
  Tavrin::Event<> WillCheckDataConflict;
  Tavrin::Event<> DataConflictChecked;
  Tavrin::Event<const std::string&, const ConflictingDataContainersMap&, const ConflictAnswer&, const ConflictAnswer&,
                const ConflictAnswer&>
      DataConflict;
  Tavrin::Event<const std::string&, bool, const std::string&> DataConflictResolutionFinished;

  const std::string& Key() const { return configuration->key; }
  const DataContainerConfiguration& Configuration() const { return *configuration; }
  const std::optional<std::string>& ProfileIdentifier() const { return profileIdentifier; }
  IDataProvider* DataProvider() const { return dataContainer ? dataContainer->Provider() : nullptr; }
  DataContainer* Container() const { return dataContainer.get(); }
  bool IsInitializing() const { return isInitializing; }
  bool IsInitialized() const;
  bool IsFallbackProvider() const { return isFallbackProvider; }
  bool IsDataCorrupted() const { return isDataCorrupted; }

  void Initialize(DataCallback callback);
  void Deinitialize();
  void IsProfileEmpty(const std::string& profileIdentifier, const std::function<void(bool, bool)>& callback);
  void ClearProfileData(const std::string& profileIdentifier, const DataCallback& callback);
  void CanSave(const DataCallback& callback);

  void SetPropertiesToDelete(const std::vector<PropertyDataPointer>& properties);
  void ResetPropertiesToDelete(const std::vector<PropertyDataPointer>& properties);
  void DeleteAllProperties(DataCallback callback);
  void SaveAllProperties(bool isImmediate, DataCallback callback);
  void SaveProperties(const std::vector<PropertyDataPointer>& properties, bool forceSynchronousSerialization,
                      DataCallback callback);
  void SaveProperty(const PropertyDataPointer& property, bool isImmediate, PropertySaveCallback callback);
  // For a provider: saves the property of this key at once, wherever it belongs; "property_not_found" when the
  // registry has none.
  void SaveProperty(const std::string& propertyKey, KeyedDataCallback callback);

  // Every property of this container that is not queued for deletion.
  PropertyDataMap GetContainerProperties() const;

 private:
  std::unique_ptr<DataContainer> CreateContainer(const DataContainerDefinition& definition) const;
  void CreateDataContainer();
  void RelayConflictEvents();
  void LoadProperties(const DataOperationResult& initialization, DataCallback callback);
  // Data stored under an older definition; empty when none has any.
  PropertyDataMap MigrateFromOlderDefinitions();
  void SetProperties(const PropertyDataMap& data);
  void SetProperty(const std::string& key, const PropertyDataPointer& property);
  void ConvertValue(PropertyData& property, const PropertyDefinition& definition);
  std::optional<DataOperationResult> RefuseSave() const;
  void RemoveContainerPropertiesFromRegistry(bool logEach);
  void OnDataUpdated();
  void OnPropertyDataUpdated(const std::string& propertyKey);

  DataContainerSlot configuration;
  std::optional<std::string> profileIdentifier;
  Properties& properties;
  const DataTypes& types;
  std::unique_ptr<DataContainer> dataContainer;
  // Last as long as the container.
  std::vector<Tavrin::Subscription> conflictRelays;
  // From a successful initialisation to the next deinitialisation.
  std::vector<Tavrin::Subscription> updateSubscriptions;
  std::vector<PropertyDataPointer> propertiesQueuedForDelete;
  bool isSettingProperties = false;
  bool isDataCorrupted = false;
  bool isLoadingProperties = false;
  bool isInitializing = false;
  bool isFallbackProvider = false;
  std::function<void(bool)> currentSerializationErrorResponse;
};

class DataConflictController;

class DataContainerControllers {
 public:
  DataContainerControllers(Properties& properties, DataConflictController& dataConflictController,
                           const DataTypes& types)
      : properties(properties), dataConflictController(dataConflictController), types(types) {}

  Tavrin::Event<const std::string&> WillInitializeContainer;
  Tavrin::Event<const std::string&> ContainerInitializationSucceeded;
  Tavrin::Event<const std::string&> ContainerInitializationFailed;
  Tavrin::Event<const std::string&> DataFormatError;

  // In the order they were added: the internal container first.
  const Tavrin::OrderedMap<std::string, std::unique_ptr<DataContainerController>>& Controllers() const {
    return controllers;
  }
  DataContainerController* Find(const std::string& key) const;

  void InitializeDataContainerController(const DataContainerSlot& configuration,
                                         const std::optional<std::string>& profileIdentifier);
  void DeinitializeDataContainerControllers();
  void InitializeDataContainer(const std::string& key, DataCallback callback);
  void DeinitializeDataContainer(const std::string& key, const std::function<void(bool)>& callback);

  bool IsContainerInitialized(const std::string& key) const;
  bool IsContainerInitializing(const std::string& key) const;
  bool IsContainerAvailable(const std::string& key) const;
  bool IsDataFormatCorrect(const std::string& key) const;
  IDataProvider* GetDataProvider(const std::string& key) const;
  void CanSave(const std::string& key, const KeyedDataCallback& callback);

  void GetProfileState(const ProfileDefinition& profile, std::function<void(bool, ProfileState)> callback);
  void GetProfileState(const ProfileDefinition& profile, const std::string& containerKey,
                       const std::function<void(bool, ProfileState)>& callback);
  void CheckProfilesStatesSequential(std::vector<ProfileDefinition> profiles,
                                     std::function<void(bool, std::vector<ProfileState>)> callback);
  void ClearProfileData(const ProfileDefinition& profile, DataCallback callback);
  void ClearProfileData(const ProfileDefinition& profile, const std::string& containerKey,
                        const DataCallback& callback);
  void ClearAll(DataCallback callback);
  void Clear(const std::string& containerKey, const DataCallback& callback);

  // The container keys of the groups, in order; none, with a warning, when a property's container has no controller.
  std::optional<std::vector<std::string>> SetupContainersToDeletePropertiesAndSave(
      const std::vector<PropertyDataPointer>& properties);
  void ResetContainerPropertiesToDelete(const std::vector<PropertyDataPointer>& properties);

 private:
  using Groups = Tavrin::OrderedMap<std::string, std::vector<PropertyDataPointer>>;
  std::optional<Groups> GroupByController(const std::vector<PropertyDataPointer>& properties) const;
  void StartController(DataContainerController& controller, DataCallback callback);
  void WalkProfileState(std::shared_ptr<std::vector<DataContainerController*>> walk, std::size_t next,
                        const ProfileDefinition& profile, std::function<void(bool, ProfileState)> callback);
  void WalkClearProfile(std::shared_ptr<std::vector<DataContainerController*>> walk, std::size_t next,
                        std::string identifier, DataCallback callback);

  Properties& properties;
  DataConflictController& dataConflictController;
  const DataTypes& types;
  Tavrin::OrderedMap<std::string, std::unique_ptr<DataContainerController>> controllers;
  std::map<std::string, std::vector<Tavrin::Subscription>> relays;
};

}  // namespace Ombrel
