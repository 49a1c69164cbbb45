/*
 * Runs the configured data containers. A controller creates its container, starts it, loads the
 * records into the shared property registry and later saves or deletes them there and in the
 * store; the set of controllers finds them by key and spreads wider work over them. A start goes
 * from creating the container through the provider's start to the load, which turns to older
 * definitions when the current one yields nothing. Controllers keep no list of their properties
 * but pick them out of the registry by container key. Saves are refused until a load has ended
 * well, and events pass from provider to container to controller to set.
 */
#include "sdk/data/data_controllers.h"

#include <algorithm>

#include "sdk/core/exceptions.h"
#include "sdk/core/log.h"
#include "sdk/data/data_conflicts.h"
#include "sdk/data/data_container_utility.h"

namespace Ombrel {

namespace {

// Names only types that AddStorageTypes registers, so this definition can be resolved once that
// function has run.
DataContainerDefinition FallbackDefinition() {
  return {.providerTypeName = std::string(DataTypeNames::PlayerPrefsDataProvider),
          .formatterTypeName = std::string(DataTypeNames::StringContainerFormatter),
          .dataSerializerTypeName = std::string(DataTypeNames::BinaryDataSerializer)};
}

}  // namespace

// `properties` and `types` are held by reference and must outlive the controller.
DataContainerController::DataContainerController(DataContainerSlot configuration,
                                                 std::optional<std::string> profileIdentifier, Properties& properties,
                                                 const DataTypes& types)
    : configuration(std::move(configuration)),
      profileIdentifier(std::move(profileIdentifier)),
      properties(properties),
      types(types) {}

// The provider counts as started before its records are in the registry. `isLoadingProperties`
// keeps the answer false for that gap, and so RefuseSave turns saves away until the load is over.
// Corrupted data keeps it false as well.
bool DataContainerController::IsInitialized() const {
  return dataContainer && !isDataCorrupted && !isLoadingProperties && dataContainer->IsInitialized();
}

// Serves the current definition, the fallback and the older ones alike, with the same data
// identifier and profile each time. Null means an empty formatter name, a formatter that gives no
// container, or a failed set-up.
std::unique_ptr<DataContainer> DataContainerController::CreateContainer(
    const DataContainerDefinition& definition) const {
  if (definition.formatterTypeName.empty()) {
    Log::Error(
        "Invalid formatter type. Check Data Config's Data Storing Config and Storing Config History of each provider.");
    return nullptr;
  }
  std::unique_ptr<DataContainer> created =
      DataContainerUtility::CreateDataContainer(types, definition.formatterTypeName);
  // A null `created` skips the set-up and is returned as it is. One whose set-up fails is
  // discarded, so callers never get a half-made container.
  if (created &&
      !created->SetupProvider(configuration->uniqueDataIdentifier, profileIdentifier.value_or(""), &definition)) {
    return nullptr;
  }
  return created;
}

void DataContainerController::CreateDataContainer() {
  const DataContainerDefinition* current = configuration->CurrentDataContainerDefinition();
  std::unique_ptr<DataContainer> created = current ? CreateContainer(*current) : nullptr;
  // The fallback also takes over when the container was made but its provider is not available,
  // and when the configuration has no current definition.
  if (!created || !created->IsAvailable()) {
    created = CreateContainer(FallbackDefinition());
    // Makes IsContainerAvailable answer false for this key, though the container itself may work
    // over the fallback.
    isFallbackProvider = true;
    Log::ErrorFormat(
        "Data provider '{}' is unavailable. Data dataContainerKey '{}' will use default data dataContainerKey",
        current ? current->providerTypeName : std::string(), Key());
  }
  if (created) {
    created->SerializeOnThread = configuration->serializeOnThread;
  }
  // Stored before the relays are made, since RelayConflictEvents subscribes to whatever
  // `dataContainer` holds.
  dataContainer = std::move(created);
  RelayConflictEvents();
}

void DataContainerController::RelayConflictEvents() {
  // Subscriptions to an earlier container go first, so that no event is passed on twice.
  conflictRelays.clear();
  if (!dataContainer) {
    return;
  }
  // The conflict is taken from the container, which has put containers in place of the providers.
  // The other three events carry no sides and are taken from the provider itself.
  conflictRelays.push_back(dataContainer->DataConflict.Subscribe(
      [this](const ConflictingDataContainersMap& sides, const ConflictAnswer& useCurrent,
             const ConflictAnswer& useAlternative,
             const ConflictAnswer& failed) { DataConflict.Raise(Key(), sides, useCurrent, useAlternative, failed); }));
  IDataProvider* provider = dataContainer->Provider();
  if (!provider) {
    return;
  }
  conflictRelays.push_back(provider->WillCheckDataConflict.Subscribe([this] { WillCheckDataConflict.Raise(); }));
  conflictRelays.push_back(provider->DataConflictChecked.Subscribe([this] { DataConflictChecked.Raise(); }));
  conflictRelays.push_back(
      provider->DataConflictResolutionFinished.Subscribe([this](bool requiresCoreRestart, const std::string& error) {
        DataConflictResolutionFinished.Raise(Key(), requiresCoreRestart, error);
      }));
}

// Creates the container if there is none, starts it for writing and loads its records. Every way
// out answers the callback: refused, not created, or at the end of LoadProperties.
void DataContainerController::Initialize(DataCallback callback) {
  if (isInitializing || IsInitialized()) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::CannotSaveData,
                                                  "Data Container is already initialized or initialization is in "
                                                  "progress."));
    return;
  }
  Log::InfoFormat("Initialize Data Container Controller for Data Container '{}'", Key());
  WillInitialize.Raise();
  // Set before the container is created and started, so that a second call made in the meantime is
  // refused.
  isInitializing = true;
  // Deinitialize leaves the container in place, so a later start uses the same one again and does
  // not repeat the choice of provider.
  if (!dataContainer) {
    CreateDataContainer();
  }
  if (!dataContainer) {
    // Cleared before the event and the answer, so that their receivers do not see a start still in
    // progress.
    isInitializing = false;
    Log::InfoFormat("Data container controller '{}' initialization failed", Key());
    InitializationFailed.Raise();
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::InitializationFailed,
                                                  "Could not create data container from provided config."));
    return;
  }
  // The first argument is `readOnly`: here the store is opened for writing. The callback captures
  // `this`, so the controller must live until the provider has answered. A failed start also goes
  // on to the load, which weighs the result at its end.
  dataContainer->Initialize(false, [this, callback = std::move(callback)](const DataOperationResult& result) {
    isInitializing = false;
    LoadProperties(result, callback);
  });
}

