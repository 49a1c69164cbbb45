/*
 * Drives the ad, purchase and basic analytics trackers and checks what arrives at each analytics
 * back end. The first fixture builds a tracker directly from a config node and a set of sinks, so
 * a test can leave a sink out or replace the hook to the main thread. The second starts the
 * library over recording platforms and goes through its service, the store's events and the tester
 * section. Revenue totals and the payer's status live in the preferences, so tests seed them
 * before a tracker is built and read them back afterwards.
 */
#include "sdk/analytics/business_logic_tracking.h"

#include <thread>

#include <boost/json/serialize.hpp>

#include "base/paths.h"
#include "recording_attribution.h"
#include "sdk/analytics/appsflyer.h"
#include "sdk/analytics/business_logic_service.h"
#include "sdk/analytics/facebook.h"
#include "sdk/analytics/firebase.h"
#include "sdk/core/services.h"
#include "sdk/core/threads.h"
#include "sdk/tester/recording_element_factory.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Writes each event down as one line of text, so that a single ElementsAre checks names,
// parameters and order together. The prefix "once " tells LogEventOnce from LogEvent.
class RecordingFirebase final : public CoreService, public IFirebaseService {
 public:
  bool HasConsent() const override { return true; }
  void LogEvent(std::string_view name, const Tavrin::JsonObject& parameters) override {
    // An event without parameters leaves its bare name, with no space or empty braces after it.
    Events.push_back(std::string(name) + (parameters.empty() ? "" : " " + boost::json::serialize(parameters)));
  }
  void LogEventOnce(std::string_view name) override { Events.push_back("once " + std::string(name)); }
  void SetConsent(bool) override {}
  void SetUserId(std::string_view) override {}
  void SetUserPropertyString(std::string_view name, std::string_view value) override {
    // A later value replaces an earlier one, so a test sees the last value sent for a property and
    // not how often it was sent.
    Properties[std::string(name)] = value;
  }
  std::string AppInstanceId() const override { return {}; }

  std::vector<std::string> Events;
  std::map<std::string, std::string> Properties;
};

class BusinessLogicTrackingTest : public Testing::SdkTest {
 protected:
  BusinessLogicTrackingTest() {
    // The test's own thread becomes the main one, which lets a std::thread started in a test count
    // as a foreign thread.
    ThreadUtility::SetMainThreadId();
    // The service is initialized first; the test then raises the platform's Initialized by hand,
    // as there is no real SDK to do it.
    facebook->Initialize();
    facebookPlatform.Initialized();
  }

  // Each call hands out the same objects and a pointer to the same preferences. Two trackers built
  // from two calls therefore see the same stored values, which is how a restart is played.
  BusinessLogicSinks Sinks() {
    // The clock stands still, so that stored purchase times and log lines can be compared as exact
    // text.
    return {.Firebase = firebase,
            .Attribution = attribution,
            .Facebook = facebook,
            .Preferences = &preferences,
            .LocalTime = [] { return Tavrin::DateTime::FromDate(2027, 1, 4, 12, 30, 5); }};
  }

  // Placement and AdUnitId differ on purpose of comparison: an expected text shows which of the
  // two was sent.
  static AdImpressionInfo Impression(double revenue, std::string mediation = "LevelPlay") {
    return {.Mediation = std::move(mediation),
            .AdNetwork = "network",
            .AdFormat = "rewarded",
            .AdUnitId = "unit",
            .Placement = "shop",
            .Revenue = revenue};
  }

  BusinessLogicConfigNode node;
  std::shared_ptr<RecordingFirebase> firebase = std::make_shared<RecordingFirebase>();
  std::shared_ptr<Testing::RecordingAttribution> attribution = std::make_shared<Testing::RecordingAttribution>();
  // Declared before the service that is built over it. Members are made in this order and
  // destroyed in reverse, so the fixture lets go of the service before the platform.
  Tavrin::RecordingFacebookPlatform facebookPlatform;
  std::shared_ptr<FacebookService> facebook = std::make_shared<FacebookService>(facebookPlatform);
};

