/*
 * Checks how tracking links are filled in, how they are sent, and which single destination a click
 * opens. The plain tests build a TrackingEvents or a DisplayedAdInfo from Element() and compare
 * strings. The CrossPromoTargets fixture starts the service against the loopback server, and its
 * tests run clicks and impressions, then read the server's requests, the store calls, the opened
 * links and the log. Those recorders keep growing, so the tests clear them or compare differences.
 */
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cross_promo_road.h"
#include "sdk/cross_promo/click_targets.h"
#include "sdk/cross_promo/impression_targets.h"
#include "sdk/cross_promo/tracking_events.h"

namespace Ombrel::CrossPromo {
namespace {

using testing::ElementsAre;

// An element whose creative's video is asset 5, "intro.mp4", of campaign 77.
std::shared_ptr<AdData> Element(std::vector<std::string> clicks = {}, std::vector<std::string> impressions = {}) {
  auto element = std::make_shared<AdData>();
  element->campaignId = "77";
  element->creativeId = "c9";
  element->creativeName = "spring";
  element->clickUrlsRaw = std::move(clicks);
  element->impressionUrlsRaw = std::move(impressions);
  auto video =
      std::make_shared<Asset>(Asset{.LocalUri = {},
                                    .RemoteUri = "https://cdn.example/intro.mp4",
                                    .AssetInfo = CrossPromo::AssetInfo{.assetId = "5", .originalName = "intro.mp4"}});
  element->contents.push_back(Content(nullptr, video));
  return element;
}

// The parameters start as &af_ad_id=5&af_ad=intro.mp4 and are appended percent-encoded, & as %26
// and = as %3D. A server therefore reads them as part of the last query value: c is 77 followed by
// the whole encoded string.
TEST(CrossPromoTracking, LinksGetTheirPlaceholdersAndTheParametersAsOneEncodedString) {
  struct Case {
    std::string Name;
    std::string Url;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      {"the example", "https://t.example/i?c={CAMPAIGN_ID}",
       "https://t.example/i?c=77%26af_ad_id%3D5%26af_ad%3Dintro.mp4"},
      {"without a question mark, placeholders stay", "https://t.example/{CAMPAIGN_ID}",
       "https://t.example/{CAMPAIGN_ID}?%26af_ad_id%3D5%26af_ad%3Dintro.mp4"},
      {"a placeholder twice", "https://t.example/i?a={CREATIVE_ID}&b={CREATIVE_ID}&n={CREATIVE_NAME}",
       "https://t.example/i?a=c9&b=c9&n=spring%26af_ad_id%3D5%26af_ad%3Dintro.mp4"},
      {"the device and a source without metadata", "https://t.example/i?m={DEVICE_MODEL}&r={REGION}&s={SOURCE_APP_ID}",
       "https://t.example/i?m=Phone X&r=FR&s=%26af_ad_id%3D5%26af_ad%3Dintro.mp4"},
  };
  // A platform with only a model and a region makes the expected links independent of the machine.
  // It is shared state, so it is put back to a default one at the end.
  CrossPromoPlatform platform;
  platform.DeviceModel = "Phone X";
  platform.Region = "FR";
  UseCrossPromoPlatform(platform);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    const TrackingEvents tracking(Element());
    EXPECT_THAT(tracking.ProcessUrls({test.Url}), ElementsAre(test.Expected));
  }
  UseCrossPromoPlatform({});
}

// Fields without a value print as (null), flags as True or False, and lists as [ a, b], with [ ]
// for an empty one. The order is pinned by comparing the start and the end of the text.
TEST(CrossPromoTracking, AShownAdTellsEachFieldByNameInOrderForTheLog) {
  const DisplayedAdInfo info{.placementIdentifier = "menu",
                             .clickTrackingUrls = {"a", "b"},
                             .useDefaultPage = true,
                             .alreadyClickedSplit = {"x"},
                             .adData = std::make_shared<AdData>()};
  const std::string text = info.ToString();
  EXPECT_TRUE(
      text.starts_with("placementIdentifier: menu, creationId: (null), promotedAppId: (null), "
                       "promotedAppName: (null), clickTrackingUrls [ a, b], impressionTrackingUrls [ ], "
                       "trackingEvents: (null), DirectClickLink: (null), "))
      << text;
  EXPECT_THAT(text, testing::HasSubstr(", appStoreId: (null), useDefaultPage: True, storeUrl: (null), "));
  EXPECT_THAT(text, testing::HasSubstr(", alreadyImpressed: False, alreadyClickedSplit [ x], additionalAssetParams: "));
  EXPECT_TRUE(text.ends_with(", isMoreGames: False, adData: AdData, ")) << text;
}

TEST(CrossPromoTracking, EmptyLinksGoAndAParameterSetAgainKeepsItsPlace) {
  // Of the two raw links the empty one is dropped. af_ad already stands second, so its new value
  // stays there, while the new af_sub3 goes to the end.
  TrackingEvents tracking(Element({"", "https://t.example/c?x=1"}));
  tracking.AddParameter("af_sub3", "fill");
  tracking.AddParameter("af_ad", "other.mp4");
  EXPECT_THAT(tracking.Clicks(),
              ElementsAre("https://t.example/c?x=1%26af_ad_id%3D5%26af_ad%3Dother.mp4%26af_sub3%3Dfill"));
  // Empty asset values still give both names with nothing after the equals sign. An element with
  // no contents, as below, gives no parameters at all, and only the question mark is added.
  EXPECT_THAT(TrackingEvents("", "").ProcessUrls({"https://t.example/p"}),
              ElementsAre("https://t.example/p?%26af_ad_id%3D%26af_ad%3D"));
  TrackingEvents none(std::make_shared<AdData>());
  EXPECT_THAT(none.ProcessUrls({"https://t.example/p"}), ElementsAre("https://t.example/p?"));

  // Without a tracking object, the links captured with the snapshot, their asset parameters unencoded.
  auto info = DisplayedAdInfo::FromAdData(Element({"https://t.example/c?x=1"}), "default");
  info->trackingEvents = nullptr;
  EXPECT_THAT(info->Clicks(), ElementsAre("https://t.example/c?x=1&af_ad_id=5&af_ad=intro.mp4"));
  EXPECT_EQ(info->additionalAssetParams, "&af_ad_id=5&af_ad=intro.mp4");
}

class CrossPromoTargets : public CrossPromoRoad {
 protected:
  // Consent is set before Start, and it is granted here so that the advertising id can be read.
  CrossPromoTargets() {
    consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Granted}};
    Start();
  }

  // vendorBundleId decides which store a click opens and utmSource gives the utm_source suffix.
  // The click cases change one or two of these fields on the snapshot made here.
  std::shared_ptr<DisplayedAdInfo> Info(std::vector<std::string> clicks) {
    auto element = Element(std::move(clicks));
    element->internalIdentifier = "com.example.app";
    element->bundleId = "com.example.app";
    element->vendorBundleId = "com.android.vending";
    element->utmSource = "cp";
    return DisplayedAdInfo::FromAdData(element, "default");
  }
};