// Reads the records, tries older definitions if need be, fills the registry and only then reports
// how the start went. A failed load takes precedence over a failed provider start in the answer.
void DataContainerController::LoadProperties(const DataOperationResult& initialization, DataCallback callback) {
  isLoadingProperties = true;
  PropertyDataMap data;
  // The handler only stores the response. Whether the unreadable text is worth reporting depends
  // on the migration below, so the decision waits for it.
  const bool read = dataContainer->TryLoadAll(data, [this](const std::string&, std::function<void(bool)> respond) {
    currentSerializationErrorResponse = std::move(respond);
  });
  std::optional<DataOperationResult> loadFailure;
  // There are three outcomes. Older data found: it replaces `data` and is saved under the current
  // definition. Nothing older and the read failed: the load has failed. Nothing older but the read
  // went well: an empty container, which is a normal first start.
  if (!read || data.empty()) {
    PropertyDataMap migrated = MigrateFromOlderDefinitions();
    if (!migrated.empty()) {
      data = std::move(migrated);
      // Goes to the container directly, because SaveAllProperties would be refused while
      // `isLoadingProperties` is set. `true` has the text made on this thread, and `data` is
      // copied since the registry is filled from it below.
      dataContainer->SaveAll(data, true, nullptr);
    } else if (!read) {
      loadFailure = DataOperationResult::Failure(
          DataErrorCodes::InitializationFailed,
          "Unable to load data from container '" + Key() + "'. Marking container as corrupted.");
    }
  }
  if (loadFailure) {
    // Emptied before the call, so the response is given once. `true` has the unreadable text
    // logged and dumped.
    if (auto respond = std::exchange(currentSerializationErrorResponse, nullptr)) {
      respond(true);
    }
    // From here on RefuseSave turns saves away, so the unreadable text in the store is not
    // overwritten by them. The flag is set before DataFormatError so that its handlers already see
    // it.
    isDataCorrupted = true;
    Log::Error(*loadFailure->ErrorDetails());
    DataFormatError.Raise(Key());
  } else {
    // Dropped without an answer: older data has taken the place of any unreadable text, and
    // nothing is dumped.
    currentSerializationErrorResponse = nullptr;
    SetProperties(data);
  }
  // Cleared before the events below, so that a handler of InitializationSucceeded finds
  // IsInitialized true and may save.
  isLoadingProperties = false;
  // With a load failure that one is answered; else a provider that failed to start; else nothing,
  // which means success.
  const std::optional<DataOperationResult> failure = loadFailure                  ? loadFailure
                                                     : initialization.IsSuccess() ? std::nullopt
                                                                                  : std::optional(initialization);
  if (failure) {
    Log::InfoFormat("Data container controller '{}' initialization failed", Key());
    InitializationFailed.Raise();
    Answer(callback, *failure);
    return;
  }
  // Updates are followed only after a successful load. Clearing first keeps a restarted controller
  // from handling each update twice.
  updateSubscriptions.clear();
  if (IDataProvider* provider = dataContainer->Provider()) {
    updateSubscriptions.push_back(provider->DataUpdated.Subscribe([this] { OnDataUpdated(); }));
    updateSubscriptions.push_back(provider->PropertyDataUpdated.Subscribe(
        [this](const std::string& propertyKey) { OnPropertyDataUpdated(propertyKey); }));
  }
  Log::InfoFormat("Data container controller '{}' initialization succeeded", Key());
  InitializationSucceeded.Raise();
  Answer(callback, initialization);
}