TEST_F(BusinessLogicTrackingTest, AnImpressionReachesEverySinkAndFiresEachNewMilestoneOnce) {
  preferences.SetString("MV_LIFETIME_REVENUE", "0.25");
  AdImpressionTracking tracking(node, Sinks());
  // The total goes from 0.25 to 0.55, which passes 0.3, 0.4 and 0.5 in one impression.
  tracking.TrackAdImpression(Impression(0.3, "AlMAX"));

  // The milestones come before the impression itself. The mediation name is turned into the
  // spelling this event uses, and ad_unit_name carries the placement "shop", not the unit id.
  // Boost.JSON writes the double 0.3 as 3E-1.
  EXPECT_THAT(firebase->Events,
              ElementsAre("once ad_revenue_over_0_3", "once ad_revenue_over_0_4", "once ad_revenue_over_0_5",
                          R"(ad_impression {"ad_platform":"appLovinMAX","ad_source":"network",)"
                          R"("ad_format":"rewarded","ad_unit_name":"shop","currency":"USD",)"
                          R"("value":3E-1})"));
  EXPECT_THAT(facebookPlatform.Events,
              ElementsAre("ad_revenue_0_30_usd", "ad_revenue_0_40_usd", "ad_revenue_0_50_usd"));
  // The attribution provider's milestones stay off until the remote configuration turns them on.
  EXPECT_THAT(attribution->Events, IsEmpty());
  // The revenue report goes out even though the milestones of this provider are off; the two do
  // not share a switch.
  EXPECT_THAT(attribution->Revenues, ElementsAre("network 1 0.3 USD rewarded"));
  // The history spells the mediation differently from the event above, so the two texts cannot be
  // built from one name.
  EXPECT_EQ(tracking.History().Entries().back(), "ad impression :rewarded revenue 0.3 (AppLovinMax/network) ");
  // The stored text is read back as a number, because the exact digits of 0.25 + 0.3 do not matter
  // here.
  EXPECT_DOUBLE_EQ(*RemoteValue::Number(preferences.GetString("MV_LIFETIME_REVENUE")), 0.55);
}

TEST_F(BusinessLogicTrackingTest, TheRemoteConfigurationFiltersSourcesAndArmsTheDynamicEventOnce) {
  // The numbers are picked so that one impression of 0.65 moves 1.4 to 2.05, past both the dynamic
  // threshold 1.5 and the milestone 2.
  preferences.SetString("MV_LIFETIME_REVENUE", "1.4");
  preferences.SetString("Marvik_ad_source", "organic");
  AdImpressionTracking tracking(node, Sinks());
  const RemoteConfigMap remote{{"AF_TRACKING_IMPRESSION", "true"},
                               {"AF_REVENUE_BLACKLIST", "organic"},
                               {"AD_REVENUE_DYNAMIC_MMP", "TRUE"},
                               {"AD_REVENUE_DYNAMIC_THRESHOLD", "1.5"}};
  tracking.SetConfiguration(node, &remote);
  tracking.TrackAdImpression(Impression(0.65));
  // At 2.15 the total is still above 1.5, and the dynamic event must not come again.
  tracking.TrackAdImpression(Impression(0.1));
  // The source is refused the milestone 2, which is used up all the same; the dynamic event passes no filter.
  EXPECT_THAT(attribution->Events, ElementsAre("ad_revenue_dynamic_mmp"));
  EXPECT_TRUE(logged.Contains("AdImpressionTracking :: IsMmpWhitelisted :: source=>organic :: isWhitelisted=>False"));

  const RemoteConfigMap open{{"AF_TRACKING_IMPRESSION", "true"}};
  // With the blacklist gone the source is accepted, but the milestone 2 was passed while it was
  // refused. At 2.25 there is nothing new to report.
  tracking.SetConfiguration(node, &open);
  tracking.TrackAdImpression(Impression(0.1));
  EXPECT_THAT(attribution->Events, ElementsAre("ad_revenue_dynamic_mmp"));
}

