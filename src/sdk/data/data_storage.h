// Where a data container's texts end up: formatters that lay a container's texts out as entries of a flat key-value
// store (one entry per property, or a tag's text cut into numbered chunks), and providers that write those entries,
// with the container's list of keys and the profile's prefix, into the game's preferences.
//
// Store keys: a profile's entries carry its identifier and "#" in front; the key list is "dict_formatter_meta_<U>";
// chunk i of the untagged text is "chunk_<U>_<i>", of tag T "chunk_<U>_<i>__<T>", where U is the container's data
// identifier. A chunk holds at most 262139 characters.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "base/types/ordered_map.h"
#include "platform/preferences.h"
#include "sdk/data/data_config.h"
#include "sdk/data/data_results.h"

namespace Ombrel {

using TextMap = Tavrin::OrderedMap<std::string, std::string>;

// The side that a provider sees.
class DictionaryProviderFormatter {
 public:
  virtual ~DictionaryProviderFormatter() = default;

  // Keys dropped since the provider last wrote everything; the provider empties it.
  std::vector<std::string> KeysToRemove;

  // Keys that `data` lacks wait for removal; `data` becomes the entries.
  void SetAllData(TextMap data);
  void SetSelectedData(const TextMap& data);
  void SetData(const std::string& key, std::string value);
  TextMap& GetAllData() { return cache; }
  std::optional<std::string> GetData(const std::string& key) const;
  // Forgets every entry and every key waiting for removal, as after the store was emptied.
  void Clear();

 protected:
  TextMap cache;
};

// One text per property key.
class DictionaryContainerFormatter final : public DictionaryProviderFormatter {
 public:
  void PushAllData(TextMap data) { SetAllData(std::move(data)); }
  void PushSelectedData(const TextMap& data) { SetSelectedData(data); }
  void PushData(const std::string& key, std::string value) { SetData(key, std::move(value)); }
  TextMap& PullAllData() { return GetAllData(); }
  std::optional<std::string> PullData(const std::string& key) const { return GetData(key); }
  void DeleteKey(const std::string& key);
};

// One text per tag, in chunks.
class StringContainerToDictionaryProviderFormatter final : public DictionaryProviderFormatter {
 public:
  static constexpr std::size_t MaxStringLength = 262139;
  static constexpr std::string_view DataKeyFormat = "chunk_{0}_{1}";
  static constexpr std::string_view DataKeyTagSeparator = "__";
  static constexpr std::string_view DataWithTagKeyFormat = "chunk_{0}_{1}__{2}";

  // Texts by tag. Lengths count bytes: the texts are Base64, whose characters are one byte and one text unit each.
  void PushData(const TextMap& dataGroups, std::string_view dataIdentifier);
  TextMap PullData() const;
};

// The store under a provider: texts by key, and a flush to the device that may fail.
class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // False, with the reason, when the store could not be written; the values wait in memory for the next flush.
  virtual bool Flush(std::string& reason) = 0;
};

// The game's preferences as a store.
class PreferencesStore final : public IKeyValueStore {
 public:
  explicit PreferencesStore(Tavrin::Preferences& preferences) : preferences(preferences) {}

  std::string GetString(std::string_view key) const override { return preferences.GetString(key); }
  bool HasKey(std::string_view key) const override { return preferences.HasKey(key); }
  void SetString(std::string_view key, std::string_view value) override { preferences.SetString(key, value); }
  void DeleteKey(std::string_view key) override { preferences.DeleteKey(key); }
  bool Flush(std::string& reason) override;

 private:
  Tavrin::Preferences& preferences;
};

class IDataProvider;

// Two copies of one profile's data that a provider found: the one in use and the other.
struct ConflictingDataProviders {
  std::shared_ptr<IDataProvider> CurrentDataProvider;
  std::shared_ptr<IDataProvider> AlternativeDataProvider;
};
// By profile unique identifier; the empty identifier when the container has no profiles.
using ConflictingDataProvidersMap = Tavrin::OrderedMap<std::string, ConflictingDataProviders>;
// One of a provider's answers to a conflict: keep the current data, take the alternative, or give up.
using ConflictAnswer = std::function<void()>;

class IDataProvider {
 public:
  virtual ~IDataProvider() = default;

  // A provider whose data can change outside the game reports a change of all its data or of one property.
  Tavrin::Event<> DataUpdated;
  Tavrin::Event<const std::string&> PropertyDataUpdated;
  // A provider that can hold two copies of its data announces each check, reports a conflict with its three answers,
  // and reports when it has applied an answer. The key-value providers never raise them.
  Tavrin::Event<> WillCheckDataConflict;
  Tavrin::Event<> DataConflictChecked;
  Tavrin::Event<const ConflictingDataProvidersMap&, const ConflictAnswer&, const ConflictAnswer&, const ConflictAnswer&>
      DataUpdateConflict;
  Tavrin::Event<bool, const std::string&> DataConflictResolutionFinished;

