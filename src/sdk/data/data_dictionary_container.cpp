/*
 * Turns property records into texts one by one and back again. The formatter holds the texts and
 * the provider loads and saves them, so a load calls the provider before the formatter and a save
 * calls the formatter before the provider. Full saves and deletions go through WriteSnapshot,
 * while saves of chosen records go straight to the provider. No save reaches either of them until
 * each of its records has been serialized. SetupProvider must succeed before the other methods
 * run.
 */
#include "sdk/data/data_dictionary_container.h"

#include "sdk/core/log.h"

namespace Ombrel {

bool DictionaryDataContainer::SetupProvider(std::shared_ptr<IDataProvider> given, const std::string& formatterTypeName,
                                            const std::string& dataSerializerTypeName) {
  return SetupProviderAs(formatter, std::move(given), formatterTypeName, dataSerializerTypeName,
                         "Formatter is required to implement IDictionaryFormatter interface. Possible invalid remote "
                         "config manipulation.");
}

// Records that fail to deserialize are left out and make the result false, but the others are
// still loaded. If a and c can be read and b cannot, properties ends up with a and c.
bool DictionaryDataContainer::TryLoadAll(PropertyDataMap& properties, const DeserializationErrorHandler& handler) {
  provider->LoadAll();
  TextMap texts = formatter->PullAllData();
  const bool ignoreEmpty = containerDefinition && containerDefinition->ignoreEmptyPropertiesWhenLoading;
  properties.clear();
  bool allRead = true;
  for (const auto& [key, text] : texts) {
    // A skipped empty text does not count as a failure. Without a container definition it is tried
    // like any other text.
    if (text.empty() && ignoreEmpty) {
      continue;
    }
    PropertyDataPointer record;
    if (TryDeserialize(text, record, handler)) {
      // With LoadingTag empty, DetectTagChange has no former tag to compare on the first request.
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
  if (!TryDeserialize(formatter->PullData(key).value_or(""), property, nullptr)) {
    return false;
  }
  property->LoadingTag.clear();
  return true;
}

// Each callback starts the next record, so the order holds even when TrySerialize answers later.
// For two records next runs 0, 1, 2, and at 2 done gets both texts; an empty map reaches done at
// once. The shared pointers keep both maps alive between the steps.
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
                   // The null map stands for failure: the texts gathered so far are dropped and
                   // the later records are not tried.
                   done(nullptr);
                   return;
                 }
                 texts->insert_or_assign(key, std::move(*text));
                 SerializeEach(records, texts, next + 1, force, done);
               });
}

void DictionaryDataContainer::SaveAll(PropertyDataMap properties, bool force, DataCallback callback) {
  // Taken before serialization begins, so the snapshot belongs to the time of the call and not to
  // the time the texts are ready.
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
                        formatter->PushAllData(*texts);
                        provider->SaveAll(written);
                      },
                      callback);
                });
}

void DictionaryDataContainer::SaveProperties(PropertyDataMap properties, bool force, DataCallback callback) {
  // The keys are copied out first because the map is moved away below and the provider needs them
  // afterwards.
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
  // The reference is taken first because the callback moves the pointer into its capture, and C++
  // does not fix the order in which arguments are evaluated.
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

void DictionaryDataContainer::DeleteProperty(const std::string& key, bool force, DataCallback callback) {
  DeleteProperties({key}, force, std::move(callback));
}

// Works on the texts without deserializing them, then writes the whole remaining set. When
// TryEraseEvery returns false nothing is pushed or saved.
void DictionaryDataContainer::DeleteProperties(const std::vector<std::string>& keys, bool, DataCallback callback) {
  TextMap texts = formatter->PullAllData();
  if (!TryEraseEvery(texts, keys, callback)) {
    return;
  }
  WriteSnapshot(
      TakeSnapshot(),
      [this, texts = std::move(texts)](DataCallback written) mutable {
        formatter->PushAllData(std::move(texts));
        provider->SaveAll(written);
      },
      std::move(callback));
}

}  // namespace Ombrel