TEST_F(BusinessLogicTrackingTest, WithoutTheFirstVendorAndAttributionTheRevenueStillCountsForTheSocialNetwork) {
  BusinessLogicSinks sinks = Sinks();
  // A null sink means that the back end is absent; the tracker has to pass it over and go on with
  // the others.
  sinks.Firebase = nullptr;
  sinks.Attribution = nullptr;
  AdImpressionTracking tracking(node, sinks);
  tracking.TrackAdImpression(Impression(0.15));
  EXPECT_THAT(facebookPlatform.Events, ElementsAre("ad_revenue_0_10_usd"));
  // The milestone is the sole entry: without the first sink the history gets no "ad impression"
  // line.
  EXPECT_THAT(tracking.History().Entries(), ElementsAre("ad_revenue_0_10_usd"));
  // The total is kept up although two sinks are missing, so milestones continue from the right
  // place once they are back.
  EXPECT_DOUBLE_EQ(*RemoteValue::Number(preferences.GetString("MV_LIFETIME_REVENUE")), 0.15);
}

TEST_F(BusinessLogicTrackingTest, PurchasesCountTheirPriceFireRemoteMilestonesAndKeepThePayer) {
  IapRevenueTracking tracking(node, Sinks());
  // A fresh install has no stored purchase time. The tracker logs the empty text and still comes
  // up.
  EXPECT_TRUE(logged.Contains("Failed to parse last purchase time: ."));
  // The two lists are separate, so each back end gets its own milestones from the same purchase
  // total.
  const RemoteConfigMap remote{{"IAP_REVENUE_MMP_THRESHOLD_LIST", "1, 5"}, {"IAP_REVENUE_FB_THRESHOLD_LIST", "0.25"}};
  tracking.SetConfiguration(node, &remote);
  int made = 0;
  const auto purchases = tracking.PurchaseMade.Subscribe([&] { ++made; });

  tracking.TrackPurchase("4.99");
  tracking.TrackPurchase("4.99");
  // A price that cannot be read adds nothing to the total but still counts as a purchase, as the
  // third plain event and the count of 3 below show.
  tracking.TrackPurchase("not a price");
  // The totals are 4.99 and then 9.98, so the first purchase passes 1 and the second passes 5.
  EXPECT_THAT(attribution->Events, ElementsAre("iap_revenue_over_1_mmp", "iap_revenue_over_5_mmp"));
  // The plain purchase event precedes the milestone it causes. The milestone's name carries three
  // decimals, 0.25 becoming 0_250, where the ad milestones carry two.
  EXPECT_THAT(facebookPlatform.Events,
              ElementsAre("custom_iap_fb_sdk", "iap_revenue_over_0_250_fb", "custom_iap_fb_sdk", "custom_iap_fb_sdk"));
  EXPECT_EQ(made, 3);
  EXPECT_EQ(preferences.GetString("OMBLastPurchaseTime"), "01/04/2027 12:30:05");

  // A second tracker over the same preferences has to find the status and the time that the first
  // one stored.
  IapRevenueTracking restarted(node, Sinks());
  EXPECT_TRUE(restarted.WasPurchaseMade());
  EXPECT_EQ(restarted.LastPurchaseTime(), Tavrin::DateTime::FromDate(2027, 1, 4, 12, 30, 5));
  restarted.ClearPurchaseStatus();
  EXPECT_FALSE(restarted.WasPurchaseMade());
  EXPECT_FALSE(preferences.HasKey("OMBWasPurchaseMade"));
  // Clearing the status removes the payer's mark but leaves the revenue total, here 2 x 4.99, so
  // that old milestones are not reached a second time.
  EXPECT_DOUBLE_EQ(*RemoteValue::Number(preferences.GetString("MV_LIFETIME_IAP_REVENUE")), 9.98);
}

