/*
 * Splits tagged texts into size-limited chunks and keeps them in a key-value store, with a
 * separate key list per profile recording which entries belong to it. A formatter holds the
 * entries in memory and notes in KeysToRemove those that disappeared; the provider copies entries
 * between formatter and store. LoadAll and profile deletion find entries through the key list, so
 * writes and deletions go through helpers that update it. A save changes the values, then writes
 * the list if it changed, then flushes the store and answers the callback with the outcome.
 */
#include "sdk/data/data_storage.h"

#include <algorithm>
#include <charconv>
#include <map>

#include <fmt/format.h>

#include "base/strings.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/log.h"
#include "sdk/core/utilities.h"

namespace Ombrel {

namespace {

// An empty value gives no keys rather than one empty key, so a missing list reads as empty. For
// "a;b" the first pass takes "a" and moves start to 2; the second finds no separator, and substr
// clamps the huge count to the end, giving "b".
std::vector<std::string> SplitKeyList(std::string_view value) {
  std::vector<std::string> keys;
  if (value.empty()) {
    return keys;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t separator = value.find(';', start);
    keys.emplace_back(value.substr(start, separator - start));
    if (separator == std::string_view::npos) {
      return keys;
    }
    start = separator + 1;
  }
}

// The chunk index of a key, the number after the last "_" before its tag; none when it has none.
std::optional<std::size_t> ChunkIndex(std::string_view key) {
  // For "chunk_main_12__notes" the tag is cut off, leaving "chunk_main_12", and the digits after
  // the last underscore give 12.
  const std::size_t tag = key.rfind(StringContainerToDictionaryProviderFormatter::DataKeyTagSeparator);
  const std::string_view untagged = tag == std::string_view::npos ? key : key.substr(0, tag);
  const std::size_t underscore = untagged.rfind('_');
  const std::string_view digits = underscore == std::string_view::npos ? untagged : untagged.substr(underscore + 1);
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // from_chars accepts a leading number, so the end check is what rejects "12a"; empty digits and
  // numbers too large for size_t come back as an error.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return index;
}

}  // namespace

// Old keys must be compared before the cache is replaced. If a text shrinks from three chunks to
// two, the key of chunk 2 lands in KeysToRemove, and the next WriteAll deletes its stored entry
// instead of leaving a stale tail.
void DictionaryProviderFormatter::SetAllData(TextMap data) {
  for (const auto& [key, value] : cache) {
    if (!data.contains(key)) {
      KeysToRemove.push_back(key);
    }
  }
  cache = std::move(data);
}

// Merges into the cache: keys absent from data stay and are not queued for removal, unlike in
// SetAllData.
void DictionaryProviderFormatter::SetSelectedData(const TextMap& data) {
  for (const auto& [key, value] : data) {
    cache.insert_or_assign(key, value);
  }
}

void DictionaryProviderFormatter::SetData(const std::string& key, std::string value) {
  cache.insert_or_assign(key, std::move(value));
}

std::optional<std::string> DictionaryProviderFormatter::GetData(const std::string& key) const {
  if (const std::string* value = cache.Find(key)) {
    return *value;
  }
  return std::nullopt;
}

// Pending removals are dropped too, so a later WriteAll deletes nothing on account of the old
// contents.
void DictionaryProviderFormatter::Clear() {
  cache.clear();
  KeysToRemove.clear();
}

void DictionaryContainerFormatter::DeleteKey(const std::string& key) {
  // A key that was not cached is not queued for removal.
  if (cache.erase(key) != 0) {
    KeysToRemove.push_back(key);
  }
}

void StringContainerToDictionaryProviderFormatter::PushData(const TextMap& dataGroups,
                                                            std::string_view dataIdentifier) {
  TextMap chunks;
  for (const auto& [tag, text] : dataGroups) {
    // Chunks are counted in 16-bit units and end between characters, so that each one is valid text on its own.
    std::string_view rest = text;
    // Indexes restart at 0 for each tag. An empty text produces no chunk, so its tag is absent
    // from what PullData returns.
    for (std::size_t index = 0; !rest.empty(); ++index) {
      std::string key = tag.empty() ? fmt::format("chunk_{}_{}", dataIdentifier, index)
                                    : fmt::format("chunk_{}_{}__{}", dataIdentifier, index, tag);
      const std::size_t size = TextUtility::Utf16PrefixSize(rest, MaxStringLength);
      chunks.insert_or_assign(key, std::string(rest.substr(0, size)));
      rest.remove_prefix(size);
    }
  }
  // Passing the complete new set lets SetAllData queue the chunks left over from a longer previous
  // text.
  SetAllData(std::move(chunks));
}

TextMap StringContainerToDictionaryProviderFormatter::PullData() const {
  // Tags in the order they are first met, and their chunks by index.
  Tavrin::OrderedMap<std::string, std::map<std::size_t, const std::string*>> tags;
  for (const auto& [key, value] : cache) {
    const std::size_t separator = key.rfind(DataKeyTagSeparator);
    const std::string tag = separator == std::string::npos ? std::string() : key.substr(separator + 2);
    // The inner map sorts by number, so chunk 10 follows chunk 9 rather than chunk 1 as it would
    // by key text. A key without a readable index counts as chunk 0. The stored pointers refer
    // into the cache, which must not change until the texts are joined.
    tags[tag].insert_or_assign(ChunkIndex(key).value_or(0), &value);
  }
  TextMap texts;
  for (const auto& [tag, chunks] : tags) {
    std::string text;
    for (const auto& [index, value] : chunks) {
      text += *value;
    }
    texts.insert_or_assign(tag, std::move(text));
  }
  return texts;
}

bool PreferencesStore::Flush(std::string& reason) {
  if (preferences.Save()) {
    return true;
  }
  reason = fmt::format("Unable to write the preferences to '{}'.", preferences.File().string());
  return false;
}

// An empty profile identifier leaves the key unprefixed.
std::string CreateProfileString(std::string_view baseString, std::string_view profileIdentifier) {
  if (profileIdentifier.empty()) {
    return std::string(baseString);
  }
  return fmt::format("{}{}{}", profileIdentifier, PlayerPrefsDataProvider::ProfileStringSeparator, baseString);
}

void PlayerPrefsDataProvider::SetFormatterObject(std::shared_ptr<DictionaryProviderFormatter> value) {
  formatter = std::move(value);
  if (!formatter) {
    Exceptions::Throw(std::invalid_argument(
        "Invalid formatter type. Formatter has to implement IDictionaryProviderFormatter interface"));
  }
}

// Reads nothing from the store; the key list is loaded on first use by LoadKeys.
void PlayerPrefsDataProvider::Initialize(bool, const DataCallback& callback) {
  Log::InfoFormat("Initialize Dictionary Data Provider with identifier '{}' and profile '{}'", dataIdentifier,
                  profileIdentifier);
  initialized = true;
  Answer(callback, DataOperationResult::Success());
}

// Emptiness is judged by the profile's key list, without reading the values themselves.
void PlayerPrefsDataProvider::IsProfileEmpty(const std::string& profile,
                                             const std::function<void(bool, bool)>& callback) {
  if (callback) {
    callback(true, !ProfileMetadataKeyExists(profile));
  }
}

void PlayerPrefsDataProvider::DeleteProfileData(const std::string& profile, const DataCallback& callback) {
  DeleteProfileKeys(profile);
  Persist(callback);
}

// Replaces the formatter's contents with the listed entries; a stored value whose key is not in
// the list is not picked up.
void PlayerPrefsDataProvider::LoadAll() {
  TextMap entries;
  for (const std::string& key : GetAllDataKeys()) {
    entries.insert_or_assign(key, store.GetString(Prefixed(key)));
  }
  formatter->SetAllData(std::move(entries));
}

void PlayerPrefsDataProvider::Load(const std::string& key) {
  formatter->SetData(key, store.GetString(Prefixed(key)));
}

// SetKeys has to follow WriteAll, which adds and removes keys and marks the list dirty. Persist
// comes last so that one flush covers both values and list.
void PlayerPrefsDataProvider::SaveAll(const DataCallback& callback) {
  RemoveUnusedKeys();
  WriteAll();
  SetKeys();
  Persist(callback);
}

void PlayerPrefsDataProvider::SaveProperties(const std::vector<std::string>& saved, const DataCallback& callback) {
  RemoveUnusedKeys();
  for (const std::string& key : saved) {
    // A key the formatter does not hold is written as an empty string and still enters the list.
    SetProfileString(key, formatter->GetData(key).value_or(""));
  }
  SetKeys();
  Persist(callback);
}

void PlayerPrefsDataProvider::SaveProperty(const std::string& key, const DataCallback& callback) {
  RemoveUnusedKeys();
  SetProfileString(key, formatter->GetData(key).value_or(""));
  SetKeys();
  Persist(callback);
}

void PlayerPrefsDataProvider::DeleteAll(const DataCallback& callback) {
  // GetAllDataKeys returns a copy, so DeleteProfileKey can erase from the key set during the loop.
  for (const std::string& key : GetAllDataKeys()) {
    DeleteProfileKey(key);
  }
  // What the formatter still held would otherwise come back with the next write.
  formatter->Clear();
  SetKeys();
  Persist(callback);
}

std::vector<std::string> PlayerPrefsDataProvider::GetAllDataKeys() {
  LoadKeys();
  return {keys->begin(), keys->end()};
}

// The profile is a parameter so that the lists of profiles other than the current one can be read
// and deleted.
std::string PlayerPrefsDataProvider::MetadataKey(std::string_view profile) const {
  return CreateProfileString(fmt::format("dict_formatter_meta_{}", dataIdentifier), profile);
}

void PlayerPrefsDataProvider::SetProfileString(const std::string& key, std::string_view value) {
  // Listing the key along with its value is what lets LoadAll, DeleteAll and DeleteProfileKeys
  // find the entry later.
  AddNewKey(key);
  store.SetString(Prefixed(key), value);
}

void PlayerPrefsDataProvider::DeleteProfileKey(const std::string& key) {
  RemoveExistingKey(key);
  store.DeleteKey(Prefixed(key));
}

void PlayerPrefsDataProvider::WriteAll() {
  for (const auto& [key, value] : formatter->GetAllData()) {
    SetProfileString(key, value);
  }
  for (const std::string& key : formatter->KeysToRemove) {
    DeleteProfileKey(key);
  }
  // Cleared once the stored values are gone, so the next save does not delete these keys again.
  formatter->KeysToRemove.clear();
}

// Final step of every save and deletion. On failure the reason is logged and returned with
// CannotSaveData; nothing changed before the flush is rolled back here.
void PlayerPrefsDataProvider::Persist(const DataCallback& callback) {
  std::string reason;
  if (store.Flush(reason)) {
    Answer(callback, DataOperationResult::Success());
    return;
  }
  Log::Error(reason);
  Answer(callback, DataOperationResult::Failure(DataErrorCodes::CannotSaveData, reason));
}

void PlayerPrefsDataProvider::LoadKeys() {
  // An unset optional means the list was not read yet, while an empty set means it was read and
  // holds nothing. Reading again would discard additions and removals not yet written by SetKeys.
  if (keys) {
    return;
  }
  isKeysDirty = false;
  const std::vector<std::string> listed = SplitKeyList(store.GetString(MetadataKey(profileIdentifier)));
  keys.emplace(listed.begin(), listed.end());
}

void PlayerPrefsDataProvider::AddNewKey(const std::string& key) {
  LoadKeys();
  // Rewriting a known key leaves the list clean, so SetKeys can skip writing it.
  if (keys->insert(key).second) {
    isKeysDirty = true;
  }
}

void PlayerPrefsDataProvider::RemoveExistingKey(const std::string& key) {
  LoadKeys();
  if (keys->erase(key) != 0) {
    isKeysDirty = true;
  }
  if (keys->empty()) {
    store.DeleteKey(MetadataKey(profileIdentifier));
  }
}

// Takes pending removals off the list but leaves KeysToRemove filled, because WriteAll still needs
// it to delete the stored values.
void PlayerPrefsDataProvider::RemoveUnusedKeys() {
  LoadKeys();
  for (const std::string& key : formatter->KeysToRemove) {
    keys->erase(key);
    isKeysDirty = true;
  }
}

void PlayerPrefsDataProvider::SetKeys() {
  LoadKeys();
  if (!isKeysDirty) {
    return;
  }
  // An empty list is stored as no entry at all, which makes ProfileMetadataKeyExists report the
  // profile as empty.
  if (keys->empty()) {
    store.DeleteKey(MetadataKey(profileIdentifier));
  } else {
    const std::vector<std::string> listed(keys->begin(), keys->end());
    store.SetString(MetadataKey(profileIdentifier), Tavrin::Join(listed, MetaSeparator));
  }
  isKeysDirty = false;
}

bool PlayerPrefsDataProvider::ProfileMetadataKeyExists(std::string_view profile) const {
  return !store.GetString(MetadataKey(profile)).empty();
}

void PlayerPrefsDataProvider::DeleteProfileKeys(const std::string& profile) {
  // The list is read first and deleted last, since it is the record of which entries belong to the
  // profile.
  for (const std::string& key : SplitKeyList(store.GetString(MetadataKey(profile)))) {
    store.DeleteKey(CreateProfileString(key, profile));
  }
  store.DeleteKey(MetadataKey(profile));
  // The current profile's own list must forget them too, or the next save would list them again.
  if (profile == profileIdentifier && keys) {
    keys->clear();
    // The stored list is already gone, so there is no change left for SetKeys to write.
    isKeysDirty = false;
  }
}

}  // namespace Ombrel
