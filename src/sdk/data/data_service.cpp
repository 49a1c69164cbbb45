/*
 * Joins the property registry, the profiles, the containers and the save controllers, and is where
 * callers save, delete, clear and switch profiles. OnInitialize reads the configuration, starts
 * the internal container first because the current profile is stored there, then starts the other
 * containers for that profile, and turns on automatic saving last. Public methods that take an
 * `isImmediate` flag first check that the service has started, then pass the request to the
 * controllers, whose result reaches the caller's callback. OnDeinitialize takes the parts down in
 * the reverse order, after a full save if the configuration asks for one.
 */
#include "sdk/data/data_service.h"

#include <algorithm>

#include "sdk/core/log.h"
#include "sdk/core/reflection.h"

namespace Ombrel {

// `given` is moved into `host`, so the controllers must read `host`, and `host` has to be declared
// before them, since members are built in declaration order. The conflict controller gets a
// function rather than a key because the current profile is not known yet and can change later.
DataService::DataService(Host given)
    : DataConflict(dataConflictController.DataConflict),
      DataConflictResolutionFinished(dataConflictController.DataConflictResolutionFinished),
      DataConflictLegacy(dataConflictController.DataConflictLegacy),
      host(std::move(given)),
      dataConflictController(profiles, [this] { return CurrentProfileKey(); }),
      dataContainerControllers(properties, dataConflictController, types),
      dataSaveController(properties, dataContainerControllers, types, host.FrameHost),
      automaticSaveController(&properties, dataContainerControllers, dataSaveController, host.FrameHost) {
  // The classes that configuration and stored data name, in one list.
  RegisterDataValueTypes();
  // Without a store no storage types are added here.
  if (host.Store) {
    AddStorageTypes(types, *host.Store);
  }
  // Has to happen before OnInitialize, where the save controller looks up its batcher by the name
  // in the configuration.
  AddBatcherTypes(types, host.FrameHost);
}

DataService::~DataService() = default;

void DataService::OnInitialize(std::function<void(bool)> done) {
  // With no configuration source, or none delivered, the service starts on a default
  // DataConfigNode.
  const std::shared_ptr<Config> config = host.Configuration ? host.Configuration() : nullptr;
  dataConfigNode = config ? config->GetConfigNode<DataConfigNode>() : std::make_shared<DataConfigNode>();
  // A configuration of an earlier layout names its serializers the old way.
  dataConfigNode->UpgradeVersion();
  // Each former name goes where its current type is known: first this service's own type list,
  // otherwise the reflection registry. An unknown type is only logged, so one stale entry does not
  // stop the start.
  for (const FormerTypeNameDefinition& former : dataConfigNode->formerTypeNameDefinitions) {
    if (types.Knows(former.typeName)) {
      types.AddFormerName(former.typeName, former.formerTypeName);
    } else if (ReflectionUtility::GetTypeIncludingFormerNames(former.typeName)) {
      // A former name that already resolves is left alone, which also covers a second
      // initialization in the same process.
      if (!ReflectionUtility::GetTypeIncludingFormerNames(former.formerTypeName)) {
        ReflectionUtility::AddFormerTypeName(former.typeName, former.formerTypeName);
      }
    } else {
      Log::WarningFormat("Data Service unable to load type '{}' from former type name definition. Check '{}'.",
                         former.typeName, "DataConfigNode");
    }
  }
  // Dropping the old subscriptions keeps a repeated start from raising each event twice. The new
  // ones are made before the registry and containers are initialized, so properties created while
  // these load are announced too.
  subscriptions.clear();
  subscriptions.push_back(properties.PropertyCreated.Subscribe(
      [this](const PropertyDataPointer& property) { PropertyCreated.Raise(property->Key); }));
  // One removal raises two events with the same key, PropertyRemoved and then PropertyDeleted.
  subscriptions.push_back(properties.PropertyRemoved.Subscribe([this](const PropertyDataPointer& property) {
    PropertyRemoved.Raise(property->Key);
    PropertyDeleted.Raise(property->Key);
  }));
  properties.Initialize(dataConfigNode);
  profiles.Initialize(dataConfigNode->profiles);
  subscriptions.push_back(
      dataConfigNode->UpdatedExternally.Subscribe([this] { automaticSaveController.UpdateConfigSettings(); }));

  std::vector<DataContainerSlot> containers = GetAllDataContainers(dataConfigNode);
  const std::optional<std::string> internalKey = InternalContainerKey();
  std::optional<DataContainerSlot> internalConfiguration;
  if (internalKey) {
    // The slot is copied out before the erase, which invalidates the iterator. With containers a,
    // internal, b the list becomes a, b, and the internal one is started separately below. If the
    // internal key is not in the list, nothing is taken out.
    if (const auto internal = std::ranges::find_if(
            containers, [&](const DataContainerSlot& container) { return container->key == *internalKey; });
        internal != containers.end()) {
      internalConfiguration = *internal;
      containers.erase(internal);
    }
  }
  // The conflicts' list of containers, like the one started below, leaves the internal container out.
  std::vector<DataContainerConfiguration> conflictConfigurations;
  for (const DataContainerSlot& configuration : containers) {
    conflictConfigurations.push_back(*configuration);
  }
  dataConflictController.Initialize(std::move(conflictConfigurations));
  if (internalConfiguration) {
    // The internal container gets an empty profile identifier because the current profile can be
    // read only after this container has loaded.
    dataContainerControllers.InitializeDataContainerController(*internalConfiguration, std::string());
  }
  // The internal container has loaded by now, so the stored profile is known.
  const std::string identifier = CurrentProfileIdentifier();
  // An identifier that matches no profile, including the empty default, is passed on as nullopt
  // rather than as text, so the containers are not started for a profile that does not exist.
  const std::optional<std::string> profileIdentifier =
      profiles.ProfileExistsByIdentifier(identifier) ? std::optional(identifier) : std::nullopt;
  for (const DataContainerSlot& configuration : containers) {
    dataContainerControllers.InitializeDataContainerController(configuration, profileIdentifier);
  }
  // An unknown batcher name ends the start here with false, before automatic saving is attached.
  if (!dataSaveController.Initialize(internalKey, dataConfigNode->saveRequestBatcherTypeName)) {
    done(false);
    return;
  }
  automaticSaveController.AttachSaveEvents();
  done(true);
}

// The event relays go first, so nothing that happens during shutdown is announced through them. In
// `finish` the order matters: automatic saving stops before the save controller, and the
// containers go last because the save controller still writes its pending requests into them.
void DataService::OnDeinitialize(std::function<void()> done) {
  subscriptions.clear();
  const auto finish = [this, done = std::move(done)] {
    automaticSaveController.Deinitialize();
    dataSaveController.Deinitialize();
    dataContainerControllers.DeinitializeDataContainerControllers();
    done();
  };
  if (dataConfigNode && dataConfigNode->saveAllDataOnDeinitialization) {
    // The save's result is ignored on purpose of control flow: shutdown goes on after a failed
    // save as well, and `done` is called in both cases.
    dataSaveController.SaveAll(false, [finish](const DataOperationResult&) { finish(); });
    return;
  }
  finish();
}

// Looked up on first use and then kept. While the lookup gives null it is tried again on the next
// call. The property belongs to the internal container and defaults to an empty string.
std::shared_ptr<SmartProperty<std::string>> DataService::CurrentProfileProperty() {
  if (!currentProfileIdentifierProperty) {
    currentProfileIdentifierProperty = properties.GetProperty<std::string>(
        std::string(CurrentProfileIdentifierPropertyKey), std::string(), InternalContainerKey());
  }
  return currentProfileIdentifierProperty;
}

std::string DataService::CurrentProfileIdentifier() {
  const auto property = CurrentProfileProperty();
  return property ? property->Value() : std::string();
}

// The value changes in memory at once, while the save goes through SaveProperty and is refused if
// the service has not started.
void DataService::SetCurrentProfileIdentifier(const std::string& identifier) {
  if (const auto property = CurrentProfileProperty()) {
    property->SetValue(identifier);
  }
  SaveProperty(std::string(CurrentProfileIdentifierPropertyKey));
}

// Profiles have two names: the stored property holds the unique identifier, while callers of this
// service use the key. This maps the first to the second, and gives nullopt when no profile
// matches.
std::optional<std::string> DataService::CurrentProfileKey() {
  const ProfileDefinition* profile = profiles.GetProfileByIdentifier(CurrentProfileIdentifier());
  return profile ? std::optional(profile->key) : std::nullopt;
}

// Before the configuration is loaded the default keys are empty, or nullopt for the optional ones.
std::string DataService::DefaultContainerKey() const {
  return dataConfigNode ? dataConfigNode->defaultDataContainerKey : std::string();
}

std::string DataService::DefaultLocalContainerKey() const {
  return dataConfigNode ? dataConfigNode->defaultLocalDataContainerKey : std::string();
}

std::optional<std::string> DataService::DefaultCloudContainerKey() const {
  return dataConfigNode ? dataConfigNode->defaultCloudDataContainerKey : std::nullopt;
}

std::optional<std::string> DataService::InternalContainerKey() const {
  if (!dataConfigNode || !dataConfigNode->internalDataContainer) {
    return std::nullopt;
  }
  return dataConfigNode->internalDataContainer->key;
}

// An empty result means go ahead. `asked` completes the sentence in the log: "save all data" gives
// "Cannot save all data until 'DataService' is initialized."
std::optional<DataOperationResult> DataService::RefuseBeforeStart(std::string_view asked) const {
  if (IsInitialized()) {
    return std::nullopt;
  }
  Log::Warning(fmt::format("Cannot {} until '{}' is initialized.", asked, "DataService"));
  return DataOperationResult::Failure(DataErrorCodes::CannotSaveData);
}

void DataService::InitializeDataContainer(const std::string& key, DataCallback callback) {
  if (!IsInitialized()) {
    const std::string text = "Cannot initialize data container '" + key + "'. Data module is not yet initialized.";
    Log::Warning(text);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::InitializationFailed, text));
    return;
  }
  dataContainerControllers.InitializeDataContainer(key, std::move(callback));
}