TEST_F(BusinessLogicTrackingTest, ConversionDataSetsTheAdSourceAndTheCampaign) {
  struct Case {
    std::string_view Conversion;
    std::string AdSource;
    std::string Campaign;
  };
  // The cases cover a paid install with a source, one without, which falls back to "organic", an
  // organic one, and data without a status, which leaves the stored source as it was.
  for (const Case& test :
       {Case{R"({"af_status":"Non-organic","media_source":"ads","campaign":"spring"})", "ads", "spring"},
        Case{R"({"af_status":"Non-organic"})", "organic", ""},
        Case{R"({"af_status":"Organic","campaign":"c","af_ad":"creative"})", "organic", "c"},
        Case{R"({"campaign":"kept"})", "stored", "kept"}}) {
    preferences.SetString("Marvik_ad_source", "stored");
    // Without this a campaign from the case before could stand in for one that was not sent.
    firebase->Properties.clear();
    BasicAnalyticsTracking tracking(node, Sinks(), false);
    tracking.ConversionDataReceived(Tavrin::ParseJson(test.Conversion).as_object());
    EXPECT_EQ(preferences.GetString("Marvik_ad_source"), test.AdSource) << test.Conversion;
    // Indexing the map adds an empty entry for a missing name, so an expected "" covers both an
    // empty campaign and one that was not sent.
    EXPECT_EQ(firebase->Properties["campaign"], test.Campaign) << test.Conversion;
  }
  BasicAnalyticsTracking tracking(node, Sinks(), false);
  // No conversion data means no known network, and the property says so instead of staying unset.
  tracking.ConversionDataFail("offline");
  EXPECT_EQ(firebase->Properties["ad_network"], "unknown");
}

TEST_F(BusinessLogicTrackingTest, AdStatesGoToTheFirstVendorAndClicksOnlyWhereTheirFlagsAreOn) {
  // Each flag opens one kind of click for one back end, which is why each of the two clicks below
  // reaches a different sink. Upper and lower case both switch a flag on.
  const RemoteConfigMap remote{{"CP_CLICK_MMP", "true"}, {"MEDIATION_CLICK_FB", "TRUE"}};
  BasicAnalyticsTracking tracking(node, Sinks(), false);
  tracking.SetConfiguration(node, &remote);
  tracking.TrackAdDisplay("rewarded", "shop");
  tracking.TrackAdFail("interstitial", "map");
  tracking.TrackAdClick(true);
  tracking.TrackAdClick(false);
  // A display gives two events, ad and ad_video; a failure gives one. The leading no_tablet comes
  // from the false passed as the last constructor argument.
  EXPECT_THAT(firebase->Events, ElementsAre("once no_tablet", R"(ad {"ad_type":"rewarded","ad_location":"shop"})",
                                            R"(ad_video {"ad_location":"shop"})",
                                            R"(ad_fail {"ad_type":"interstitial","ad_location":"map"})"));
  // TrackAdClick(true) is the cp_click and TrackAdClick(false) the mediation_click. Neither goes
  // to the first sink, as the list above shows.
  EXPECT_THAT(attribution->Events, ElementsAre("cp_click"));
  EXPECT_THAT(facebookPlatform.Events, ElementsAre("mediation_click"));

  BusinessLogicSinks sinks = Sinks();
  sinks.Firebase = nullptr;
  BasicAnalyticsTracking withoutVendor(node, sinks, true);
  withoutVendor.TrackAdFill("rewarded");
  // A fill without its sink leaves a note in the history, so the tester can show why nothing was
  // sent.
  EXPECT_THAT(withoutVendor.History().Entries(), ElementsAre("No firebase service."));

  EXPECT_FALSE(IsTabletDisplay(1080, 2340, 400, 400));
  EXPECT_TRUE(IsTabletDisplay(1600, 2560, 280, 280));
  // The same resolution that counted as a tablet above does not once the last two arguments are
  // zero.
  EXPECT_FALSE(IsTabletDisplay(1600, 2560, 0, 0));
}

