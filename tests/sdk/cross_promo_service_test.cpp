/*
 * Drives the cross-promotion service from the server's answer to the filled queues, downloads,
 * clicks and impressions. A test first writes the answers and any consent that must hold from the
 * beginning, then calls Start, lets the loop run, and looks at the controllers, the requests that
 * were sent and the log. Some state is reached through static functions and outlives a service,
 * such as the cached responses and the lists of target types, so tests that depend on it clear or
 * restore it themselves. Without a resolved consent the default queue is not asked for, which is
 * why many tests write a denial before Start.
 */
#include "sdk/cross_promo/cross_promo_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/json/json.h"
#include "base/scope_guard.h"
#include "cross_promo_road.h"
#include "sdk/assets/assets_service.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/metadata.h"
#include "sdk/core/threads.h"
#include "sdk/cross_promo/waterfall_source.h"

namespace Ombrel::CrossPromo {
namespace {

using Tavrin::Testing::LoopbackAnswer;
using Tavrin::Testing::LoopbackRequest;
using testing::ElementsAre;
using testing::HasSubstr;

// One row of the table below. Screen and Installer go into the fixture before Start; Unit is the
// name the server uses and Controller the enum value whose queue is then read, so the two must
// mean the same unit. Expected has the format of Elements, and an empty LogPart skips the log
// check.
struct AnswerCase {
  std::string Name;
  ScreenSize Screen;
  std::string Installer;
  std::string Unit;
  std::vector<std::optional<Item>> Items;
  AdUnit Controller;
  std::vector<std::string> Expected;
  std::string LogPart;
};

TEST_F(CrossPromoRoad, EachAnswerFillsItsUnitsQueueWithTheCreativesThatSuitTheScreenAndTheStore) {
  // The two sizes are the same numbers swapped, so just the orientation differs. With the same
  // files on offer, page p1 is paired with v1 on the upright screen and with l1 on the lying one.
  const ScreenSize portrait{1080, 1920};
  const ScreenSize landscape{1920, 1080};
  // The order of files in an answer differs from the expected one where a choice is tested: the
  // banner lists sd before hd and still yields hd, and the icons list big before gif and yield
  // gif. Format names match whatever their case, so HDEMBEDDEDFORMAT gives e2. Several matching
  // files of one item become several contents of one element, as in "-|e1 -|e2", not several
  // elements.
  const std::vector<AnswerCase> cases = {
      {"embedded videos",
       landscape,
       "",
       "embedded",
       {Item{"a",
             {File("e1", "hdEmbeddedFormat"), File("x", "hdBannerFormat"), File("e2", "HDEMBEDDEDFORMAT")},
             GooglePlay("a")}},
       AdUnit::EmbeddedSquare,
       {"a com.android.vending cp -|e1 -|e2"},
       ""},
      {"banner: hd before sd, an app without Google Play left out",
       landscape,
       "",
       "banner",
       {Item{"a", {File("sd", "sdBannerFormat"), File("hd", "hdBannerFormat")}, GooglePlay("a", "")},
        Item{"b", {File("hd", "hdBannerFormat")}, CrossPromoClickTarget{}}},
       AdUnit::Banner,
       {"a com.android.vending kestro_crosspromo https://cdn.example/banner.html|hd"},
       "There is missing a click target. The entry will be skipped! ProductName: b name. ProductId: b"},
      {"interstitial upright: pairs, then the split page alone",
       portrait,
       "",
       "interstitial",
       {Item{"a",
             {File("p1", "htmlInterstitialFormat"), File("p2", "htmlInterstitialFormat", true),
              File("v1", "videoInterstitialFormat"), File("l1", "videoInterstitialFormatLandscape")},
             GooglePlay("a")}},
       AdUnit::Interstitial,
       {"a com.android.vending cp p1|v1 p2|-"},
       ""},
      {"interstitial lying: upright pages with lying videos",
       landscape,
       "",
       "interstitial",
       {Item{"a",
             {File("p1", "htmlInterstitialFormat"), File("v1", "videoInterstitialFormat"),
              File("l1", "videoInterstitialFormatLandscape")},
             GooglePlay("a")}},
       AdUnit::Interstitial,
       {"a com.android.vending cp p1|l1"},
       ""},
      {"rewarded More Games page",
       portrait,
       "",
       "rewarded",
       {Item{"a", {File("m", "htmlRewardedFormat", false, true)}, GooglePlay("a")}},
       AdUnit::Rewarded,
       {"a com.android.vending cp m|-"},
       ""},
      {"icons: the animated one first",
       landscape,
       "",
       "interactiveIcons",
       {Item{
           "a", {File("big", "bigInteractiveIconsFormat"), File("gif", "gifInteractiveIconFormat")}, GooglePlay("a")}},
       AdUnit::InteractiveIcon,
       {"a com.android.vending cp https://cdn.example/banner.html|gif"},
       ""},
      {"installed from Amazon: its store, else Google Play",
       landscape,
       "com.amazon.venezia",
       "embedded",
       {Item{"a",
             {File("e1", "hdEmbeddedFormat")},
             {.googlePlay = CrossPromoAndroidTarget{.bundleId = "a.play"},
              .amazonStore = CrossPromoAndroidTarget{.url = "https://amazon.example/a", .bundleId = "a.amazon"}}},
        Item{"b", {File("e2", "hdEmbeddedFormat")}, GooglePlay("b")}},
       AdUnit::EmbeddedSquare,
       {"a.amazon com.amazon.venezia kestro_crosspromo -|e1", "b com.android.vending cp -|e2"},
       "Source platform is amazon, but click targets for this platform were not included. Defaulting to Google Play "
       "Store."},
      {"malformed items are skipped one by one",
       landscape,
       "",
       "embedded",
       {std::nullopt, Item{"noassets", {}, GooglePlay("noassets")},
        Item{"halfanalytics",
             {File("e1", "hdEmbeddedFormat")},
             GooglePlay("halfanalytics"),
             CrossPromoAnalytics{.onClick = std::vector<CrossPromoAnalyticsItem>{}, .onImpression = std::nullopt}},
        Item{"novideo", {File("x", "hdBannerFormat")}, GooglePlay("novideo")},
        Item{"ok", {File("e1", "hdEmbeddedFormat")}, GooglePlay("ok")}},
       AdUnit::EmbeddedSquare,
       {"ok com.android.vending cp -|e1"},
       "Malformed ad metadata. The ad will be skipped."},
      {"No Fill keeps what the unit had",
       landscape,
       "",
       "banner",
       {},
       AdUnit::Banner,
       {},
       "[CPWaterfallSource] No Fill. Response for Banner was successful, but the queue is empty."},
  };
  for (const AnswerCase& test : cases) {
    SCOPED_TRACE(test.Name);
    screen = test.Screen;
    packages.Installer = test.Installer;
    Answer("default", {{test.Unit, test.Items}});
    // A denial counts as a resolved consent, so the default queue is asked for during Start. With
    // an empty list the query would wait and the condition below would not be met.
    consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
    Start();
    ASSERT_TRUE(RunUntil([&] { return !Queries("default").empty(); }, 5));
    // The arrival of the query shows just that it was sent. This further run gives the answer time
    // to come back and fill the queue.
    Run(1);
    EXPECT_EQ(Elements(test.Controller), test.Expected);
    if (!test.LogPart.empty()) {
      EXPECT_TRUE(logged.Contains(test.LogPart)) << test.LogPart;
    }
    Restart();
    // The cache is static and outlives the restarted service, so it is cleared to keep one row's
    // answer out of the next. The log is taken for the same reason: a LogPart must come from its
    // own row.
    CrossPromoWaterfallSource::CachedWaterfallsResponsesDict().clear();
    logged.Take();
  }
}

TEST_F(CrossPromoRoad, QueuesWaitForTheAdvertisingConsentAndEveryRealChangeAsksAgain) {
  Answer("default", {{"embedded", {Item{"a", {File("e1", "hdEmbeddedFormat")}, GooglePlay("a")}}}});
  // The consent list is still empty here, which the service treats as unresolved.
  Start();
  Run(1);
  // Unknown: only the queue kept for offline play goes out, with the zero id.
  EXPECT_TRUE(Queries("default").empty());
  ASSERT_EQ(Queries("offline").size(), 1U);
  EXPECT_EQ(Queries("offline")[0].idfa, "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(logged.Contains("Waiting for advertising identifier consent resolution..."));

  // Denied settles the wait just as Granted does. The query goes out, but with the zero id in both
  // id fields.
  consent->Set(ConsentStatus::Denied);
  Run(1);
  ASSERT_EQ(Queries("default").size(), 1U);
  const CrossPromoWaterfallQuery denied = Queries("default")[0];
  EXPECT_EQ(denied.idfa, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(denied.gaid, denied.idfa);
  EXPECT_EQ(denied.productId, "lumex");
  EXPECT_EQ(denied.userCountry, "DE");
  EXPECT_EQ(denied.osType, "android");
  EXPECT_EQ(denied.supportedClickTargets, (std::vector<std::string>{"android", "web"}));
  EXPECT_EQ(denied.resolution->width, 1920);
  // These two are absent from the query, not sent as empty strings.
  EXPECT_EQ(denied.idfv, std::nullopt);
  EXPECT_EQ(denied.userAgent, std::nullopt);

  // Going from Denied to Granted is a real change, so the queue is asked for a second time, now
  // with the id from GrantedAdvertisingId.
  consent->Set(ConsentStatus::Granted);
  Run(1);
  ASSERT_EQ(Queries("default").size(), 2U);
  EXPECT_EQ(Queries("default")[1].idfa, "ad-id-1");
  // The event is raised again with the same status. The service compares it with the last one and
  // sends nothing, so the count stays at 2.
  consent->Set(ConsentStatus::Granted);
  Run(1);
  EXPECT_EQ(Queries("default").size(), 2U);
  EXPECT_TRUE(logged.Contains("[CPWaterfallSource] consent status not actually changed"));
  // Each delivery appends to the placement's queue.
  EXPECT_EQ(Elements(AdUnit::EmbeddedSquare).size(), 2U);
}

TEST_F(CrossPromoRoad, TheOfflineQueueKeepsTheLastGoodAnswerAndFallsBackToIt) {
  Answer("offline",
         {{"rewarded",
           {Item{"a", {File("v", "videoRewardedFormat"), File("h", "htmlRewardedFormat")}, GooglePlay("a")}}}});
  // Kept as the exact text, because the file is compared with the body as it was sent.
  const std::string good = answers.at("offline").Body;
  Start();
  Run(1);
  const std::string file = CachedResponseFileName("offline");
  EXPECT_EQ(FileUtility::ReadTextFile(file, TargetDirectory::PersistentDataPath), good);
  // The answer lists the video before the page, yet the element reads "h|v": the place in a
  // content follows from the format, not from the order of the files.
  EXPECT_THAT(Elements(AdUnit::Rewarded, "offline"), ElementsAre("a com.android.vending cp h|v"));

  // A malformed or empty answer is processed, but does not replace the kept one.
  for (const std::string broken : {"{not json", "", "null"}) {
    Restart();
    AnswerText("offline", broken);
    Start();
    Run(1);
    EXPECT_EQ(FileUtility::ReadTextFile(file, TargetDirectory::PersistentDataPath), good) << broken;
  }
  EXPECT_TRUE(logged.Contains("Exception occured while querying for ads. Exception:"));

  // Unreachable, the kept answer fills the queue; no retry runs for it.
  Restart();
  // With the cache in memory emptied, the elements expected below can come just from the file.
  CrossPromoWaterfallSource::CachedWaterfallsResponsesDict().clear();
  const std::string unused = Tavrin::Testing::UnusedLoopbackAddress();
  Start(Configuration(unused));
  Run(1);
  // No consent is set, so the default queue stays unasked and the offline query is the one request
  // to this address. A retry would make the count 2.
  EXPECT_EQ(std::ranges::count_if(timed.Sent, [&](const auto& sent) { return sent.Url.starts_with(unused); }), 1);
  EXPECT_THAT(Elements(AdUnit::Rewarded, "offline"), ElementsAre("a com.android.vending cp h|v"));
  // The failed connection alone puts the app offline; the test does not set the flag itself.
  EXPECT_TRUE(service->IsAppOffline());
}

TEST_F(CrossPromoRoad, WithoutAServerAddressNothingIsAskedAndTheKeptAnswerStillServes) {
  Answer("offline", {{"banner", {Item{"a", {File("hd", "hdBannerFormat")}, GooglePlay("a")}}}});
  // The file is written by hand before Start, in the place where the service keeps its last good
  // answer, because without a server address no query could bring one.
  FileUtility::WriteTextFile(CachedResponseFileName("offline"), answers.at("offline").Body,
                             TargetDirectory::PersistentDataPath);
  // Lets the default queue get as far as its own attempt, so that the log has a line for each of
  // the two queues.
  consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
  Start(R"({"CrossPromoWaterfallSourceConfigNode": {"bannerHtmlContainer": "https://cdn.example/banner.html"}})");
  Run(1);
  EXPECT_TRUE(server.RequestsTo("/api/").empty());
  // The check above covers the loopback server; this one covers requests to other addresses as
  // well.
  EXPECT_TRUE(std::ranges::none_of(timed.Sent, [](const auto& sent) { return sent.Method == "POST"; }));
  EXPECT_TRUE(logged.Contains("No cross-promotion server address is set; queue offline is not asked for."));
  EXPECT_TRUE(logged.Contains("No cross-promotion server address is set; queue default is not asked for."));
  EXPECT_THAT(Elements(AdUnit::Banner, "offline"),
              ElementsAre("a com.android.vending cp https://cdn.example/banner.html|hd"));
}

TEST_F(CrossPromoRoad, CreativesAreFetchedAheadOnceEachAndMakeTheirElementsReady) {
  const LoopbackAnswer video{.Status = 200, .Headers = {{"Content-Type", "video/webm"}}, .Body = "frames"};
  server.Route("/files/shared", {video});
  server.Route("/files/other", {video});
  // Items a and b point at the same file, while c names one for which no route is set. The order
  // matters, as the test walks the queue from a to c.
  Answer("default", {{"embedded",
                      {Item{"a", {File("shared", "hdEmbeddedFormat")}, GooglePlay("a")},
                       Item{"b", {File("shared", "hdEmbeddedFormat")}, GooglePlay("b")},
                       Item{"c", {File("missing", "hdEmbeddedFormat")}, GooglePlay("c")}}}});
  consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
  Start();
  ASSERT_TRUE(RunUntil([&] { return service->IsAdAvailable(AdUnit::EmbeddedSquare); }, 10));
  auto& controller = dynamic_cast<AdUnitControllerBase&>(service->GetAdUnitController(AdUnit::EmbeddedSquare));
  const auto& elements = controller.Queues().at("default")->Elements();
  const std::string local = elements[0]->localContentAssetUrl();
  // Just the beginning of the file name is checked, since what follows the underscore is not fixed
  // here.
  EXPECT_THAT(local, HasSubstr("Temp/shared_"));
  EXPECT_TRUE(std::filesystem::exists(local));
  // The shared file is on disk by now, but an element gets its local path when the queue reaches
  // it, so b has none yet.
  EXPECT_EQ(elements[1]->localContentAssetUrl(), "");

  // The impression moves the queue on: the next element's file arrived already, so it is ready without a download.
  controller.AdvanceQueue("default");
  EXPECT_EQ(elements[1]->localContentAssetUrl(), local);
  // One request served both a and b.
  EXPECT_EQ(server.RequestsTo("/files/shared").size(), 1U);

  // A file that failed is not fetched again while the manager lives.
  controller.AdvanceQueue("default");
  Run(1);
  EXPECT_EQ(server.RequestsTo("/files/missing").size(), 1U);
  EXPECT_TRUE(logged.Contains("[CP] Could not download asset " + server.Address("/files/missing")));
  // Asks the manager directly, past the queue. The address is known to have failed, so no second
  // request is sent and the element stays without a local path.
  service->DownloadManager().QueueAssetDownload(server.Address("/files/missing"), true, elements[2], 2);
  Run(1);
  EXPECT_EQ(server.RequestsTo("/files/missing").size(), 1U);
  EXPECT_EQ(elements[2]->localContentAssetUrl(), "");
}

TEST_F(CrossPromoRoad, AtMostThreeDownloadsRunAndAFileAskedForAgainMovesAhead) {
  Start();
  AssetsDownloadManager& manager = service->DownloadManager();
  // While offline, the failures start nothing more.
  NetworkHandler::SetOffline(true);
  std::vector<std::shared_ptr<AdData>> elements;
  // Five files against a limit of three: s1 to s3 start at once, s4 and s5 wait. Each element has
  // a video and no page, so it depends on one file.
  for (int index = 1; index <= 5; ++index) {
    const std::string path = "/files/s" + std::to_string(index);
    server.Route(path, {{.Status = 404}});
    WaterfallEntry entry{.internalId = "app"};
    entry.contents.emplace_back(nullptr, std::make_shared<Asset>(Asset{.RemoteUri = server.Address(path)}));
    elements.push_back(AdData::FromWaterfallEntry(entry));
    manager.QueueAssetDownload(server.Address(path), true, elements.back(), 2);
  }
  EXPECT_EQ(manager.ActiveDownloads(), 3);
  // A running download has left the waiting list, so s3 is not queued although it is unfinished.
  EXPECT_FALSE(manager.IsQueued(server.Address("/files/s3")));
  EXPECT_EQ(manager.WaitingPriority(server.Address("/files/s5")), 2.0F);
  // Asking again for a waiting file halves its priority value, and the lower value goes first. The
  // 2 passed here does not reset it: s5 goes from 2 to 1 and then to 0.5.
  manager.QueueAssetDownload(server.Address("/files/s5"), true, elements[4], 2);
  EXPECT_EQ(manager.WaitingPriority(server.Address("/files/s5")), 1.0F);
  manager.QueueAssetDownload(server.Address("/files/s5"), true, elements[4], 2);
  EXPECT_EQ(manager.WaitingPriority(server.Address("/files/s5")), 0.5F);

  // The three running downloads end with 404. Being offline, the manager neither logs them as
  // failed nor starts s4 and s5, which stay in the waiting list.
  Settle();
  EXPECT_EQ(manager.ActiveDownloads(), 0);
  EXPECT_TRUE(manager.IsQueued(server.Address("/files/s4")));
  EXPECT_TRUE(manager.IsQueued(server.Address("/files/s5")));
  EXPECT_FALSE(logged.Contains("[CP] Could not download asset"));
  // The path is a common beginning of s1 to s5, so 3 means that the two waiting files did not
  // reach the server.
  EXPECT_EQ(server.RequestsTo("/files/s").size(), 3U);
}

TEST_F(CrossPromoRoad, QueuesAreAskedForOnceEachWhenPreparedAndTheOfflineQueueLast) {
  // "shop" is listed twice on purpose, and with prepareQueuesOnInit off the start must send no
  // query at all.
  Start(R"({"CrossPromo": {"prepareQueuesOnInit": false, "additionalQueues": ["shop", "shop", "map"]},
            "CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "customServerUrl": ")" +
        server.Address() + R"("}})");
  Run(1);
  EXPECT_TRUE(server.RequestsTo("/api/").empty());
  EXPECT_TRUE(logged.Contains("[CP] Initialized without queues."));
  service->PrepareQueues();
  // The second call must add nothing: the doubled name and the doubled call still leave one query
  // for each queue.
  service->PrepareQueues();
  Run(1);
  std::vector<std::string> asked;
  for (const auto& request : server.RequestsTo("/api/runtime/queue")) {
    asked.push_back(Tavrin::FromJson<CrossPromoWaterfallQuery>(request.Body).queueName.value_or(""));
  }
  // Queries under way together may reach the server in varying order, so the arrivals are compared
  // without order. That the offline queue comes last is checked on the sending side below.
  EXPECT_THAT(asked, testing::UnorderedElementsAre("shop", "map", "offline"));
  EXPECT_EQ(timed.Sent.back().Body.find("\"queueName\":\"offline\"") != std::string::npos, true);
}

TEST_F(CrossPromoRoad, TheServiceAsksTheOfflineQueueWhileTheLastRequestFoundNoConnection) {
  // Just the offline queue gets an answer. Its element has a page and a video, so both files have
  // routes below.
  Answer("offline",
         {{"interstitial",
           {Item{"a", {File("v", "videoInterstitialFormat"), File("h", "htmlInterstitialFormat")}, GooglePlay("a")}}}});
  server.Route("/files/v", {{.Status = 200, .Headers = {{"Content-Type", "video/webm"}}, .Body = "v"}});
  server.Route("/files/h", {{.Status = 200, .Headers = {{"Content-Type", "text/html"}}, .Body = "<p>"}});
  Start();
  ASSERT_TRUE(RunUntil(
      [&] { return service->GetAdUnitController(AdUnit::Interstitial).IsAdAvailableForPlacement("offline"); }, 10));
  EXPECT_FALSE(service->IsAdAvailable(AdUnit::Interstitial, "default")) << "only the offline queue has the element";
  // From here a question about "default" is answered from the offline queue, though "default"
  // itself still has no element. An empty placement is refused even so.
  NetworkHandler::SetOffline(true);
  EXPECT_TRUE(service->IsAdAvailable(AdUnit::Interstitial, "default"));
  EXPECT_FALSE(service->IsAdAvailable(AdUnit::Interstitial, ""));
  EXPECT_TRUE(service->IsAppOffline());
  EXPECT_FALSE(service->IsFullscreenAdCurrentlyDisplayed());
  // One value above and one below the accepted range: both calls must throw, not read past the end
  // of a table.
  EXPECT_THROW(service->GetAdUnitController(static_cast<AdUnit>(6)), std::out_of_range);
  EXPECT_THROW(service->GetAdUnitConfiguration(static_cast<AdUnit>(-1)), std::out_of_range);
}

TEST_F(CrossPromoRoad, MoreGamesGetsItsPageAndEachAppsStoreOnceFetched) {
  // The answer is kept in a static cache that would outlive the test, so it is reset both here and
  // at the end.
  MoreGamesWaterfallSource::CachedWaterfallsResponse().reset();
  MoreGamesResponse page{.htmlUrl = "https://cdn.example/more.html"};
  page.clickTargets.insert_or_assign("a", GooglePlay("a", ""));
  // An app without a store is logged and left out, so of the two apps one ad info remains.
  page.clickTargets.insert_or_assign("nostore", CrossPromoClickTarget{});
  page.analytics.insert_or_assign(
      "a", CrossPromoAnalytics{.onClick = std::vector<CrossPromoAnalyticsItem>{{.uri = "https://t.example/c",
                                                                                .openInForeground = true}},
                               .onImpression = std::vector<CrossPromoAnalyticsItem>{{.uri = "https://t.example/i"}}});
  server.Route("/api/runtime/MoreGamesQueue", {{.Status = 200, .Body = Tavrin::ToJson(page)}});
  consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
  Start(R"({"CrossPromoWaterfallSourceConfigNode": {"useProductionServer": false, "queryForMoreGames": true,
            "customServerUrl": ")" +
        server.Address() + R"("}})");
  Run(1);
  MoreGamesController& moreGames = service->MoreGames();
  EXPECT_EQ(moreGames.ContentUrl(), "https://cdn.example/more.html");
  EXPECT_TRUE(moreGames.IsAdAvailableForPlacement("anything"));
  ASSERT_EQ(moreGames.GetAdInfos().size(), 1U);
  const DisplayedAdInfo& info = *moreGames.GetAdInfos().at("a");
  EXPECT_THAT(info.clickTrackingUrls, ElementsAre("https://t.example/c"));
  EXPECT_THAT(info.impressionTrackingUrls, ElementsAre("https://t.example/i"));
  EXPECT_EQ(info.vendorBundleId, "com.android.vending");
  EXPECT_EQ(info.utmSource, "") << "More Games gets no default campaign";
  EXPECT_TRUE(logged.Contains("There is missing a click target. The entry will be skipped!. ProductId: nostore"));
  const auto query =
      Tavrin::FromJson<CrossPromoWaterfallQuery>(server.RequestsTo("/api/runtime/MoreGamesQueue")[0].Body);
  // This query asks for a single unit and leaves out the queue name and the system version.
  EXPECT_EQ(query.adUnits, (std::vector<std::string>{"moreGames"}));
  EXPECT_EQ(query.queueName, std::nullopt);
  EXPECT_EQ(query.osVersion, std::nullopt);

