// The game's key-value preferences: texts, whole numbers and fractions under text keys, such as the volumes of the
// settings dialog and the keys of the login token. They live in memory and in one JSON file of the data folder; Save
// replaces that file in one step, so that a crash leaves either the old preferences or all of the new ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "base/file_system.h"

namespace Tavrin {

class Preferences {
 public:
  // Keeps the preferences in memory only.
  Preferences() = default;

  // Reads the file if there is one. A damaged file is reported and set aside beside itself as "<name>.damaged", and
  // the preferences start empty.
  explicit Preferences(std::filesystem::path file, IFileSystem& files = RealFileSystem());

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Saves what changed since the last save, as the game quits.
  ~Preferences();

  // A key that is missing, or holds a value of another kind, gives the fallback.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  // Any whole number, a value stored by SetInt included; one that a GetInt could not give back is read whole here.
  std::int64_t GetLong(std::string_view key, std::int64_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;

  // Replaces the key's value, whatever its kind was.
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetLong(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file, unless it already holds every value as it stands, as read or last written. False, with the reason
  // reported, when it cannot be written; the values stay in memory and the next Save tries again.
  bool Save();

  bool HasUnsavedChanges() const;

  const std::filesystem::path& File() const { return file; }

 private:
  void Load();
  // Sets the value of the key and marks the preferences changed, unless the key already holds that value.
  void Store(std::string_view key, boost::json::value value);

  mutable std::mutex mutex;
  // One save at a time, since all of them write through the same file aside.
  std::mutex saving;
  boost::json::object values;
  bool changed = false;
  // Whether the file holds the values as they were read or last written, so that a save with no change since then
  // has nothing to write.
  bool fileHolds = false;
  std::filesystem::path file;
  IFileSystem* files = nullptr;
};

}  // namespace Tavrin
