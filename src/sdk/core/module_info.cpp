/*
 * Reads the module list and the build platform from the resource folder when they are first asked
 * for, and keeps them in variables shared by the process. Setup names the folder, so it comes
 * before any read. Versions and the sorted list are derived from Modules. A module list that fails
 * to load is logged and stays empty until the next Setup.
 */
#include "sdk/core/module_info.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/strings.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

std::filesystem::path resourceFolder;
// The build platform; -1 before the first read.
std::int32_t currentPlatform = -1;
// No value means not read yet, which differs from a map that was read and is empty.
std::optional<std::map<std::string, CoreModuleData>> modules;
std::optional<std::map<std::string, std::string>> versions;

}  // namespace

// "3.2.1/beta" is cut at the slash and gives {3, 2, 1}. One bad piece, as in "3.x", or a count
// outside two to four, as in "3", gives {0, 0, 0}.
std::vector<int> CoreModuleData::Version() const {
  const std::string_view number = std::string_view(version).substr(0, version.find('/'));
  std::vector<int> parts;
  for (const std::string& piece : Tavrin::Split(number, '.')) {
    const auto part = Tavrin::ParseNumber<int>(piece);
    if (!part || *part < 0) {
      return {0, 0, 0};
    }
    parts.push_back(*part);
  }
  return parts.size() >= 2 && parts.size() <= 4 ? parts : std::vector<int>{0, 0, 0};
}

// The text between the first and the second slash: "3.2.1/beta/7" gives "beta". "3.2.1/" gives an
// empty stream, not none.
std::optional<std::string> CoreModuleData::Stream() const {
  const auto slash = version.find('/');
  if (slash == std::string::npos) {
    return std::nullopt;
  }
  const auto second = version.find('/', slash + 1);
  return version.substr(slash + 1, second == std::string::npos ? std::string::npos : second - slash - 1);
}

// Both maps go together, since one is built from the other. References that Modules and Versions
// returned earlier are invalid from here on.
void CoreModuleInfo::Setup(std::filesystem::path resources) {
  resourceFolder = std::move(resources);
  currentPlatform = -1;
  modules.reset();
  versions.reset();
}

const std::map<std::string, CoreModuleData>& CoreModuleInfo::Modules() {
  if (modules) {
    return *modules;
  }
  // Set before the read, so that a failure leaves an empty map and the file is not tried again at
  // each call.
  modules.emplace();
  try {
    const auto text = Tavrin::RealFileSystem().Read(resourceFolder / RelativeFilePath);
    if (!text) {
      Log::ErrorFormat("[{}] Could not load resource {}", "CoreModuleInfo", "Core/CoreModuleVersions");
      return *modules;
    }
    for (CoreModuleData& module : Tavrin::FromJson<std::vector<CoreModuleData>>(*text)) {
      // The first entry of an id wins; later ones with that id are dropped.
      modules->try_emplace(module.id, module);
    }
  } catch (const std::exception& error) {
    Log::Error(
        fmt::format("[{}] Could not read resource {}: {}", "CoreModuleInfo", "Core/CoreModuleVersions", error.what()));
  }
  return *modules;
}

const std::map<std::string, std::string>& CoreModuleInfo::Versions() {
  if (!versions) {
    versions.emplace();
    for (const auto& [id, module] : Modules()) {
      versions->emplace(id, module.version);
    }
  }
  return *versions;
}

std::vector<CoreModuleData> CoreModuleInfo::ModulesSorted() {
  std::vector<CoreModuleData> sorted;
  for (const auto& [id, module] : Modules()) {
    sorted.push_back(module);
  }
  // Compares the names byte by byte; modules with equal names come in no fixed order.
  std::ranges::sort(sorted, [](const auto& left, const auto& right) { return left.displayName < right.displayName; });
  return sorted;
}

bool CoreModuleInfo::HasKey(std::string_view moduleId) {
  return Versions().contains(std::string(moduleId));
}

namespace {

std::int32_t ReadPlatformFile() {
  try {
    const auto text = Tavrin::RealFileSystem().Read(resourceFolder / Platform::PlatformFileResourcePath);
    if (!text) {
      return Platform::MissingPlatformFile;
    }
    return Tavrin::ParseNumber<std::int32_t>(Tavrin::Trim(*text)).value_or(0);
  } catch (const Tavrin::FileError&) {
    return Platform::MissingPlatformFile;
  }
}

}  // namespace

std::int32_t Platform::Current() {
  // Both -1 and -2 are below zero, so a missing file is tried again, while 0 for an unreadable
  // number is kept.
  if (currentPlatform < 0) {
    currentPlatform = ReadPlatformFile();
  }
  return currentPlatform;
}

void Platform::ReloadCurrentPlatformFile() {
  currentPlatform = ReadPlatformFile();
}

// Windows and WSAPlayer share the number 5 and so one name. 6 has no platform and gives "Unknown".
std::string Platform::GetPlatformName(std::int32_t platform) {
  switch (platform) {
    case 1:
      return "iOS";
    case 2:
      return "tvOS";
    case 3:
      return "Android";
    case 4:
      return "Amazon";
    case 5:
      return "WSAPlayer";
    case 7:
      return "macOS";
    case 8:
      return "WindowsStandalone";
    case 9:
      return "Linux";
    case 10:
      return "WebGL";
    case 11:
      return "SamsungTV";
    case 12:
      return "Nintendo Switch";
    case 13:
      return "Dedicated Server";
    case 14:
      return "PS4";
    case 15:
      return "PS5";
    case 16:
      return "XboxOne";
    case 17:
      return "XboxSeries";
    default:
      return "Unknown";
  }
}

}  // namespace Ombrel
