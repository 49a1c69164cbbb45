/*
 * Binds a container to its provider, formatter and serializer, turns records into text and back,
 * and keeps answers in order. Set-up comes first: it fills `provider` and `serializer`, which
 * starting, saving and loading then use without a check. Written text reaches its caller at once
 * or from another thread, and unreadable text goes to the caller's handler or straight to the log
 * and a dump file. Callbacks that may outlive the container hold a weak pointer to `alive` and
 * leave the container alone once it has expired.
 */
#include "sdk/data/data_containers.h"

#include <chrono>
#include <ctime>

#include "sdk/core/exceptions.h"
#include "sdk/core/files.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

// Local time as "2026-12-30T17:08:05".
std::string SortableLocalTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // `tm_year` counts from 1900 and `tm_mon` from 0: December 2026 is held as 126 and 11, and comes
  // out as 2026 and 12.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

// Registers the factories under the names that container definitions carry. The provider factory
// holds `store` by reference, so the store must outlive every use of that factory.
void AddStorageTypes(DataTypes& types, IKeyValueStore& store) {
  types.AddProvider(std::string(DataTypeNames::PlayerPrefsDataProvider),
                    [&store] { return std::make_unique<PlayerPrefsDataProvider>(store); });
  types.AddFormatter(std::string(DataTypeNames::StringContainerFormatter),
                     [] { return std::make_shared<StringContainerToDictionaryProviderFormatter>(); });
  types.AddFormatter(std::string(DataTypeNames::DictionaryContainerFormatter),
                     [] { return std::make_shared<DictionaryContainerFormatter>(); });
  types.AddSerializer(std::string(DataTypeNames::BinaryDataSerializer),
                      [] { return std::make_unique<BinaryDataSerializer>(); });
  types.AddSerializer(std::string(DataTypeNames::JsonDataSerializer),
                      [] { return std::make_unique<JsonDataSerializer>(); });
}

// Makes the provider that the definition names, gives it its identifiers and hands it to the other
// overload. That one is virtual, so a derived container's own set-up runs from here too.
bool DataContainer::SetupProvider(const std::string& uniqueDataIdentifier, const std::string& profileIdentifier,
                                  const DataContainerDefinition* definition) {
  if (!definition) {
    Exceptions::Throw(std::invalid_argument("dataContainerDefinition"));
    return false;
  }
  // Kept as a copy, so the caller's definition need not live on. CreateConflictingContainer later
  // takes the serializer's name from it.
  containerDefinition = *definition;
  std::unique_ptr<IDataProvider> created = types.CreateProvider(definition->providerTypeName);
  if (!created) {
    Exceptions::Throw(std::runtime_error(fmt::format(
        "Could not load provider type '{}'. Check configuration of Data Containers in Data Config to fix the issue.",
        definition->providerTypeName)));
    return false;
  }
  created->SetDataIdentifier(uniqueDataIdentifier);
  // Without profile support the identifier is empty, so the provider is told the same whichever
  // profile is active.
  created->SetProfileIdentifier(definition->enableProfileSupport ? profileIdentifier : std::string());
  return SetupProvider(std::move(created), definition->formatterTypeName, definition->dataSerializerTypeName);
}

// The part that both ways of setting up share. `given` must not be null, as it is used without a
// check. A container that is set up only through this overload has no `containerDefinition`.
bool DataContainer::SetupProvider(std::shared_ptr<IDataProvider> given, const std::string& formatterName,
                                  const std::string& dataSerializerTypeName) {
  if (formatterName.empty()) {
    Exceptions::Throw(std::invalid_argument("formatterTypeName"));
    return false;
  }
  // Made into a local first: an unknown serializer name ends the set-up while the members still
  // hold what they held before.
  std::unique_ptr<IDataSerializer> created = types.CreateSerializer(dataSerializerTypeName);
  if (!created) {
    Exceptions::Throw(
        std::runtime_error(fmt::format("Could not load data serializer type '{}'. Check configuration "
                                       "of Data Containers in Data Config to fix the issue.",
                                       dataSerializerTypeName)));
    return false;
  }
  serializer = std::move(created);
  provider = std::move(given);
  formatterTypeName = formatterName;
  provider->SetFormat(serializer->Format());
  provider->SetFormatterObject(types.CreateFormatter(formatterName));
  // The handler captures `this`, so the subscription is kept as a member and does not outlast the
  // container.
  conflictSubscription = provider->DataUpdateConflict.Subscribe(
      [this](const ConflictingDataProvidersMap& alternatives, const ConflictAnswer& useCurrent,
             const ConflictAnswer& useAlternative,
             const ConflictAnswer& failed) { OnDataUpdateConflict(alternatives, useCurrent, useAlternative, failed); });
  // A formatter that could not be made shows only here, as false. The provider and the serializer
  // are in place by then.
  return provider->FormatterObject() != nullptr;
}