  virtual bool IsInitialized() const = 0;
  virtual bool IsAvailable() const = 0;
  virtual const std::shared_ptr<DictionaryProviderFormatter>& FormatterObject() const = 0;
  // Reports a formatter of the wrong kind through the exception policy and keeps none.
  virtual void SetFormatterObject(std::shared_ptr<DictionaryProviderFormatter> formatter) = 0;
  virtual const std::string& DataIdentifier() const = 0;
  virtual void SetDataIdentifier(std::string identifier) = 0;
  virtual const std::string& ProfileIdentifier() const = 0;
  virtual void SetProfileIdentifier(std::string identifier) = 0;
  virtual SerializationFormat Format() const = 0;
  virtual void SetFormat(SerializationFormat format) = 0;

  virtual void Initialize(bool readOnly, const DataCallback& callback) = 0;
  virtual void Deinitialize() = 0;
  virtual void IsProfileEmpty(const std::string& profileIdentifier,
                              const std::function<void(bool success, bool isEmpty)>& callback) = 0;
  virtual void DeleteProfileData(const std::string& profileIdentifier, const DataCallback& callback) = 0;
  virtual void LoadAll() = 0;
  virtual void Load(const std::string& key) = 0;
  virtual void CanSave(const DataCallback& callback) = 0;
  virtual void SaveAll(const DataCallback& callback) = 0;
  virtual void SaveProperties(const std::vector<std::string>& keys, const DataCallback& callback) = 0;
  virtual void SaveProperty(const std::string& key, const DataCallback& callback) = 0;
  virtual void DeleteAll(const DataCallback& callback) = 0;
};

// "<profile>#<key>", or the key alone for the empty profile.
std::string CreateProfileString(std::string_view baseString, std::string_view profileIdentifier);

// Moves entries between its formatter and a store, with the profile's prefix and the container's key list.
class PlayerPrefsDataProvider final : public IDataProvider {
 public:
  static constexpr std::string_view ProfileStringSeparator = "#";
  static constexpr std::string_view MetadataKeyFormat = "dict_formatter_meta_{0}";
  static constexpr std::string_view MetaSeparator = ";";

  explicit PlayerPrefsDataProvider(IKeyValueStore& store) : store(store) {}

  bool IsInitialized() const override { return initialized; }
  bool IsAvailable() const override { return true; }
  const std::shared_ptr<DictionaryProviderFormatter>& FormatterObject() const override { return formatter; }
  void SetFormatterObject(std::shared_ptr<DictionaryProviderFormatter> value) override;
  const std::string& DataIdentifier() const override { return dataIdentifier; }
  void SetDataIdentifier(std::string identifier) override { dataIdentifier = std::move(identifier); }
  const std::string& ProfileIdentifier() const override { return profileIdentifier; }
  void SetProfileIdentifier(std::string identifier) override { profileIdentifier = std::move(identifier); }
  SerializationFormat Format() const override { return format; }
  void SetFormat(SerializationFormat value) override { format = value; }

  void Initialize(bool readOnly, const DataCallback& callback) override;
  void Deinitialize() override { initialized = false; }
  void IsProfileEmpty(const std::string& profileIdentifier,
                      const std::function<void(bool success, bool isEmpty)>& callback) override;
  void DeleteProfileData(const std::string& profileIdentifier, const DataCallback& callback) override;
  void LoadAll() override;
  void Load(const std::string& key) override;
  void CanSave(const DataCallback& callback) override { Answer(callback, DataOperationResult::Success()); }
  void SaveAll(const DataCallback& callback) override;
  void SaveProperties(const std::vector<std::string>& keys, const DataCallback& callback) override;
  void SaveProperty(const std::string& key, const DataCallback& callback) override;
  void DeleteAll(const DataCallback& callback) override;

  // The container keys of the current profile's key list.
  std::vector<std::string> GetAllDataKeys();

 private:
  std::string Prefixed(std::string_view key) const { return CreateProfileString(key, profileIdentifier); }
  std::string MetadataKey(std::string_view profile) const;
  void SetProfileString(const std::string& key, std::string_view value);
  void DeleteProfileKey(const std::string& key);
  void WriteAll();
  void Persist(const DataCallback& callback);

  // The key list of the current profile, read from the store on first use.
  void LoadKeys();
  void AddNewKey(const std::string& key);
  void RemoveExistingKey(const std::string& key);
  void RemoveUnusedKeys();
  void SetKeys();
  bool ProfileMetadataKeyExists(std::string_view profile) const;
  void DeleteProfileKeys(const std::string& profile);

  IKeyValueStore& store;
  std::shared_ptr<DictionaryProviderFormatter> formatter;
  std::string dataIdentifier;
  std::string profileIdentifier;
  SerializationFormat format = SerializationFormat::Binary;
  bool initialized = false;
  std::optional<std::set<std::string>> keys;
  bool isKeysDirty = false;
};

}  // namespace Ombrel
