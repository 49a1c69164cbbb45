/*
 * Values live in a mutex-guarded map. The file-backed store fills it once at construction and
 * writes it out whole on Save, so a set or delete reaches the disk only with the next Save.
 */
#include "sdk/preferences.h"

#include "base/json.h"
#include "sdk/log.h"

namespace Ombrel {

std::optional<std::string> MemoryPreferences::GetString(std::string_view key) const {
  const std::scoped_lock lock(mutex);
  const auto found = values.find(key);
  return found == values.end() ? std::nullopt : std::optional(found->second);
}

void MemoryPreferences::SetString(std::string_view key, std::string value) {
  const std::scoped_lock lock(mutex);
  values.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPreferences::DeleteKey(std::string_view key) {
  const std::scoped_lock lock(mutex);
  // Finding first lets the string_view be looked up without building a std::string, and makes an
  // absent key a no-op.
  if (const auto found = values.find(key); found != values.end()) {
    values.erase(found);
  }
}

FilePreferences::FilePreferences(std::filesystem::path path, Tavrin::IFileSystem& fileSystem)
    : file(std::move(path)), files(fileSystem) {
  try {
    if (const auto text = files.Read(file)) {
      values = Tavrin::FromJson<std::map<std::string, std::string, std::less<>>>(*text);
    }
  } catch (const std::exception& error) {
    Log::Error("Could not read the preferences in " + file.string() + ": " + error.what());
  }
}

bool FilePreferences::Save() {
  std::string text;
  {
    // The lock covers only the conversion to text, so readers and writers of the map don't wait
    // for the disk.
    const std::scoped_lock lock(mutex);
    text = Tavrin::ToJson(values, Tavrin::JsonLayout::Indented);
  }
  try {
    files.ReplaceAtomically(file, text);
    return true;
  } catch (const Tavrin::FileError& error) {
    Log::Error(error.what());
    return false;
  }
}

}  // namespace Ombrel