// Turns a conflict between providers into one between containers, profile by profile, so that
// subscribers can read records on both sides.
void DataContainer::OnDataUpdateConflict(const ConflictingDataProvidersMap& alternatives,
                                         const ConflictAnswer& useCurrent, const ConflictAnswer& useAlternative,
                                         const ConflictAnswer& failed) {
  // Without a subscriber no side containers are built, and none of the three answers is called
  // from here.
  if (!DataConflict.HasSubscribers()) {
    return;
  }
  ConflictingDataContainersMap sides;
  for (const auto& [profileIdentifier, providers] : alternatives) {
    // Subscribers must not keep the current side for longer than this container lives: a pointer
    // made from an empty owner has a use count of 0 and keeps nothing alive.
    ConflictingDataContainers pair;
    // This container stands for its own provider without owning itself.
    pair.CurrentDataContainer = providers.CurrentDataProvider == provider
                                    ? std::shared_ptr<DataContainer>(std::shared_ptr<void>(), this)
                                    : CreateConflictingContainer(providers.CurrentDataProvider);
    // A side that cannot be set up goes into the map as null, so subscribers have to expect an
    // empty pointer.
    pair.AlternativeDataContainer = CreateConflictingContainer(providers.AlternativeDataProvider);
    sides.insert_or_assign(profileIdentifier, std::move(pair));
  }
  DataConflict.Raise(sides, useCurrent, useAlternative, failed);
}

std::shared_ptr<DataContainer> DataContainer::CreateConflictingContainer(std::shared_ptr<IDataProvider> over) const {
  std::shared_ptr<DataContainer> created = NewOfSameClass();
  // A container set up over a provider that its caller brought has no definition; the name then
  // comes from the serializer in use.
  const std::string serializerTypeName =
      containerDefinition ? containerDefinition->dataSerializerTypeName : std::string(serializer->TypeName());
  // `over` is tested before it is moved from, so a null provider never reaches the set-up.
  if (!over || !created->SetupProvider(std::move(over), formatterTypeName, serializerTypeName)) {
    Log::ErrorFormat("Unable to create instance of '{}'.", ClassName());
    return nullptr;
  }
  return created;
}

void DataContainer::Initialize(bool readOnly, const DataCallback& callback) {
  provider->Initialize(readOnly, callback);
}

// Unlike the calls around it, this one may come before any set-up and then does nothing.
void DataContainer::Deinitialize() {
  if (provider) {
    provider->Deinitialize();
  }
}

void DataContainer::IsProfileEmpty(const std::string& profileIdentifier,
                                   const std::function<void(bool, bool)>& callback) {
  provider->IsProfileEmpty(profileIdentifier, callback);
}

void DataContainer::ClearProfileData(const std::string& profileIdentifier, const DataCallback& callback) {
  provider->DeleteProfileData(profileIdentifier, callback);
}

void DataContainer::CanSave(const DataCallback& callback) {
  provider->CanSave(callback);
}

void DataContainer::DeleteAll(DataCallback callback) {
  provider->DeleteAll(callback);
}

// Both lambdas hold `records` by reference. That works because Serialize calls one of them before
// it returns and keeps neither.
void DataContainer::TrySerialize(const PropertyDataMap& records, bool force, TextResult done) {
  Serialize(
      force, [&records](IDataSerializer& direct) { return direct.SerializeRecords(records); },
      [&records](IDataThreadedSerializer& threaded, BinarySerializer::TextCallback delivered) {
        threaded.SerializeRecordsOnThread(records, std::move(delivered));
      },
      std::move(done));
}

void DataContainer::TrySerialize(const PropertyData& record, bool force, TextResult done) {
  Serialize(
      force, [&record](IDataSerializer& direct) { return direct.SerializeRecord(record); },
      [&record](IDataThreadedSerializer& threaded, BinarySerializer::TextCallback delivered) {
        threaded.SerializeRecordOnThread(record, std::move(delivered));
      },
      std::move(done));
}

