// Small client-side flags and lists kept in the preference store beside the player data the server owns: which
// screens were shown, which quest tasks the player has seen. Each kind of value has one stored form, so that every
// feature reads what another wrote: a bool is the integer 1 or 0; dictionaries and other values are compact JSON.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <boost/json.hpp>
#include <fmt/format.h>

#include "base/json/json.h"
#include "base/report.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {

template <typename T>
concept PrefsDictionary = requires(T map) {
  typename T::key_type;
  typename T::mapped_type;
  map.emplace(std::declval<typename T::key_type>(), std::declval<typename T::mapped_type>());
};

class PlayerPrefsUtils {
 public:
  static constexpr const char* LogPrefix = "[PlayerPrefsUtils] ";

  explicit PlayerPrefsUtils(Preferences& store) : store(store) {}

  bool HasKey(std::string_view key) const { return store.HasKey(key); }
  // False for a key that is empty (with an error) or absent.
  bool DeleteKey(std::string_view key, bool autoSave = false);
  void ClearAll();

  void SaveInt(std::string_view key, int value, bool autoSave = false);
  int LoadInt(std::string_view key, int fallback = 0) const { return store.GetInt(key, fallback); }
  void SaveFloat(std::string_view key, float value, bool autoSave = false);
  float LoadFloat(std::string_view key, float fallback = 0) const { return store.GetFloat(key, fallback); }
  void SaveString(std::string_view key, std::string_view value, bool autoSave = false);
  std::string LoadString(std::string_view key, std::string_view fallback = {}) const {
    return store.GetString(key, fallback);
  }
  void SaveBool(std::string_view key, bool value, bool autoSave = false) { SaveInt(key, value ? 1 : 0, autoSave); }
  // Only the integer 1 reads true.
  bool LoadBool(std::string_view key, bool fallback = false) const { return store.GetInt(key, fallback ? 1 : 0) == 1; }

  template <PrefsDictionary Map>
  void SaveDictionary(std::string_view key, const Map& map, bool autoSave = false) {
    boost::json::object object;
    for (const auto& [entryKey, value] : map) {
      object[fmt::format("{}", entryKey)] = ToJsonValue(value);
    }
    SaveText(key, boost::json::serialize(object), autoSave);
  }

  // The stored JSON object; nothing, with a warning, when the text is empty or holds no object.
  std::optional<boost::json::object> LoadDictionary(std::string_view key) const;

  // The stored dictionary, or the fallback when there is none to read. Entries that do not convert are passed over.
  template <PrefsDictionary Map>
  Map LoadDictionary(std::string_view key, Map fallback = {}) const {
    const auto object = LoadDictionary(key);
    if (!object) {
      return fallback;
    }
    Map loaded;
    for (const auto& member : *object) {
      auto entryKey = KeyFrom<typename Map::key_type>(member.key());
      if (!entryKey) {
        continue;
      }
      try {
        loaded.insert_or_assign(std::move(*entryKey), FromJsonValue<typename Map::mapped_type>(member.value()));
      } catch (const JsonError&) {
        continue;
      }
    }
    return loaded;
  }

  template <typename T>
  void SaveObject(std::string_view key, const T& value, bool autoSave = false) {
    SaveText(key, boost::json::serialize(ToJsonValue(value)), autoSave);
  }

  // The stored value, or the fallback, with a warning, when the text is empty, null or of another type.
  template <typename T>
  T LoadObject(std::string_view key, T fallback = {}) const {
    if (!store.HasKey(key)) {
      return fallback;
    }
    const auto text = store.GetString(key);
    if (text.empty()) {
      ReportWarning(fmt::format("{}data as string saved with key: '{}' is null or empty", LogPrefix, key));
      return fallback;
    }
    JsonValue parsed;
    try {
      parsed = ParseJson(text);
    } catch (const std::exception&) {
    }
    if (parsed.is_null()) {
      ReportWarning(fmt::format("{}data saved with key: '{}' is null", LogPrefix, key));
      return fallback;
    }
    try {
      return FromJsonValue<T>(parsed);
    } catch (const JsonError&) {
      ReportWarning(fmt::format("{}Type mismatch loading object for key '{}'. Expected {}, got {}", LogPrefix, key,
                                typeid(T).name(), KindOf(parsed)));
      return fallback;
    }
  }

 private:
  void SaveText(std::string_view key, const std::string& text, bool autoSave);
  static std::string_view KindOf(const JsonValue& value);

  template <typename K>
  static std::optional<K> KeyFrom(std::string_view text) {
    if constexpr (std::is_integral_v<K>) {
      K value{};
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
      }
      return value;
    } else {
      return K(text);
    }
  }

  Preferences& store;
};

// One dictionary bound to one preference key: read when made, written on every save.
template <PrefsDictionary Map>
class PlayerPrefsProperty {
 public:
  PlayerPrefsProperty(PlayerPrefsUtils& prefs, std::string key, Map fallback = {}, bool autoSave = false)
      : prefs(prefs), property(std::move(fallback)), key(std::move(key)), autoSave(autoSave) {
    Load();
  }

  const Map& Get() const { return property; }
  Map& Value() { return property; }
  void Set(Map value) {
    property = std::move(value);
    if (autoSave) {
      Save();
    }
  }
  // Writes the value and the store at once.
  void Save() { prefs.SaveDictionary(key, property, true); }
  void Load() {
    if (prefs.HasKey(key) && prefs.LoadDictionary(key)) {
      property = prefs.LoadDictionary<Map>(key);
    }
  }

 private:
  PlayerPrefsUtils& prefs;
  Map property;
  std::string key;
  bool autoSave;
};

}  // namespace Tavrin::Lumex