TEST_F(BusinessLogicTrackingTest, TheLogKeepsItsLastTwentyEntriesAndCountsTheRest) {
  EventHistory empty("BasicAnalyticsTracking", Sinks().LocalTime);
  // The factory records the elements made through it, so the log can be read as plain texts
  // without a user interface.
  RecordingElementFactory first;
  first.Add(empty.GetVisualElement(first));
  // The title of an empty log has no count, and a placeholder takes the place of the rows.
  EXPECT_THAT(first.Texts(), ElementsAre("Basic Analytics Tracking Event Log", "Nothing logged yet."));

  EventHistory history("AdImpressionTracking", Sinks().LocalTime);
  // Five more than the log keeps, so entries 1 to 5 have to go.
  for (int entry = 1; entry <= 25; ++entry) {
    history.AddToHistory("entry " + std::to_string(entry));
  }
  RecordingElementFactory factory;
  factory.Add(history.GetVisualElement(factory));
  const std::vector<std::string> texts = factory.Texts();
  // One title, one line about the removed entries and the 20 rows that are kept.
  ASSERT_EQ(texts.size(), 22u);
  // The count covers the removed entries too, and the class name is split into words for the
  // title.
  EXPECT_EQ(texts[0], "Ad Impression Tracking Event Log (25)");
  EXPECT_EQ(texts[1], "(5 earlier entries removed)");
  EXPECT_EQ(texts[2], "2027-01-04  : 12:30:05: entry 6");

  // An open log follows its entries: its rows are made anew, not only its title.
  EventHistory open("BasicAnalyticsTracking", Sinks().LocalTime);
  RecordingElementFactory shown;
  shown.Add(open.GetVisualElement(shown));
  // The element was fetched while the log was empty. The placeholder has to disappear and both
  // rows have to show without fetching it again.
  open.AddToHistory("first");
  open.AddToHistory("second");
  EXPECT_THAT(shown.Texts(), ElementsAre("Basic Analytics Tracking Event Log (2)", "2027-01-04  : 12:30:05: first",
                                         "2027-01-04  : 12:30:05: second"));
}

TEST_F(BusinessLogicTrackingTest, WorkQueuedFromAnotherThreadIsDroppedWhenItsOwnerIsGone) {
  std::vector<std::function<void()>> queued;
  BusinessLogicSinks sinks = Sinks();
  // The hook stores the work instead of running it, so the test decides that it runs after the
  // owner's end.
  sinks.OnMainThread = [&](std::function<void()> work) { queued.push_back(std::move(work)); };
  {
    auto history = std::make_unique<EventHistory>("AdImpressionTracking", sinks.LocalTime);
    auto tracking = std::make_unique<AdImpressionTracking>(node, sinks);
    // The join makes sure that the entry is queued before the history is destroyed at the end of
    // this block. The history was given just a clock, so its work waits in ThreadUtility and not
    // in the vector.
    std::thread([&] { history->AddToHistory("from a worker"); }).join();
    tracking->TrackAdImpression(Impression(1));
  }
  // This one is the impression; the history's entry is run by InvokeAwaitingCallbacks below.
  ASSERT_EQ(queued.size(), 1u);
  // Both would reach into freed objects.
  queued.front()();
  ThreadUtility::InvokeAwaitingCallbacks();
  // The impression of 1 was dropped as a whole: had its work run, a revenue total would have been
  // stored.
  EXPECT_FALSE(preferences.HasKey("MV_LIFETIME_REVENUE"));
}

// A store that raises what the test tells it to.
class RecordingPurchases final : public CoreService, public IInAppPurchasesService {
 public:
  std::string ServiceTypeName() const override { return "RecordingPurchases"; }
};

// The service as the game starts it, over recording back ends.
class BusinessLogicServiceTest : public Testing::SdkTest {
 protected:
  // The attribution service keeps state for the whole process. It is cleared before and after, so
  // that neither an earlier test nor a later one is affected.
  BusinessLogicServiceTest() { AppsFlyerService::ForgetProcessState(); }
  ~BusinessLogicServiceTest() override { AppsFlyerService::ForgetProcessState(); }

  // The remote answer is put in place before the library starts, so that a fetch made during the
  // start already finds it.
  void Start(Tavrin::RemoteConfigFetch remote) {
    remoteConfig.Answer = std::move(remote);
    // The library gets pointers to the fixture's members and, for the store, the same shared
    // object the tests hold. What a test raises on it is therefore heard by the service.
    StartShippedLibrary({.Analytics = &analytics,
                         .RemoteConfig = &remoteConfig,
                         .Attribution = &attribution,
                         .Facebook = &facebook,
                         .InAppPurchases = [this] { return purchases; },
                         .Gadsme = &gadsme,
                         .Preferences = &preferences,
                         .Frames = &loop,
                         .SystemLanguage = "English"},
                        folder.Path() / "data", Tavrin::GeneratedFolder());
    service = Core::GetService<BusinessLogicService>();
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->Purchases());
  }

  // Drops the values and keeps the names in the order sent, which is enough to compare milestones.
  std::vector<std::string> AttributionEvents() const {
    std::vector<std::string> names;
    for (const auto& [name, values] : attribution.Events) {
      names.push_back(name);
    }
    return names;
  }

  Tavrin::FrameLoop loop;
  Tavrin::RecordingAnalyticsPlatform analytics;
  Tavrin::RecordingRemoteConfigPlatform remoteConfig;
  Tavrin::RecordingAttributionPlatform attribution;
  Tavrin::RecordingFacebookPlatform facebook;
  Tavrin::RecordingGadsmePlatform gadsme;
  std::shared_ptr<RecordingPurchases> purchases = std::make_shared<RecordingPurchases>();
  std::shared_ptr<BusinessLogicService> service;
};