TEST_F(CrossPromoTargets, AndroidLinksCarryTheAdvertisingIdAndTheSystem) {
  // Impressions() returns its links directly and cannot wait, so the id is fetched first for
  // {GAID} to be filled with ad-id-1.
  ASSERT_EQ(Await(service->GetAdvertisingId()), "ad-id-1");
  auto element = Element({}, {"https://t.example/i?g={GAID}&o={OS_VERSION}"});
  EXPECT_THAT(TrackingEventsAndroid(element).Impressions(),
              ElementsAre("https://t.example/i?g=ad-id-1&o=Linux 6%26af_ad_id%3D5%26af_ad%3Dintro.mp4"));
}

// One click: Set edits the snapshot before it, Links are paths on the loopback server, and Store,
// Opened and Requests are what the click must leave behind. An empty Logged checks nothing.
struct ClickCase {
  std::string Name;
  std::function<void(DisplayedAdInfo&)> Set;
  std::vector<std::string> Links;
  std::vector<std::string> Store;
  std::vector<std::string> Opened;
  std::size_t Requests;
  std::string Logged;
};

TEST_F(CrossPromoTargets, AClickTracksItsLinksAndOpensOneDestination) {
  const std::string play = "https://play.google.com/store/apps/details?id=com.example.app";
  server.Route("/to-store", {{.Status = 302, .Headers = {{"Location", play}}}});
  server.Route("/to-other-store",
               {{.Status = 302, .Headers = {{"Location", "https://play.google.com/store/apps/details?id=other"}}}});
  server.Route("/ok", {{.Status = 200}});
  // Redirects to itself, so following it never reaches a page. Only the limit on hops ends the
  // chain, after 10 requests for this one link.
  server.Route("/loop", [this](const LoopbackRequest&) {
    return LoopbackAnswer{.Status = 302, .Headers = {{"Location", server.Address("/loop")}}};
  });
  const std::string deeplink = "OpenDeeplinkWithIntent|com.android.vending|" + play + "|false|lumex";
  const std::vector<ClickCase> cases = {
      {"two store links: the first is taken, both are asked",
       [](DisplayedAdInfo&) {},
       {"/to-store", "/to-other-store"},
       {deeplink},
       {},
       2,
       ""},
      {"clicked before: no tracking, the store page still opens",
       [](DisplayedAdInfo& info) { info.alreadyClicked = true; },
       {"/to-store"},
       {"Open|com.android.vending|https://play.google.com/store/apps/details?id=com.example.app&utm_source=cp"},
       {},
       0,
       ""},
      {"a direct link wins over the store link",
       [](DisplayedAdInfo& info) { info.DirectClickLink = "https://d.example/"; },
       {"/to-store"},
       {},
       {"https://d.example/"},
       1,
       ""},
      {"no store link: the store page the server named",
       [](DisplayedAdInfo& info) { info.storeUrl = "https://s.example/app"; },
       {"/ok"},
       {},
       {"https://s.example/app"},
       1,
       "[CP] Click tracking succeeded with response code OK."},
      {"Amazon with its campaign",
       [](DisplayedAdInfo& info) { info.vendorBundleId = "com.amazon.venezia"; },
       {},
       {"Open|com.amazon.venezia|https://www.amazon.com/gp/mas/dl/android?p=com.example.app&utm_source=cp"},
       {},
       0,
       ""},
      {"no campaign, no suffix",
       [](DisplayedAdInfo& info) { info.utmSource.clear(); },
       {},
       {"Open|com.android.vending|https://play.google.com/store/apps/details?id=com.example.app"},
       {},
       0,
       ""},
      {"an installed app opens itself",
       [](DisplayedAdInfo& info) { info.isInstalled = true; },
       {},
       {"OpenAppDirectly|com.example.app"},
       {},
       0,
       ""},
      {"an unknown store: the web page after the error",
       [](DisplayedAdInfo& info) {
         // The store is chosen by this id, and an unknown one raises the logged error before
         // webUrl is opened. The case has one link but expects 2 requests, so the link is asked
         // twice on this path.
         info.vendorBundleId = "com.unknown.store";
         info.webUrl = "https://w.example/";
       },
       {"/ok"},
       {},
       {"https://w.example/"},
       2,
       "[CP] Could not execute target on Android due to exception: Store no supported! Vendor bundle id: "
       "com.unknown.store."},
      {"an endless chain stops after ten hops",
       [](DisplayedAdInfo& info) { info.storeUrl = "https://s.example/app"; },
       {"/loop"},
       {},
       {"https://s.example/app"},
       10,
       "[CP] Click tracking failed with response code Found."},
  };
  for (const ClickCase& test : cases) {
    SCOPED_TRACE(test.Name);
    std::vector<std::string> clicks;
    for (const std::string& path : test.Links) {
      clicks.push_back(server.Address(path) + "?n={CAMPAIGN_ID}");
    }
    auto info = Info(clicks);
    test.Set(*info);
    // The server keeps the requests of earlier cases, so a case is measured by the difference.
    const std::size_t before = server.Requests().size();
    // The click reports success in each case, even when the tracking fails or the store is
    // unknown, because some destination was opened.
    EXPECT_TRUE(Await(service->ExecuteClickAsync(AdUnit::Interstitial, info)));
    EXPECT_EQ(server.Requests().size() - before, test.Requests);
    EXPECT_EQ(store.Calls, test.Store);
    EXPECT_EQ(links.Opened, test.Opened);
    if (!test.Logged.empty()) {
      EXPECT_TRUE(logged.Contains(test.Logged)) << test.Logged;
    }
    // Store and Opened are compared whole, so what one case recorded must not reach the next.
    store.Calls.clear();
    links.Opened.clear();
  }
}

