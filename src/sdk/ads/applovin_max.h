// The ad mediation SDK as the library starts and shows it: its configuration node, the one start of the SDK once the
// player's consents and the install's attribution are settled, the list of its adapters' versions that the build
// writes, and the tester overlay's section. The SDK itself is reached through `MaxSdk::Get`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "platform/services/max_sdk.h"
#include "sdk/app/config.h"
#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

// The mediation SDK that the library calls; the desktop's unless the program hands it another.
class MaxSdk {
 public:
  static Tavrin::IMaxSdk& Get();
  // Null goes back to the desktop's.
  static void Use(Tavrin::IMaxSdk* sdk);
};

struct AdapterUseChoice {
  std::string adapterName;
  bool use = true;
  bool isRequired = false;
  bool isDefault = false;
};
BOOST_DESCRIBE_STRUCT(AdapterUseChoice, (), (adapterName, use, isRequired, isDefault))

struct AlmaxConfigNode final : ConfigNodeOf<AlmaxConfigNode> {
  static constexpr std::string_view ConfigKey = "AlmaxConfigNode";

  // Read by the build's tooling only.
  std::vector<AdapterUseChoice> appleAdapters;
  std::vector<AdapterUseChoice> androidAdapters;
  bool showMediationDebugOnStart = false;
  std::string appLovinId = "default";
  std::string videoId;
  std::string interstitialId;
  std::string appOpenAdId;
  std::string bannerId;
  // Shown by the tester section only.
  std::string adMobAppId;
  bool enableMediationLogs = false;
};
BOOST_DESCRIBE_STRUCT(AlmaxConfigNode, (),
                      (appleAdapters, androidAdapters, showMediationDebugOnStart, appLovinId, videoId, interstitialId,
                       appOpenAdId, bannerId, adMobAppId, enableMediationLogs))

// The consent platform's template ids that the SDK's start reads: the mediation's own and the social network's
// audience network's.
struct AlmaxConsentConfigNode final : ConfigNodeOf<AlmaxConsentConfigNode> {
  static constexpr std::string_view ConfigKey = "almaxConsent";

  std::string usercentricsTemplateId;
  std::string facebookAudienceNetworkTemplateId;
};
BOOST_DESCRIBE_STRUCT(AlmaxConsentConfigNode, (), (usercentricsTemplateId, facebookAudienceNetworkTemplateId))

// Where the build's tooling keeps the adapters' descriptions; nothing reads them while the game runs.
namespace AlmaxPaths {
inline constexpr std::string_view AppleAdaptersPath =
    "Core/Modules/Applovin MAX Advertisements Provider/Apple/AdNetworks";
inline constexpr std::string_view AndroidAdaptersPath =
    "Core/Modules/Applovin MAX Advertisements Provider/Android/AdNetworks";
inline constexpr std::string_view PodInfoFileName = "podInfo_optional.json";
inline constexpr std::string_view GradleInfoFileName = "gradleInfo_optional.json";
}  // namespace AlmaxPaths

struct AlMaxAdapterVersionInfo {
  static constexpr std::string_view FileName = "ApplovinMaxAdapterVersionInfo";
  static constexpr std::string_view ResourceLoadPath = "Core/ApplovinMaxAdapterVersionInfo";
  static constexpr std::string_view FileExtension = ".json";
  static constexpr std::string_view RelativeFilePath = "Core/Resources/Core/ApplovinMaxAdapterVersionInfo.json";

  std::string name;
  std::string version;

  // Read from the shipped resource; empty when there is none or it is empty.
  static std::vector<AlMaxAdapterVersionInfo> AdapterList();
  // The build's step: sorted by name and written, indented, to `FullFilePath`.
  static void SetAdapterList(std::vector<AlMaxAdapterVersionInfo> list);
  static std::filesystem::path FullFilePath();
};
BOOST_DESCRIBE_STRUCT(AlMaxAdapterVersionInfo, (), (name, version))

// Starts the SDK at most once a run: with its key and logging, after the advertising identifier's and the legal
// consents are known and attribution has started. Every caller's completion runs once the SDK is started.
class AlmaxInitializer {
 public:
  static void EnsureInitialization(std::function<void()> onCompleted);

  static bool IsInitializationComplete();
  // For tests: a new run of the program.
  static void ForgetProcessState();
};

// The tester section "Applovin MAX".
void FillApplovinMax(IElementFactory& factory);

}  // namespace Ombrel