void DataService::DeinitializeDataContainer(const std::string& key, std::function<void(bool)> callback) {
  if (!IsInitialized()) {
    Log::WarningFormat("Cannot deinitialize data container '{}'. Data module is not initialized.", key);
    if (callback) {
      callback(false);
    }
    return;
  }
  dataContainerControllers.DeinitializeDataContainer(key, callback);
}

void DataService::DeleteProperty(const std::string& key, DataCallback callback, bool isImmediate) {
  if (RefusedBeforeStart(fmt::format("delete property '{}'", key), callback)) {
    return;
  }
  const PropertyDataPointer property = properties.GetPropertyData(key);
  if (!property) {
    Log::WarningFormat("Unable to remove property '{}'.Property does not exist.", key);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
    return;
  }
  DeleteAndSave({property}, isImmediate, std::move(callback));
}

// All or nothing: unless the number of properties found equals the number of keys, nothing is
// deleted. The loop runs over the registry, so a property is found at most once, and a key given
// twice makes the counts differ (two keys, one found) and refuses the request. An empty list
// passes the test.
void DataService::DeleteProperties(const std::vector<std::string>& keys, DataCallback callback, bool isImmediate) {
  if (RefusedBeforeStart("delete properties", callback)) {
    return;
  }
  std::vector<PropertyDataPointer> found;
  for (const auto& [key, property] : properties.PropertyData) {
    if (std::ranges::find(keys, key) != keys.end()) {
      found.push_back(property);
    }
  }
  if (found.size() != keys.size()) {
    Log::Warning("Unable to remove all properties. Trying to remove properties that do not exist.");
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
    return;
  }
  DeleteAndSave(std::move(found), isImmediate, std::move(callback));
}

