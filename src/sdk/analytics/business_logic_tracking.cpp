/*
 * Turns ad impressions, purchases, ad activity and install data into events for Firebase, the
 * attribution service and Facebook, and notes what was sent in a bounded log that testers can
 * open. Revenue is first added to a lifetime total kept through preferences, then threshold
 * calculators compare that total with their lists and call back for the milestones to send. The
 * trackers meet in one preference: the ad source that the install data yields is stored there and
 * later decides whether an ad revenue milestone may go to the attribution service or Facebook.
 * Preferences must be set, as they are used without a check, and a remote configuration may be
 * applied after construction.
 */
#include "sdk/analytics/business_logic_tracking.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <boost/describe/enum_to_string.hpp>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "sdk/analytics/facebook.h"
#include "sdk/analytics/firebase.h"
#include "sdk/core/log.h"
#include "sdk/core/threads.h"

namespace Ombrel {

namespace {

// Written by BasicAnalyticsTracking::ConversionDataReceived and read by
// AdImpressionTracking::IsWhitelisted. Changing the key would lose the source already stored on a
// device, and milestones would be judged as "unknown" until conversion data arrives again.
constexpr std::string_view AdSourcePrefsKey = "Marvik_ad_source";

std::string MediationName(AdRevenueMediation mediation) {
  // A value that matches no described enumerator falls back to "Custom".
  return boost::describe::enum_to_string(mediation, "Custom");
}

// The threshold in its shortest culture-free form.
std::string Shortest(float threshold) {
  // The argument must stay a float: 0.05f prints as "0.05", while the same value widened to double
  // would print the digits of its rounding error and change the event name.
  return fmt::format("{}", threshold);
}

// Makes a number usable inside an event name: "0.05" becomes "0_05". The text is taken by value,
// so the caller's string keeps its dots.
std::string WithUnderscore(std::string text) {
  std::ranges::replace(text, '.', '_');
  return text;
}

// A null map is treated like a missing key, so callers can pass on whatever configuration they
// have. The value is copied out and doesn't depend on the map afterwards.
std::optional<std::string> Lookup(const RemoteConfigMap* remote, std::string_view key) {
  if (remote == nullptr) {
    return std::nullopt;
  }
  const auto found = remote->find(std::string(key));
  return found == remote->end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Repeated entries collapse into one. A null map or a missing key gives an empty set, which
// IsWhitelisted takes as no restriction from that list.
std::set<std::string> ReadSet(const RemoteConfigMap* remote, std::string_view key) {
  std::set<std::string> entries;
  if (const auto value = Lookup(remote, key)) {
    for (std::string& entry : RemoteValue::List(*value)) {
      entries.insert(std::move(entry));
    }
  }
  return entries;
}

// The view points into the JSON value, so it must not outlive it. Values that aren't strings give
// an empty view.
std::string_view Text(const boost::json::value& value) {
  return value.is_string() ? std::string_view(value.as_string()) : std::string_view();
}

// The member's text, none when it is missing, null or empty.
std::optional<std::string> Present(const Tavrin::JsonObject& conversion, std::string_view key) {
  const auto found = conversion.find(key);
  if (found == conversion.end() || found->value().is_null()) {
    return std::nullopt;
  }
  // A string is taken raw because serializing it would add quotes around it. Other kinds are
  // serialized, so the number 12 becomes "12" and true becomes "true".
  std::string text =
      found->value().is_string() ? std::string(Text(found->value())) : boost::json::serialize(found->value());
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

// Builds the spaced title by putting a blank before each capital except the first character:
// "AdImpressionTracking" becomes "Ad Impression Tracking". The loop reads the member, since the
// parameter has been moved from by then.
EventHistory::EventHistory(std::string owner, std::function<Tavrin::DateTime()> clock)
    : name(std::move(owner)), localTime(std::move(clock)) {
  for (std::size_t index = 0; index < name.size(); ++index) {
    if (index > 0 && std::isupper(static_cast<unsigned char>(name[index])) != 0) {
      formattedName += ' ';
    }
    formattedName += name[index];
  }
}

void EventHistory::AddToHistory(std::string entry) {
  {
    // The lock covers the entries, their times and both counters, so that a reader never sees an
    // entry without its time. The clock runs under this lock and must not call back into the same
    // history.
    const std::scoped_lock lock(mutex);
    eventHistory.push_back(std::move(entry));
    timeStamps.push_back(localTime ? localTime().Ticks() : 0);
    ++totalEvents;
    // Both vectors lose their oldest element together, which keeps equal indexes matched. The 21st
    // entry leaves 20 rows, with totalEvents at 21 and entriesRemoved at 1; the total equals the
    // kept rows plus the removed ones.
    while (eventHistory.size() > HistoryLength) {
      eventHistory.erase(eventHistory.begin());
      timeStamps.erase(timeStamps.begin());
      ++entriesRemoved;
    }
  }
  // Done after the lock is released, because the rebuild takes the same non-recursive mutex in
  // Fill and would deadlock if it ran at once on this thread.
  ThreadUtility::ExecuteOnMainThread(mainThreadGuard.Wrap([this] { RebuildVisualElementContents(); }));
}

std::vector<std::string> EventHistory::Entries() const {
  const std::scoped_lock lock(mutex);
  return eventHistory;
}

// Keeps the foldout and its factory so that later entries can refresh them. A second call replaces
// both, and from then on just the newest foldout is updated.
TesterElementPtr EventHistory::GetVisualElement(IElementFactory& factory) {
  contentsFoldout = factory.GetSubFoldout(name);
  elementFactory = factory.GetFactory(contentsFoldout);
  Fill(*elementFactory);
  return contentsFoldout;
}

// Takes no lock itself; Fill calls it with the mutex held, which protects totalEvents. With 21
// events the title ends in " (21)", although 20 rows at most are listed.
std::string EventHistory::Title() const {
  std::string title = formattedName + " Event Log";
  if (totalEvents > 0) {
    title += fmt::format(" ({})", totalEvents);
  }
  return title;
}

void EventHistory::RebuildVisualElementContents() {
  // Until GetVisualElement has been called there is nothing to refresh, so entries simply collect
  // and are shown when the log is first opened.
  if (!contentsFoldout || !elementFactory) {
    return;
  }
  // The rows of an open log follow each entry: the foldout's children go and are made anew.
  contentsFoldout->Clear();
  Fill(*elementFactory);
}

void EventHistory::Fill(IElementFactory& factory) {
  // Held while the rows are built, so the factory and the elements must not call AddToHistory or
  // Entries on this history.
  const std::scoped_lock lock(mutex);
  contentsFoldout->SetText(Title());
  if (entriesRemoved > 0) {
    AddLabel(factory, fmt::format("({} earlier entries removed)", entriesRemoved));
  }
  if (eventHistory.empty()) {
    AddLabel(factory, "Nothing logged yet.");
  }
  for (std::size_t index = 0; index < eventHistory.size(); ++index) {
    const Tavrin::DateTime when = Tavrin::DateTime::FromTicks(timeStamps[index]);
    const std::string label = fmt::format("{:04}-{:02}-{:02}  : {:02}:{:02}:{:02}", when.Year(), when.Month(),
                                          when.Day(), when.Hour(), when.Minute(), when.Second());
    factory.Add(factory.GetValueLabel(label, eventHistory[index], false));
  }
}

// Builds the same record as a mediated impression. The names "LevelPlay" and "AlMAX" are the exact
// texts that TrackAdImpression compares to get the enum back, so both places must change together.
AdImpressionInfo CustomAdImpressionInfo(AdRevenueMediation mediation, std::string placement, double revenue,
                                        std::string adNetwork, std::string adFormat, std::string adUnitId) {
  std::string name = mediation == AdRevenueMediation::LevelPlay     ? "LevelPlay"
                     : mediation == AdRevenueMediation::AppLovinMax ? "AlMAX"
                                                                    : "Custom";
  return {.Mediation = std::move(name),
          .AdNetwork = std::move(adNetwork),
          .AdFormat = std::move(adFormat),
          .AdUnitId = std::move(adUnitId),
          .Placement = std::move(placement),
          .Revenue = revenue};
}

// The three calculators share one LifetimeRevenue, so a single increase is seen by all of them.
// The last initializer marks the dynamic milestone as reached when the stored total is already at
// 0.05 or more, which keeps a restart from reporting it again. It reads lifetimeRevenue, which
// must therefore stay declared before it.
AdImpressionTracking::AdImpressionTracking(const BusinessLogicConfigNode& node, BusinessLogicSinks given)
    : sinks(std::move(given)),
      eventHistory("AdImpressionTracking", sinks.LocalTime),
      lifetimeRevenue(std::make_shared<LifetimeRevenue>("MV_LIFETIME_REVENUE", *sinks.Preferences)),
      firebaseThresholdCalculator(lifetimeRevenue, node.firebaseAdRevenueThresholds),
      mmpThresholdCalculator(lifetimeRevenue, node.mmpAdRevenueThresholds),
      facebookThresholdCalculator(lifetimeRevenue, node.facebookAdRevenueThresholds),
      dynamicAdRevenueReached(lifetimeRevenue->Revenue() >= 0.05) {}

void AdImpressionTracking::TrackAdImpression(const AdImpressionInfo& impression) {
  const double revenue = impression.Revenue;
  if (sinks.OnMainThread) {
    // The revenue is captured by value because the work may run after this call has returned, when
    // the impression reference may no longer be valid. Milestones can therefore go out after the
    // impression event below.
    sinks.OnMainThread(mainThreadGuard.Wrap([this, revenue] { Bookkeeping(revenue); }));
  } else {
    Bookkeeping(revenue);
  }
  if (sinks.Firebase) {
    sinks.Firebase->LogEvent(
        "ad_impression",
        Tavrin::JsonObject{{"ad_platform", impression.Mediation == "LevelPlay" ? "ironSource" : "appLovinMAX"},
                           {"ad_source", impression.AdNetwork},
                           {"ad_format", impression.AdFormat},
                           {"ad_unit_name", impression.Placement},
                           {"currency", "USD"},
                           {"value", impression.Revenue}});
  }
  // Turns the mediation text back into the enum for the attribution service. A text other than the
  // two known names counts as Custom.
  const AdRevenueMediation mediation = impression.Mediation == "LevelPlay" ? AdRevenueMediation::LevelPlay
                                       : impression.Mediation == "AlMAX"   ? AdRevenueMediation::AppLovinMax
                                                                           : AdRevenueMediation::Custom;
  if (sinks.Attribution) {
    sinks.Attribution->LogAdRevenue(impression.AdNetwork, mediation, impression.Revenue, "USD",
                                    {{"ad_unit", impression.AdFormat}});
  }
  if (sinks.Firebase || sinks.Attribution) {
    eventHistory.AddToHistory(fmt::format("ad impression :{} revenue {} ({}/{}) ", impression.AdFormat,
                                          impression.Revenue, MediationName(mediation), impression.AdNetwork));
  }
}

// The increase has to come first: the calculators and the dynamic check all read the shared total,
// and would otherwise miss the impression that crosses a threshold.
void AdImpressionTracking::Bookkeeping(double revenue) {
  lifetimeRevenue->Increase(revenue);
  firebaseThresholdCalculator.CalculateThreshold([this](float threshold) { SendFirebaseMilestone(threshold); });
  mmpThresholdCalculator.CalculateThreshold([this](float threshold) { SendMmpMilestone(threshold); });
  facebookThresholdCalculator.CalculateThreshold([this](float threshold) { SendFacebookMilestone(threshold); });
  CheckDynamicRevenue();
}

// A threshold of 0.05 is logged for testers as "firebase: ad_revenue_over_0.05" and sent as
// "ad_revenue_over_0_05".
void AdImpressionTracking::SendFirebaseMilestone(float threshold) {
  if (!sinks.Firebase) {
    return;
  }
  eventHistory.AddToHistory("firebase: ad_revenue_over_" + Shortest(threshold));
  sinks.Firebase->LogEventOnce("ad_revenue_over_" + WithUnderscore(Shortest(threshold)));
}

void AdImpressionTracking::SendMmpMilestone(float threshold) {
  // The source check stands first, so its result is logged even when there is no attribution
  // service.
  if (!IsWhitelisted(mmpWhitelist, mmpBlacklist, "IsMmpWhitelisted") || !sinks.Attribution) {
    return;
  }
  sinks.Attribution->SendEvent("ad_revenue_over_" + WithUnderscore(Shortest(threshold)));
  eventHistory.AddToHistory("ad_revenue_over_" + Shortest(threshold));
}

void AdImpressionTracking::SendFacebookMilestone(float threshold) {
  if (!IsWhitelisted(facebookWhitelist, facebookBlacklist, "IsFbWhitelisted") || !sinks.Facebook) {
    return;
  }
  // Uses two fixed decimals, unlike the other two milestones: 0.5 gives "ad_revenue_0_50_usd".
  // Names with other digits would count as different events.
  const std::string name = "ad_revenue_" + WithUnderscore(fmt::format("{:.2f}", threshold)) + "_usd";
  sinks.Facebook->LogEvent(name);
  eventHistory.AddToHistory(name);
}

// The blacklist wins over the whitelist, and an empty whitelist admits every source that isn't
// blacklisted. With a whitelist of "organic" alone, a source of "unknown" fails. The source is
// read afresh on each check, so conversion data that arrives later counts from the next milestone
// on.
bool AdImpressionTracking::IsWhitelisted(const std::set<std::string>& whitelist, const std::set<std::string>& blacklist,
                                         std::string_view check) const {
  const std::string source = sinks.Preferences->HasKey(AdSourcePrefsKey)
                                 ? sinks.Preferences->GetString(AdSourcePrefsKey)
                                 : std::string("unknown");
  const bool passes = !blacklist.contains(source) && (whitelist.empty() || whitelist.contains(source));
  Log::InfoFormat("{0} :: {1} :: source=>{2} :: isWhitelisted=>{3}", "AdImpressionTracking", check, source,
                  passes ? "True" : "False");
  return passes;
}

void AdImpressionTracking::CheckDynamicRevenue() {
  if (dynamicAdRevenueReached) {
    return;
  }
  if ((!dynamicAdRevenueFacebook && !dynamicAdRevenueMmp) || lifetimeRevenue->Revenue() < dynamicAdRevenueThreshold) {
    return;
  }
  // Set before sending and whether or not a receiver is present, so the milestone is handled once
  // per run unless PrepareDynamicEvent works the flag out again. The flag isn't stored; after a
  // restart it follows from the saved total.
  dynamicAdRevenueReached = true;
  if (dynamicAdRevenueFacebook && sinks.Facebook) {
    sinks.Facebook->LogEvent("ad_revenue_dynamic_fb");
    eventHistory.AddToHistory("ad_revenue_dynamic_fb");
  }
  if (dynamicAdRevenueMmp && sinks.Attribution) {
    sinks.Attribution->SendEvent("ad_revenue_dynamic_mmp");
    eventHistory.AddToHistory("ad_revenue_dynamic_mmp");
  }
}

// The node's import switch chooses the origin. Without import, the dynamic switches come from the
// node and the lists stay untouched. With import, the lists are replaced by the remote ones, and a
// null remote empties them, so all sources pass.
void AdImpressionTracking::SetConfiguration(const BusinessLogicConfigNode& node, const RemoteConfigMap* remote) {
  if (!node.importFirebaseConfig) {
    dynamicAdRevenueFacebook = node.useDynamicRevenueFb;
    dynamicAdRevenueMmp = node.useDynamicRevenueMmp;
    return;
  }
  facebookWhitelist = ReadSet(remote, "FB_REVENUE_WHITELIST");
  facebookBlacklist = ReadSet(remote, "FB_REVENUE_BLACKLIST");
  mmpWhitelist = ReadSet(remote, "AF_REVENUE_WHITELIST");
  mmpBlacklist = ReadSet(remote, "AF_REVENUE_BLACKLIST");
  if (remote != nullptr) {
    PrepareDynamicEvent(*remote);
  }
  if (const auto tracking = Lookup(remote, "AF_TRACKING_IMPRESSION"); tracking && RemoteValue::Flag(*tracking)) {
    mmpThresholdCalculator.SetEventsEnabled(true);
  }
}

// Remote flags can turn the dynamic events on here; a missing or false flag leaves the switch as
// it was.
void AdImpressionTracking::PrepareDynamicEvent(const RemoteConfigMap& remote) {
  if (const auto flag = Lookup(&remote, "AD_REVENUE_DYNAMIC_FB"); flag && RemoteValue::Flag(*flag)) {
    dynamicAdRevenueFacebook = true;
  }
  if (const auto flag = Lookup(&remote, "AD_REVENUE_DYNAMIC_MMP"); flag && RemoteValue::Flag(*flag)) {
    dynamicAdRevenueMmp = true;
  }
  if (!dynamicAdRevenueFacebook && !dynamicAdRevenueMmp) {
    return;
  }
  if (const auto threshold = Lookup(&remote, "AD_REVENUE_DYNAMIC_THRESHOLD")) {
    // Text that isn't a number falls back to 0.05, while a missing key keeps the current
    // threshold.
    dynamicAdRevenueThreshold = RemoteValue::Number(*threshold).value_or(0.05);
  }
  // Judged again because the threshold may have moved. With a total of 0.10, the constructor's
  // 0.05 counts as reached, but a remote threshold of 0.20 reopens the milestone; a remote 0.08
  // keeps it closed, and nothing is sent for revenue earned earlier.
  dynamicAdRevenueReached = lifetimeRevenue->Revenue() >= dynamicAdRevenueThreshold;
}

IapRevenueTracking::IapRevenueTracking(const BusinessLogicConfigNode& node, BusinessLogicSinks given)
    : sinks(std::move(given)),
      eventHistory("IapRevenueTracking", sinks.LocalTime),
      lifetimeRevenue(std::make_shared<LifetimeRevenue>("MV_LIFETIME_IAP_REVENUE", *sinks.Preferences)),
      mmpThresholdCalculator(lifetimeRevenue, node.mmpIapRevenueThresholds),
      facebookThresholdCalculator(lifetimeRevenue, node.facebookIapRevenueThresholds) {
  // The payer flag and the purchase time are loaded independently. If the stored time can't be
  // parsed, the player may still count as a payer while LastPurchaseTime gives none.
  wasPurchaseMade = sinks.Preferences->GetInt(PurchaseMadePrefsKey) != 0;
  const std::string stored = sinks.Preferences->HasKey(LastPurchaseTimePrefsKey)
                                 ? sinks.Preferences->GetString(LastPurchaseTimePrefsKey)
                                 : std::string();
  lastPurchaseTime = Tavrin::DateTime::ParseInvariant(stored);
  if (!lastPurchaseTime) {
    Log::WarningFormat("Failed to parse last purchase time: {0}.", stored);
  }
}

void IapRevenueTracking::LogFacebook(std::string_view name) {
  if (sinks.Facebook) {
    sinks.Facebook->LogEvent(name);
  }
}

void IapRevenueTracking::TrackPurchase(const std::string& baseCost) {
  // A price that can't be read as a number leaves the lifetime total alone, but the purchase is
  // still reported and recorded below.
  if (const auto cost = RemoteValue::Number(baseCost)) {
    lifetimeRevenue->Increase(*cost);
  }
  LogFacebook("custom_iap_fb_sdk");
  // Formats a threshold for an event name with three decimals, dropping them when all are zero:
  // 4.99 becomes "4_990" and 5 becomes "5". The callbacks below hold this lambda by reference, so
  // they must not be kept beyond this call.
  const auto number = [](float threshold) {
    const std::string text = fmt::format("{:.3f}", threshold);
    const auto point = text.find('.');
    const std::string decimals = text.substr(point + 1);
    return decimals == "000" ? text.substr(0, point) : text.substr(0, point) + "_" + decimals;
  };
  mmpThresholdCalculator.CalculateThreshold([this, &number](float threshold) {
    if (sinks.Attribution) {
      const std::string name = "iap_revenue_over_" + number(threshold) + "_mmp";
      sinks.Attribution->SendEvent(name);
      eventHistory.AddToHistory(name);
    }
  });
  facebookThresholdCalculator.CalculateThreshold([this, &number](float threshold) {
    if (sinks.Facebook) {
      const std::string name = "iap_revenue_over_" + number(threshold) + "_fb";
      sinks.Facebook->LogEvent(name);
      eventHistory.AddToHistory(name);
    }
  });
  RecordPurchase();
}

// Records the payer status without adding to the lifetime total, so a custom purchase doesn't move
// the revenue milestones forward.
void IapRevenueTracking::TrackCustomPurchase(double, const std::string&, const std::string&) {
  RecordPurchase();
  if (sinks.Facebook) {
    sinks.Facebook->LogEvent("custom_iap_fb_sdk");
    eventHistory.AddToHistory("custom_iap_fb_sdk");
    Log::InfoFormat("{0} :: {1}", "BusinessLogicService", "TrackCustomPurchase");
  }
}

void IapRevenueTracking::RecordPurchase() {
  wasPurchaseMade = true;
  sinks.Preferences->SetInt(PurchaseMadePrefsKey, 1);
  const Tavrin::DateTime now = sinks.LocalTime ? sinks.LocalTime() : Tavrin::DateTime();
  lastPurchaseTime = now;
  sinks.Preferences->SetString(LastPurchaseTimePrefsKey, now.ToInvariantString());
  sinks.Preferences->Save();
  // Raised last, so that listeners asking WasPurchaseMade or LastPurchaseTime already get the new
  // values and the preferences have been saved.
  PurchaseMade.Raise();
}

// Forgets the payer flag and time both in memory and in preferences; clearing one side alone would
// let them disagree after a restart. The lifetime revenue stays, and PurchaseMade isn't raised.
void IapRevenueTracking::ClearPurchaseStatus() {
  wasPurchaseMade = false;
  sinks.Preferences->DeleteKey(PurchaseMadePrefsKey);
  lastPurchaseTime.reset();
  sinks.Preferences->DeleteKey(LastPurchaseTimePrefsKey);
  sinks.Preferences->Save();
  Log::InfoFormat("{0} :: {1}", "BusinessLogicService", "ClearPurchaseStatus");
}

void IapRevenueTracking::SetConfiguration(const BusinessLogicConfigNode& node, const RemoteConfigMap* remote) {
  if (!node.importFirebaseConfig) {
    return;
  }
  // The two lists are handled separately: when no thresholds are read for one, its calculator
  // keeps the list it already has.
  if (auto facebook = ReadIapThresholds(Lookup(remote, "IAP_REVENUE_FB_THRESHOLD_LIST"))) {
    facebookThresholdCalculator.UpdateConfiguration(std::move(facebook));
  }
  if (auto mmp = ReadIapThresholds(Lookup(remote, "IAP_REVENUE_MMP_THRESHOLD_LIST"))) {
    mmpThresholdCalculator.UpdateConfiguration(std::move(mmp));
  }
}

BasicAnalyticsTracking::BasicAnalyticsTracking(const BusinessLogicConfigNode& node, BusinessLogicSinks given,
                                               bool isTablet)
    : sinks(std::move(given)), eventHistory("BasicAnalyticsTracking", sinks.LocalTime) {
  if (sinks.Firebase && !isTablet) {
    sinks.Firebase->LogEventOnce("no_tablet");
    eventHistory.AddToHistory("firebase: no_tablet");
  }
  // Loads the node's switches with no remote values yet; a later call can lay the remote ones over
  // them.
  SetConfiguration(node, nullptr);
}

void BasicAnalyticsTracking::SetConfiguration(const BusinessLogicConfigNode& node, const RemoteConfigMap* remote) {
  // The node's values are restored first on every call, so a key missing from a newer remote
  // configuration returns to the node's setting rather than keeping an earlier remote one. Unlike
  // the dynamic revenue flags, a remote false turns a switch off here.
  facebookMediationClickedEvents = node.facebookMediationClickedEvents;
  mmpMediationClickedEvents = node.mmpMediationClickedEvents;
  facebookCrossPromotionClickedEvents = node.facebookCrossPromotionClickedEvents;
  mmpCrossPromotionClickedEvents = node.mmpCrossPromotionClickedEvents;
  if (remote == nullptr || !node.importFirebaseConfig) {
    return;
  }
  const auto apply = [remote](std::string_view key, bool& flag) {
    if (const auto value = Lookup(remote, key)) {
      flag = RemoteValue::Flag(*value);
    }
  };
  apply("MEDIATION_CLICK_FB", facebookMediationClickedEvents);
  apply("MEDIATION_CLICK_MMP", mmpMediationClickedEvents);
  apply("CP_CLICK_FB", facebookCrossPromotionClickedEvents);
  apply("CP_CLICK_MMP", mmpCrossPromotionClickedEvents);
}

void BasicAnalyticsTracking::ConversionDataReceived(const std::optional<Tavrin::JsonObject>& conversion) {
  if (!conversion) {
    return;
  }
  try {
    if (const auto status = Present(*conversion, "af_status")) {
      const auto source = Present(*conversion, "media_source");
      // The media source is used only for a "Non-organic" status that names one. "Non-organic"
      // without a source, like any other status, gives "organic".
      const std::string adSource = *status == "Non-organic" && source ? *source : std::string("organic");
      if (sinks.Firebase) {
        sinks.Firebase->SetUserPropertyString("ad_network", adSource);
      }
      // Stored even without Firebase, because the milestone filter of AdImpressionTracking depends
      // on it. Without an "af_status" the source stored earlier stays in force.
      sinks.Preferences->SetString(AdSourcePrefsKey, adSource);
      sinks.Preferences->Save();
    }
    if (const auto campaign = Present(*conversion, "campaign"); campaign && sinks.Firebase) {
      sinks.Firebase->SetUserPropertyString("campaign", *campaign);
    }
    if (const auto creative = Present(*conversion, "af_ad"); creative && sinks.Firebase) {
      sinks.Firebase->SetUserPropertyString("creative", *creative);
    }
  } catch (const std::exception& error) {
    Log::WarningFormat("AppsFlyerProvider :: onConversionDataSuccess :: {0}", error.what());
  }
}

// Changes just the Firebase property. The stored ad source is left alone, so a source learned
// earlier still decides the milestone filter.
void BasicAnalyticsTracking::ConversionDataFail(const std::string& error) {
  Log::WarningFormat("{0} :: {1} :: Fail to received conversion data with error => {2}", "BasicAnalyticsTracking",
                     "ConversionDataFail", error);
  if (sinks.Firebase) {
    sinks.Firebase->SetUserPropertyString("ad_network", "unknown");
  }
}

void BasicAnalyticsTracking::TrackAdFill(const std::string& adType) {
  if (!sinks.Firebase) {
    eventHistory.AddToHistory("No firebase service.");
    return;
  }
  sinks.Firebase->LogEvent("ad_fill", Tavrin::JsonObject{{"ad_type", adType}});
  eventHistory.AddToHistory("ad_fill: " + adType);
}

void BasicAnalyticsTracking::TrackAdDisplay(const std::string& adType, const std::string& placement) {
  if (!sinks.Firebase) {
    return;
  }
  sinks.Firebase->LogEvent("ad", Tavrin::JsonObject{{"ad_type", adType}, {"ad_location", placement}});
  // A rewarded ad gives two events, "ad" and "ad_video", but a single history entry. The type must
  // match "rewarded" exactly, including case.
  if (adType == "rewarded") {
    sinks.Firebase->LogEvent("ad_video", Tavrin::JsonObject{{"ad_location", placement}});
  }
  eventHistory.AddToHistory("ad: " + adType + " - " + placement);
}

void BasicAnalyticsTracking::TrackAdFail(const std::string& adType, const std::string& placement) {
  if (!sinks.Firebase) {
    return;
  }
  sinks.Firebase->LogEvent("ad_fail", Tavrin::JsonObject{{"ad_type", adType}, {"ad_location", placement}});
  eventHistory.AddToHistory("ad_fail: " + adType + " - " + placement);
}

void BasicAnalyticsTracking::TrackAdClick(bool isCrossPromotion) {
  // Gathers the switches and texts for one kind of click, so the sending code below serves both
  // kinds. The views refer to string literals, which live as long as the program.
  struct Click {
    bool Facebook;
    bool Mmp;
    std::string_view Event;
    std::string_view FacebookEntry;
    std::string_view MmpEntry;
  };
  const Click click = isCrossPromotion ? Click{facebookCrossPromotionClickedEvents, mmpCrossPromotionClickedEvents,
                                               "cp_click", "facebook: cp_click", "mmp: cp_click"}
                                       : Click{facebookMediationClickedEvents, mmpMediationClickedEvents,
                                               "mediation_click", "facebook: mediation_click", "mmp: mediation_click"};
  if (click.Facebook && sinks.Facebook) {
    sinks.Facebook->LogEvent(click.Event);
    eventHistory.AddToHistory(std::string(click.FacebookEntry));
  }
  if (click.Mmp && sinks.Attribution) {
    sinks.Attribution->SendEvent(std::string(click.Event));
    eventHistory.AddToHistory(std::string(click.MmpEntry));
  }
}

bool IsTabletDisplay(float widthPixels, float heightPixels, float xdpi, float ydpi) {
  // Written as a negated comparison so that NaN is refused along with zero and negative densities.
  // An unknown density therefore counts as not a tablet, and the divisions below are never by
  // zero.
  if (!(xdpi > 0) || !(ydpi > 0)) {
    return false;
  }
  const double height = static_cast<double>(heightPixels / ydpi);
  const double width = static_cast<double>(widthPixels / xdpi);
  // For example, 1600 by 2560 pixels at 320 dpi is 5 by 8 inches, about 9.4 across, which is a
  // tablet. 1080 by 2400 at 400 dpi is 2.7 by 6 inches, about 6.6, which isn't. Exactly 7.0 counts
  // as a tablet.
  return std::sqrt(height * height + width * width) >= 7.0;
}

}  // namespace Ombrel