// Chooses between writing on another thread and writing here. A thread is used only when the
// container asks for it, the caller does not force the direct way and the serializer supports it;
// otherwise the text is made before this returns.
void DataContainer::Serialize(
    bool force, Tavrin::FunctionRef<std::string(IDataSerializer&)> direct,
    Tavrin::FunctionRef<void(IDataThreadedSerializer&, BinarySerializer::TextCallback)> threaded, TextResult done) {
  if (!done) {
    throw std::invalid_argument("callback");
  }
  if (SerializeOnThread && !force) {
    if (auto* onThread = dynamic_cast<IDataThreadedSerializer*>(serializer.get())) {
      // Once the container is gone the text is dropped and `done` is not called, since it may
      // refer to the container.
      threaded(*onThread, [watch = std::weak_ptr<int>(alive), done = std::move(done)](std::optional<std::string> text,
                                                                                      std::string error) {
        if (!watch.expired()) {
          done(std::move(text), std::move(error));
        }
      });
      return;
    }
    // Reached when a thread was wanted but the serializer has none. The direct way below still
    // delivers the text.
    Log::WarningFormat("Serialization on thread is not supported by '{}' serializer.", serializer->TypeName());
  }
  std::optional<std::string> text;
  std::string error;
  // A failure becomes an empty `text` with the message in `error`. `done` is called outside the
  // try block, so an exception of its own is not taken for a failed serialization.
  try {
    text = direct(*serializer);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  done(std::move(text), std::move(error));
}

void DataContainer::HandleReadError(const std::string& error, std::string_view text,
                                    const DeserializationErrorHandler& handler) {
  if (!handler) {
    SignalSerializationError(error, text);
    return;
  }
  // The handler may respond long after the read, when the caller's text is gone, so the lambda
  // keeps its own copies of the error and the text.
  handler(error, [this, watch = std::weak_ptr<int>(alive), error, data = std::string(text)](bool report) {
    if (report && !watch.expired()) {
      SignalSerializationError(error, data);
    }
  });
}

bool DataContainer::TryDeserialize(std::string_view text, PropertyDataPointer& record,
                                   const DeserializationErrorHandler& handler) {
  // Emptied first, so that a failed read leaves null and not the record of an earlier call.
  record = nullptr;
  return TryRead(text, handler, [&] { record = serializer->DeserializeRecord(text); });
}

bool DataContainer::TryDeserialize(std::string_view text, PropertyDataMap& records,
                                   const DeserializationErrorHandler& handler) {
  // Cleared before the read. The serializer returns a whole map, so when it throws nothing half
  // read is left here.
  records.clear();
  return TryRead(text, handler, [&] { records = serializer->DeserializeRecords(text); });
}

bool DataContainer::TryRead(std::string_view text, const DeserializationErrorHandler& handler,
                            Tavrin::FunctionRef<void()> read) {
  if (text.empty()) {
    return false;
  }
  try {
    read();
    return true;
  } catch (const std::exception& error) {
    HandleReadError(error.what(), text, handler);
    return false;
  }
}

void DataContainer::SignalSerializationError(const std::string& error, std::string_view data) const {
  Log::Error(error);
  DumpInvalidData(data);
}

void DataContainer::DumpInvalidData(std::string_view data) const {
  // Built from the class name and the time, as in
  // "DictionaryDataContainer_2026-12-30T17:08:05.txt".
  const std::string fileName = fmt::format("{}_{}.txt", ClassName(), SortableLocalTime());
  const std::string relative = std::string(DumpFolder) + fileName;
  // Each failure is thrown to the catch below, where it is only logged: a dump that fails must not
  // disturb the caller, who is already dealing with unreadable data.
  try {
    if (!FileUtility::DirectoryExists(DumpFolder, TargetDirectory::PersistentDataPath) &&
        !FileUtility::CreateDirectory(DumpFolder, TargetDirectory::PersistentDataPath)) {
      throw std::runtime_error("The folder " + std::string(DumpFolder) + " cannot be made.");
    }
    if (!FileUtility::WriteTextFile(relative, data, TargetDirectory::PersistentDataPath)) {
      throw std::runtime_error("The file " + relative + " cannot be written.");
    }
    Log::ErrorFormat("Saved invalid data dump at '{}'",
                     FileUtility::Paths().PersistentDataPath.string() + "/" + relative);
  } catch (const std::exception& error) {
    Log::Error(std::string("Unable to save data dump. Exception:\n") + error.what());
  }
}

// Keeps late text from replacing newer text. Say saves take snapshots 1 and 2 and the text of 2 is
// ready first: it is written and `lastWritten` becomes 2. When 1 arrives, 1 < 2, so it is skipped
// and answered with `lastWrittenResult`.
void DataContainer::WriteSnapshot(std::uint64_t snapshot, const std::function<void(DataCallback)>& write,
                                  DataCallback callback) {
  if (snapshot < lastWritten) {
    Answer(callback, lastWrittenResult);
    return;
  }
  // Set before the write starts, so that an older snapshot is turned away even while this write is
  // still running.
  lastWritten = snapshot;
  write([this, watch = std::weak_ptr<int>(alive), snapshot,
         callback = std::move(callback)](const DataOperationResult& result) {
    // The result is remembered only while the container lives and no newer write has begun. The
    // caller gets its answer in either case.
    if (!watch.expired() && snapshot == lastWritten) {
      lastWrittenResult = result;
    }
    Answer(callback, result);
  });
}

// True when the name is registered in any role, be it provider, formatter, serializer, converter
// or batcher.
bool DataTypes::Knows(std::string_view name) const {
  return Find(providers, name) || Find(formatters, name) || Find(serializers, name) || Find(converters, name) ||
         Find(batchers, name);
}

const DataTypes::BatcherFactory* DataTypes::FindBatcher(std::string_view name) const {
  return Find(batchers, name);
}

// SetupProviderAs comes here when the formatter exists but is of another class. An unknown
// formatter name has already failed in the base set-up.
void DataContainer::ReportWrongFormatter(const std::string& formatterTypeName, std::string_view advice) const {
  Exceptions::Throw(
      std::invalid_argument("Invalid Formatter type '" + formatterTypeName + "'. " + std::string(advice)));
}

}  // namespace Ombrel
