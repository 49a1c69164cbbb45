// A few player milestones as named events for the attribution provider, so that it can value installs: lifetime ad
// and purchase revenue passing fixed amounts, ads watched, trains sent, certain player levels and battle-pass stages.
// The counters live in the library's default local container; the revenue milestones also reach Firebase, once per
// installation. It reads no consent: the attribution service applies its own.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/preferences.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/analytics/attribution.h"
#include "sdk/app/remote_config.h"
#include "sdk/data/data_required_service.h"
#include "sdk/data/smart_property.h"

namespace Ombrel {

class AppsFlyerAnalyticsService final : public DataRequiredService, public Kestro::IAnalyticsSink {
 public:
  static constexpr std::string_view AD_REVENUE_OVER_NAME = "ad_revenue_over_";
  static constexpr std::string_view IAP_REVENUE_OVER_NAME = "iap_revenue_over_";
  static constexpr std::string_view LEVEL_UP_EVENT_NAME = "player_level_";
  static constexpr std::string_view CLAIM_BATTLE_PASS_STAGE_EVENT_NAME = "battle_pass_reward_";
  static constexpr std::string_view ADS_WATCHED_EVENT_NAME = "ads_watched_";
  static constexpr std::string_view TRAINS_SENT_EVENT_NAME = "trains_sent_";

  // The attribution service may be missing; every send checks for it.
  AppsFlyerAnalyticsService(Tavrin::Preferences& preferences,
                            std::function<std::shared_ptr<IAttributionService>()> attribution);

  std::string ServiceTypeName() const override { return "Tavrin.KsAnalyticsGroup.Client.AppsFlyerAnalyticsService"; }

  void AdImpression(const std::string& network, double revenue, const std::string& placement,
                    const std::string& unit) override;
  void LevelUp(std::int32_t level) override;
  void ClaimBattlePassStage(std::int32_t stageIndex) override;
  void SendTrain() override;
  // The base cost of a successful purchase, as the store's text.
  void PurchaseSucceeded(const std::string& baseCost);

 protected:
  void OnDeinitialize() override;
  void InitializeWithData() override;

 private:
  void AdImpressionOnMainThread(double revenue);
  void BindRemoteConfig();
  void ReadLists(const RemoteConfigValues& values);
  bool IsAfWhitelisted() const;
  void WalkRevenueMilestones(const std::vector<double>& milestones, std::int32_t& reached, double lifetime,
                             std::string_view prefix);
  void Send(const std::string& name) const;
  void SaveContainer() const;

  Tavrin::Preferences& preferences;
  std::function<std::shared_ptr<IAttributionService>()> attribution;
  std::vector<double> adRevenueMilestones{0, 0.1};
  std::int32_t adRevenueMilestone = 0;
  std::vector<double> iapRevenueMilestones{0, 1, 2, 4, 6};
  std::int32_t iapRevenueMilestone = 0;
  std::vector<std::int32_t> sentTrainsMilestones{10, 20, 50};
  std::shared_ptr<SmartProperty<std::int32_t>> sentTrainsCounter;
  std::vector<std::int32_t> watchedAdsMilestones{2, 5, 10};
  std::shared_ptr<SmartProperty<std::int32_t>> watchedAdsCounter;
  std::vector<std::int32_t> claimBattlePassMilestones{1, 3, 5};
  std::vector<std::int32_t> levelUpMilestones{4, 9, 16, 21};
  std::set<std::string> appsFlyerWhitelist;
  std::set<std::string> appsFlyerBlacklist;
  double lifetimeAdRevenue = 0;
  std::shared_ptr<SmartProperty<double>> lifetimeIapRevenue;
  std::shared_ptr<IFirebaseRemoteConfigService> firebaseRemoteConfigService;
  // One of each, however often the data arrives again.
  Tavrin::Subscription coreInitialized;
  Tavrin::Subscription coreWillDeinitialize;
  Tavrin::Subscription remoteConfigLoaded;
};

}  // namespace Ombrel
