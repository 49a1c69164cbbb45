// The key-value preference store that the library keeps small settings in, such as the stored patch's id and the
// player's chosen language.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_system.h"

namespace Ombrel {

class IPreferences {
 public:
  virtual ~IPreferences() = default;

  virtual std::optional<std::string> GetString(std::string_view key) const = 0;
  virtual void SetString(std::string_view key, std::string value) = 0;
  virtual bool HasKey(std::string_view key) const { return GetString(key).has_value(); }
  virtual void DeleteKey(std::string_view key) = 0;

  // False, with the reason logged, when the values could not be stored.
  virtual bool Save() = 0;
};

class MemoryPreferences : public IPreferences {
 public:
  std::optional<std::string> GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string value) override;
  void DeleteKey(std::string_view key) override;
  bool Save() override { return true; }

 protected:
  mutable std::mutex mutex;
  std::map<std::string, std::string, std::less<>> values;
};

// Kept as one JSON object in a file, which a save replaces in one step. A damaged file is logged and read as empty.
class FilePreferences final : public MemoryPreferences {
 public:
  explicit FilePreferences(std::filesystem::path file, Tavrin::IFileSystem& files = Tavrin::RealFileSystem());

  bool Save() override;

 private:
  std::filesystem::path file;
  Tavrin::IFileSystem& files;
};

}  // namespace Ombrel