// First lets the container controllers prepare the deletion, which yields the keys of the
// containers to save, or nothing if that fails. The deletion then takes effect through saving
// those containers.
void DataService::DeleteAndSave(std::vector<PropertyDataPointer> deleted, bool isImmediate, DataCallback callback) {
  std::optional<std::vector<std::string>> keys =
      dataContainerControllers.SetupContainersToDeletePropertiesAndSave(deleted);
  if (!keys) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound));
    return;
  }
  // Both lists are shared rather than copied, because they have to outlive this call and serve
  // every step of the chain.
  SaveContainersInTurn(std::make_shared<std::vector<std::string>>(std::move(*keys)), 0,
                       std::make_shared<std::vector<PropertyDataPointer>>(std::move(deleted)), isImmediate,
                       std::move(callback));
}

// Saves one container, and starts the next from its callback, only after success. With containers
// a, b and c and a failure at b, a stays saved, c is not tried, and the caller gets b's result.
// With no containers it answers success at once.
void DataService::SaveContainersInTurn(std::shared_ptr<std::vector<std::string>> keys, std::size_t next,
                                       std::shared_ptr<std::vector<PropertyDataPointer>> deleted, bool isImmediate,
                                       DataCallback callback) {
  if (next == keys->size()) {
    Answer(callback, DataOperationResult::Success());
    return;
  }
  dataSaveController.SaveContainer(
      (*keys)[next], isImmediate,
      [this, keys, next, deleted, isImmediate, callback](const std::string&, const DataOperationResult& result) {
        if (!result.IsSuccess()) {
          // What was not saved stays registered and stored.
          std::vector<PropertyDataPointer> kept;
          for (const PropertyDataPointer& property : *deleted) {
            // Properties no longer registered were already removed by an earlier container's save,
            // so only the remaining ones have their deletion taken back.
            if (properties.ContainsPropertyKey(property->Key)) {
              kept.push_back(property);
            }
          }
          dataContainerControllers.ResetContainerPropertiesToDelete(kept);
          Answer(callback, result);
          return;
        }
        SaveContainersInTurn(keys, next + 1, deleted, isImmediate, callback);
      });
}

