/*
 * Takes each ad unit from its served queue through the web view to the tracked requests and the
 * store, then does the same through the providers and the ads service built on them. Promoted,
 * Video and Config make the queue items and settings. A test puts its answers on the server,
 * starts the service, waits for an ad, raises the web view's callbacks by hand and reads what was
 * recorded. The answers must be in place before Start, and the static response caches must be
 * emptied wherever a new queue is to be fetched.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "base/report.h"
#include "base/scope_guard.h"
#include "cross_promo_road.h"
#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/advertisements_service.h"
#include "sdk/ads/shipped_advertisements.h"
#include "sdk/core/services.h"
#include "sdk/cross_promo/ad_providers.h"
#include "sdk/cross_promo/click_targets.h"
#include "sdk/cross_promo/controllers.h"
#include "sdk/cross_promo/tester_foldout.h"
#include "sdk/tester/recording_element_factory.h"

namespace Ombrel::CrossPromo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// What an ad raised, in order.
struct EventLog {
  std::vector<std::string> Raised;
  std::vector<Tavrin::Subscription> Kept;

  // The handlers capture this, so the log must stay where it is for as long as its subscriptions
  // are alive. Only events raised after this call are recorded.
  void Watch(IAd& ad) {
    Kept.push_back(ad.Shown.Subscribe([this] { Raised.emplace_back("Shown"); }));
    Kept.push_back(ad.Hidden.Subscribe([this] { Raised.emplace_back("Hidden"); }));
    Kept.push_back(ad.ShowFailed.Subscribe([this] { Raised.emplace_back("ShowFailed"); }));
    Kept.push_back(ad.Clicked.Subscribe([this] { Raised.emplace_back("Clicked"); }));
  }
};

// Tracking links as the ad servers write them: campaign 77, a creative whose asset is 5, "intro.mp4".
class CrossPromoUnits : public CrossPromoRoad {
 protected:
  // The files that queue items name are routed here, so a test only has to choose among them.
  // Their types differ because the full-screen units use the mp4 and the banners the webm.
  CrossPromoUnits() {
    server.Route("/files/page.html", {{.Status = 200, .Headers = {{"Content-Type", "text/html"}}, .Body = "<html>"}});
    server.Route("/files/intro.mp4", {{.Status = 200, .Headers = {{"Content-Type", "video/mp4"}}, .Body = "frames"}});
    server.Route("/files/intro.webm", {{.Status = 200, .Headers = {{"Content-Type", "video/webm"}}, .Body = "f"}});
    consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
  }

  // Tracking under the prefix: its impression answers 200, its click 302 to a hop that answers 301 to Google Play.
  Item Promoted(std::vector<QueueAsset> assets, const std::string& prefix) {
    // The prefix keeps the requests of one item apart from those of another, so tests can count
    // impressions and clicks by path.
    server.Route(prefix + "/impression", {{.Status = 200}});
    server.Route(prefix + "/click", {{.Status = 302, .Headers = {{"Location", server.Address(prefix + "/hop")}}}});
    server.Route(prefix + "/hop",
                 {{.Status = 301, .Headers = {{"Location", "https://play.google.com/store/apps/details?id=a"}}}});
    return Item{
        "a", std::move(assets), GooglePlay("a"),
        CrossPromoAnalytics{
            .onClick = std::vector<CrossPromoAnalyticsItem>{{.uri = server.Address(prefix + "/click?c={CAMPAIGN_ID}")}},
            .onImpression =
                std::vector<CrossPromoAnalyticsItem>{{.uri = server.Address(prefix + "/impression?c={CAMPAIGN_ID}")}}}};
  }

  // The asset id and the name return in the tracking links: intro.webm gives af_ad_id 5 and af_ad
  // intro.webm, both percent-encoded.
  static QueueAsset Video(std::string name, std::string format) {
    return {
        .url = "/files/" + name, .adUnitFormat = std::move(format), .assetId = "5", .originalName = name, .size = "1"};
  }

  // Runs frames until the server has had that many requests to the path.
  bool Requested(const std::string& path, std::size_t count) {
    // At least count, so an extra request does not make the wait run out; tests that need an exact
    // number check it afterwards.
    return RunUntil([&] { return server.RequestsTo(path).size() >= count; }, 10);
  }

  // bannerHtmlContainer is the page for banners, whose items here carry only a video. moreGames
  // turns on the query for the More Games page; a test that passes true also has to route
  // /api/runtime/MoreGamesQueue.
  std::string Config(bool moreGames = false) const {
    return R"({"CrossPromo": {"additionalQueues": [], "prepareQueuesOnInit": true},
               "CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "customServerUrl": ")" +
           server.Address() + R"(", "bannerHtmlContainer": ")" + server.Address("/files/page.html") +
           R"(", "queryForMoreGames": )" + (moreGames ? "true" : "false") + "}}";
  }
};

// What differs between the two full-screen units. Unit names both the queue and the tracking path,
// AdClass is the class whose callbacks are raised, and the formats decide which files the unit
// accepts as its page and its video.
struct FullscreenCase {
  std::string Unit;
  AdUnit Kind;
  Tavrin::WebViewAdClass AdClass;
  std::string ShowMethod;
  std::string HtmlFormat;
  std::string VideoFormat;
};

TEST_F(CrossPromoUnits, AFullScreenPageGoesTheRoadFromItsQueueToItsTrackedClickAndItsHiding) {
  const std::vector<FullscreenCase> cases = {
      {"interstitial", AdUnit::Interstitial, Tavrin::WebViewAdClass::Interstitial, "ShowInterstitial",
       "htmlInterstitialFormat", "videoInterstitialFormat"},
      {"rewarded", AdUnit::Rewarded, Tavrin::WebViewAdClass::Rewarded, "ShowRewarded", "htmlRewardedFormat",
       "videoRewardedFormat"},
  };
  // A portrait screen, which goes with the video formats used here. The banner test leaves the
  // screen alone and serves the Landscape format for its interstitial.
  screen = {1080, 1920};
  for (const FullscreenCase& test : cases) {
    SCOPED_TRACE(test.Unit);
    const std::string track = "/track/" + test.Unit;
    Answer("default",
           {{test.Unit, {Promoted({File("page.html", test.HtmlFormat), Video("intro.mp4", test.VideoFormat)}, track)}}},
           "lumex", "77");
    Start(Config());
    ASSERT_TRUE(RunUntil([&] { return service->IsAdAvailable(test.Kind); }, 10));
    // GetAd by kind returns the general ad type; Impress and GetDisplayedAdInfo are called on the
    // full-screen one.
    const auto ad = std::dynamic_pointer_cast<FullscreenAd>(service->GetAd(test.Kind));
    ASSERT_TRUE(ad);
    EventLog events;
    events.Watch(*ad);
    ad->Show();
    // Null if the method was never called. The arguments are the ad's identifier, the page to
    // load, and a JSON object that maps texts in the page to their replacements.
    const auto* shown = webView.Last(test.ShowMethod);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Arguments[0], ad->Identifier());
    EXPECT_THAT(shown->Arguments[1], HasSubstr("Temp/page_"));
    // The video has been downloaded by now, so its placeholder becomes a file URL. The page's own
    // pause call is replaced by a line break, which removes it from the script.
    const auto contents = Tavrin::ParseJson(shown->Arguments[2]).as_object();
    EXPECT_THAT(std::string(contents.at("$asset_path_0$").as_string()), StartsWith("file:///"));
    EXPECT_EQ(contents.at("document.getElementById('main_video').pause();").as_string(), "\n");
    EXPECT_EQ(contents.at("$platform_name$").as_string(), "googlePlay");
    // Show alone does not count as being on screen; the web view has to report it first.
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());

    // The report is read without regard to case or surrounding spaces, so " True " counts as true.
    // The impression is sent on this report and not on Show.
    webView.Raise(test.AdClass, ad->Identifier(), "shown", " True ");
    ASSERT_TRUE(Requested(track + "/impression", 1));
    EXPECT_EQ(server.RequestsTo(track + "/impression")[0].Target,
              track + "/impression?c=77%26af_ad_id%3D5%26af_ad%3Dintro.mp4");
    EXPECT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());
    // The impression has already gone out, so this call must add none. The count of 1 near the end
    // of the round checks it.
    ad->Impress();

    // The click follows a 302 to a 301 that names Google Play, and the store opens there in its app.
    webView.Raise(test.AdClass, ad->Identifier(), "click", "");
    // The click goes from /click by 302 to /hop and from there by 301 to Google Play. The store's
    // own address is not requested from the server; it is handed to the store app.
    ASSERT_TRUE(RunUntil([&] { return !store.Calls.empty(); }, 10));
    EXPECT_EQ(server.RequestsTo(track + "/click")[0].Target, track + "/click?c=77%26af_ad_id%3D5%26af_ad%3Dintro.mp4");
    EXPECT_EQ(server.RequestsTo(track + "/hop").size(), 1U);
    EXPECT_THAT(store.Calls, ElementsAre("OpenDeeplinkWithIntent|com.android.vending|"
                                         "https://play.google.com/store/apps/details?id=a|false|lumex"));
    // The ad is marked as clicked only after the store has been opened, so this needs a wait of
    // its own.
    ASSERT_TRUE(RunUntil([&] { return ad->GetDisplayedAdInfo().alreadyClicked; }, 2));

    // The event list is the same right after the callback, because Hidden is raised only once
    // frames run.
    webView.Raise(test.AdClass, ad->Identifier(), "hidden", "");
    EXPECT_THAT(events.Raised, ElementsAre("Shown", "Clicked"));
    Run(0.5);
    EXPECT_THAT(events.Raised, ElementsAre("Shown", "Clicked", "Hidden"));
    EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
    EXPECT_EQ(server.RequestsTo(track + "/impression").size(), 1U) << "one impression an ad";
    // A hidden ad answers Show with a log line only, so the number of web view calls must not
    // change.
    const std::size_t calls = webView.Calls.size();
    ad->Show();
    EXPECT_EQ(webView.Calls.size(), calls) << "a hidden ad is disposed";
    EXPECT_TRUE(logged.Contains("This ad is disposed and should no longer be used."));

    Restart();
    // This cache is static and does not go with the service. If it were left filled, the next
    // round could be given this round's queue instead of asking the server.
    CrossPromoWaterfallSource::CachedWaterfallsResponsesDict().clear();
    store.Calls.clear();
    webView.Calls.clear();
  }
}

// One report of hiding: the event's name, its data, and whether the reward must follow. Both event
// names mean the same thing to the unit.
struct GrantCase {
  std::string EventId;
  std::string Data;
  bool Granted;
};

TEST_F(CrossPromoUnits, ARewardIsGrantedOnlyWhenTheHidingSaysTrue) {
  screen = {1080, 1920};
  Answer("default",
         {{"rewarded",
           {Promoted({File("page.html", "htmlRewardedFormat"), Video("intro.mp4", "videoRewardedFormat")}, "/r")}}});
  Start(Config());
  ASSERT_TRUE(RunUntil([&] { return service->IsAdAvailable<Rewarded>(); }, 10));
  // "true" and "TRUE" grant the reward. "1" and an empty text do not, so nothing but the word
  // itself counts. The queue has one item, yet each case gets an ad that can be shown.
  for (const GrantCase& test : std::vector<GrantCase>{
           {"hidden", "true", true}, {"OnAdHidden", "TRUE", true}, {"hidden", "1", false}, {"hidden", "", false}}) {
    SCOPED_TRACE(test.EventId + " " + test.Data);
    const auto ad = service->GetAd<Rewarded>();
    ASSERT_TRUE(ad);
    std::vector<std::string> raised;
    // GrantReward() is read inside the handlers, which shows that it is already settled when the
    // events are raised. HiddenWithResult comes first and Hidden second, so a listener to either
    // one can rely on it.
    const auto withResult = ad->HiddenWithResult.Subscribe(
        [&](bool granted) { raised.push_back(fmt::format("HiddenWithResult {} {}", granted, ad->GrantReward())); });
    const auto hidden = ad->Hidden.Subscribe([&] { raised.push_back(fmt::format("Hidden {}", ad->GrantReward())); });
    ad->Show();
    webView.Raise(Tavrin::WebViewAdClass::Rewarded, ad->Identifier(), "shown", "true");
    webView.Raise(Tavrin::WebViewAdClass::Rewarded, ad->Identifier(), test.EventId, test.Data);
    EXPECT_TRUE(raised.empty()) << "hidden a frame later";
    Run(0.5);
    EXPECT_THAT(raised, ElementsAre(fmt::format("HiddenWithResult {} {}", test.Granted, test.Granted),
                                    fmt::format("Hidden {}", test.Granted)));
  }
}

TEST_F(CrossPromoUnits, ABannerShowsOnlyWhileNoFullScreenPageIsOnScreen) {
  Answer(
      "default",
      {{"interstitial",
        {Promoted({File("page.html", "htmlInterstitialFormat"), Video("intro.mp4", "videoInterstitialFormatLandscape")},
                  "/i")}},
       {"banner", {Promoted({Video("intro.webm", "hdBannerFormat")}, "/b")}}},
      "lumex", "77");
  Start(Config());
  ASSERT_TRUE(RunUntil(
      [&] { return service->IsAdAvailable(AdUnit::Interstitial) && service->IsAdAvailable(AdUnit::Banner); }, 10));

  // A page that failed to show is not on screen, and no "hidden" may ever come for it.
  const auto failed = service->GetAd<Interstitial>();
  ASSERT_TRUE(failed);
  EventLog failedEvents;
  failedEvents.Watch(*failed);
  failed->Show();
  // Anything but true is a failed show, and "yes" is no exception. The ad raises ShowFailed at
  // once and does not block the banner that follows.
  webView.Raise(Tavrin::WebViewAdClass::Interstitial, failed->Identifier(), "shown", "yes");
  EXPECT_THAT(failedEvents.Raised, ElementsAre("ShowFailed"));
  EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
  const auto banner = service->GetAd<Banner>();
  ASSERT_TRUE(banner);
  EventLog bannerEvents;
  bannerEvents.Watch(*banner);
  banner->Show();
  const auto* shown = webView.Last("ShowBanner");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Arguments[0], banner->Identifier());
  EXPECT_THAT(shown->Arguments[1], HasSubstr("Temp/page_"));
  EXPECT_THAT(shown->Arguments[2], StartsWith(R"({"$asset_path_0$":"file:///)"));
  // The whole order of calls is pinned: a single Initialize for both shows, with a
  // SetAdEventListener on either side of it.
  EXPECT_THAT(webView.Methods(),
              ElementsAre("ShowInterstitial", "SetAdEventListener", "Initialize", "SetAdEventListener", "ShowBanner"));
  webView.Raise(Tavrin::WebViewAdClass::Banner, banner->Identifier(), "shown", "true");
  ASSERT_TRUE(Requested("/b/impression", 1));
  EXPECT_EQ(server.RequestsTo("/b/impression")[0].Target, "/b/impression?c=77%26af_ad_id%3D5%26af_ad%3Dintro.webm");
  webView.Raise(Tavrin::WebViewAdClass::Banner, banner->Identifier(), "click");
  // When Clicked is raised the store has already been opened, so store.Calls is read without
  // another wait.
  ASSERT_TRUE(RunUntil([&] { return !bannerEvents.Raised.empty() && bannerEvents.Raised.back() == "Clicked"; }, 10));
  EXPECT_THAT(store.Calls, ElementsAre("OpenDeeplinkWithIntent|com.android.vending|"
                                       "https://play.google.com/store/apps/details?id=a|false|lumex"));
  banner->Hide();
  EXPECT_EQ(webView.Methods().back(), "HideBanner");

  // While a page is on screen, a banner fails at once, without a call.
  const auto page = service->GetAd<Interstitial>();
  ASSERT_TRUE(page);
  page->Show();
  webView.Raise(Tavrin::WebViewAdClass::Interstitial, page->Identifier(), "shown", "true");
  ASSERT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());
  // The refusal has to come before the web view is asked, so the count of calls must stay the
  // same. In the event list Hidden comes from the Hide above and ShowFailed from this attempt.
  const std::size_t calls = webView.Calls.size();
  banner->Show();
  EXPECT_EQ(webView.Calls.size(), calls);
  EXPECT_THAT(bannerEvents.Raised, ElementsAre("Shown", "Clicked", "Hidden", "ShowFailed"));
  EXPECT_TRUE(logged.Contains("[CP] Attempted to show a banner on top of a fullscreen ad."));

  // Once the page is gone the banner shows again; failing, it unloads and is forgotten at "unloaded".
  webView.Raise(Tavrin::WebViewAdClass::Interstitial, page->Identifier(), "hidden");
  // Checked without running a frame: the page stops blocking banners as soon as the web view
  // reports it hidden.
  EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
  banner->Show();
  // The same banner object could be shown again after Hide, but a failed show is final for it and
  // asks for UnloadBanner.
  webView.Raise(Tavrin::WebViewAdClass::Banner, banner->Identifier(), "shown", "false");
  EXPECT_EQ(webView.Methods().back(), "UnloadBanner");
  auto& controller = dynamic_cast<BannerController&>(service->GetAdUnitController(AdUnit::Banner));
  // The banner stays listed until the web view confirms with "unloaded", because that callback
  // still has to find it by its identifier.
  EXPECT_TRUE(controller.Banners().contains(banner->Identifier()));
  webView.Raise(Tavrin::WebViewAdClass::Banner, banner->Identifier(), "unloaded");
  EXPECT_FALSE(controller.Banners().contains(banner->Identifier()));
  // The refused show and the failed one add no impression to that of the first show.
  EXPECT_EQ(server.RequestsTo("/b/impression").size(), 1U);
}

// Opens whatever it is given, as a platform's own open-URL call would.
class OpenEverything final : public Tavrin::ILinkOpener {
 public:
  // Accepts and records whatever it is handed, so an empty Opened proves that a link was turned
  // away before the opener was asked.
  bool Open(std::string_view url) override {
    Opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> Opened;
};

// An empty field leaves that part of the promoted item as Promoted made it, so each case changes
// only the links it is about.
struct RefusalCase {
  std::string Name;
  std::string DirectLink;
  std::string Redirect;
  std::string WebUrl;
  std::string Logged;
};

TEST_F(CrossPromoUnits, ALinkThatIsNoWebPageIsNeverOpened) {
  OpenEverything opener;
  CrossPromoPlatform platform = CurrentCrossPromoPlatform();
  platform.Links = &opener;
  UseCrossPromoPlatform(platform);
  // In the second case the path contains the name of the store, but the scheme is file. Looking
  // like a store link must not be enough to have it opened.
  const std::vector<RefusalCase> cases = {
      {"a direct link, and the web page after it", "file:///etc/passwd", "", "file:///etc/hosts",
       "[CP] Could not execute target on Android due to exception: Only http and https links are opened: "
       "file:///etc/passwd"},
      {"a store link reached by a redirect", "", "file:///sdcard/play.google.com/store/x", "",
       "[CP] Could not execute target on Android due to exception: Refused to open a link that is not an http or "
       "https page: file:///sdcard/play.google.com/store/x"},
  };
  screen = {1080, 1920};
  int round = 0;
  for (const RefusalCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // A path of its own for each round, /refusal0 and then /refusal1, so a redirect changed in one
    // case does not reach another.
    const std::string track = "/refusal" + std::to_string(round++);
    Item item =
        Promoted({File("page.html", "htmlInterstitialFormat"), Video("intro.mp4", "videoInterstitialFormat")}, track);
    if (!test.DirectLink.empty()) {
      // A click entry marked openInForeground supplies the direct link, next to the ordinary
      // tracked link that Promoted added.
      item.Analytics->onClick->push_back({.uri = test.DirectLink, .method = {}, .openInForeground = true});
    }
    if (!test.Redirect.empty()) {
      // Answers the hop anew, so the click still passes through its first redirect and only the
      // end of the chain differs.
      server.Route(track + "/hop", {{.Status = 301, .Headers = {{"Location", test.Redirect}}}});
    }
    if (!test.WebUrl.empty()) {
      item.Targets.web = CrossPromoWebTarget{.url = test.WebUrl};
    }
    Answer("default", {{"interstitial", {item}}});
    Start(Config());
    ASSERT_TRUE(RunUntil([&] { return service->IsAdAvailable(AdUnit::Interstitial); }, 10));
    const auto ad = service->GetAd<Interstitial>();
    ASSERT_TRUE(ad);
    EventLog events;
    events.Watch(*ad);
    ad->Show();
    // No "shown" was reported, so Clicked is the only event. It is raised even though the click
    // opened nothing, which also makes it the sign that the click has been dealt with.
    webView.Raise(Tavrin::WebViewAdClass::Interstitial, ad->Identifier(), "click", "click");
    ASSERT_TRUE(RunUntil([&] { return !events.Raised.empty(); }, 10));
    EXPECT_THAT(events.Raised, ElementsAre("Clicked"));
    EXPECT_TRUE(logged.Contains(test.Logged)) << test.Logged;
    EXPECT_THAT(opener.Opened, ElementsAre()) << "nothing opened";
    EXPECT_THAT(store.Calls, ElementsAre());
    Restart();
    CrossPromoWaterfallSource::CachedWaterfallsResponsesDict().clear();
  }
}

TEST_F(CrossPromoUnits, MoreGamesTellsItsPageTheInstalledAppsAndImpressesEachAppOnce) {
  // The page's response is cached in a static, so it is emptied before this test and again at its
  // end; otherwise a page from another test could be taken for this one.
  MoreGamesWaterfallSource::CachedWaterfallsResponse().reset();
  server.Route("/files/more.html", {{.Status = 200, .Headers = {{"Content-Type", "text/html"}}, .Body = "<html>"}});
  server.Route("/mg/a", {{.Status = 200}});
  server.Route("/mg/b", {{.Status = 200}});
  server.Route("/mg/click",
               {{.Status = 302, .Headers = {{"Location", "https://play.google.com/store/apps/details?id=a"}}}});
  MoreGamesResponse page{.htmlUrl = server.Address("/files/more.html")};
  for (const std::string app : {"a", "b"}) {
    // Both maps are keyed by the id that the page uses in its callbacks. A click or an impression
    // finds its target and its links through that id.
    page.clickTargets.insert_or_assign(app, GooglePlay(app, ""));
    page.analytics.insert_or_assign(
        app, CrossPromoAnalytics{
                 .onClick = std::vector<CrossPromoAnalyticsItem>{{.uri = server.Address("/mg/click")}},
                 .onImpression = std::vector<CrossPromoAnalyticsItem>{{.uri = server.Address("/mg/" + app)}}});
  }
  server.Route("/api/runtime/MoreGamesQueue", {{.Status = 200, .Body = Tavrin::ToJson(page)}});
  // Only b is installed, so of the page's two apps only b is in the $whitelist_0$ text given to
  // the page.
  packages.Installed = {"b"};
  Start(Config(true));
  ASSERT_TRUE(RunUntil([&] { return service->IsAdAvailable<MoreGames>(); }, 10));
  const auto ad = service->GetAd<MoreGames>();
  ASSERT_TRUE(ad);
  EXPECT_EQ(service->GetAd<MoreGames>(), ad) << "the same ad until it is hidden";
  EventLog events;
  events.Watch(*ad);
  ad->Show();
  // ShowMoreGames is not called within Show, so frames have to run before it can be inspected.
  ASSERT_TRUE(RunUntil([&] { return webView.Last("ShowMoreGames") != nullptr; }, 10));
  const auto* shown = webView.Last("ShowMoreGames");
  EXPECT_EQ(shown->Arguments[0], ad->Uid());
  EXPECT_EQ(shown->Arguments[2], R"({"$whitelist_0$":"b"})");
  ad->Show();
  EXPECT_TRUE(logged.Contains("The More Games ad is already being displayed."));

  // "maybe" does not put the page on screen, but it raises no ShowFailed either, and the "true"
  // that follows still works. A full-screen ad fails outright on such a report.
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, ad->Uid(), "shown", "maybe");
  EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, ad->Uid(), "shown", "true");
  EXPECT_TRUE(service->IsFullscreenAdCurrentlyDisplayed());
  // App a is named twice here and once more in the next message, yet it must be impressed once. An
  // id without analytics is logged and does not stop the others.
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, ad->Uid(), "impression",
                R"({"type": "list", "platformIds": ["a", "a", "b", "unknown"]})");
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, ad->Uid(), "impression",
                R"({"type": "list", "platformIds": ["a"]})");
  ASSERT_TRUE(Requested("/mg/b", 1));
  // Time for a repeated request to arrive before the exact counts are checked.
  Run(1);
  EXPECT_EQ(server.RequestsTo("/mg/a").size(), 1U);
  EXPECT_EQ(server.RequestsTo("/mg/b").size(), 1U);
  EXPECT_TRUE(logged.Contains("[MoreGamesController]  Could not find analytics data for unknown."));
  // Data that is no record is logged and does nothing.
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, ad->Uid(), "impression", "[1]");
  // The impression and click callbacks each parse their own data and log their own message, so
  // both are tried.
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, ad->Uid(), "click", "not json");
  Run(1);
  EXPECT_TRUE(logged.Contains("[MoreGamesController]  Encountered error deserializing callback data [1]."));
  EXPECT_TRUE(logged.Contains("[MoreGamesController]  error deserializing callback data not json."));
  EXPECT_THAT(events.Raised, ElementsAre("Shown"));

  webView.Raise(Tavrin::WebViewAdClass::MoreGames, ad->Uid(), "click", R"({"type": "app", "platformId": "a"})");
  EXPECT_THAT(events.Raised, ElementsAre("Shown", "Clicked")) << "the click is told before it is tracked";
  ASSERT_TRUE(RunUntil([&] { return !store.Calls.empty(); }, 10));
  EXPECT_THAT(store.Calls, ElementsAre("OpenDeeplinkWithIntent|com.android.vending|"
                                       "https://play.google.com/store/apps/details?id=a|false|lumex"));
  // Hidden is raised within this call, with no frame in between, unlike that of the full-screen
  // ads. From then on GetAd gives a new ad.
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, ad->Uid(), "hidden");
  EXPECT_THAT(events.Raised, ElementsAre("Shown", "Clicked", "Hidden"));
  EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
  EXPECT_NE(service->GetAd<MoreGames>(), ad);
  MoreGamesWaterfallSource::CachedWaterfallsResponse().reset();
}

}  // namespace
}  // namespace Ombrel::CrossPromo

namespace Ombrel::CrossPromo {
namespace {

TEST_F(CrossPromoUnits, TheTesterSectionShowsEachUnitForThePlacementChosen) {
  std::vector<std::string> console;
  const Tavrin::ReportSink before =
      Tavrin::SetReportSink([&](Tavrin::LogLevel, std::string_view text) { console.emplace_back(text); });
  // Puts the earlier sink back on each way out, including a failed assertion. It is declared after
  // console and so runs first, while the list that the sink writes to still exists.
  const Tavrin::ScopeGuard restore([&] { Tavrin::SetReportSink(before); });
  // The library's log goes there as well.
  const auto said = [&](const std::string& line) { return std::ranges::count(console, line); };
  const auto page = File("page.html", "htmlInterstitialFormat");
  const auto video = Video("intro.mp4", "videoInterstitialFormatLandscape");
  Answer("default", {{"interstitial", {Promoted({page, video}, "/d")}},
                     {"banner", {Promoted({Video("intro.webm", "hdBannerFormat")}, "/db")}}});
  Item offline = Promoted({page, video}, "/o");
  // The offline item promotes o instead of a. That difference tells further down which placement's
  // queue an ad was taken from.
  offline.Targets = GooglePlay("o");
  Answer("offline", {{"interstitial", {offline}}});
  Start(Config());
  ASSERT_TRUE(RunUntil(
      [&] { return service->IsAdAvailable(AdUnit::Interstitial, "offline") && service->IsAdAvailable(AdUnit::Banner); },
      10));

  CrossPromoTesterGUIFoldout section;
  auto factory = std::make_shared<RecordingElementFactory>();
  section.FillContent(*factory);
  EXPECT_THAT(factory->Texts(),
              ElementsAre("Placement", "", "Show ads", "Show Rewarded", "Show Interstitial", "Show Banner",
                          "Show Banner", "HideBanner", "Show MoreGames", "Check availability", "Is Available Rewarded",
                          "Is Available Interstitial", "Is Available Banner", "Is Available MoreGames"));
  // The dropdown has no text of its own; it is the empty entry in the list above. Its choices are
  // the placements.
  const auto choice = factory->Find(RecordedElement::Kind::Dropdown, "");
  ASSERT_TRUE(choice);
  EXPECT_THAT(choice->Choices, ElementsAre("default", "offline"));
  EXPECT_TRUE(factory->Press("HideBanner"));
  EXPECT_EQ(said("No Banner"), 1);

  choice->Chosen("offline");
  EXPECT_TRUE(factory->Press("Show Interstitial"));
  const auto* shown = webView.Last("ShowInterstitial");
  ASSERT_TRUE(shown);
  auto& interstitials = dynamic_cast<FullscreenAdController&>(service->GetAdUnitController(AdUnit::Interstitial));
  // Active ads are keyed by the identifier handed to the web view. Finding o there proves that the
  // interstitial came from the placement chosen.
  EXPECT_EQ(interstitials.ActiveAds().at(shown->Arguments[0])->GetDisplayedAdInfo().promotedAppId, "o");
  // The section listens to the ads it shows and writes their events to the results, here the
  // failure that "false" causes.
  webView.Raise(Tavrin::WebViewAdClass::Interstitial, shown->Arguments[0], "shown", "false");
  EXPECT_THAT(*factory->Results, ElementsAre("[CrossPromoTesterGUI] Interstitial ShowFailed"));

  // The button exists and can be pressed although there is no rewarded queue; it reports that
  // there is no ad instead of failing.
  EXPECT_TRUE(factory->Press("Show Rewarded"));
  EXPECT_EQ(said("no ad"), 1) << "no rewarded queue at all";

  // The banner button takes the banner unit's own placement, whatever was chosen.
  std::vector<std::shared_ptr<RecordedElement>> bannerButtons;
  std::ranges::copy_if(factory->Root().Children, std::back_inserter(bannerButtons),
                       [](const auto& element) { return element->Text == "Show Banner"; });
  // Two elements have this text, so pressing by text would be ambiguous and the second is pressed
  // by its position.
  ASSERT_EQ(bannerButtons.size(), 2U);
  bannerButtons[1]->Pressed();
  const auto* banner = webView.Last("ShowBanner");
  ASSERT_TRUE(banner);
  webView.Raise(Tavrin::WebViewAdClass::Banner, banner->Arguments[0], "shown", "true");
  EXPECT_EQ(factory->Results->back(), "[CrossPromoTesterGUI] Banner Shown");
  EXPECT_TRUE(factory->Press("HideBanner"));
  EXPECT_EQ(webView.Methods().back(), "HideBanner");

  // Config() leaves the query for More Games off, so the answer has to be False.
  EXPECT_TRUE(factory->Press("Is Available MoreGames"));
  EXPECT_EQ(said("[CrossPromo] MoreGames available? False"), 1);
  EXPECT_EQ(section.Placement(), "offline") << "kept for the next show of the overlay";
}

}  // namespace
}  // namespace Ombrel::CrossPromo

namespace Ombrel::CrossPromo {
namespace {

// The states a provider told, by name.
struct StateLog {
  std::vector<std::string> Told;
  Tavrin::Subscription Kept;

  // The handler captures this, so the log must not be moved. Told is declared before Kept: it
  // exists before the first state can arrive and is destroyed only after the subscription.
  explicit StateLog(IAdState& provider)
      : Kept(provider.StateChanged.Subscribe([this](AdState state) { Told.emplace_back(AdStateName(state)); })) {}
};

TEST_F(CrossPromoUnits, AProviderPreparesByWaitingForItsQueueAndTurnsTheAdsEventsIntoStates) {
  screen = {1080, 1920};
  Answer("default",
         {{"interstitial",
           {Promoted({File("page.html", "htmlInterstitialFormat"), Video("intro.mp4", "videoInterstitialFormat")},
                     "/p")}}},
         "lumex", "77");
  // With queues not prepared at the start, the first request for them has to come from a
  // provider's Prepare.
  Start(R"({"CrossPromo": {"prepareQueuesOnInit": false},
            "CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "customServerUrl": ")" +
        server.Address() + R"("}})");
  // This flag is static and shared by the providers of the kind. It is reset because another test
  // may have set it, and then no provider here would ask for the queues.
  CrossPromoInterstitialProvider::DownloadStarted() = false;
  CrossPromoInterstitialProvider provider;
  CrossPromoInterstitialProvider other;
  IAdUnitProvider<IInterstitialAdResult>& contract = provider;
  StateLog states(provider);
  EXPECT_EQ(contract.ExpectedRevenue(), 0);
  Run(1);
  EXPECT_TRUE(Queries("default").empty()) << "nothing asked before a provider prepares";

  contract.Prepare("default");
  // A second provider of the same kind prepares as well, yet the server must see one query,
  // because the shared flag is already set.
  other.Prepare("default");
  EXPECT_TRUE(provider.IsWaiting());
  // A Prepare during a wait logs a line and leaves the running wait alone, so one provider never
  // has two waits.
  contract.Prepare("default");
  EXPECT_TRUE(logged.Contains("Wait for Ad task was not null (still waiting)."));
  ASSERT_TRUE(RunUntil([&] { return contract.State() == AdState::Ready; }, 10));
  EXPECT_EQ(Queries("default").size(), 1U) << "the first prepare of the kind asks for the queues, once";

  // A long wait tells of itself twice.
  CrossPromoRewardedProvider waiting;
  // No rewarded queue is served, so this one stays in Preparing for the whole five seconds.
  waiting.Prepare("default");
  Run(5);
  EXPECT_EQ(waiting.State(), AdState::Preparing);
  EXPECT_EQ(std::ranges::count(logged.Take(), "[CrossPromoRewardedProvider:WaitForAdReady] Waiting for ad."), 2);

  // A prepare while an ad is there is ready at once.
  states.Told.clear();
  contract.Prepare("default");
  EXPECT_THAT(states.Told, ElementsAre("Ready"));

  provider.AddTrackingParameter("af_sub3", "first");
  // The same name again replaces the value: the impression carries af_sub3 once, with fill, after
  // the asset's own parameters.
  provider.AddTrackingParameter("af_sub3", "fill");
  contract.Show("default");
  const auto* shown = webView.Last("ShowInterstitial");
  ASSERT_TRUE(shown);
  webView.Raise(Tavrin::WebViewAdClass::Interstitial, shown->Arguments[0], "shown", "true");
  webView.Raise(Tavrin::WebViewAdClass::Interstitial, shown->Arguments[0], "click", "click");
  // The click is followed through its redirects first, so the Clicked state needs frames. Hiding
  // before it would put Finished ahead of it.
  ASSERT_TRUE(RunUntil([&] { return contract.State() == AdState::Clicked; }, 10));
  webView.Raise(Tavrin::WebViewAdClass::Interstitial, shown->Arguments[0], "hidden");
  Run(0.5);
  // The Ready at the front is left from the Prepare above, as the list was not cleared in between.
  // Show gives WillShow, and the web view's reports give the other three.
  EXPECT_THAT(states.Told, ElementsAre("Ready", "WillShow", "Showing", "Clicked", "Finished"));
  const auto result = contract.CurrentResult();
  EXPECT_TRUE(result->WasSuccess);
  EXPECT_TRUE(result->WasClicked);
  EXPECT_EQ(result->Placement, "default");
  ASSERT_TRUE(Requested("/p/impression", 1));
  EXPECT_EQ(server.RequestsTo("/p/impression")[0].Target,
            "/p/impression?c=77%26af_ad_id%3D5%26af_ad%3Dintro.mp4%26af_sub3%3Dfill");

  // The parameters went with that ad alone.
  contract.Show("default");
  webView.Raise(Tavrin::WebViewAdClass::Interstitial, webView.Last("ShowInterstitial")->Arguments[0], "shown", "true");
  ASSERT_TRUE(Requested("/p/impression", 2));
  // The second ad is shown by the same provider without af_sub3, so the added parameters are
  // dropped once an ad has taken them.
  EXPECT_EQ(server.RequestsTo("/p/impression")[1].Target, "/p/impression?c=77%26af_ad_id%3D5%26af_ad%3Dintro.mp4");
}

// Nothing is ever ready here, so every provider waits on in 500 ms checks until something ends its wait.
TEST_F(CrossPromoUnits, AProvidersWaitForAnAdEndsWithTheProviderTheApplicationOrTheFrameLoop) {
  Start(Config());
  {
    // The provider is destroyed at the end of this block in the middle of its wait. The second of
    // frames after it covers two more checks of 500 ms, which must not reach the destroyed object.
    auto provider = std::make_unique<CrossPromoInterstitialProvider>();
    provider->Prepare("default");
    Run(1);
    ASSERT_TRUE(provider->IsWaiting());
  }
  Run(1);

  CrossPromoRewardedProvider quitting;
  quitting.Prepare("default");
  // Stops between two checks, so only the quit event can have ended the wait when it is tested.
  Run(0.25);
  ASSERT_TRUE(quitting.IsWaiting());
  Core::FrameHost()->ApplicationQuit.Raise();
  EXPECT_FALSE(quitting.IsWaiting()) << "ended at once, not at its next check";

  CrossPromoBannerProvider banner;
  {
    // Made the platform's loop before Prepare, so the wait runs on it. At the end of the block the
    // loop is destroyed and has to end the wait itself.
    Tavrin::FrameLoop dying;
    CrossPromoPlatform platform = CurrentCrossPromoPlatform();
    platform.Loop = &dying;
    UseCrossPromoPlatform(platform);
    banner.Prepare("default");
    ASSERT_TRUE(banner.IsWaiting());
  }
  EXPECT_FALSE(banner.IsWaiting());
  banner.Prepare("default");
  // Only the wait is given up. The state stays Preparing and is not turned into a failure.
  EXPECT_FALSE(banner.IsWaiting()) << "a wait on a loop that has gone ends at once";
  EXPECT_EQ(banner.State(), AdState::Preparing);
}

// As at the end of a run, the frame loop goes before the library: the ads service's units wait for the
// cross-promotion providers, and the waits that the loop's end cancels ask for others while it goes.
TEST_F(CrossPromoUnits, TheShippedAdsServiceOutlivesItsFrameLoopWhileItsProvidersWait) {
  Start(Config());
  // Kept on the heap so that the test can destroy it while the service and its providers are still
  // alive. It becomes the platform's loop only after Start, and the service's timing uses it too.
  auto dying = std::make_unique<Tavrin::FrameLoop>();
  CrossPromoPlatform platform = CurrentCrossPromoPlatform();
  platform.Loop = dying.get();
  UseCrossPromoPlatform(platform);
  // The interstitials prepare every provider at once.
  const auto node = std::make_shared<AdvertisementsConfigNode>();
  node->adUnitConfigs.push_back({.adUnitName = "Interstitial",
                                 .adUnitResultType = "IInterstitialAdResult",
                                 .selectorType = std::string(AdvertisementsConfigNode::DefaultFallbackSelector)});
  auto ads =
      std::make_shared<AdvertisementsService>(AdvertisementsHost{.Registry = ShippedAdvertisements({}),
                                                                 .Timing = std::make_shared<FrameLoopAdsTiming>(*dying),
                                                                 .Configuration = [node] { return node; }});
  ads->Initialize();
  // Eight frames of 0.25 s make 2 s, enough for several 500 ms checks. They are run by hand
  // because the fixture's Run drives its own loop and not this one.
  for (int frame = 0; frame < 8; ++frame) {
    dying->RunFrame(Tavrin::TimeSpan::FromSeconds(0.25));
    Settle();
  }
  const auto interstitials = ads->GetAdUnitController<IInterstitialAdResult>();
  ASSERT_TRUE(interstitials);
  // Cross-promotion's comes after any others of the kind.
  ASSERT_FALSE(interstitials->Providers().empty());
  // A plain pointer into the controller's list, which owns the provider. It is used only up to the
  // Deinitialize below.
  const auto* provider = dynamic_cast<CrossPromoInterstitialProvider*>(interstitials->Providers().back().get());
  ASSERT_TRUE(provider);
  EXPECT_TRUE(provider->IsWaiting());
  EXPECT_TRUE(ads->GetAdUnitController<IMoreGamesAdResult>());

  // The order is the point of the test: first the loop, then the service. The waits must be over
  // as soon as the loop has gone, and Deinitialize must then work without it.
  dying.reset();
  EXPECT_FALSE(provider->IsWaiting());
  ads->Deinitialize();
  ads.reset();
}

struct RewardCase {
  std::string Data;
  bool Rewarded;
};

TEST_F(CrossPromoUnits, TheRewardedProviderTellsWhetherThePageGrantedItsReward) {
  screen = {1080, 1920};
  Answer("default",
         {{"rewarded",
           {Promoted({File("page.html", "htmlRewardedFormat"), Video("intro.mp4", "videoRewardedFormat")}, "/rw")}}});
  Start(Config());
  CrossPromoRewardedProvider provider;
  ASSERT_TRUE(RunUntil([&] { return provider.IsReady(); }, 10));
  // One provider shows two ads in a row without a Prepare between them, and its result has to be
  // fresh each time: a reward from the first must not remain in the second.
  for (const RewardCase& test : std::vector<RewardCase>{{"true", true}, {"false", false}}) {
    SCOPED_TRACE(test.Data);
    provider.Show("default");
    // The provider does not hand out its ad, so the identifier is taken from the web view's call.
    // It is copied, so later calls cannot change it.
    const std::string id = webView.Last("ShowRewarded")->Arguments[0];
    webView.Raise(Tavrin::WebViewAdClass::Rewarded, id, "shown", "true");
    webView.Raise(Tavrin::WebViewAdClass::Rewarded, id, "hidden", test.Data);
    Run(0.5);
    EXPECT_EQ(provider.State(), AdState::Finished);
    // Success means that the ad was shown and closed, and it is true in both cases. Only
    // WasRewarded follows the data of "hidden".
    EXPECT_TRUE(provider.CurrentResult()->WasSuccess);
    EXPECT_EQ(provider.CurrentResult()->WasRewarded, test.Rewarded);
  }
}

TEST_F(CrossPromoUnits, TheBannerProviderShowsAtOnceWithoutWaitingForTheBannersReport) {
  Start(Config());
  CrossPromoBannerProvider provider;
  StateLog states(provider);
  // Without an ad the failure is told within Show itself, and no WillShow comes before it.
  provider.Show("default");
  EXPECT_THAT(states.Told, ElementsAre("ShowFailed")) << "no ad";
  EXPECT_FALSE(provider.CurrentResult()->WasSuccess);

  // The same provider is used after the restart, so it must look up the service anew and not hold
  // on to the one it began with.
  Restart();
  CrossPromoWaterfallSource::CachedWaterfallsResponsesDict().clear();
  Answer("default", {{"banner", {Promoted({Video("intro.webm", "hdBannerFormat")}, "/pb")}}});
  Start(Config());
  ASSERT_TRUE(RunUntil([&] { return provider.IsReady(); }, 10));
  states.Told.clear();
  provider.Show("default");
  // Showing is told before the web view has reported anything. The report, when it comes, tells
  // Showing a second time, so listeners have to accept the repeat.
  EXPECT_THAT(states.Told, ElementsAre("WillShow", "Showing"));
  EXPECT_TRUE(provider.CurrentResult()->WasSuccess);
  const std::string id = webView.Last("ShowBanner")->Arguments[0];
  webView.Raise(Tavrin::WebViewAdClass::Banner, id, "shown", "true");
  EXPECT_THAT(states.Told, ElementsAre("WillShow", "Showing", "Showing"));
  provider.Destroy();
  EXPECT_EQ(webView.Methods().back(), "UnloadBanner");
  // Destroy has already unloaded the banner, so this Hide works without one. The two calls
  // together tell Finished once.
  provider.Hide();
  EXPECT_THAT(states.Told, ElementsAre("WillShow", "Showing", "Showing", "Finished"));
}

TEST_F(CrossPromoUnits, TheMoreGamesProviderShowsThePageAndFinishesWhenItCloses) {
  MoreGamesWaterfallSource::CachedWaterfallsResponse().reset();
  server.Route("/files/more.html", {{.Status = 200, .Headers = {{"Content-Type", "text/html"}}, .Body = "<html>"}});
  MoreGamesResponse page{.htmlUrl = server.Address("/files/more.html")};
  page.clickTargets.insert_or_assign("a", GooglePlay("a", ""));
  server.Route("/api/runtime/MoreGamesQueue", {{.Status = 200, .Body = Tavrin::ToJson(page)}});
  Start(Config(true));
  CrossPromoMoreGamesProvider provider;
  StateLog states(provider);
  // The placement only travels along here: it appears again in the result, while the page comes
  // from the one More Games response.
  provider.Prepare("menu");
  ASSERT_TRUE(RunUntil([&] { return provider.State() == AdState::Ready; }, 10));
  provider.Show("menu");
  // Show has already told WillShow, but the page is opened only after some frames, so its
  // identifier cannot be read earlier.
  ASSERT_TRUE(RunUntil([&] { return webView.Last("ShowMoreGames") != nullptr; }, 10));
  const std::string id = webView.Last("ShowMoreGames")->Arguments[0];
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, id, "shown", "true");
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, id, "hidden");
  EXPECT_THAT(states.Told, ElementsAre("Preparing", "Ready", "WillShow", "Showing", "Finished"));
  EXPECT_EQ(provider.CurrentResult()->Placement, "menu");
  EXPECT_TRUE(provider.CurrentResult()->WasSuccess);
  MoreGamesWaterfallSource::CachedWaterfallsResponse().reset();
}

// Another full-screen ad comes over the More Games page, which closes under it: once that ad has gone, the page is
// shown again. A page that was not on screen when the other ad came stays closed.
TEST_F(CrossPromoUnits, TheMoreGamesUnitShowsItsPageAgainAfterAFullScreenAdThatCameOverIt) {
  MoreGamesWaterfallSource::CachedWaterfallsResponse().reset();
  // Empties the cache on a failed assertion as well, so this page cannot reach the next test.
  const Tavrin::ScopeGuard forget([] { MoreGamesWaterfallSource::CachedWaterfallsResponse().reset(); });
  server.Route("/files/more.html", {{.Status = 200, .Headers = {{"Content-Type", "text/html"}}, .Body = "<html>"}});
  MoreGamesResponse page{.htmlUrl = server.Address("/files/more.html")};
  page.clickTargets.insert_or_assign("a", GooglePlay("a", ""));
  server.Route("/api/runtime/MoreGamesQueue", {{.Status = 200, .Body = Tavrin::ToJson(page)}});
  Start(Config(true));
  const auto node = std::make_shared<AdvertisementsConfigNode>();
  auto ads =
      std::make_shared<AdvertisementsService>(AdvertisementsHost{.Registry = ShippedAdvertisements({}),
                                                                 .Timing = std::make_shared<FrameLoopAdsTiming>(loop),
                                                                 .Configuration = [node] { return node; }});
  ads->Initialize();
  // Declared last and so run first: the service stops while its configuration and the page's cache
  // are still there.
  const Tavrin::ScopeGuard stop([&] { ads->Deinitialize(); });
  const auto controller = ads->GetAdUnitController<IMoreGamesAdResult>();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(GetCrossPromoMoreGamesController(*ads));
  // Counts the page's showings so far. The steps below are told apart by this number: 0, then 1,
  // then 2.
  const auto pages = [this] { return std::ranges::count(webView.Methods(), "ShowMoreGames"); };

  controller->Prepare("menu");
  ASSERT_TRUE(RunUntil([&] { return controller->IsReady(); }, 10));
  // The page is ready but not on screen, so another ad coming and going must not open it.
  ads->RaiseEvent<FullscreenAdShownEvent>();
  ads->RaiseEvent<FullscreenAdHiddenEvent>();
  Run(1);
  EXPECT_EQ(pages(), 0);

  controller->Show("menu");
  ASSERT_TRUE(RunUntil([&] { return pages() == 1; }, 10));
  // Copied now, because after the second showing Last gives the newer call.
  const std::string first = webView.Last("ShowMoreGames")->Arguments[0];
  const std::string hostPage = webView.Last("ShowMoreGames")->Arguments[1];
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, first, "shown", "true");
  ASSERT_EQ(controller->State(), AdState::Showing);
  ads->RaiseEvent<FullscreenAdShownEvent>();
  // The page reports itself closed while the other ad is on screen. It must be remembered as
  // interrupted, and the return waits for the other ad's hidden event.
  webView.Raise(Tavrin::WebViewAdClass::MoreGames, first, "hidden");
  Run(1);
  EXPECT_EQ(pages(), 1) << "nothing while the other ad shows";
  ads->RaiseEvent<FullscreenAdHiddenEvent>();
  ASSERT_TRUE(RunUntil([&] { return pages() == 2; }, 10));
  EXPECT_NE(webView.Last("ShowMoreGames")->Arguments[0], first) << "a new ad";
  EXPECT_EQ(webView.Last("ShowMoreGames")->Arguments[1], hostPage) << "of the same page";
}

}  // namespace
}  // namespace Ombrel::CrossPromo

namespace Ombrel::CrossPromo {
namespace {

TEST(CrossPromoProviders, JoinTheAdsServicesListsByResultTypeAndBringTheMoreGamesUnit) {
  // A registry of its own, filled by this one call, so the lists hold nothing but
  // cross-promotion's entries.
  AdvertisementsRegistry registry;
  AddCrossPromoAdProviders(registry);
  // Gives the providers of a kind in order, then its controllers with a prefix. A kind that is not
  // registered gives an empty list, and a dummy provider would show by its suffix.
  const auto names = [&](std::type_index type) {
    std::vector<std::string> found;
    if (const auto* kind = registry.Find(type)) {
      for (const auto& provider : kind->Providers) {
        found.push_back(provider.Name + (provider.IsDummy ? " (dummy)" : ""));
      }
      for (const auto& controller : kind->Controllers) {
        found.push_back("controller " + controller.Name);
      }
    }
    return found;
  };
  EXPECT_THAT(names(typeid(IBannerAdResult)), ElementsAre("CrossPromoBannerProvider"));
  EXPECT_THAT(names(typeid(IInterstitialAdResult)), ElementsAre("CrossPromoInterstitialProvider"));
  EXPECT_THAT(names(typeid(IRewardedAdResult)), ElementsAre("CrossPromoRewardedProvider"));
  EXPECT_THAT(names(typeid(IMoreGamesAdResult)),
              ElementsAre("CrossPromoMoreGamesProvider", "controller CrossPromoMoreGames"));
  // The factory returns the common provider type. The ads service needs the interface for the
  // result type and the tracking code needs ICrossPromoProvider, so the one object has to offer
  // both.
  const auto made = registry.Find(typeid(IMoreGamesAdResult))->Providers[0].Create();
  EXPECT_TRUE(std::dynamic_pointer_cast<IAdUnitProvider<IMoreGamesAdResult>>(made));
  EXPECT_TRUE(std::dynamic_pointer_cast<ICrossPromoProvider>(made));
}

}  // namespace
}  // namespace Ombrel::CrossPromo
