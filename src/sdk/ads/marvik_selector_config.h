// The settings of the default selector, per ad unit: how long and how often the mediation is tried, when
// cross-promotion stands in or is preferred, and the revenue below which a mediation ad is passed over. Remote
// configuration may override them; the importer writes the remote values into the unit's settings, which the selector
// shares, and tells whether a fetch is still awaited.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "sdk/app/config.h"
#include "sdk/app/remote_config.h"

namespace Ombrel {

// Stored with the settings; the selection does not read it.
enum class CrossPromoAdMode : std::int32_t { Disabled = 0, NoFillOnly = 1, Interval = 2 };
BOOST_DESCRIBE_ENUM(CrossPromoAdMode, Disabled, NoFillOnly, Interval)

struct MarvikSelectorAdUnitConfig {
  // The time-out of one preparation attempt.
  std::int32_t mediationTimeout = 15000;
  // The number of preparation cycles.
  std::int32_t retryCount = 3;
  // -1: no cross-promotion, the mediation is answered even when it fails. 0: cross-promotion only stands in for a
  // mediation without an ad. N: cross-promotion is preferred once N mediation impressions have succeeded since the
  // last cross-promotion impression; a negative N other than -1 prefers it every time.
  std::int32_t cpAdInterval = 0;
  // Successful cross-promotion impressions after which it is never preferred again; below 1 for no cap.
  std::int32_t crossPromoMaxNumber = 0;
  // Per thousand impressions: a mediation ad expected to earn less is passed over.
  double revenueThreshold = 0;
  CrossPromoAdMode crossPromoAdMode = CrossPromoAdMode::NoFillOnly;

  // Cross-promotion may show before the first mediation impression.
  bool CrossPromoPossibleFirst() const { return true; }
};
BOOST_DESCRIBE_STRUCT(MarvikSelectorAdUnitConfig, (),
                      (mediationTimeout, retryCount, cpAdInterval, crossPromoMaxNumber, revenueThreshold,
                       crossPromoAdMode))

class MarvikSelectorConfigNode final : public ConfigNodeOf<MarvikSelectorConfigNode> {
 public:
  static constexpr std::string_view ConfigKey = "MarvikSelectorConfigNode";
  static constexpr std::string_view DefaultAssetName = "Marvik Selector Config Node";

  bool importFirebaseConfig = true;
  // How long a selection waits for the remote values.
  std::int32_t firebaseConfigWaitTimeoutMs = 10000;
  // Shared with the selectors and importers of their unit.
  std::shared_ptr<MarvikSelectorAdUnitConfig> interstitialConfiguration;
  std::shared_ptr<MarvikSelectorAdUnitConfig> rewardedVideoConfiguration;
  std::shared_ptr<MarvikSelectorAdUnitConfig> bannerConfiguration;
  // The pause between two cycles.
  std::int32_t waitBeforeRetry = 100;

  // The settings of the unit whose result kind has this short name; none for another kind, or where none are set.
  std::shared_ptr<MarvikSelectorAdUnitConfig> ConfigurationOf(std::string_view shortName) const;
};
BOOST_DESCRIBE_STRUCT(MarvikSelectorConfigNode, (),
                      (importFirebaseConfig, firebaseConfigWaitTimeoutMs, interstitialConfiguration,
                       rewardedVideoConfiguration, bannerConfiguration, waitBeforeRetry))

// "[MarvikSelector:Rewarded]" and the like; "[MarvikSelector" for a kind without settings of its own.
std::string MarvikSelectorPreamble(std::string_view shortName);

// Reads one unit's settings from remote configuration, once the remote values are there, and again at every later
// start of the remote configuration.
class MarvikFirebaseConfigurationImporter final
    : public std::enable_shared_from_this<MarvikFirebaseConfigurationImporter> {
 public:
  static constexpr std::string_view ClassName = "MarvikFirebaseConfigurationImporter`1";

  // A pair is read from its first key when that is present, else from its second.
  struct Keys {
    std::string_view MaxNumber[2];
    std::string_view Interval[2];
    std::string_view RevenueThreshold;
  };

  // `shortName` names the unit's result kind.
  MarvikFirebaseConfigurationImporter(std::string_view shortName,
                                      std::weak_ptr<IFirebaseRemoteConfigService> firebaseService);

  // The remote keys of the unit's kind; none for another kind.
  static std::optional<Keys> GetFirebaseKeysForAdUnit(std::string_view shortName);

  // Asks for the remote values, at once when the remote configuration has started, else when it does.
  void ImportConfig(const MarvikSelectorConfigNode& configNode);
  // Writes the values that are present and readable into the unit's settings, and ends the wait.
  void GetConfiguration(const RemoteConfigValues& remoteConfig);

  // From the ask until a fetch reports back.
  bool IsWaitingForFirebaseConfig() const { return isWaitingForFirebaseConfig; }

 private:
  void Fetch();

  std::string shortName;
  std::shared_ptr<MarvikSelectorAdUnitConfig> adUnitConfig;
  std::weak_ptr<IFirebaseRemoteConfigService> firebaseService;
  bool isWaitingForFirebaseConfig = false;
  Tavrin::Subscription remoteConfigInitialized;
};

}  // namespace Ombrel
