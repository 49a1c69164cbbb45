/*
 * Turns property records into stored text and back, in a binary or a JSON form, and moves them
 * between callers and a data provider. A container joins a provider, the provider's formatter and
 * a serializer; SetupProvider must have succeeded before anything is loaded or saved.
 * DictionaryDataContainer stores one text for each property, while StringSerializedDataContainer
 * caches the records and stores one text for each tag. Saving serializes first, possibly with a
 * later answer, then pushes the texts into the formatter and asks the provider to write.
 * Whole-content writes carry a snapshot number, by which WriteSnapshot drops those that a newer
 * one has overtaken.
 */
#include "sdk/data_containers.h"

#include <chrono>
#include <ctime>

#include <boost/json/serialize.hpp>

#include "base/json.h"
#include "sdk/exceptions.h"
#include "sdk/files.h"
#include "sdk/log.h"

namespace Ombrel {

namespace {

// Both names are part of the stored format, so records saved earlier can no longer be read if they
// change. The binary form uses just the second, as it carries the type name in the object's Text.
constexpr std::string_view InstanceTypeKey = "core_InstanceType";
constexpr std::string_view StoredValueKey = "storedValue";

// Reads the shape that RecordTree writes: an object with the members property and version. The
// record's key is not part of it; in the map forms the key stands beside the record.
PropertyDataPointer RecordFromTree(const BinaryValue& tree) {
  if (tree.Tag != BinaryTag::Object || tree.Text != PropertyData::StoredTypeName) {
    throw SerializationError("The stored value is no property record.");
  }
  const BinaryValue* property = tree.Member("property");
  if (!property || property->Tag != BinaryTag::Object) {
    throw SerializationError("The stored property record has no value.");
  }
  std::shared_ptr<ISmartProperty> value = CreateSmartProperty(property->Text);
  if (!value) {
    throw SerializationError(fmt::format("Unknown stored type '{}'.", property->Text));
  }
  // A missing stored value is no error: the property keeps the value it was created with. In the
  // same way a missing version leaves the record's initial one.
  if (const BinaryValue* stored = property->Member(StoredValueKey)) {
    value->ReadStoredValue(*stored);
  }
  auto record = std::make_shared<PropertyData>();
  record->SetProperty(std::move(value));
  if (const BinaryValue* version = tree.Member("version")) {
    // The range is checked before the cast, which would otherwise wrap: 4294967295 is accepted,
    // while 4294967296 would become 0.
    if (!version->IsInteger() || version->Integer < 0 || version->Integer > UINT32_MAX) {
      throw SerializationError("The stored property version is not a version.");
    }
    record->version = static_cast<std::uint32_t>(version->Integer);
  }
  return record;
}

// The record must have a property, as it is dereferenced without a check; both callers test for it
// first and throw with the key in the message.
Tavrin::JsonValue RecordJson(const PropertyData& record) {
  boost::json::object property;
  property[InstanceTypeKey] = record.Property()->TypeName();
  property[StoredValueKey] = record.Property()->StoredJson();
  boost::json::object json;
  json["property"] = std::move(property);
  json["version"] = record.version;
  return json;
}

PropertyDataPointer RecordFromJson(const Tavrin::JsonValue& json) {
  // Each step passes a null on to the next, so the single test below covers a value that is no
  // object, a missing or wrongly shaped property and a missing type name.
  const auto* object = json.if_object();
  const auto* property = object ? object->if_contains("property") : nullptr;
  const auto* propertyObject = property ? property->if_object() : nullptr;
  const auto* typeName = propertyObject ? propertyObject->if_contains(InstanceTypeKey) : nullptr;
  if (!typeName || !typeName->is_string()) {
    throw SerializationError("The stored property record has no value.");
  }
  std::shared_ptr<ISmartProperty> value = CreateSmartProperty(typeName->get_string());
  if (!value) {
    throw SerializationError(fmt::format("Unknown stored type '{}'.", std::string_view(typeName->get_string())));
  }
  // Whatever the property's reader throws becomes a SerializationError, the same type that the
  // other faults of a stored record have.
  try {
    if (const auto* stored = propertyObject->if_contains(StoredValueKey)) {
      value->ReadStoredJson(*stored);
    }
  } catch (const std::exception& error) {
    throw SerializationError(error.what());
  }
  auto record = std::make_shared<PropertyData>();
  record->SetProperty(std::move(value));
  if (const auto* version = object->if_contains("version")) {
    if (!version->is_int64() && !version->is_uint64()) {
      throw SerializationError("The stored property version is not a version.");
    }
    record->version = static_cast<std::uint32_t>(version->to_number<std::uint64_t>());
  }
  return record;
}

Tavrin::JsonValue ParseStored(std::string_view text) {
  try {
    return Tavrin::ParseJson(text);
  } catch (const std::exception& error) {
    throw SerializationError(error.what());
  }
}

// Local time as "2026-12-30T17:08:05".
std::string SortableLocalTime() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 stand for December 2026. The fixed
  // widths make the texts sort in order of time.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

// Throws for a record without a property, before anything is built. The type name becomes the
// object's Text, from which RecordFromTree creates the right property again.
BinaryValue BinaryDataSerializer::RecordTree(const PropertyData& record) {
  if (!record.Property()) {
    throw SerializationError(fmt::format("Property '{}' has no value.", record.Key));
  }
  BinaryValue property = BinaryValue::Object(record.Property()->TypeName());
  property.AddMember(std::string(StoredValueKey), record.Property()->StoredValue());
  BinaryValue tree = BinaryValue::Object(std::string(PropertyData::StoredTypeName));
  tree.AddMember("property", std::move(property));
  tree.AddMember("version", BinaryValue::OfInteger(BinaryTag::UInt32, record.version));
  return tree;
}

BinaryValue BinaryDataSerializer::RecordsTree(const PropertyDataMap& records) {
  // Keys and records alternate in one flat list: two records give four items, with the keys at 0
  // and 2 and their records at 1 and 3. DeserializeRecords depends on this order.
  BinaryValue tree{.Tag = BinaryTag::Map};
  for (const auto& [key, record] : records) {
    tree.Items.push_back(BinaryValue::OfText(key));
    tree.Items.push_back(RecordTree(*record));
  }
  return tree;
}

std::string BinaryDataSerializer::SerializeRecord(const PropertyData& record) {
  return BinarySerializer::ToText(BinarySerializer::Encode(RecordTree(record)));
}

std::string BinaryDataSerializer::SerializeRecords(const PropertyDataMap& records) {
  return BinarySerializer::ToText(BinarySerializer::Encode(RecordsTree(records)));
}

// Undoes SerializeRecord in reverse order: text to bytes, bytes to tree, tree to record. Failures
// leave as exceptions, which DataContainer::TryDeserialize catches.
PropertyDataPointer BinaryDataSerializer::DeserializeRecord(std::string_view text) {
  return RecordFromTree(BinarySerializer::Decode(BinarySerializer::FromText(text)));
}

PropertyDataMap BinaryDataSerializer::DeserializeRecords(std::string_view text) {
  const BinaryValue tree = BinarySerializer::Decode(BinarySerializer::FromText(text));
  if (tree.Tag != BinaryTag::Map) {
    throw SerializationError("The stored value is no map of property records.");
  }
  PropertyDataMap records;
  // Writing the bound as item + 1 keeps the record's index in range and also holds for an empty
  // list, where size() - 1 would wrap around. If a key occurs twice, the later record wins.
  for (std::size_t item = 0; item + 1 < tree.Items.size(); item += 2) {
    if (tree.Items[item].Tag != BinaryTag::Text) {
      throw SerializationError("A stored property key is not a text.");
    }
    records.insert_or_assign(tree.Items[item].Text, RecordFromTree(tree.Items[item + 1]));
  }
  return records;
}

void BinaryDataSerializer::SerializeRecordsOnThread(const PropertyDataMap& records,
                                                    BinarySerializer::TextCallback done) {
  // The tree is built before the asynchronous call and then moved into it, so that call works on
  // its own data and not on the caller's records. A record that cannot be turned into a tree is
  // reported through done, not thrown, so the caller has one place to look for failures.
  BinaryValue tree;
  try {
    tree = RecordsTree(records);
  } catch (const std::exception& error) {
    done(std::nullopt, error.what());
    return;
  }
  BinarySerializer::SerializeTreeToStringAsync(std::move(tree), std::move(done));
}

// Works as SerializeRecordsOnThread does, for one record: a failure while building the tree calls
// done before this returns.
void BinaryDataSerializer::SerializeRecordOnThread(const PropertyData& record, BinarySerializer::TextCallback done) {
  BinaryValue tree;
  try {
    tree = RecordTree(record);
  } catch (const std::exception& error) {
    done(std::nullopt, error.what());
    return;
  }
  BinarySerializer::SerializeTreeToStringAsync(std::move(tree), std::move(done));
}

std::string JsonDataSerializer::SerializeRecord(const PropertyData& record) {
  if (!record.Property()) {
    throw SerializationError(fmt::format("Property '{}' has no value.", record.Key));
  }
  return boost::json::serialize(RecordJson(record));
}

std::string JsonDataSerializer::SerializeRecords(const PropertyDataMap& records) {
  boost::json::object json;
  for (const auto& [key, record] : records) {
    // One record without a property fails the whole map, so no text with a part of the records
    // comes out.
    if (!record->Property()) {
      throw SerializationError(fmt::format("Property '{}' has no value.", key));
    }
    json[key] = RecordJson(*record);
  }
  return boost::json::serialize(json);
}

PropertyDataPointer JsonDataSerializer::DeserializeRecord(std::string_view text) {
  return RecordFromJson(ParseStored(text));
}

// Expects what SerializeRecords writes, an object whose member names are the property keys. One
// unreadable record throws and gives up the whole map.
PropertyDataMap JsonDataSerializer::DeserializeRecords(std::string_view text) {
  const Tavrin::JsonValue json = ParseStored(text);
  const auto* object = json.if_object();
  if (!object) {
    throw SerializationError("The stored value is no map of property records.");
  }
  PropertyDataMap records;
  for (const auto& member : *object) {
    records.insert_or_assign(std::string(member.key()), RecordFromJson(member.value()));
  }
  return records;
}

// Registers the factories under the names that container definitions refer to, so it has to run
// before SetupProvider or CreateDataContainer looks one of them up. The provider factory holds the
// store by reference, so the store must outlive the types and the calls made through them.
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

bool DataContainer::SetupProvider(const std::string& uniqueDataIdentifier, const std::string& profileIdentifier,
                                  const DataContainerDefinition* definition) {
  if (!definition) {
    Exceptions::Throw(std::invalid_argument("dataContainerDefinition"));
    return false;
  }
  // The definition is kept for later: CreateConflictingContainer takes the serializer name from it
  // and DictionaryDataContainer::TryLoadAll the rule for empty texts.
  containerDefinition = *definition;
  std::unique_ptr<IDataProvider> created = types.CreateProvider(definition->providerTypeName);
  if (!created) {
    // Exceptions::Throw may come back instead of throwing, so each use of it here is followed by a
    // return of false.
    Exceptions::Throw(std::runtime_error(fmt::format(
        "Could not load provider type '{}'. Check configuration of Data Containers in Data Config to fix the issue.",
        definition->providerTypeName)));
    return false;
  }
  created->SetDataIdentifier(uniqueDataIdentifier);
  // With profile support off the provider gets an empty profile identifier, whatever the caller
  // passed.
  created->SetProfileIdentifier(definition->enableProfileSupport ? profileIdentifier : std::string());
  return SetupProvider(std::move(created), definition->formatterTypeName, definition->dataSerializerTypeName);
}

// The provider given must not be null. The names are checked and the serializer is created before
// a member is changed, so a wrong serializer name leaves an earlier setup in place. The result is
// also false when the formatter name yields no object.
bool DataContainer::SetupProvider(std::shared_ptr<IDataProvider> given, const std::string& formatterName,
                                  const std::string& dataSerializerTypeName) {
  if (formatterName.empty()) {
    Exceptions::Throw(std::invalid_argument("formatterTypeName"));
    return false;
  }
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
  // The format comes from the serializer, so the serializer has to be in place before the provider
  // is told about it.
  provider->SetFormat(serializer->Format());
  provider->SetFormatterObject(types.CreateFormatter(formatterName));
  // The handler holds a plain pointer to this container, so the subscription must not outlive it;
  // keeping it in a member ties the two together.
  conflictSubscription = provider->DataUpdateConflict.Subscribe(
      [this](const ConflictingDataProvidersMap& alternatives, const ConflictAnswer& useCurrent,
             const ConflictAnswer& useAlternative,
             const ConflictAnswer& failed) { OnDataUpdateConflict(alternatives, useCurrent, useAlternative, failed); });
  return provider->FormatterObject() != nullptr;
}

// Turns a conflict between providers into one between containers, so that subscribers can read the
// properties of both sides. The three answers are passed on unchanged.
void DataContainer::OnDataUpdateConflict(const ConflictingDataProvidersMap& alternatives,
                                         const ConflictAnswer& useCurrent, const ConflictAnswer& useAlternative,
                                         const ConflictAnswer& failed) {
  // Without a subscriber there is nobody to look at the containers, so none are built.
  if (!DataConflict.HasSubscribers()) {
    return;
  }
  ConflictingDataContainersMap sides;
  for (const auto& [profileIdentifier, providers] : alternatives) {
    ConflictingDataContainers pair;
    // This container stands for its own provider without owning itself.
    pair.CurrentDataContainer = providers.CurrentDataProvider == provider
                                    ? std::shared_ptr<DataContainer>(std::shared_ptr<void>(), this)
                                    : CreateConflictingContainer(providers.CurrentDataProvider);
    // CreateConflictingContainer can return null, so a subscriber has to expect a missing side.
    pair.AlternativeDataContainer = CreateConflictingContainer(providers.AlternativeDataProvider);
    sides.insert_or_assign(profileIdentifier, std::move(pair));
  }
  DataConflict.Raise(sides, useCurrent, useAlternative, failed);
}

// Makes a container of this one's class over another provider, with the same formatter and
// serializer, so that both sides read their data alike. Returns null, after logging, when there is
// no provider or the setup fails.
std::shared_ptr<DataContainer> DataContainer::CreateConflictingContainer(std::shared_ptr<IDataProvider> over) const {
  std::shared_ptr<DataContainer> created = NewOfSameClass();
  // A container that was set up directly from a provider has no definition, so the name is then
  // taken from the serializer in use.
  const std::string serializerTypeName =
      containerDefinition ? containerDefinition->dataSerializerTypeName : std::string(serializer->TypeName());
  // The null test has to come first, because SetupProvider uses the provider without checking it.
  if (!over || !created->SetupProvider(std::move(over), formatterTypeName, serializerTypeName)) {
    Log::ErrorFormat("Unable to create instance of '{}'.", ClassName());
    return nullptr;
  }
  return created;
}

void DataContainer::Initialize(bool readOnly, const DataCallback& callback) {
  provider->Initialize(readOnly, callback);
}

void DataContainer::Deinitialize() {
  // Unlike the calls around it, this one also works on a container whose setup failed or was not
  // done.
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

// Both callables refer to the caller's records. That holds because Serialize runs one of them
// before it returns and keeps neither; the binary serializer has copied the records into its tree
// by then.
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

// Picks the way to serialize and reports text or error through done. With force, or with
// SerializeOnThread off, the answer arrives before this returns; otherwise it may come later, so
// callers must not rely on either order. An empty text means failure.
void DataContainer::Serialize(
    bool force, Tavrin::FunctionRef<std::string(IDataSerializer&)> direct,
    Tavrin::FunctionRef<void(IDataThreadedSerializer&, BinarySerializer::TextCallback)> threaded, TextResult done) {
  if (!done) {
    throw std::invalid_argument("callback");
  }
  if (SerializeOnThread && !force) {
    // A serializer without the threaded interface is no failure: the warning is logged and the
    // direct path below does the work.
    if (auto* onThread = dynamic_cast<IDataThreadedSerializer*>(serializer.get())) {
      // done usually refers to this container. The weak pointer expires together with the
      // container's alive member, and a late answer is then dropped instead of reaching a
      // destroyed object.
      threaded(*onThread, [watch = std::weak_ptr<int>(alive), done = std::move(done)](std::optional<std::string> text,
                                                                                      std::string error) {
        if (!watch.expired()) {
          done(std::move(text), std::move(error));
        }
      });
      return;
    }
    Log::WarningFormat("Serialization on thread is not supported by '{}' serializer.", serializer->TypeName());
  }
  std::optional<std::string> text;
  std::string error;
  // An exception becomes an error text, so the direct path reports failure in the same form as the
  // threaded one.
  try {
    text = direct(*serializer);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  done(std::move(text), std::move(error));
}

// Without a handler the error is logged and the text dumped at once. With one, the handler
// decides: it gets a function to call with true when the error should be reported that way.
void DataContainer::HandleReadError(const std::string& error, std::string_view text,
                                    const DeserializationErrorHandler& handler) {
  if (!handler) {
    SignalSerializationError(error, text);
    return;
  }
  // The handler may answer after the caller's text is gone, so the function carries its own copy,
  // and it does nothing once the container has been destroyed.
  handler(error, [this, watch = std::weak_ptr<int>(alive), error, data = std::string(text)](bool report) {
    if (report && !watch.expired()) {
      SignalSerializationError(error, data);
    }
  });
}

bool DataContainer::TryDeserialize(std::string_view text, PropertyDataPointer& record,
                                   const DeserializationErrorHandler& handler) {
  // The result is cleared first, so a failed read cannot leave an earlier record behind. Empty
  // text counts as nothing stored: it gives false without calling the handler or logging.
  record = nullptr;
  if (text.empty()) {
    return false;
  }
  try {
    record = serializer->DeserializeRecord(text);
    return true;
  } catch (const std::exception& error) {
    HandleReadError(error.what(), text, handler);
    return false;
  }
}

bool DataContainer::TryDeserialize(std::string_view text, PropertyDataMap& records,
                                   const DeserializationErrorHandler& handler) {
  records.clear();
  if (text.empty()) {
    return false;
  }
  try {
    // The map is assigned after the whole text has been read, so on failure it stays empty and
    // holds no part of the records.
    records = serializer->DeserializeRecords(text);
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
  // For a container class named X the name looks like X_2026-12-30T17:08:05.txt.
  const std::string fileName = fmt::format("{}_{}.txt", ClassName(), SortableLocalTime());
  const std::string relative = std::string(DumpFolder) + fileName;
  // A failed dump is just logged. The read error was logged before this call, and a full disk or a
  // missing folder must not turn a failed read into an exception.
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

// Keeps an older state from being written over a newer one when serializations finish out of
// order. If snapshot 6 has been written and 5 arrives afterwards, 5 is skipped and its callback
// gets the last recorded result. An equal number is written, as the test is strictly less.
void DataContainer::WriteSnapshot(std::uint64_t snapshot, const std::function<void(DataCallback)>& write,
                                  DataCallback callback) {
  if (snapshot < lastWritten) {
    Answer(callback, lastWrittenResult);
    return;
  }
  // Set before the write starts, so that a snapshot arriving while it is still running is already
  // compared with this one.
  lastWritten = snapshot;
  write([this, watch = std::weak_ptr<int>(alive), snapshot,
         callback = std::move(callback)](const DataOperationResult& result) {
    // A write that was overtaken while it ran does not replace the result of the newer one. Its
    // own callback still gets its own result, even when the container is gone.
    if (!watch.expired() && snapshot == lastWritten) {
      lastWrittenResult = result;
    }
    Answer(callback, result);
  });
}

bool DictionaryDataContainer::SetupProvider(std::shared_ptr<IDataProvider> given, const std::string& formatterTypeName,
                                            const std::string& dataSerializerTypeName) {
  // Cleared before the base setup, so that a failure on any path leaves no pointer to the
  // formatter of an earlier provider.
  formatter = nullptr;
  if (!DataContainer::SetupProvider(std::move(given), formatterTypeName, dataSerializerTypeName)) {
    return false;
  }
  // This is a plain pointer to the object that the provider holds, so it is good only while the
  // provider keeps that formatter.
  formatter = dynamic_cast<DictionaryContainerFormatter*>(provider->FormatterObject().get());
  if (!formatter) {
    Exceptions::Throw(std::invalid_argument("Invalid Formatter type '" + formatterTypeName +
                                            "'. Formatter is required to implement IDictionaryFormatter interface. "
                                            "Possible invalid remote config manipulation."));
    return false;
  }
  return true;
}

bool DictionaryDataContainer::TryLoadAll(PropertyDataMap& properties, const DeserializationErrorHandler& handler) {
  // The provider has to load first; the formatter is then asked for the texts that this brought
  // in.
  provider->LoadAll();
  TextMap texts = formatter->PullAllData();
  const bool ignoreEmpty = containerDefinition && containerDefinition->ignoreEmptyPropertiesWhenLoading;
  properties.clear();
  bool allRead = true;
  for (const auto& [key, text] : texts) {
    // With the option on, an empty text is passed over. With it off, TryDeserialize refuses the
    // text and the result becomes false: for a readable "a" and an empty "b" the caller gets "a"
    // in both cases, but true only with the option on.
    if (text.empty() && ignoreEmpty) {
      continue;
    }
    PropertyDataPointer record;
    if (TryDeserialize(text, record, handler)) {
      // Each property has its own text here, so a loaded record has no tag that it was read under.
      // StringSerializedDataContainer sets this field instead.
      record->LoadingTag.clear();
      properties.insert_or_assign(key, std::move(record));
    } else {
      allRead = false;
    }
  }
  return allRead;
}

bool DictionaryDataContainer::TryLoad(const std::string& key, PropertyDataPointer& property) {
  provider->Load(key);
  // A key without a text is treated like an empty text, so it gives false without an error. The
  // null handler means that unreadable text is logged and dumped directly.
  if (!TryDeserialize(formatter->PullData(key).value_or(""), property, nullptr)) {
    return false;
  }
  property->LoadingTag.clear();
  return true;
}

// Serializes one record at a time, each step being started by the answer to the one before. Two
// records run with next at 0 and 1, and at 2 the collected texts are handed over; an empty map
// gets there at once. The shared pointers keep both maps alive while an answer is pending.
void DictionaryDataContainer::SerializeEach(std::shared_ptr<PropertyDataMap> records, std::shared_ptr<TextMap> texts,
                                            std::size_t next, bool force,
                                            std::function<void(std::shared_ptr<TextMap>)> done) {
  if (next == records->size()) {
    done(std::move(texts));
    return;
  }
  auto entry = std::next(records->begin(), static_cast<std::ptrdiff_t>(next));
  const std::string key = entry->first;
  TrySerialize(*entry->second, force,
               [this, records, texts, next, force, key, done](std::optional<std::string> text, const std::string&) {
                 if (!text) {
                   Log::ErrorFormat("Unable to serialize property '{}'. Data save will fail.", key);
                   // The first failure ends the chain, and null tells the caller that there is
                   // nothing to write. The texts collected so far are dropped.
                   done(nullptr);
                   return;
                 }
                 texts->insert_or_assign(key, std::move(*text));
                 SerializeEach(records, texts, next + 1, force, done);
               });
}

void DictionaryDataContainer::SaveAll(PropertyDataMap properties, bool force, DataCallback callback) {
  // The number is taken before serializing, so saves are ranked by when they were asked for and
  // not by when their texts are ready.
  const std::uint64_t snapshot = TakeSnapshot();
  SerializeEach(std::make_shared<PropertyDataMap>(std::move(properties)), std::make_shared<TextMap>(), 0, force,
                [this, snapshot, callback = std::move(callback)](const std::shared_ptr<TextMap>& texts) {
                  if (!texts) {
                    Answer(callback, DataOperationResult::Failure(DataErrorCodes::SerializationError));
                    return;
                  }
                  WriteSnapshot(
                      snapshot,
                      [this, texts](DataCallback written) {
                        // The formatter is changed inside the write step, so a save that
                        // WriteSnapshot skips leaves its texts untouched.
                        formatter->PushAllData(*texts);
                        provider->SaveAll(written);
                      },
                      callback);
                });
}

void DictionaryDataContainer::SaveProperties(PropertyDataMap properties, bool force, DataCallback callback) {
  // The keys are copied out before the map is moved away below, because the provider needs them
  // once the texts are ready.
  std::vector<std::string> keys;
  for (const auto& [key, record] : properties) {
    keys.push_back(key);
  }
  SerializeEach(std::make_shared<PropertyDataMap>(std::move(properties)), std::make_shared<TextMap>(), 0, force,
                [this, keys, callback = std::move(callback)](const std::shared_ptr<TextMap>& texts) {
                  if (!texts) {
                    Answer(callback, DataOperationResult::Failure(DataErrorCodes::SerializationError));
                    return;
                  }
                  formatter->PushSelectedData(*texts);
                  provider->SaveProperties(keys, callback);
                });
}

void DictionaryDataContainer::SaveProperty(PropertyDataPointer property, bool force, PropertySaveCallback callback) {
  // Taken before the pointer is moved into the callback below. The reference stays good, as the
  // callback then holds the record and keeps it alive until the provider has answered.
  const PropertyData& record = *property;
  TrySerialize(record, force,
               [this, property = std::move(property), callback = std::move(callback)](std::optional<std::string> text,
                                                                                      const std::string&) {
                 const DataOperationResult failed = DataOperationResult::Failure(DataErrorCodes::SerializationError);
                 if (!text) {
                   Log::ErrorFormat("Unable to serialize property '{}'. Data save will fail.", property->Key);
                   if (callback) {
                     callback(property, failed);
                   }
                   return;
                 }
                 formatter->PushData(property->Key, std::move(*text));
                 provider->SaveProperty(property->Key, [property, callback](const DataOperationResult& result) {
                   if (callback) {
                     callback(property, result);
                   }
                 });
               });
}

// Removes the key from the texts that the formatter holds and writes all the remaining ones.
// Nothing has to be serialized, so the force argument has no use here. An unknown key is answered
// with PropertyNotFound and nothing is written.
void DictionaryDataContainer::DeleteProperty(const std::string& key, bool, DataCallback callback) {
  TextMap texts = formatter->PullAllData();
  if (texts.erase(key) == 0) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
    return;
  }
  WriteSnapshot(
      TakeSnapshot(),
      [this, texts = std::move(texts)](DataCallback written) mutable {
        // WriteSnapshot calls this at most once, so the texts can be moved out instead of copied.
        formatter->PushAllData(std::move(texts));
        provider->SaveAll(written);
      },
      std::move(callback));
}

void DictionaryDataContainer::DeleteProperties(const std::vector<std::string>& keys, bool, DataCallback callback) {
  TextMap texts = formatter->PullAllData();
  // All the keys are looked up before one is removed, so a request for "a" and a missing "x" fails
  // as a whole and "a" stays.
  for (const std::string& key : keys) {
    if (!texts.contains(key)) {
      Answer(callback, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
      return;
    }
  }
  for (const std::string& key : keys) {
    texts.erase(key);
  }
  WriteSnapshot(
      TakeSnapshot(),
      [this, texts = std::move(texts)](DataCallback written) mutable {
        formatter->PushAllData(std::move(texts));
        provider->SaveAll(written);
      },
      std::move(callback));
}

bool StringSerializedDataContainer::SetupProvider(std::shared_ptr<IDataProvider> given,
                                                  const std::string& formatterTypeName,
                                                  const std::string& dataSerializerTypeName) {
  formatter = nullptr;
  if (!DataContainer::SetupProvider(std::move(given), formatterTypeName, dataSerializerTypeName)) {
    return false;
  }
  // Any other formatter class ends the setup with false, since this container needs one that keeps
  // its texts by tag.
  formatter = dynamic_cast<StringContainerToDictionaryProviderFormatter*>(provider->FormatterObject().get());
  if (!formatter) {
    Exceptions::Throw(std::invalid_argument("Invalid Formatter type '" + formatterTypeName +
                                            "'. Possible invalid config manipulation."));
    return false;
  }
  return true;
}

// Replaces the whole cache with what the provider has stored. Reading stops at the first tag whose
// text is unreadable; the cache then holds the tags read before it.
bool StringSerializedDataContainer::Load(const DeserializationErrorHandler& handler) {
  provider->LoadAll();
  const TextMap texts = formatter->PullData();
  cache.clear();
  for (const auto& [tag, text] : texts) {
    // An empty text means that the tag has no records. It has to be skipped here, because
    // TryDeserialize would return false for it and end the load.
    if (text.empty()) {
      continue;
    }
    PropertyDataMap records;
    if (!TryDeserialize(text, records, handler)) {
      return false;
    }
    for (auto& [key, record] : records) {
      // Remembers the tag under which the record was stored. If a key occurs under two tags, the
      // one read later wins.
      record->LoadingTag = tag;
      cache.insert_or_assign(key, record);
    }
  }
  return true;
}

// Changes are written by saving the complete cache, so the stored records must be in it before one
// is altered; otherwise the write would leave them out.
void StringSerializedDataContainer::LoadUnlessLoaded() {
  if (!IsLoaded()) {
    Load(nullptr);
  }
}

bool StringSerializedDataContainer::TryLoadAll(PropertyDataMap& properties,
                                               const DeserializationErrorHandler& handler) {
  const bool read = Load(handler);
  // The map is copied but its records are not, so a change to a record that the caller received
  // also shows in the cache. After a failed load this hands out whatever was read.
  properties = cache;
  return read;
}

bool StringSerializedDataContainer::TryLoad(const std::string& key, PropertyDataPointer& property) {
  property = nullptr;
  // Once the cache is loaded the provider is not asked again; TryReload is there for fresh data.
  if (!IsLoaded() && !Load(nullptr)) {
    return false;
  }
  if (const PropertyDataPointer* found = cache.Find(key)) {
    property = *found;
    return true;
  }
  return false;
}

// Loads everything again, not just this key, so records that were changed in the cache but not
// stored are replaced as well.
bool StringSerializedDataContainer::TryReload(const std::string& key, PropertyDataPointer& property) {
  property = nullptr;
  if (!Load(nullptr)) {
    return false;
  }
  return TryLoad(key, property);
}

// Splits the records by tag, serializes each group and calls done once, after the last group has
// answered. It gives either the texts for all tags or no texts and one message that covers each
// tag that failed.
void StringSerializedDataContainer::GroupByTagsAndSerialize(
    const PropertyDataMap& records, bool force, std::function<void(std::optional<TextMap>, std::string)> done) {
  // Without records no group would ever answer, so done has to be called here. An empty map of
  // texts counts as success, which lets the last record be deleted.
  if (records.empty()) {
    done(TextMap(), {});
    return;
  }
  Tavrin::OrderedMap<std::string, PropertyDataMap> groups;
  for (const auto& [key, record] : records) {
    groups[record->Tag()].insert_or_assign(key, record);
  }
  // Shared by the callbacks of all groups, so it lives until the last of them is done. It has no
  // lock, so the answers must not run at the same time.
  struct Progress {
    std::size_t arrived = 0;
    TextMap texts;
    Tavrin::OrderedMap<std::string, std::string> errors;
  };
  auto progress = std::make_shared<Progress>();
  // Counted before the first group starts, because direct serialization answers inside the loop.
  // With three tags, done waits for the third answer even if the first comes before the second
  // group has begun.
  const std::size_t expected = groups.size();
  for (const auto& [tag, group] : groups) {
    TrySerialize(group, force, [progress, expected, tag, done](std::optional<std::string> text, std::string error) {
      ++progress->arrived;
      if (text) {
        progress->texts.insert_or_assign(tag, std::move(*text));
      } else {
        // A failed tag does not stop the others, so that the final message can name all of them.
        progress->errors.insert_or_assign(tag, std::move(error));
        Log::ErrorFormat("StringSerializedDataContainer failed to serialize properties for tag '{}'.", tag);
      }
      if (progress->arrived != expected) {
        return;
      }
      if (progress->errors.empty()) {
        done(std::move(progress->texts), {});
        return;
      }
      std::string details;
      for (const auto& [failed, reason] : progress->errors) {
        details += "Failed serialization for tag: '" + failed + "' with error: " + reason + "\n";
      }
      done(std::nullopt, std::move(details));
    });
  }
}

// Serializes the cache as it is now and writes it as one snapshot. The failure text is copied into
// the callback, since the view may be gone when the answer arrives.
void StringSerializedDataContainer::WriteCache(std::string_view failure, bool force, DataCallback callback) {
  const std::uint64_t snapshot = TakeSnapshot();
  GroupByTagsAndSerialize(
      cache, force,
      [this, snapshot, failure = std::string(failure), callback = std::move(callback)](std::optional<TextMap> texts,
                                                                                       std::string error) {
        if (!texts) {
          Log::Error(failure);
          Answer(callback, DataOperationResult::Failure(DataErrorCodes::SerializationError, std::move(error)));
          return;
        }
        WriteSnapshot(
            snapshot,
            [this, texts = std::move(*texts)](DataCallback written) {
              formatter->PushData(texts, provider->DataIdentifier());
              provider->SaveAll(written);
            },
            callback);
      });
}

void StringSerializedDataContainer::SaveAll(PropertyDataMap properties, bool force, DataCallback callback) {
  const std::uint64_t snapshot = TakeSnapshot();
  auto given = std::make_shared<PropertyDataMap>(std::move(properties));
  GroupByTagsAndSerialize(
      *given, force,
      [this, snapshot, given, callback = std::move(callback)](std::optional<TextMap> texts, std::string error) {
        if (!texts) {
          Log::Error("StringSerializedDataContainer SaveAll failed to serialize data.");
          Answer(callback, DataOperationResult::Failure(DataErrorCodes::SerializationError, std::move(error)));
          return;
        }
        WriteSnapshot(
            snapshot,
            [this, given, texts = std::move(*texts)](DataCallback written) {
              // The cache is replaced only here, once all the texts exist and the snapshot has not
              // been overtaken. A save that fails to serialize therefore leaves the cache as it
              // was.
              cache = *given;
              formatter->PushData(texts, provider->DataIdentifier());
              provider->SaveAll(written);
            },
            callback);
      });
}

void StringSerializedDataContainer::SaveProperties(PropertyDataMap properties, bool force, DataCallback callback) {
  // The given records are merged into the loaded ones, replacing those with the same key, and the
  // whole cache is then written, not just these properties.
  LoadUnlessLoaded();
  for (auto& [key, record] : properties) {
    cache.insert_or_assign(key, record);
  }
  WriteCache("StringSerializedDataContainer SaveProperties failed to serialize data.", force, std::move(callback));
}

void StringSerializedDataContainer::SaveProperty(PropertyDataPointer property, bool force,
                                                 PropertySaveCallback callback) {
  LoadUnlessLoaded();
  // The record's own Key decides its place in the cache, and a record already there is replaced.
  cache.insert_or_assign(property->Key, property);
  WriteCache("StringSerializedDataContainer SaveProperty failed to serialize data.", force,
             [property, callback = std::move(callback)](const DataOperationResult& result) {
               if (callback) {
                 callback(property, result);
               }
             });
}

void StringSerializedDataContainer::DeleteProperty(const std::string& key, bool force, DataCallback callback) {
  LoadUnlessLoaded();
  // Erasing from the cache is the deletion itself: the write that follows stores what is left. If
  // that is nothing, an empty map of texts is pushed.
  if (cache.erase(key) == 0) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
    return;
  }
  WriteCache("StringSerializedDataContainer DeleteProperty failed to serialize data.", force, std::move(callback));
}

void StringSerializedDataContainer::DeleteProperties(const std::vector<std::string>& keys, bool force,
                                                     DataCallback callback) {
  LoadUnlessLoaded();
  // Checked in full before the first erase, because the cache is shared with later saves: keys
  // removed ahead of a refusal would be missing from the next write.
  for (const std::string& key : keys) {
    if (!cache.contains(key)) {
      Answer(callback, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
      return;
    }
  }
  for (const std::string& key : keys) {
    cache.erase(key);
  }
  WriteCache("StringSerializedDataContainer DeleteProperties failed to serialize data.", force, std::move(callback));
}

void StringSerializedDataContainer::DeleteAll(DataCallback callback) {
  // What the cache still held would otherwise be written back by the next save.
  cache.clear();
  DataContainer::DeleteAll(std::move(callback));
}

std::unique_ptr<DataContainer> CreateDataContainer(const DataTypes& types, std::string_view formatterTypeName) {
  // This formatter just shows by its class which container fits and is then dropped; SetupProvider
  // creates the one that is used. The container returned still has to be set up, and a formatter
  // of neither class gives null.
  const std::shared_ptr<DictionaryProviderFormatter> formatter = types.CreateFormatter(formatterTypeName);
  if (!formatter) {
    Log::Error("Invalid formatter type.");
    return nullptr;
  }
  if (dynamic_cast<StringContainerToDictionaryProviderFormatter*>(formatter.get())) {
    return std::make_unique<StringSerializedDataContainer>(types);
  }
  if (dynamic_cast<DictionaryContainerFormatter*>(formatter.get())) {
    return std::make_unique<DictionaryDataContainer>(types);
  }
  return nullptr;
}

// Searches all five tables, so true does not tell what the name can create: the name of a
// serializer is known too, but it makes no provider.
bool DataTypes::Knows(std::string_view name) const {
  return Find(providers, name) || Find(formatters, name) || Find(serializers, name) || Find(converters, name) ||
         Find(batchers, name);
}

const DataTypes::BatcherFactory* DataTypes::FindBatcher(std::string_view name) const {
  return Find(batchers, name);
}

}  // namespace Ombrel