TEST_F(CrossPromoTargets, ALinkSentWithoutAConnectionIsSentOnceMoreAfterTheNextAnswer) {
  ClickTargetAndroid target;
  // Nothing listens at this address, so the request fails to connect and the link is kept for
  // later. The result is nullopt, as it also is for a plain 200 that leads to no store.
  const std::string lost = Tavrin::Testing::UnusedLoopbackAddress("/lost");
  EXPECT_EQ(Await(target.HandleRedirectClickEvent(lost)), std::nullopt);
  EXPECT_EQ(target.Cached().Count(), 1U);
  EXPECT_TRUE(logged.Contains("[CP] Cached a click tracking link: " + lost));
  server.Route("/ok", {{.Status = 200}});
  EXPECT_EQ(Await(target.HandleRedirectClickEvent(server.Address("/ok"))), std::nullopt);
  // The answer from /ok sets off the second sending of the kept link. That one cannot connect
  // either, yet the link is not kept again; the extra second shows that the count stays at 0.
  ASSERT_TRUE(RunUntil([&] { return target.Cached().Count() == 0; }, 5));
  Run(1);
  EXPECT_EQ(target.Cached().Count(), 0U) << "sent once and dropped, whatever came of it";
}

TEST_F(CrossPromoTargets, ImpressionsSkipBlankLinksAndFallBackToTheRetryingTarget) {
  server.Route("/seen", {{.Status = 200}});
  server.Route("/gone", {{.Status = 404}});
  WebRequestImpressionTarget web;
  DefaultImpressionTarget fallback;
  const auto none = Info({});
  EXPECT_FALSE(Await(web.ExecuteImpression(AdUnit::Banner, none)));
  EXPECT_FALSE(Await(fallback.ExecuteImpression(AdUnit::Banner, none)));
  // Counts GET requests only, so other traffic to the server does not look like an impression.
  const auto gets = [this] {
    return std::ranges::count_if(server.Requests(),
                                 [](const LoopbackRequest& request) { return request.Method == "GET"; });
  };
  EXPECT_EQ(gets(), 0);

  const auto info = Info({});
  // The last argument, false, sends the links as they are. Left out, as two calls further down,
  // the placeholder becomes 77 and the asset parameters are added. One delivered link is enough
  // for true, although the blank one was skipped.
  EXPECT_TRUE(Await(web.ExecuteImpression(info, {"  ", server.Address("/seen?c=1")}, false)));
  EXPECT_TRUE(logged.Contains("[CP] Skipping null, empty, or whitespace impression URL."));
  EXPECT_TRUE(logged.Contains("[CP] Impression tracking link fired -> " + server.Address("/seen?c=1")));
  EXPECT_TRUE(Await(web.ExecuteImpression(info, {server.Address("/seen?c={CAMPAIGN_ID}")})));
  EXPECT_EQ(server.RequestsTo("/seen")[1].Target, "/seen?c=77%26af_ad_id%3D5%26af_ad%3Dintro.mp4");
  EXPECT_FALSE(Await(web.ExecuteImpression(info, {server.Address("/gone")}, false)));
  EXPECT_TRUE(logged.Contains("[CP] Impression tracking failed -> URL: " + server.Address("/gone")));

  // The service walks on to the retrying target only when the first reported nothing.
  info->trackingEvents = nullptr;
  // Without a tracking object the links come from this captured list, so the address is asked
  // exactly as written.
  info->impressionTrackingUrls = {server.Address("/gone")};
  const std::size_t before = server.RequestsTo("/gone").size();
  service->ExecuteImpression(AdUnit::Banner, info, false);
  // The first target gets a 404 and reports nothing, then the retrying one asks as well: at least
  // 2 more requests. The comparison allows for more retries.
  ASSERT_TRUE(RunUntil([&] { return server.RequestsTo("/gone").size() >= before + 2; }, 5));
  EXPECT_TRUE(logged.Contains("[CP] Impression tracking request was failure."));
}