// Looks through the definition history backwards for the latest older one that still has data, and
// returns its records; an empty map when there is none. Saving them under the current definition
// is left to the caller.
PropertyDataMap DataContainerController::MigrateFromOlderDefinitions() {
  const auto& history = configuration->dataContainerDefinitionHistory;
  // The last entry is left out: with 3 entries `older` starts at 2 and the body sees 1, then 0.
  // With none or one it starts at 0 and the body never runs; without that case, 0 - 1 would wrap
  // to a huge index.
  for (std::size_t older = history.size() < 2 ? 0 : history.size() - 1; older-- > 0;) {
    std::unique_ptr<DataContainer> container = CreateContainer(history[older]);
    if (!container) {
      continue;
    }
    bool started = false;
    // Started read-only: records are only copied out, and the older store keeps its content.
    container->Initialize(true, [&](const DataOperationResult& result) { started = result.IsSuccess(); });
    if (!started) {
      continue;
    }
    PropertyDataMap data;
    // Unreadable text under an older definition is passed over without a log or a dump.
    const bool read = container->TryLoadAll(
        data, [](const std::string&, const std::function<void(bool)>& respond) { respond(false); });
    // A definition counts only if everything in it was read and there was something to read.
    // Otherwise the search goes on to the one before it.
    if (read && !data.empty()) {
      return data;
    }
  }
  return {};
}

void DataContainerController::SetProperties(const PropertyDataMap& data) {
  if (data.empty()) {
    return;
  }
  // While the registry is half filled, RefuseSave and DeleteAllProperties turn away calls, such as
  // those made by handlers of a property change.
  isSettingProperties = true;
  Log::Write(Severity::Info, 0, std::function<std::string()>([&] {
               std::string text = "SetProperties in container '" + Key() + "':";
               for (const auto& [key, property] : data) {
                 // A record may have no value; it is logged with empty text.
                 text += "\n'" + key + "' : '" + (property->Property() ? property->Property()->ValueText() : "") + "'";
               }
               return text;
             }));
  for (const auto& [key, property] : data) {
    SetProperty(key, property);
  }
  isSettingProperties = false;
}

// Brings one loaded record in line with the configuration: first its container keys, then its
// value, and last its place in the registry. `property` must not be null.
void DataContainerController::SetProperty(const std::string& key, const PropertyDataPointer& property) {
  property->Key = key;
  property->LoadingDataContainerKey = Key();
  const PropertyDefinition* definition = nullptr;
  const DataContainerConfiguration* configured = properties.TryGetPropertyConfig(key, &definition);
  // The configuration now puts the property in another container. A record read from "A" but
  // configured in "B" gets "B" as both its requested and its loading key.
  if (configured && configured->key != Key()) {
    property->RequestDataContainerKey = configured->key;
    property->LoadingDataContainerKey = configured->key;
    Log::InfoFormat("Changing dataContainerKey for Property '{}' from '{}' to '{}' based on change in config.", key,
                    Key(), configured->key);
  }
  // `version` is the number of converters the value has been through. At version 1 with 3
  // converters, those at index 1 and 2 are run and the version becomes 3; at version 3 nothing is
  // run.
  if (definition && property->version < definition->converters.size()) {
    ConvertValue(*property, *definition);
  }
  // Comes last, so that the registry receives the value already converted and under the right
  // container.
  properties.SetPropertyData(property);
}

// Runs the outstanding converters in order, each on the result of the one before.
void DataContainerController::ConvertValue(PropertyData& property, const PropertyDefinition& definition) {
  // The steps work on this local pointer. If a converter cannot be created, the property keeps its
  // old value and version even when earlier steps had succeeded, so the next load begins at the
  // same step.
  std::shared_ptr<ISmartProperty> value = property.Property();
  for (std::size_t index = property.version; index < definition.converters.size(); ++index) {
    std::unique_ptr<ISmartPropertyConverter> converter = types.CreateConverter(definition.converters[index]);
    if (!converter) {
      Log::ErrorFormat("Unable to create converter '{}'. Data of property '{}' will not be updated",
                       definition.converters[index], property.Key);
      return;
    }
    value = converter->ConvertSmartProperty(value);
  }
  property.SetProperty(std::move(value));
  property.version = static_cast<std::uint32_t>(definition.converters.size());
}

