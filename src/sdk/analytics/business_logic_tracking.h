// The business logic's three trackers, each with a short log of what it sent for testers: paid ad impressions with
// their revenue milestones, in-app purchases with theirs and the payer record, and the plain ad and install facts.
// They tell the first analytics vendor, the attribution service and the social network; any of the three may be
// missing, and each use checks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "base/date_time.h"
#include "base/json/json.h"
#include "platform/preferences.h"
#include "sdk/ads/ad_results.h"
#include "sdk/analytics/attribution.h"
#include "sdk/analytics/business_logic.h"
#include "sdk/app/remote_config.h"
#include "sdk/core/threads.h"
#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

class IFirebaseService;
class IFacebookService;

using RemoteConfigMap = RemoteConfigValues;

// The last 20 things a tracker sent, with their local times, and how many there were in all.
class EventHistory {
 public:
  static constexpr std::size_t HistoryLength = 20;

  EventHistory(std::string name, std::function<Tavrin::DateTime()> localTime);

  // From any thread.
  void AddToHistory(std::string entry);
  // The foldout of the log, filled, in the factory's section.
  TesterElementPtr GetVisualElement(IElementFactory& factory);
  void RebuildVisualElementContents();

  const std::string& Name() const { return name; }
  std::string FormattedName() const { return formattedName; }
  std::vector<std::string> Entries() const;

 private:
  void Fill(IElementFactory& factory);
  std::string Title() const;

  std::string name;
  std::string formattedName;
  std::function<Tavrin::DateTime()> localTime;
  mutable std::mutex mutex;
  std::vector<std::string> eventHistory;
  std::vector<std::int64_t> timeStamps;
  TesterElementPtr contentsFoldout;
  std::shared_ptr<IElementFactory> elementFactory;
  std::int32_t entriesRemoved = 0;
  std::int32_t totalEvents = 0;
  // Rebuilds queued from other threads are dropped once the history is gone.
  MainThreadGuard mainThreadGuard;
};

// What the trackers tell and where they keep their counts.
struct BusinessLogicSinks {
  std::shared_ptr<IFirebaseService> Firebase;
  std::shared_ptr<IAttributionService> Attribution;
  std::shared_ptr<IFacebookService> Facebook;
  Tavrin::Preferences* Preferences = nullptr;
  std::function<Tavrin::DateTime()> LocalTime;
  // Runs the work on the main thread: at once when the caller is there.
  std::function<void(std::function<void()>)> OnMainThread;
};

// An impression that did not come through the ads service.
AdImpressionInfo CustomAdImpressionInfo(AdRevenueMediation mediation, std::string placement, double revenue,
                                        std::string adNetwork, std::string adFormat, std::string adUnitId);

class AdImpressionTracking {
 public:
  AdImpressionTracking(const BusinessLogicConfigNode& node, BusinessLogicSinks sinks);

  void TrackAdImpression(const AdImpressionInfo& impression);
  void SetConfiguration(const BusinessLogicConfigNode& node, const RemoteConfigMap* remote);

  EventHistory& History() { return eventHistory; }

 private:
  void Bookkeeping(double revenue);
  void SendFirebaseMilestone(float threshold);
  void SendMmpMilestone(float threshold);
  void SendFacebookMilestone(float threshold);
  bool IsWhitelisted(const std::set<std::string>& whitelist, const std::set<std::string>& blacklist,
                     std::string_view check) const;
  void CheckDynamicRevenue();
  void PrepareDynamicEvent(const RemoteConfigMap& remote);

  BusinessLogicSinks sinks;
  EventHistory eventHistory;
  std::shared_ptr<LifetimeRevenue> lifetimeRevenue;
  ThresholdCalculator firebaseThresholdCalculator;
  ThresholdCalculator mmpThresholdCalculator;
  ThresholdCalculator facebookThresholdCalculator;
  std::set<std::string> mmpWhitelist;
  std::set<std::string> mmpBlacklist;
  std::set<std::string> facebookWhitelist;
  std::set<std::string> facebookBlacklist;
  bool dynamicAdRevenueFacebook = false;
  bool dynamicAdRevenueMmp = false;
  double dynamicAdRevenueThreshold = 0.05;
  bool dynamicAdRevenueReached = false;
  // Bookkeeping queued for the main thread is dropped once the tracker is gone.
  MainThreadGuard mainThreadGuard;
};

// Whether the player has paid, and when last.
class IPurchaseDataSource {
 public:
  virtual ~IPurchaseDataSource() = default;

  Tavrin::Event<> PurchaseMade;

  virtual bool WasPurchaseMade() const = 0;
  // Local time; none while no purchase time is known.
  virtual std::optional<Tavrin::DateTime> LastPurchaseTime() const = 0;
};

class IapRevenueTracking final : public IPurchaseDataSource {
 public:
  static constexpr std::string_view PurchaseMadePrefsKey = "OMBWasPurchaseMade";
  static constexpr std::string_view LastPurchaseTimePrefsKey = "OMBLastPurchaseTime";

  IapRevenueTracking(const BusinessLogicConfigNode& node, BusinessLogicSinks sinks);

  bool WasPurchaseMade() const override { return wasPurchaseMade; }
  std::optional<Tavrin::DateTime> LastPurchaseTime() const override { return lastPurchaseTime; }

  // A store purchase, with its price as the store's text.
  void TrackPurchase(const std::string& baseCost);
  void TrackCustomPurchase(double revenue, const std::string& currency, const std::string& contentId);
  void ClearPurchaseStatus();
  void SetConfiguration(const BusinessLogicConfigNode& node, const RemoteConfigMap* remote);

  EventHistory& History() { return eventHistory; }

 private:
  void RecordPurchase();
  void LogFacebook(std::string_view name);

  BusinessLogicSinks sinks;
  bool wasPurchaseMade = false;
  std::optional<Tavrin::DateTime> lastPurchaseTime;
  EventHistory eventHistory;
  std::shared_ptr<LifetimeRevenue> lifetimeRevenue;
  ThresholdCalculator mmpThresholdCalculator;
  ThresholdCalculator facebookThresholdCalculator;
};

class BasicAnalyticsTracking {
 public:
  // `isTablet`: whether the display is seven inches across or more.
  BasicAnalyticsTracking(const BusinessLogicConfigNode& node, BusinessLogicSinks sinks, bool isTablet);

  void SetConfiguration(const BusinessLogicConfigNode& node, const RemoteConfigMap* remote);
  void ConversionDataReceived(const std::optional<Tavrin::JsonObject>& conversion);
  void ConversionDataFail(const std::string& error);
  void TrackAdFill(const std::string& adType);
  void TrackAdDisplay(const std::string& adType, const std::string& placement);
  void TrackAdFail(const std::string& adType, const std::string& placement);
  void TrackAdClick(bool isCrossPromotion);

  EventHistory& History() { return eventHistory; }

 private:
  BusinessLogicSinks sinks;
  EventHistory eventHistory;
  bool facebookMediationClickedEvents = false;
  bool mmpMediationClickedEvents = false;
  bool facebookCrossPromotionClickedEvents = false;
  bool mmpCrossPromotionClickedEvents = false;
};

// The display's diagonal in inches from its size in pixels and its density in dots per inch.
bool IsTabletDisplay(float widthPixels, float heightPixels, float xdpi, float ydpi);

}  // namespace Ombrel
