// The library's modules and their versions, as the build lists them in "Core/CoreModuleVersions.json", and the platform
// the build was made for.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

namespace Ombrel {

struct CoreModuleData {
  std::string id;
  // A version, optionally followed by "/" and a release stream, such as "3.2.1/beta".
  std::string version;
  std::string displayName;

  // Two to four numbers; 0.0.0 for a text that is no version.
  std::vector<int> Version() const;
  std::optional<std::string> Stream() const;
};
BOOST_DESCRIBE_STRUCT(CoreModuleData, (), (id, version, displayName))

class CoreModuleInfo {
 public:
  static constexpr std::string_view RelativeFilePath = "Core/CoreModuleVersions.json";

  // The folder that holds "Core/". Forgets what was read.
  static void Setup(std::filesystem::path resources);

  static const std::map<std::string, CoreModuleData>& Modules();
  static const std::map<std::string, std::string>& Versions();
  static std::vector<CoreModuleData> ModulesSorted();
  static bool HasKey(std::string_view moduleId);
};

class Platform {
 public:
  static constexpr std::int32_t MissingPlatformFile = -2;
  static constexpr std::int32_t Unknown = 0;
  static constexpr std::int32_t iOS = 1;
  static constexpr std::int32_t tvOS = 2;
  static constexpr std::int32_t Android = 3;
  static constexpr std::int32_t Amazon = 4;
  static constexpr std::int32_t Windows = 5;
  static constexpr std::int32_t WSAPlayer = 5;
  static constexpr std::int32_t macOS = 7;
  static constexpr std::int32_t WindowsStandalone = 8;
  static constexpr std::int32_t Linux = 9;
  static constexpr std::int32_t WebGL = 10;
  static constexpr std::int32_t SamsungTV = 11;
  static constexpr std::int32_t Switch = 12;
  static constexpr std::int32_t DedicatedServer = 13;
  static constexpr std::int32_t PS4 = 14;
  static constexpr std::int32_t PS5 = 15;
  static constexpr std::int32_t XboxOne = 16;
  static constexpr std::int32_t XboxSeries = 17;
  // Amazon before Android.
  static constexpr std::array<std::int32_t, 16> AllPlatforms = {
      iOS,   tvOS,      Amazon, Android,         Windows, macOS, WindowsStandalone, Linux,
      WebGL, SamsungTV, Switch, DedicatedServer, PS4,     PS5,   XboxOne,           XboxSeries};
  static constexpr std::string_view CoreResourcesPath = "Assets/Core/Resources/";
  static constexpr std::string_view PlatformFileResourcePath = "Core/BuildDefines/platformInfo";

  // The platform of the build, read from its resource at the first call and kept: -2 when it is missing, which is
  // looked for again at the next call, and 0 when it holds no number.
  static std::int32_t Current();
  static std::string CurrentPlatformName() { return GetPlatformName(Current()); }
  // Reads the resource again.
  static void ReloadCurrentPlatformFile();
  static std::string GetPlatformName(std::int32_t platform);
};

}  // namespace Ombrel