// Saves the property that the registry holds under this key. A missing key is answered with
// PropertyNotFound; a failed save is logged before it is passed on.
void DataContainerController::SaveProperty(const std::string& propertyKey, KeyedDataCallback callback) {
  PropertyDataPointer property = properties.GetPropertyData(propertyKey);
  if (!property) {
    if (callback) {
      callback(propertyKey, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
    }
    return;
  }
  // `true` has the text made on the calling thread, even for a container set to serialize on
  // another.
  SaveProperty(
      property, true,
      [propertyKey, callback = std::move(callback)](const PropertyDataPointer&, const DataOperationResult& result) {
        if (!result.IsSuccess()) {
          Log::ErrorFormat("Failed to save property. Error: '{}'. Error Details: '{}'", result.ErrorCode().value_or(""),
                           result.ErrorDetails().value_or(""));
        }
        if (callback) {
          callback(propertyKey, result);
        }
      });
}

// Runs when the provider reports that its content as a whole has changed, and reads all of it
// again.
void DataContainerController::OnDataUpdated() {
  PropertyDataMap data;
  // No handler is given, so unreadable text is logged and dumped at once: unlike at the start,
  // there is no migration to wait for. After a failure nothing of `data` reaches the registry.
  if (!dataContainer->TryLoadAll(data, nullptr)) {
    isDataCorrupted = true;
    Log::ErrorFormat("Unable to load data from container '{}' on data update. Marking container as corrupted.", Key());
    DataFormatError.Raise(Key());
    return;
  }
  SetProperties(data);
}

void DataContainerController::OnPropertyDataUpdated(const std::string& propertyKey) {
  PropertyDataPointer property;
  // TryReload reads the key from the provider again, as its stored value has changed. A read that
  // succeeds without giving a record counts as corrupted data too.
  if (!dataContainer->TryReload(propertyKey, property) || !property) {
    isDataCorrupted = true;
    Log::ErrorFormat("Unable to load data of property '{}' from container '{}'. Marking container as corrupted.",
                     propertyKey, Key());
    DataFormatError.Raise(Key());
    return;
  }
  // A record read afresh belongs to no container yet: it is this one's.
  const std::string& containerKey =
      property->CurrentDataContainerKey().empty() ? Key() : property->CurrentDataContainerKey();
  Log::InfoFormat("Set Property data '{}' in Data Container '{}'", propertyKey, containerKey);
  SetProperty(propertyKey, property);
}

// Does nothing while a start is running or when the controller does not count as initialized. The
// container itself is kept for the next start.
void DataContainerController::Deinitialize() {
  if (isInitializing || !IsInitialized()) {
    return;
  }
  // Dropped before the stop, so that no update reaches the registry from a provider that is
  // shutting down.
  updateSubscriptions.clear();
  dataContainer->Deinitialize();
}

void DataContainerController::IsProfileEmpty(const std::string& identifier,
                                             const std::function<void(bool, bool)>& callback) {
  const DataContainerDefinition* current = configuration->CurrentDataContainerDefinition();
  if (!current || !current->enableProfileSupport || !dataContainer) {
    Log::InfoFormat("Is Profile Empty Profile support disabled for container '{}'.", Key());
    // Answers success and empty, so that a container without profile support never makes a profile
    // look used and the walk over all containers goes on past it.
    callback(true, true);
    return;
  }
  dataContainer->IsProfileEmpty(identifier, callback);
}

void DataContainerController::ClearProfileData(const std::string& identifier, const DataCallback& callback) {
  const DataContainerDefinition* current = configuration->CurrentDataContainerDefinition();
  // Checked before the container's existence: without profile support even a container that was
  // never started answers success, and the walk over all containers is not stopped by it.
  if (!current || !current->enableProfileSupport) {
    // Its data belongs to no profile: clearing a profile must not take the container's own values with it.
    Log::InfoFormat("Clear Profile Data Profile support disabled for container '{}'.", Key());
    Answer(callback, DataOperationResult::Success());
    return;
  }
  if (!dataContainer) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::CannotSaveData,
                                                  "Data container '" + Key() + "' was never started."));
    return;
  }
  dataContainer->ClearProfileData(identifier, callback);
}

void DataContainerController::CanSave(const DataCallback& callback) {
  if (!dataContainer) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::CannotSaveData));
    return;
  }
  dataContainer->CanSave(callback);
}

// Queued properties stay in the registry for now. GetContainerProperties leaves them out of the
// next full save, and they leave the registry once that save has succeeded.
void DataContainerController::SetPropertiesToDelete(const std::vector<PropertyDataPointer>& queued) {
  propertiesQueuedForDelete.insert(propertiesQueuedForDelete.end(), queued.begin(), queued.end());
}

// Takes properties back out of the queue, one entry for each one given. They are matched by
// pointer and not by key, and those that were not queued are passed over.
void DataContainerController::ResetPropertiesToDelete(const std::vector<PropertyDataPointer>& kept) {
  for (const PropertyDataPointer& property : kept) {
    if (const auto found = std::ranges::find(propertiesQueuedForDelete, property);
        found != propertiesQueuedForDelete.end()) {
      propertiesQueuedForDelete.erase(found);
    }
  }
}