TEST_F(BusinessLogicServiceTest, AnInGameAdImpressionIsTrackedUnderTheInGameAdsNetwork) {
  Start({});
  // The platform's Impression is a callback that the library sets while starting; calling an unset
  // one in the next step would throw, so the test ends here instead.
  ASSERT_TRUE(gadsme.Impression) << "the library listens to the in-game ads SDK";
  gadsme.Impression({.PlacementId = "StationBillboard", .NetRevenue = 0.02});
  ASSERT_FALSE(analytics.Events.empty());
  const auto& sent = analytics.Events.back();
  EXPECT_EQ(sent.Name, "ad_impression");
  const std::string parameters = boost::json::serialize(sent.Parameters);
  EXPECT_THAT(parameters, testing::HasSubstr("StationBillboard"));
  EXPECT_THAT(parameters, testing::HasSubstr("gadsme"));

  // Stopping has to take the callback away again, as the SDK may outlive the library.
  Core::Deinitialize();
  EXPECT_FALSE(gadsme.Impression) << "a stopped library listens no more";
}

TEST_F(BusinessLogicServiceTest, CountsTheStoresNewPurchasesAndRenewalsUntilTheLibraryStops) {
  // The list 1, 2, 3 lies within reach of the small prices below.
  Start({.ChangedEntries = {{"IAP_REVENUE_MMP_THRESHOLD_LIST", "1, 2, 3"}}});
  // Before the install's conversion data arrives its network is unknown.
  EXPECT_THAT(analytics.UserProperties,
              testing::Contains(std::pair<std::string, std::string>("ad_network", "unknown")));
  // The shipped module list names the ad, attribution and facade modules.
  EXPECT_EQ(attribution.AdditionalData.at("ads"), "1.0.0");
  EXPECT_EQ(attribution.AdditionalData.at("af"), "1.0.0");
  EXPECT_EQ(attribution.AdditionalData.at("marvik"), "1.0.0 AL");

  using enum PurchaseState;
  using enum ProductType;
  // Each of these costs 5, which would pass every threshold of the remote list. One counted by
  // mistake would show in the payer's status and in the milestones checked later.
  const struct {
    const char* Why;
    bool Renewal;
    SdkPurchase Purchase;
  } ignored[] = {
      {"a restored purchase",
       false,
       {.State = Succeeded, .Type = Consumable, .ProductId = "gems", .Restored = true, .BaseCost = "5"}},
      {"a failed purchase", false, {.State = Failed, .Type = Consumable, .ProductId = "gems", .BaseCost = "5"}},
      {"a pending purchase", false, {.State = Pending, .Type = NonConsumable, .ProductId = "map", .BaseCost = "5"}},
      {"a subscription, which counts at its renewals",
       false,
       {.State = Succeeded, .Type = Subscription, .ProductId = "pass", .BaseCost = "5"}},
      {"a renewal of what is no subscription",
       true,
       {.State = Succeeded, .Type = Consumable, .ProductId = "gems", .BaseCost = "5"}},
      {"a renewal that failed", true, {.State = Failed, .Type = Subscription, .ProductId = "pass", .BaseCost = "5"}},
  };
  for (const auto& [why, renewal, purchase] : ignored) {
    (renewal ? purchases->SubscriptionRenewed : purchases->PurchaseUpdated).Raise(purchase);
    // Checked inside the loop, so that the message names the case that was counted.
    EXPECT_FALSE(service->PurchaseStatus()->WasPurchaseMade()) << why;
  }

  purchases->PurchaseUpdated.Raise({.State = Succeeded, .Type = Consumable, .ProductId = "gems", .BaseCost = "1.5"});
  purchases->SubscriptionRenewed.Raise(
      {.State = Succeeded, .Type = Subscription, .ProductId = "pass", .BaseCost = "0.99"});
  // 1.5 passes 1, and 1.5 + 0.99 = 2.49 passes 2. The 3 is not reached, which also shows that the
  // ignored purchases added nothing.
  EXPECT_THAT(AttributionEvents(), ElementsAre("iap_revenue_over_1_mmp", "iap_revenue_over_2_mmp"));
  EXPECT_TRUE(service->PurchaseStatus()->WasPurchaseMade());
  EXPECT_TRUE(logged.Contains("BusinessLogicService :: PurchaseUpdated :: PurchaseUpdated gems, BaseCost => 1.5"));
  EXPECT_TRUE(
      logged.Contains("BusinessLogicService :: SubscriptionUpdated :: SubscriptionUpdated pass, BaseCost => 0.99"));

  Core::Deinitialize();
  // The product id "late" is used nowhere else, and "Updated late" would match the log line of a
  // purchase as well as that of a renewal.
  purchases->PurchaseUpdated.Raise({.State = Succeeded, .Type = Consumable, .ProductId = "late", .BaseCost = "5"});
  purchases->SubscriptionRenewed.Raise(
      {.State = Succeeded, .Type = Subscription, .ProductId = "late", .BaseCost = "5"});
  EXPECT_FALSE(logged.Contains("Updated late")) << "a stopped library hears the store no more";
}