  // A later consent change processes the first answer again, without asking.
  consent->Set(ConsentStatus::Granted);
  Run(1);
  EXPECT_EQ(server.RequestsTo("/api/runtime/MoreGamesQueue").size(), 1U);
  EXPECT_EQ(moreGames.GetAdInfos().size(), 1U);
  MoreGamesWaterfallSource::CachedWaterfallsResponse().reset();
}

TEST_F(CrossPromoRoad, SelectorDataComesWithTheQueueOrNoneAfterItsTimeOut) {
  Answer("default", {{"embedded", {Item{"a", {File("e", "hdEmbeddedFormat")}, GooglePlay("a")}}}});
  {
    const std::scoped_lock lock(answersMutex);
    auto response = Tavrin::FromJson<CrossPromoWaterfallResponse>(answers.at("default").Body);
    response.queues[0].selectorData = SelectorData{.adUnit = "embedded", .payerPattern = "cc", .timeoutMs = 9};
    answers.at("default").Body = Tavrin::ToJson(response);
  }
  consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
  Start();
  const auto selector = service->GetPatternSelectorDataAsync(AdUnit::EmbeddedSquare, {}, std::nullopt);
  const auto data = Await(selector, 5);
  ASSERT_TRUE(data.has_value());
  // Fields without a value do not appear, and the text keeps its closing comma and space.
  EXPECT_EQ(data->ToString(), "Payer: cc, Timeout: 9, ");
  // No queue of this name is prepared, so no answer can bring its data and just the time-out ends
  // the wait.
  const auto never = service->GetPatternSelectorDataAsync(AdUnit::Banner, "never", {}, std::nullopt);
  // The task is open after 29.5 and done after 30.5, which places the time-out between the two.
  Run(29.5);
  EXPECT_FALSE(never.IsDone());
  Run(1);
  ASSERT_TRUE(never.IsDone());
  // The time-out ends the task with an empty result, not with an exception.
  EXPECT_EQ(never.Result(), std::nullopt);
  EXPECT_TRUE(logged.Contains("[CPWaterfallSource] Timeout waiting for selector data for queue never"));
  EXPECT_TRUE(logged.Contains("[CP] Waterfall source returned null selector data for ad unit Banner and queue never."));
}