void DataContainerController::RemoveContainerPropertiesFromRegistry(bool logEach) {
  // Keys are gathered first, because removing a property changes the map that the loop above
  // walks.
  std::vector<std::string> removed;
  for (const auto& [key, property] : properties.PropertyData) {
    if (property->CurrentDataContainerKey() == Key()) {
      removed.push_back(key);
    }
  }
  for (const std::string& key : removed) {
    if (logEach) {
      Log::InfoFormat("Remove property '{}' of container '{}'.", key, Key());
    }
    properties.RemoveProperty(key);
  }
}

// Empties the registry of this container's properties and then the store. It does not ask
// RefuseSave, so a container marked as corrupted can still be cleared.
void DataContainerController::DeleteAllProperties(DataCallback callback) {
  if (isSettingProperties) {
    constexpr std::string_view refused = "Deleting properties is not possible while properties are being set up.";
    Log::Warning(refused);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::CannotSaveData, std::string(refused)));
    return;
  }
  if (!dataContainer) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::CannotSaveData,
                                                  "Data container '" + Key() + "' was never started."));
    return;
  }
  RemoveContainerPropertiesFromRegistry(true);
  dataContainer->DeleteAll([this, callback = std::move(callback)](const DataOperationResult& result) {
    if (result.IsSuccess()) {
      // Takes out properties that entered the registry between the first pass and the provider's
      // answer; this pass is not logged.
      RemoveContainerPropertiesFromRegistry(false);
    }
    Answer(callback, result);
  });
}

// Gives the failure to answer with, or nothing when saving is allowed. Every save method of the
// controller that reaches the container asks here first.
std::optional<DataOperationResult> DataContainerController::RefuseSave() const {
  std::string error;
  // Tested first, because corrupted data also makes IsInitialized false and would otherwise be
  // reported as a container not yet started.
  if (isDataCorrupted) {
    error = "Trying to save properties of data container '" + Key() +
            "'. Saving is not possible after data has been corrupted.";
    Log::Error(error);
  } else if (!IsInitialized()) {
    error = "Trying to save data container '" + Key() + "' before it is initialized.";
    Log::Warning(error);
  } else if (isSettingProperties) {
    error = "Trying to save properties of data container '" + Key() +
            "'. Saving is not possible while properties are being set up.";
    Log::Warning(error);
  } else {
    return std::nullopt;
  }
  return DataOperationResult::Failure(DataErrorCodes::CannotSaveData, error);
}

// Writes all of the container's properties as its whole content, which is also how queued
// properties are deleted. With a, b and c in the registry and b queued, a and c are written, and b
// leaves the registry after the write has succeeded.
void DataContainerController::SaveAllProperties(bool isImmediate, DataCallback callback) {
  Log::InfoFormat("Saving data container '{}'", Key());
  if (const auto refused = RefuseSave()) {
    Answer(callback, *refused);
    return;
  }
  dataContainer->SaveAll(GetContainerProperties(), isImmediate,
                         [this, callback = std::move(callback)](const DataOperationResult& result) {
                           // After a failed save the queue stays as it is, so the next full save
                           // leaves the same properties out again.
                           if (result.IsSuccess() && !propertiesQueuedForDelete.empty()) {
                             // The queue is emptied before the loop, so that a save or a new
                             // deletion set off by RemoveProperty does not meet the old entries.
                             for (const PropertyDataPointer& property : std::exchange(propertiesQueuedForDelete, {})) {
                               properties.RemoveProperty(property->Key);
                             }
                           }
                           Answer(callback, result);
                         });
}

void DataContainerController::SaveProperties(const std::vector<PropertyDataPointer>& saved, bool force,
                                             DataCallback callback) {
  if (const auto refused = RefuseSave()) {
    Answer(callback, *refused);
    return;
  }
  PropertyDataMap map;
  for (const PropertyDataPointer& property : saved) {
    // When a key occurs twice in the list, the later property is the one that is saved.
    map.insert_or_assign(property->Key, property);
  }
  dataContainer->SaveProperties(std::move(map), force, std::move(callback));
}

// `property` must not be null, since its key is read for the log before anything is checked. A
// refusal is answered with the property, just as a result is.
void DataContainerController::SaveProperty(const PropertyDataPointer& property, bool isImmediate,
                                           PropertySaveCallback callback) {
  Log::InfoFormat("Saving property '{}' in data container '{}'", property->Key, Key());
  if (const auto refused = RefuseSave()) {
    if (callback) {
      callback(property, *refused);
    }
    return;
  }
  dataContainer->SaveProperty(property, isImmediate, std::move(callback));
}

PropertyDataMap DataContainerController::GetContainerProperties() const {
  PropertyDataMap found;
  for (const auto& [key, property] : properties.PropertyData) {
    // Membership is decided by the property's current container key. Queued properties are
    // recognised by pointer, so another record under the same key would still be saved.
    if (property->CurrentDataContainerKey() == Key() &&
        std::ranges::find(propertiesQueuedForDelete, property) == propertiesQueuedForDelete.end()) {
      found.insert_or_assign(key, property);
    }
  }
  return found;
}

