// The application's data version. It accepts only the versions it supports, and a version that configuration has
// fixed stays.
#pragma once

#include <cstdint>
#include <vector>

namespace Tavrin {

class IVersionInfo {
 public:
  virtual ~IVersionInfo() = default;
};

class VersionInfo final : public IVersionInfo {
 public:
  VersionInfo();
  explicit VersionInfo(std::int32_t version);

  // Whether the current version was set; an unsupported one is refused with a warning.
  bool SetVersion(std::int32_t value);

  std::int32_t CurrentVersion() const { return currentVersion; }
  std::int32_t ConfigVersion() const { return configVersion; }

 private:
  void OnChanged();

  std::vector<std::int32_t> versions = {1};
  std::int32_t currentVersion = 0;
  std::int32_t configVersion = -1;
};

}  // namespace Tavrin
