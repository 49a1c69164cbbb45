// What the build says of itself: the version, build number, build time and a one-line description, written into
// the library's configuration under "BuildInfo" when the program is built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "sdk/app/config.h"

namespace Ombrel {

struct BuildInfoConfigNode final : ConfigNodeOf<BuildInfoConfigNode> {
  static constexpr std::string_view ConfigKey = "BuildInfo";
  static constexpr std::string_view DefaultNodeFileName = "Build Info Config Node";

  std::string infoString = "N/A";
  std::string version;
  std::int32_t build = 0;
  // "MM/dd/yyyy HH:mm:ss", whatever the machine's language.
  std::string dateTimeText;

  // Read back from `dateTimeText` by `Init`; the minimum when there is none or it cannot be read.
  Tavrin::DateTime DateTime;

  void Init();
  void UpdateBuildInfo(std::string_view productName, std::string_view buildVersion, std::int32_t buildNumber,
                       std::string_view buildDateText, Tavrin::DateTime buildDateTime);
};
BOOST_DESCRIBE_STRUCT(BuildInfoConfigNode, (), (infoString, version, build, dateTimeText))

class BuildInfo {
 public:
  // Read from the configuration on first use and kept; a configuration without the node gives its defaults.
  static std::shared_ptr<BuildInfoConfigNode> ConfigNode();
  static std::string BuildVersion() { return ConfigNode()->version; }
  static std::int32_t BuildNumber() { return ConfigNode()->build; }
  static Tavrin::DateTime BuildDateTime() { return ConfigNode()->DateTime; }
  static std::string InfoString() { return ConfigNode()->infoString; }

  // For tests: the next use reads the configuration again.
  static void Reset();
};

}  // namespace Ombrel