// Null for an unknown key. The pointer owns nothing and holds only until the controller under that
// key is replaced or the set is gone.
DataContainerController* DataContainerControllers::Find(const std::string& key) const {
  const auto* found = controllers.Find(key);
  return found ? found->get() : nullptr;
}

// Creates the controller, connects it and files it under its key, replacing any earlier one. It is
// started here only if the configuration says so; otherwise it waits for InitializeDataContainer.
void DataContainerControllers::InitializeDataContainerController(const DataContainerSlot& configuration,
                                                                 const std::optional<std::string>& profileIdentifier) {
  auto controller = std::make_unique<DataContainerController>(configuration, profileIdentifier, properties, types);
  const std::string key = configuration->key;
  std::vector<Tavrin::Subscription>& relayed = relays[key];
  // Connections to an earlier controller under this key end here, before that controller is
  // replaced.
  relayed.clear();
  relayed.push_back(
      controller->InitializationSucceeded.Subscribe([this, key] { ContainerInitializationSucceeded.Raise(key); }));
  relayed.push_back(
      controller->InitializationFailed.Subscribe([this, key] { ContainerInitializationFailed.Raise(key); }));
  relayed.push_back(
      controller->DataFormatError.Subscribe([this](const std::string& failed) { DataFormatError.Raise(failed); }));
  // Taken before the move below. The controller stays at the same address when its owning pointer
  // goes into the map.
  DataContainerController& created = *controller;
  // Conflict handling is connected before any start, because a start can already bring up a
  // conflict.
  dataConflictController.InitializeConflictResolution(created);
  controllers.insert_or_assign(key, std::move(controller));
  if (configuration->initializeAutomatically) {
    // Started only once it is in the map, so that handlers of its events can find it by key.
    StartController(created, nullptr);
  }
}

// Automatic and requested starts both pass here. The event is raised for each attempt, including
// one that Initialize then refuses.
void DataContainerControllers::StartController(DataContainerController& controller, DataCallback callback) {
  WillInitializeContainer.Raise(controller.Key());
  controller.Initialize(std::move(callback));
}

void DataContainerControllers::DeinitializeDataContainerControllers() {
  // The relays end first, so that stopping raises no container events through this set. The
  // controllers stay in the map.
  relays.clear();
  for (const auto& [key, controller] : controllers) {
    dataConflictController.DeinitializeConflictResolution(*controller);
    controller->Deinitialize();
  }
}

void DataContainerControllers::InitializeDataContainer(const std::string& key, DataCallback callback) {
  DataContainerController* controller = Find(key);
  if (!controller) {
    Log::WarningFormat("Cannot initialize data container '{}'. Container with this key not found.", key);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound));
    return;
  }
  // Only a start in progress is caught here. A container that is already running goes on to
  // Initialize, which refuses it with CannotSaveData.
  if (controller->IsInitializing()) {
    const std::string text = "Cannot initialize data container '" + key + "' while it's being initialized.";
    Log::Warning(text);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::InitializationFailed, text));
    return;
  }
  StartController(*controller, std::move(callback));
}

void DataContainerControllers::DeinitializeDataContainer(const std::string& key,
                                                         const std::function<void(bool)>& callback) {
  DataContainerController* controller = Find(key);
  // This is what the callback receives: true for a known controller that is not just starting,
  // even if it had never been started.
  const bool stopped = controller && !controller->IsInitializing();
  if (!controller) {
    Log::WarningFormat("Cannot deinitialize data container '{}'. Container with this key not found.", key);
  } else if (!stopped) {
    Log::WarningFormat("Cannot deinitialize data container '{}' while it's being initialized.", key);
  } else {
    controller->Deinitialize();
  }
  if (callback) {
    callback(stopped);
  }
}

bool DataContainerControllers::IsContainerInitialized(const std::string& key) const {
  const DataContainerController* controller = Find(key);
  return controller && controller->IsInitialized();
}

bool DataContainerControllers::IsContainerInitializing(const std::string& key) const {
  const DataContainerController* controller = Find(key);
  return controller && controller->IsInitializing();
}

// False for an unknown key and for a container that runs on the fallback provider.
bool DataContainerControllers::IsContainerAvailable(const std::string& key) const {
  const DataContainerController* controller = Find(key);
  return controller && !controller->IsFallbackProvider();
}

// True for an unknown key: without a controller there is no data known to be corrupted.
bool DataContainerControllers::IsDataFormatCorrect(const std::string& key) const {
  const DataContainerController* controller = Find(key);
  return !controller || !controller->IsDataCorrupted();
}

