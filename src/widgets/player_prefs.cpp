/*
 * Writes typed values to the preference store, reads JSON dictionaries back and names JSON kinds
 * for warnings. A change is followed by the store's Save only when autoSave asks for it, except in
 * ClearAll, which saves at once. Plain strings and the header's JSON templates share SaveText as
 * their way into the store.
 */
#include "widgets/player_prefs.h"

namespace Tavrin::Lumex {

bool PlayerPrefsUtils::DeleteKey(std::string_view key, bool autoSave) {
  if (key.empty()) {
    ReportError(std::string(LogPrefix) + "Key cannot be null or empty");
    return false;
  }
  // An absent key returns before the store is changed, so Save is not called even with autoSave.
  if (!store.HasKey(key)) {
    return false;
  }
  store.DeleteKey(key);
  if (autoSave) {
    store.Save();
  }
  return true;
}

void PlayerPrefsUtils::ClearAll() {
  store.DeleteAll();
  store.Save();
}

void PlayerPrefsUtils::SaveInt(std::string_view key, int value, bool autoSave) {
  store.SetInt(key, value);
  if (autoSave) {
    store.Save();
  }
}

void PlayerPrefsUtils::SaveFloat(std::string_view key, float value, bool autoSave) {
  store.SetFloat(key, value);
  if (autoSave) {
    store.Save();
  }
}

void PlayerPrefsUtils::SaveString(std::string_view key, std::string_view value, bool autoSave) {
  SaveText(key, std::string(value), autoSave);
}

void PlayerPrefsUtils::SaveText(std::string_view key, const std::string& text, bool autoSave) {
  store.SetString(key, text);
  if (autoSave) {
    store.Save();
  }
}

std::optional<boost::json::object> PlayerPrefsUtils::LoadDictionary(std::string_view key) const {
  // A key never saved is an ordinary case and gives no warning, unlike one present with empty
  // text.
  if (!store.HasKey(key)) {
    return std::nullopt;
  }
  const auto text = store.GetString(key);
  if (text.empty()) {
    ReportWarning(fmt::format("{}data as string saved with key: '{}' is null or empty", LogPrefix, key));
    return std::nullopt;
  }
  // A parse error is swallowed so that malformed text ends in the same warning as valid JSON of
  // another kind, such as [1,2].
  try {
    auto parsed = ParseJson(text);
    if (parsed.is_object()) {
      return std::move(parsed.as_object());
    }
  } catch (const std::exception&) {
  }
  ReportWarning(fmt::format("{}data saved with key: '{}' is null or not proper type Dictionary", LogPrefix, key));
  return std::nullopt;
}

std::string_view PlayerPrefsUtils::KindOf(const JsonValue& value) {
  switch (value.kind()) {
    case boost::json::kind::object:
      return "Dictionary";
    case boost::json::kind::array:
      return "List";
    case boost::json::kind::string:
      return "String";
    case boost::json::kind::bool_:
      return "Boolean";
    case boost::json::kind::double_:
      return "Double";
    case boost::json::kind::int64:
    // Boost.JSON holds integers above the int64 maximum, such as 9223372036854775808, as uint64;
    // both kinds share one name.
    case boost::json::kind::uint64:
      return "Int64";
    case boost::json::kind::null:
      break;
  }
  return "Null";
}

}  // namespace Tavrin::Lumex