// Takes the properties out of the registry only; no save is requested here.
void DataService::DeletePropertiesWithoutSave(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    properties.RemoveProperty(key);
  }
}

// Asks the configuration, not the running containers, so a configured container counts even if it
// is not initialized.
bool DataService::HasContainer(const std::string& key) const {
  return std::ranges::any_of(GetAllDataContainers(dataConfigNode),
                             [&](const DataContainerSlot& container) { return container->key == key; });
}

void DataService::CanSave(const std::string& key, KeyedDataCallback callback) {
  if (!IsInitialized()) {
    Log::WarningFormat("Cannot save data of data container '{}' until all data containers are initialized", key);
    Answer(callback, key, DataOperationResult::Failure(DataErrorCodes::CannotSaveData));
    return;
  }
  dataContainerControllers.CanSave(key, callback);
}

// The callback is moved only after the check, because a refusal still has to answer through it.
// The two methods below follow the same order.
void DataService::SaveAll(DataCallback callback, bool isImmediate) {
  if (RefusedBeforeStart("save all data", callback)) {
    return;
  }
  dataSaveController.SaveAll(isImmediate, std::move(callback));
}

void DataService::Save(const std::string& containerKey, KeyedDataCallback callback, bool isImmediate) {
  if (RefusedBeforeStart(fmt::format("save data container '{}'", containerKey), callback, containerKey)) {
    return;
  }
  dataSaveController.SaveContainer(containerKey, isImmediate, std::move(callback));
}

void DataService::SaveProperty(const std::string& propertyKey, KeyedDataCallback callback, bool isImmediate) {
  if (RefusedBeforeStart(fmt::format("save property '{}'", propertyKey), callback, propertyKey)) {
    return;
  }
  dataSaveController.SaveProperty(propertyKey, isImmediate, std::move(callback));
}

// The registry changes before the save is requested, so the save sees the properties in their new
// container. The request is not immediate and may wait in the batcher, so the callback can come
// later.
void DataService::MoveProperties(const std::string& source, const std::string& target, DataCallback callback) {
  properties.MoveProperties(source, target);
  dataSaveController.SaveContainer(
      target, false, [callback = std::move(callback)](const std::string&, const DataOperationResult& result) {
        Answer(callback, result);
      });
}

void DataService::SwitchProfile(const std::string& profileKey) {
  // With no current profile the key is nullopt, which equals no string, so the switch goes ahead.
  if (CurrentProfileKey() == profileKey) {
    Log::WarningFormat("Profile already set to '{}'", profileKey);
    return;
  }
  const ProfileDefinition* profile = profiles.GetProfile(profileKey);
  if (!profile) {
    Log::WarningFormat("Profile does not exist '{}'", profileKey);
    return;
  }
  // The identifier has to be set before the restart, since OnInitialize reads it to choose the
  // profile for the containers. Without the restart this method reloads no container.
  SetCurrentProfileIdentifier(profile->uniqueIdentifier);
  if (dataConfigNode->reinitializeCoreOnProfileSwitch && host.RestartLibrary) {
    host.RestartLibrary(nullptr);
  }
}