IDataProvider* DataContainerControllers::GetDataProvider(const std::string& key) const {
  const DataContainerController* controller = Find(key);
  return controller ? controller->DataProvider() : nullptr;
}

void DataContainerControllers::CanSave(const std::string& key, const KeyedDataCallback& callback) {
  DataContainerController* controller = Find(key);
  if (!controller) {
    Answer(callback, key, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound));
    return;
  }
  controller->CanSave([&](const DataOperationResult& result) { Answer(callback, key, result); });
}

// Finds out whether the profile is empty in every container.
void DataContainerControllers::GetProfileState(const ProfileDefinition& profile,
                                               std::function<void(bool, ProfileState)> callback) {
  // The walk has its own list of pointers, shared by its callbacks, as answers may come after this
  // method has returned. The controllers themselves must stay alive until the walk ends.
  auto walk = std::make_shared<std::vector<DataContainerController*>>();
  for (const auto& [key, controller] : controllers) {
    walk->push_back(controller.get());
  }
  WalkProfileState(std::move(walk), 0, profile, std::move(callback));
}

// Asks one container at a time and calls itself from each answer with the next index. If the first
// is empty and the second is not, the walk ends there and a third is never asked.
void DataContainerControllers::WalkProfileState(std::shared_ptr<std::vector<DataContainerController*>> walk,
                                                std::size_t next, const ProfileDefinition& profile,
                                                std::function<void(bool, ProfileState)> callback) {
  // Past the last container: none held data, so the profile is empty. The same is answered when
  // there are no containers.
  if (next == walk->size()) {
    callback(true, {.Key = profile.key, .IsEmpty = true});
    return;
  }
  (*walk)[next]->IsProfileEmpty(profile.uniqueIdentifier,
                                [this, walk, next, profile, callback](bool success, bool isEmpty) {
                                  // `isEmpty` alone decides whether the walk goes on; `success` is
                                  // passed on with a container that is not empty.
                                  if (!isEmpty) {
                                    callback(success, {.Key = profile.key, .IsEmpty = false});
                                    return;
                                  }
                                  WalkProfileState(walk, next + 1, profile, callback);
                                });
}

void DataContainerControllers::GetProfileState(const ProfileDefinition& profile, const std::string& containerKey,
                                               const std::function<void(bool, ProfileState)>& callback) {
  DataContainerController* controller = Find(containerKey);
  if (!controller) {
    Log::WarningFormat("Data Container '{}' does not exist.", containerKey);
    // An unknown container also comes back with `IsEmpty` true, so callers have to look at the
    // success flag first.
    callback(false, {.Key = profile.key, .IsEmpty = true});
    return;
  }
  controller->IsProfileEmpty(profile.uniqueIdentifier, [&](bool success, bool isEmpty) {
    callback(success, {.Key = profile.key, .IsEmpty = isEmpty});
  });
}

// Asks for the profiles one after another, each over all containers, and starts on the next only
// from the answer to the one before. The first failure ends the run with an empty list.
void DataContainerControllers::CheckProfilesStatesSequential(
    std::vector<ProfileDefinition> profiles, std::function<void(bool, std::vector<ProfileState>)> callback) {
  if (!callback) {
    throw std::invalid_argument("callback");
  }
  // Held by shared pointers, because the steps may run after this method has returned.
  auto states = std::make_shared<std::vector<ProfileState>>();
  auto remaining = std::make_shared<std::vector<ProfileDefinition>>(std::move(profiles));
  auto step = std::make_shared<std::function<void(std::size_t)>>();
  *step = [this, states, remaining, step, callback](std::size_t next) {
    if (next == remaining->size()) {
      *step = nullptr;
      callback(true, *states);
      return;
    }
    GetProfileState((*remaining)[next], [states, step, next, callback](bool success, ProfileState state) {
      if (!success) {
        *step = nullptr;
        callback(false, {});
        return;
      }
      // Added before the next step starts, so that the states keep the order of the profiles.
      states->push_back(std::move(state));
      (*step)(next + 1);
    });
  };
  (*step)(0);
}

void DataContainerControllers::ClearProfileData(const ProfileDefinition& profile, DataCallback callback) {
  auto walk = std::make_shared<std::vector<DataContainerController*>>();
  for (const auto& [key, controller] : controllers) {
    walk->push_back(controller.get());
  }
  WalkClearProfile(std::move(walk), 0, profile.uniqueIdentifier, std::move(callback));
}

// Clears the containers one by one and stops at the first failure, which is answered as it came.
// Containers before it have been cleared by then and are not restored. With no containers it
// answers success.
void DataContainerControllers::WalkClearProfile(std::shared_ptr<std::vector<DataContainerController*>> walk,
                                                std::size_t next, std::string identifier, DataCallback callback) {
  if (next == walk->size()) {
    Answer(callback, DataOperationResult::Success());
    return;
  }
  (*walk)[next]->ClearProfileData(identifier,
                                  [this, walk, next, identifier, callback](const DataOperationResult& result) {
                                    if (!result.IsSuccess()) {
                                      Answer(callback, result);
                                      return;
                                    }
                                    WalkClearProfile(walk, next + 1, identifier, callback);
                                  });
}