// The server holds its answer to the first link: the target gives up on it after ten seconds and goes on.
TEST_F(CrossPromoTargets, AnImpressionLinkThatGetsNoAnswerIsGivenUpAfterTenSeconds) {
  // The server takes this request and never answers it, so only the target's own limit can end it.
  server.Route("/held", {{.Stall = true}});
  server.Route("/seen", {{.Status = 200}});
  timed.LimitOnLoop = true;
  // Emptied so that entries 0 and 1 are the two links of this test and not requests from the
  // fixture's start.
  timed.Sent.clear();
  timed.SentAt.clear();
  WebRequestImpressionTarget web;
  const auto impression =
      web.ExecuteImpression(Info({}), {server.Address("/held?c=1"), server.Address("/seen?c=2")}, false);
  // A quarter of a second short of the limit: the first link is still awaited and the second has
  // not been sent, so the links go one after another.
  Run(9.75);
  EXPECT_FALSE(impression.IsDone());
  EXPECT_TRUE(server.RequestsTo("/seen").empty());

  ASSERT_TRUE(RunUntilDone([&] { return impression.IsDone(); }, 10));
  EXPECT_TRUE(impression.Result()) << "the second link was delivered";
  ASSERT_EQ(timed.Sent.size(), 2U);
  EXPECT_EQ(timed.Sent[0].Timeout, std::chrono::milliseconds(10000));
  // The second link leaves at the moment the first is given up, with no pause between them.
  EXPECT_EQ(timed.SentAt[1] - timed.SentAt[0], 10);
  EXPECT_TRUE(logged.Contains("[CP] Impression tracking failed -> URL: " + server.Address("/held?c=1") +
                              ", Error: Operation timed out"));
  EXPECT_TRUE(logged.Contains("[CP] Impression tracking link fired -> " + server.Address("/seen?c=2")));
}

}  // namespace
}  // namespace Ombrel::CrossPromo