void DataService::GetProfileState(const std::string& profileKey, std::function<void(bool, ProfileState)> callback) {
  const ProfileDefinition* profile = profiles.GetProfile(profileKey);
  if (!profile) {
    Log::WarningFormat("Profile does not exist '{}'", profileKey);
    // Callers have to read the bool first: for an unknown profile IsEmpty is no finding, being
    // false here and true in the overload with a container key. The callback is called without a
    // test, so it must not be empty.
    callback(false, {.Key = profileKey, .IsEmpty = false});
    return;
  }
  dataContainerControllers.GetProfileState(*profile, std::move(callback));
}

void DataService::GetProfileState(const std::string& profileKey, const std::string& containerKey,
                                  std::function<void(bool, ProfileState)> callback) {
  const ProfileDefinition* profile = profiles.GetProfile(profileKey);
  if (!profile) {
    Log::WarningFormat("Profile does not exist '{}'", profileKey);
    callback(false, {.Key = profileKey, .IsEmpty = true});
    return;
  }
  dataContainerControllers.GetProfileState(*profile, containerKey, callback);
}

void DataService::GetProfilesStates(std::function<void(bool, std::vector<ProfileState>)> callback) {
  dataContainerControllers.CheckProfilesStatesSequential(profiles.GetProfiles(), std::move(callback));
}

void DataService::ClearProfileData(const std::string& profileKey, DataCallback callback) {
  const ProfileDefinition* profile = profiles.GetProfile(profileKey);
  if (!profile) {
    Log::WarningFormat("Profile does not exist '{}'", profileKey);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::ProfileNotFound));
    return;
  }
  dataContainerControllers.ClearProfileData(*profile, std::move(callback));
}

void DataService::ClearProfileData(const std::string& profileKey, const std::string& containerKey,
                                   DataCallback callback) {
  const ProfileDefinition* profile = profiles.GetProfile(profileKey);
  if (!profile) {
    Log::WarningFormat("Profile does not exist '{}'", profileKey);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::ProfileNotFound));
    return;
  }
  dataContainerControllers.ClearProfileData(*profile, containerKey, callback);
}

// True means refused and already answered, so the caller must return without using the callback
// again. If no configuration is loaded, clearing is not refused here.
bool DataService::RefuseClear(const DataCallback& callback) const {
  if (!dataConfigNode || dataConfigNode->allowClear) {
    return false;
  }
  const std::string text =
      fmt::format("'{}' clearing properties is disabled in '{}'. Check remote config to change this.", "DataService",
                  "DataConfigNode");
  Log::Warning(text);
  Answer(callback, DataOperationResult::Failure(DataErrorCodes::InvalidOperation, text));
  return true;
}

void DataService::ClearAll(DataCallback callback) {
  if (!RefuseClear(callback)) {
    dataContainerControllers.ClearAll(std::move(callback));
  }
}

void DataService::Clear(const std::string& containerKey, DataCallback callback) {
  if (!RefuseClear(callback)) {
    dataContainerControllers.Clear(containerKey, callback);
  }
}

// Wraps the caller's callback so that it runs after the restart. The restart happens whether or
// not the clear succeeded, and the reported bool tells about the clear, not the restart. The
// lambda holds a copy of the restart function instead of `this`, so it does not depend on the
// service outliving the restart.
DataCallback DataService::RestartAfterClear(std::function<void(bool)> callback) const {
  return [restart = host.RestartLibrary, callback = std::move(callback)](const DataOperationResult& result) {
    const auto report = [callback, cleared = result.IsSuccess()] {
      if (callback) {
        callback(cleared);
      }
    };
    if (restart) {
      restart(report);
    } else {
      report();
    }
  };
}

void DataService::ClearAllAndReinitialize(std::function<void(bool)> callback) {
  ClearAll(RestartAfterClear(std::move(callback)));
}

void DataService::ClearAndReinitialize(const std::string& containerKey, std::function<void(bool)> callback) {
  Clear(containerKey, RestartAfterClear(std::move(callback)));
}

// Goes to the save controller, whose batcher keeps its own settings for each container.
void DataService::ChangeDataContainerConfiguration(const std::string& key,
                                                   const DataContainerConfigurationChange& change) {
  dataSaveController.ChangeConfiguration(key, change);
}

}  // namespace Ombrel