// A target that answers as told, or throws, and notes each call.
class ScriptedTarget final : public IClickTarget, public IImpressionTarget {
 public:
  // The calls are kept by reference and must outlive the target. Both targets write to one list,
  // so it shows the order between them.
  ScriptedTarget(std::string name, std::int32_t priority, std::vector<std::string>& calls)
      : name(std::move(name)), priority(priority), calls(calls) {}

  std::int32_t Priority() const override { return priority; }
  void Initialize() override {}
  void Deinitialize() override {}
  Tavrin::Task<bool> ExecuteClick(AdUnit, std::shared_ptr<DisplayedAdInfo>) override { return Answer("click"); }
  Tavrin::Task<bool> ExecuteClick(AdUnit, std::shared_ptr<DisplayedAdInfo>, std::string,
                                  std::vector<std::string>) override {
    return Answer("split click");
  }
  Tavrin::Task<bool> ExecuteImpression(AdUnit, std::shared_ptr<DisplayedAdInfo>) override {
    return Answer("impression");
  }
  Tavrin::Task<bool> ExecuteImpression(std::shared_ptr<DisplayedAdInfo>, std::vector<std::string>) override {
    return Answer("links");
  }
  Tavrin::Task<bool> ExecuteImpression(std::shared_ptr<DisplayedAdInfo>, std::vector<std::string>, bool) override {
    return Answer("links");
  }

