/*
 * Turns running totals of ad revenue, purchases, watched ads and sent trains into one-off
 * attribution events when they reach set milestones. InitializeWithData loads the totals and works
 * out which revenue milestones are already behind the player; each report then raises its total,
 * sends what was newly reached through Send and saves the container. Level and battle-pass reports
 * keep no total and are only compared with their lists. Remote configuration supplies the switch
 * and the ad-source lists that decide whether revenue milestones are sent.
 */
#include "sdk/analytics/attribution_milestones.h"

#include <algorithm>

#include <fmt/format.h>

#include "sdk/analytics/business_logic.h"
#include "sdk/analytics/firebase.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/threads.h"
#include "sdk/data/data_service.h"

namespace Ombrel {

namespace {

// Read from the preferences, unlike the other totals, which live in the data service's local
// container.
constexpr std::string_view LifetimeAdRevenueKey = "MV_LIFETIME_REVENUE";
constexpr std::string_view AdSourceKey = "Marvik_ad_source";

// The fallback covers a missing service and a missing key. A key that is present with empty text
// returns that empty text.
std::string RemoteValueOf(IFirebaseRemoteConfigService* service, const std::string& key, std::string_view fallback) {
  if (service == nullptr) {
    return std::string(fallback);
  }
  const auto& values = service->Fetcher().RemoteConfig();
  const auto found = values.find(key);
  return found == values.end() ? std::string(fallback) : found->second;
}

// The milestone in culture-free text with its point as "_": 0.1 is "0_1", 4 is "4".
std::string MilestoneName(std::string_view prefix, double milestone) {
  std::string number = fmt::format("{}", milestone);
  std::ranges::replace(number, '.', '_');
  return std::string(prefix) + number;
}

bool Listed(const std::vector<std::int32_t>& milestones, std::int32_t value) {
  return std::ranges::find(milestones, value) != milestones.end();
}

}  // namespace

// Takes a function rather than the service, so each send looks up the attribution service that
// exists at that moment.
AppsFlyerAnalyticsService::AppsFlyerAnalyticsService(Tavrin::Preferences& store,
                                                     std::function<std::shared_ptr<IAttributionService>()> found)
    : preferences(store), attribution(std::move(found)) {}

void AppsFlyerAnalyticsService::InitializeWithData() {
  firebaseRemoteConfigService = Core::GetService<IFirebaseRemoteConfigService>();
  // If the core is already up, its success event may have passed, so the configuration is bound
  // directly as well as on the event.
  if (Core::IsInitialized()) {
    BindRemoteConfig();
  }
  // Replaced, never added to: the data may arrive again after a profile switch.
  coreInitialized = Core::InitializationSucceeded().Subscribe([this] { BindRemoteConfig(); });
  coreWillDeinitialize = Core::WillDeinitialize().Subscribe([this] { remoteConfigLoaded.Reset(); });

  // A stored text that isn't a number counts as 0.
  lifetimeAdRevenue = preferences.HasKey(LifetimeAdRevenueKey)
                          ? RemoteValue::Number(preferences.GetString(LifetimeAdRevenueKey)).value_or(0)
                          : 0;
  adRevenueMilestone = 0;
  // Finds the last milestone already covered, so a restart doesn't announce it again. The list
  // must be ascending: with 0, 0.1 and 0.5 and a total of 0.3 the position becomes 1. A total
  // below the first entry leaves it at 0.
  for (std::size_t index = 0; index < adRevenueMilestones.size() && adRevenueMilestones[index] <= lifetimeAdRevenue;
       ++index) {
    adRevenueMilestone = static_cast<std::int32_t>(index);
  }
  const auto data = Core::Data();
  const std::string container = data->DefaultLocalContainerKey();
  sentTrainsCounter = data->GetProperty<std::int32_t>("Game-sentTrainsCounter", 0, container);
  watchedAdsCounter = data->GetProperty<std::int32_t>("Game-watchedAdsCounter", 0, container);
  lifetimeIapRevenue = data->GetProperty<double>("Game-lifetimeIAPRevenue", 0, container);
  iapRevenueMilestone = 0;
  for (std::size_t index = 0;
       index < iapRevenueMilestones.size() && iapRevenueMilestones[index] <= lifetimeIapRevenue->Value(); ++index) {
    iapRevenueMilestone = static_cast<std::int32_t>(index);
  }
}

void AppsFlyerAnalyticsService::OnDeinitialize() {
  DataRequiredService::OnDeinitialize();
  coreInitialized.Reset();
  coreWillDeinitialize.Reset();
  remoteConfigLoaded.Reset();
}

// Values that are already loaded are read at once; the subscription catches later loads. Assigning
// it replaces the previous one, so repeated binding doesn't read the lists twice per load.
void AppsFlyerAnalyticsService::BindRemoteConfig() {
  if (!firebaseRemoteConfigService) {
    return;
  }
  FirebaseRemoteConfig& fetcher = firebaseRemoteConfigService->Fetcher();
  if (fetcher.IsRemoteConfigLoaded()) {
    ReadLists(fetcher.RemoteConfig());
  }
  remoteConfigLoaded =
      fetcher.RemoteConfigLoadingSucceeded.Subscribe([this](const RemoteConfigValues& values) { ReadLists(values); });
}

void AppsFlyerAnalyticsService::ReadLists(const RemoteConfigValues& values) {
  const std::pair<const char*, std::set<std::string>*> lists[] = {{"AF_REVENUE_WHITELIST", &appsFlyerWhitelist},
                                                                  {"AF_REVENUE_BLACKLIST", &appsFlyerBlacklist}};
  for (const auto& [key, list] : lists) {
    // Cleared before the lookup, so a key that has gone from the configuration empties its list
    // instead of leaving old entries.
    list->clear();
    if (const auto found = values.find(key); found != values.end()) {
      for (std::string& entry : RemoteValue::List(found->second)) {
        list->insert(std::move(entry));
      }
    }
  }
}

// The blacklist wins, and an empty whitelist admits every other source. With blacklist {a} and
// whitelist {a, b}, only b is allowed. A player without a stored source is checked as "unknown",
// which the lists may name.
bool AppsFlyerAnalyticsService::IsAfWhitelisted() const {
  const std::string source = preferences.GetString(AdSourceKey, "unknown");
  const bool allowed =
      !appsFlyerBlacklist.contains(source) && (appsFlyerWhitelist.empty() || appsFlyerWhitelist.contains(source));
  Log::InfoFormat("AdImpressionTracker :: IsAfWhitelisted :: source=>{0} :: isWhitelisted=>{1}", source,
                  allowed ? "True" : "False");
  return allowed;
}

// Starts after the position reached, so the entry at index 0 is never sent. One large step can
// pass several: with 0, 0.1 and 0.5, position 0 and a total of 0.6, it sends the names ending in
// 0_1 and 0_5 and stops at position 2.
void AppsFlyerAnalyticsService::WalkRevenueMilestones(const std::vector<double>& milestones, std::int32_t& reached,
                                                      double lifetime, std::string_view prefix) {
  for (auto index = static_cast<std::size_t>(reached) + 1; index < milestones.size(); ++index) {
    if (!(lifetime > milestones[index])) {
      break;
    }
    // Advances even when sending is switched off or the source isn't allowed, so those milestones
    // aren't made up for later in the session.
    reached = static_cast<std::int32_t>(index);
    if (firebaseRemoteConfigService &&
        RemoteValue::Flag(RemoteValueOf(firebaseRemoteConfigService.get(), "AF_TRACKING_IMPRESSION", "")) &&
        IsAfWhitelisted()) {
      const std::string name = MilestoneName(prefix, milestones[index]);
      Send(name);
      if (const auto firebase = Core::GetService<IFirebaseService>()) {
        firebase->LogEventOnce(name);
      }
    }
  }
}

void AppsFlyerAnalyticsService::AdImpression(const std::string& /*network*/, double revenue,
                                             const std::string& /*placement*/, const std::string& /*unit*/) {
  const auto remote = Core::GetService<IFirebaseRemoteConfigService>();
  // The fallback "FALSE" keeps counting on when there is no remote configuration. A set flag stops
  // the ad counter as well as the revenue.
  if (RemoteValue::Flag(RemoteValueOf(remote.get(), "Marvik_DISABLE_SENDING_IMPRESSION_DATA_IS", "FALSE"))) {
    return;
  }
  // The totals are changed on the main thread only for ads, so no lock guards them here; a call
  // from another thread is queued.
  if (!ThreadUtility::IsMainThread()) {
    ThreadUtility::ExecuteOnMainThread([this, revenue] { AdImpressionOnMainThread(revenue); });
    return;
  }
  AdImpressionOnMainThread(revenue);
}

void AppsFlyerAnalyticsService::AdImpressionOnMainThread(double revenue) {
  // The counters are fetched in InitializeWithData, so they can't be used before the data is
  // loaded. An impression before then is not counted.
  if (!IsDataLoaded()) {
    return;
  }
  lifetimeAdRevenue += revenue;
  WalkRevenueMilestones(adRevenueMilestones, adRevenueMilestone, lifetimeAdRevenue, AD_REVENUE_OVER_NAME);
  const std::int32_t watched = watchedAdsCounter->Value() + 1;
  watchedAdsCounter->SetValue(watched);
  // The counter rises by one each time, so an exact match can't skip a milestone: an entry of 10
  // fires on the tenth ad.
  if (Listed(watchedAdsMilestones, watched)) {
    Send(std::string(ADS_WATCHED_EVENT_NAME) + std::to_string(watched));
  }
  SaveContainer();
}

// A cost that isn't a number is ignored altogether. Zero or a negative cost leaves the total as it
// was, so the total can't fall through a purchase report.
void AppsFlyerAnalyticsService::PurchaseSucceeded(const std::string& baseCost) {
  const auto cost = RemoteValue::Number(baseCost);
  if (!IsDataLoaded() || !cost) {
    return;
  }
  if (*cost > 0) {
    lifetimeIapRevenue->SetValue(lifetimeIapRevenue->Value() + *cost);
  }
  WalkRevenueMilestones(iapRevenueMilestones, iapRevenueMilestone, lifetimeIapRevenue->Value(), IAP_REVENUE_OVER_NAME);
  SaveContainer();
}

void AppsFlyerAnalyticsService::SendTrain() {
  if (!IsDataLoaded()) {
    return;
  }
  // Stored before the comparison, so the event carries the count that includes this train.
  const std::int32_t sent = sentTrainsCounter->Value() + 1;
  sentTrainsCounter->SetValue(sent);
  if (Listed(sentTrainsMilestones, sent)) {
    Send(std::string(TRAINS_SENT_EVENT_NAME) + std::to_string(sent));
  }
  SaveContainer();
}

// Keeps no record of levels already reported, so a repeated call with a listed level sends the
// event again.
void AppsFlyerAnalyticsService::LevelUp(std::int32_t level) {
  if (Listed(levelUpMilestones, level)) {
    Send(std::string(LEVEL_UP_EVENT_NAME) + std::to_string(level));
  }
}

void AppsFlyerAnalyticsService::ClaimBattlePassStage(std::int32_t stageIndex) {
  // The index counts from zero but the milestones and event names count from one: index 4 is
  // matched and sent as stage 5.
  if (Listed(claimBattlePassMilestones, stageIndex + 1)) {
    Send(std::string(CLAIM_BATTLE_PASS_STAGE_EVENT_NAME) + std::to_string(stageIndex + 1));
  }
}

void AppsFlyerAnalyticsService::Send(const std::string& name) const {
  // An empty function or a missing service drops the event; it isn't queued for later.
  if (const auto service = attribution ? attribution() : nullptr) {
    service->SendEvent(name);
  }
}

void AppsFlyerAnalyticsService::SaveContainer() const {
  if (const auto data = Core::Data()) {
    // Saves the same container that InitializeWithData reads the counters from; the two keys must
    // stay the same.
    data->Save(data->DefaultLocalContainerKey());
  }
}

}  // namespace Ombrel
