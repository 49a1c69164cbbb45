/*
 * Keeps the records of each tag as one stored text and answers single reads from a cache of
 * records. A load pulls the texts from the provider through the formatter, deserializes them and
 * refills the cache. A save groups records by tag, serializes each group and, once every group has
 * answered, pushes the texts into the formatter and has the provider save them. A change to a few
 * records goes through the cache first, because each save lays out all tags anew. Loads and saves
 * use the provider and the formatter without a null check, so SetupProvider must have succeeded
 * before them.
 */
#include "sdk/data/data_string_container.h"

#include "sdk/core/log.h"

namespace Ombrel {

bool StringSerializedDataContainer::SetupProvider(std::shared_ptr<IDataProvider> given,
                                                  const std::string& formatterTypeName,
                                                  const std::string& dataSerializerTypeName) {
  // Nothing else here gives `formatter` a value, and it starts null, so this call has to fill it
  // along with the provider.
  return SetupProviderAs(formatter, std::move(given), formatterTypeName, dataSerializerTypeName,
                         "Possible invalid config manipulation.");
}

bool StringSerializedDataContainer::Load(const DeserializationErrorHandler& handler) {
  provider->LoadAll();
  const TextMap texts = formatter->PullData();
  cache.clear();
  for (const auto& [tag, text] : texts) {
    // An empty text holds no records, so it is passed over and never reaches the deserializer.
    if (text.empty()) {
      continue;
    }
    PropertyDataMap records;
    if (!TryDeserialize(text, records, handler)) {
      return false;
    }
    for (auto& [key, record] : records) {
      // The record remembers the tag of the text it came from. If two texts hold the same key, the
      // one read later wins.
      record->LoadingTag = tag;
      cache.insert_or_assign(key, record);
    }
  }
  return true;
}

void StringSerializedDataContainer::LoadUnlessLoaded() {
  // An empty cache counts as not loaded, so a container without records asks the provider again on
  // each call.
  if (!IsLoaded()) {
    Load(nullptr);
  }
}

bool StringSerializedDataContainer::TryLoadAll(PropertyDataMap& properties,
                                               const DeserializationErrorHandler& handler) {
  const bool read = Load(handler);
  // Copied even after a failed load, when it holds the records of the tags read before the failing
  // one; only the result tells the two cases apart.
  properties = cache;
  return read;
}

bool StringSerializedDataContainer::TryLoad(const std::string& key, PropertyDataPointer& property) {
  property = nullptr;
  if (!IsLoaded() && !Load(nullptr)) {
    return false;
  }
  if (const PropertyDataPointer* found = cache.Find(key)) {
    property = *found;
    return true;
  }
  return false;
}

bool StringSerializedDataContainer::TryReload(const std::string& key, PropertyDataPointer& property) {
  property = nullptr;
  if (!Load(nullptr)) {
    return false;
  }
  return TryLoad(key, property);
}

void StringSerializedDataContainer::GroupByTagsAndSerialize(
    const PropertyDataMap& records, bool force, std::function<void(std::optional<TextMap>, std::string)> done) {
  // Without groups the loop below would never call `done`. The answer is an empty map, not
  // nullopt, so deleting the last record still leads to a write.
  if (records.empty()) {
    done(TextMap(), {});
    return;
  }
  Tavrin::OrderedMap<std::string, PropertyDataMap> groups;
  for (const auto& [key, record] : records) {
    groups[record->Tag()].insert_or_assign(key, record);
  }
  struct Progress {
    std::size_t arrived = 0;
    TextMap texts;
    Tavrin::OrderedMap<std::string, std::string> errors;
  };
  // Shared by the callbacks of all groups, since they may answer after this method has returned.
  auto progress = std::make_shared<Progress>();
  // Fixed before the first group starts, so a serializer that answers at once cannot end the count
  // early: with three tags, `done` runs at the third answer.
  const std::size_t expected = groups.size();
  for (const auto& [tag, group] : groups) {
    TrySerialize(group, force, [progress, expected, tag, done](std::optional<std::string> text, std::string error) {
      ++progress->arrived;
      if (text) {
        progress->texts.insert_or_assign(tag, std::move(*text));
      } else {
        progress->errors.insert_or_assign(tag, std::move(error));
        Log::ErrorFormat("StringSerializedDataContainer failed to serialize properties for tag '{}'.", tag);
      }
      if (progress->arrived != expected) {
        return;
      }
      // One failed tag fails the whole result. If one of three tags fails, the two good texts are
      // dropped and `done` gets nullopt with one line of details.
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

void StringSerializedDataContainer::WriteCache(std::string_view failure, bool force, DataCallback callback) {
  // Taken before serialization starts, so that it belongs to the moment of the request and not to
  // the moment when the texts are ready.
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
              // The push must come first, because the provider saves what its formatter holds.
              formatter->PushData(texts, provider->DataIdentifier());
              provider->SaveAll(written);
            },
            callback);
      });
}

void StringSerializedDataContainer::SaveAll(PropertyDataMap properties, bool force, DataCallback callback) {
  const std::uint64_t snapshot = TakeSnapshot();
  // Held by pointer because the records are needed twice: now for grouping, and later as the new
  // cache.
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
              // The cache is replaced only in the write step, so a failed serialization leaves the
              // former records in place.
              cache = *given;
              formatter->PushData(texts, provider->DataIdentifier());
              provider->SaveAll(written);
            },
            callback);
      });
}

void StringSerializedDataContainer::SaveProperties(PropertyDataMap properties, bool force, DataCallback callback) {
  // The write covers the whole cache, so the stored records have to be in it before the new ones
  // join them.
  LoadUnlessLoaded();
  for (auto& [key, record] : properties) {
    cache.insert_or_assign(key, record);
  }
  WriteCache("StringSerializedDataContainer SaveProperties failed to serialize data.", force, std::move(callback));
}

void StringSerializedDataContainer::SaveProperty(PropertyDataPointer property, bool force,
                                                 PropertySaveCallback callback) {
  LoadUnlessLoaded();
  cache.insert_or_assign(property->Key, property);
  // The wrapper holds on to the property to hand it back with the result; an empty callback is
  // allowed, a null property is not.
  WriteCache("StringSerializedDataContainer SaveProperty failed to serialize data.", force,
             [property, callback = std::move(callback)](const DataOperationResult& result) {
               if (callback) {
                 callback(property, result);
               }
             });
}

void StringSerializedDataContainer::DeleteProperty(const std::string& key, bool force, DataCallback callback) {
  LoadUnlessLoaded();
  // An unknown key is answered with PropertyNotFound, and nothing is written.
  if (cache.erase(key) == 0) {
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
    return;
  }
  WriteCache("StringSerializedDataContainer DeleteProperty failed to serialize data.", force, std::move(callback));
}

void StringSerializedDataContainer::DeleteProperties(const std::vector<std::string>& keys, bool force,
                                                     DataCallback callback) {
  LoadUnlessLoaded();
  // The callback goes along because this method gives no answer of its own when the erasing is
  // refused.
  if (!TryEraseEvery(cache, keys, callback)) {
    return;
  }
  WriteCache("StringSerializedDataContainer DeleteProperties failed to serialize data.", force, std::move(callback));
}

// Afterwards the empty cache counts as not loaded, so the next read goes to the provider.
void StringSerializedDataContainer::DeleteAll(DataCallback callback) {
  // What the cache still held would otherwise be written back by the next save.
  cache.clear();
  DataContainer::DeleteAll(std::move(callback));
}

}  // namespace Ombrel