void DataContainerControllers::ClearProfileData(const ProfileDefinition& profile, const std::string& containerKey,
                                                const DataCallback& callback) {
  DataContainerController* controller = Find(containerKey);
  if (!controller) {
    Log::WarningFormat("Data Container '{}' does not exist.", containerKey);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound));
    return;
  }
  controller->ClearProfileData(profile.uniqueIdentifier, callback);
}

// Deletes in every container, whatever the others answer, and reports once at the end. This
// differs from clearing a profile, which stops at the first failure.
void DataContainerControllers::ClearAll(DataCallback callback) {
  if (controllers.empty()) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound));
    return;
  }
  // One shared tally for all the callbacks. It lives until the last of them is gone, as answers
  // may come after ClearAll has returned.
  struct Combined {
    std::size_t finished = 0;
    bool success = true;
    std::optional<std::string> code;
    std::optional<std::string> details;
  };
  auto combined = std::make_shared<Combined>();
  const std::size_t count = controllers.size();
  // The loop runs over a copy of the pointers, so that handlers called during a delete cannot
  // disturb it by changing the map.
  std::vector<DataContainerController*> all;
  for (const auto& [key, controller] : controllers) {
    all.push_back(controller.get());
  }
  for (DataContainerController* controller : all) {
    const std::string key = controller->Key();
    controller->DeleteAllProperties([combined, count, key, callback](const DataOperationResult& result) {
      // Failures count as finished too. With three containers of which the second fails, the third
      // answer brings `finished` to 3, and the caller gets one CombinedOperationFailed whose
      // details name the second.
      ++combined->finished;
      combined->success = combined->success && result.IsSuccess();
      if (!result.IsSuccess()) {
        combined->code = std::string(DataErrorCodes::CombinedOperationFailed);
        // The heading is written with the first failure only; each failure then adds a line of its
        // own.
        if (!combined->details) {
          combined->details = "Failed to delete properties containers:\n";
        }
        *combined->details +=
            "Container '" + key + "' failed to delete properties with error " + std::string(result.Details()) + "\n";
        Log::ErrorFormat("Failed to delete properties in '{}'", key);
      }
      if (combined->finished == count) {
        // `code` can be read here because `success` is false only after a failure, and each
        // failure sets the code.
        Answer(callback, combined->success ? DataOperationResult::Success()
                                           : DataOperationResult(false, *combined->code, combined->details));
      }
    });
  }
}

void DataContainerControllers::Clear(const std::string& containerKey, const DataCallback& callback) {
  DataContainerController* controller = Find(containerKey);
  if (!controller) {
    const std::string text =
        fmt::format("'{}' clear failed. Data Container '{}' not found.", "DataService", containerKey);
    Log::Warning(text);
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound, text));
    return;
  }
  controller->DeleteAllProperties(callback);
}

// Sorts properties by their current container, keeping their order within each group. One
// container without a controller voids the whole result, so callers act on all groups or on none
// and may use Find without a null check.
std::optional<DataContainerControllers::Groups> DataContainerControllers::GroupByController(
    const std::vector<PropertyDataPointer>& grouped) const {
  Groups groups;
  for (const PropertyDataPointer& property : grouped) {
    groups[property->CurrentDataContainerKey()].push_back(property);
  }
  for (const auto& [key, members] : groups) {
    if (!Find(key)) {
      Log::Warning("Unable to remove all properties. Trying to remove properties from non existing containers.");
      return std::nullopt;
    }
  }
  return groups;
}

// Queues the properties for deletion in their controllers and returns the keys of the containers
// concerned. Nothing is deleted yet: that takes a successful SaveAllProperties on each of them. An
// empty list gives an empty result, and only an unknown container gives none.
std::optional<std::vector<std::string>> DataContainerControllers::SetupContainersToDeletePropertiesAndSave(
    const std::vector<PropertyDataPointer>& deleted) {
  const std::optional<Groups> groups = GroupByController(deleted);
  if (!groups) {
    return std::nullopt;
  }
  std::vector<std::string> keys;
  for (const auto& [key, members] : *groups) {
    Find(key)->SetPropertiesToDelete(members);
    keys.push_back(key);
  }
  return keys;
}

// Takes back what SetupContainersToDeletePropertiesAndSave queued, for properties that are to stay
// after all. If one of them belongs to an unknown container, no queue is changed.
void DataContainerControllers::ResetContainerPropertiesToDelete(const std::vector<PropertyDataPointer>& kept) {
  if (const std::optional<Groups> groups = GroupByController(kept)) {
    for (const auto& [key, members] : *groups) {
      Find(key)->ResetPropertiesToDelete(members);
    }
  }
}

}  // namespace Ombrel