  bool Throws = false;
  bool Handles = false;

 private:
  Tavrin::Task<bool> Answer(const std::string& what) {
    // Noted before the throw, so a broken target still shows up in the list. Throws wins over
    // Handles, since the exception comes before the result.
    calls.push_back(name + " " + what);
    if (Throws) {
      throw std::runtime_error(name + " broke");
    }
    co_return Handles;
  }

  std::string name;
  std::int32_t priority;
  std::vector<std::string>& calls;
};

TEST_F(CrossPromoRoad, ClicksAndImpressionsWalkTheTargetsFromTheHighestPriorityUntilOneHandlesThem) {
  std::vector<std::string> calls;
  auto low = std::make_shared<ScriptedTarget>("low", 1, calls);
  auto high = std::make_shared<ScriptedTarget>("high", 100, calls);
  // The high target reports that it did not handle the click, so the walk has to go on to the low
  // one.
  low->Handles = true;
  // The lists are shared by all services, so copies are captured before the change. The guard puts
  // them back even when an ASSERT leaves the test early.
  const Tavrin::ScopeGuard restore([clicks = ClickTargetTypes(), impressions = ImpressionTargetTypes()] {
    ClickTargetTypes() = clicks;
    ImpressionTargetTypes() = impressions;
  });
  // Low is listed first although it has the lower priority, so the order of the calls proves the
  // sorting. The factories return the same two objects, which lets the test change their behaviour
  // after Start.
  ClickTargetTypes() = {{"Low", [low] { return low; }}, {"High", [high] { return high; }}};
  ImpressionTargetTypes() = {{"Low", [low] { return low; }}, {"High", [high] { return high; }}};
  Answer("default", {{"embedded", {Item{"a", {File("e", "hdEmbeddedFormat")}, GooglePlay("a")}}}});
  consent->Consents = {{.Type = ConsentType::AdvertisingIdentifier, .Status = ConsentStatus::Denied}};
  Start();
  Run(1);
  EXPECT_EQ(service->MoreGames().ClickTarget(), high) << "More Games clicks through the highest priority";
  const auto info = std::make_shared<DisplayedAdInfo>(DisplayedAdInfo{.placementIdentifier = "default"});
  EXPECT_TRUE(Await(service->ExecuteClickAsync(AdUnit::EmbeddedSquare, info)));
  high->Throws = true;
  // A click survives a broken target: the error is logged, the low target is still asked, and its
  // result makes this true.
  EXPECT_TRUE(Await(service->ExecuteClickAsync(AdUnit::EmbeddedSquare, info)));
  EXPECT_TRUE(logged.Contains("[CP] Click aborted with error: high broke"));
  EXPECT_THAT(calls, ElementsAre("high click", "low click", "high click", "low click"));

  // A broken target ends the walk of an ad's own impression; the queue moves on only when asked.
  calls.clear();
  auto& controller = dynamic_cast<AdUnitControllerBase&>(service->GetAdUnitController(AdUnit::EmbeddedSquare));
  // Here the exception stops the walk, so the low target is not called. The index stays at 0
  // because the last argument does not ask to advance.
  service->ExecuteImpression(AdUnit::EmbeddedSquare, info, false);
  EXPECT_EQ(controller.Queues().at("default")->CurrentAdIndex(), 0);
  EXPECT_TRUE(logged.Contains("[cp] Error when processing impression: high broke."));
  // With links given, the walk goes on after the error, so "low links" follows "high links". The
  // log prefix also tells the two ways apart.
  service->ExecuteImpression(info, {"https://t.example/i"});
  EXPECT_TRUE(logged.Contains("[CP] Error when processing impression: high broke."));
  high->Throws = false;
  service->ExecuteImpression(AdUnit::EmbeddedSquare, info, true);
  EXPECT_EQ(controller.Queues().at("default")->CurrentAdIndex(), 1);
  // One call from the broken walk, two from the links and two from the last impression, where the
  // high target no longer throws but still does not handle it.
  EXPECT_THAT(calls, ElementsAre("high impression", "high links", "low links", "high impression", "low impression"));
}

TEST_F(CrossPromoRoad, AnAdvertisingIdThatIsNotGivenLeavesTheZeroId) {
  // Must come before Start, so that the first request for the id already goes to this service.
  advertising = std::make_shared<DesktopAdvertisingIdService>();
  Start();
  EXPECT_EQ(Await(service->GetAdvertisingId()), "00000000-0000-0000-0000-000000000000");
  // The zero id is cached like a real one, so later readers get it without asking again.
  EXPECT_EQ(service->CachedAdvertisingId(), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
}  // namespace Ombrel::CrossPromo
