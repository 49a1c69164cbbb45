#include "kernel/app/version_info.h"

#include <algorithm>

#include <fmt/format.h>

#include "kernel/app/config_helper.h"
#include "kernel/log/log.h"

namespace Tavrin {

VersionInfo::VersionInfo() {
  // The listener is called at once, so the version is set when the constructor returns.
  ConfigHelper::RegisterAsync(
      [this](std::optional<std::string>) -> Task<> {
        OnChanged();
        return CompletedTask();
      },
      {}, true)
      .Detach();
}

VersionInfo::VersionInfo(std::int32_t version) : VersionInfo() {
  SetVersion(version);
}

void VersionInfo::OnChanged() {
  if (currentVersion < 1) {
    currentVersion = versions.back();
  }
  configVersion = 0;
}

bool VersionInfo::SetVersion(std::int32_t value) {
  if (value < 0 || std::find(versions.begin(), versions.end(), value) == versions.end()) {
    Log::Warning(fmt::format("Required version '{}' doesn't supported!", value));
    return false;
  }
  if (currentVersion == configVersion && configVersion >= 1) {
    return false;
  }
  currentVersion = value;
  return true;
}

}  // namespace Tavrin