TEST_F(BusinessLogicServiceTest, ARewardedAdCountsOneClickAShowAndAFailedOneReportsItsPlacement) {
  Start({.ChangedEntries = {{"MEDIATION_CLICK_MMP", "TRUE"}}});
  // Of the three clicks one comes before the show and one repeats within it, which leaves a single
  // mediation_click.
  service->OnRewardedClicked(false, "Provider");
  service->OnRewardedWillShow();
  service->OnRewardedClicked(false, "Provider");
  service->OnRewardedClicked(false, "Provider");
  // The false says that the ad did not finish with success, so the placement is reported with an
  // ad_fail.
  service->OnRewardedFinished(false, "shop");
  EXPECT_THAT(AttributionEvents(), ElementsAre("mediation_click"));
  ASSERT_FALSE(analytics.Events.empty());
  EXPECT_EQ(analytics.Events.back().Name, "ad_fail");
  EXPECT_EQ(boost::json::serialize(analytics.Events.back().Parameters),
            R"({"ad_type":"rewarded","ad_location":"shop"})");
  EXPECT_TRUE(logged.Contains("BusinessLogicService :: RewardedClicked :: Current Provider Type => Provider"));
}

TEST_F(BusinessLogicServiceTest, TheTesterSectionShowsTheLogsAndItsButtonsTrack) {
  Start({});
  // The platform reports ready before the buttons are pressed, as in the first fixture.
  facebook.Initialized();
  RecordingElementFactory factory;
  FillBusinessLogic(factory);
  ASSERT_TRUE(factory.Press("Track Dummy Ad Fill"));
  ASSERT_TRUE(factory.Press("Track Ad Impression"));
  EXPECT_EQ(analytics.Events.at(analytics.Events.size() - 1).Name, "ad_impression");
  // The open section's titles follow at once; its rows come with the next show.
  EXPECT_NE(factory.Find(RecordedElement::Kind::SubFoldout, "Ad Impression Tracking Event Log (3)"), nullptr);
  EXPECT_THAT(factory.Texts(), testing::Contains("marvik: 1.0.0 AL"));
  // A second factory plays the next show of the section. It finds the entries that the buttons
  // added, because the logs belong to the running trackers and not to the section.
  RecordingElementFactory again;
  FillBusinessLogic(again);
  EXPECT_THAT(again.Texts(), testing::Contains(testing::EndsWith(": ad_fill: dummy_ad")));
  EXPECT_THAT(again.Texts(), testing::Contains(testing::EndsWith(": ad_revenue_0_10_usd")));
  EXPECT_THAT(facebook.Events, ElementsAre("ad_revenue_0_10_usd"));
}

}  // namespace
}  // namespace Ombrel
