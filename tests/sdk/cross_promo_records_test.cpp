/*
 * Checks the module's records and the queues built from them, without any network. The first tests
 * pin down validity rules, default settings, and the exact JSON and names exchanged with the
 * server. The filter tests decide which apps may be promoted. The queue tests hand entries to a
 * controller, which sorts them into one queue per placement; Arrive then plays the part of a
 * finished download, and the queue is asked for its next ready element. The platform is global, so
 * each test that sets it also clears it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "sdk/core/exceptions.h"
#include "sdk/cross_promo/ad_filter.h"
#include "sdk/cross_promo/ad_queue.h"
#include "sdk/cross_promo/assets_download_manager.h"
#include "sdk/cross_promo/controllers.h"
#include "sdk/cross_promo/platform.h"
#include "sdk/cross_promo/protocol.h"
#include "sdk/cross_promo/records.h"
#include "sdk_fixture.h"

namespace Ombrel::CrossPromo {
namespace {

using testing::ElementsAre;

// An asset known by its address alone, with no local file yet; without info it has no facts at
// all, which differs from facts left at their defaults.
std::shared_ptr<Asset> Remote(std::string url, std::optional<AssetInfo> info = std::nullopt) {
  return std::make_shared<Asset>(Asset{.LocalUri = {}, .RemoteUri = std::move(url), .AssetInfo = std::move(info)});
}

// The first argument is the page, the second the video. A video is enough by itself, but a page
// that comes with it must have an address. A page alone counts only when its facts mark it as
// split screen or More Games, and it is a split ad only in the first of these cases.
TEST(CrossPromoRecords, AContentIsValidByItsAssets) {
  const AssetInfo split{.isSplitScreen = true};
  const AssetInfo moreGames{.isMoreGames = true};
  struct Case {
    std::string Name;
    Content Creative;
    bool Valid;
    bool Split;
  };
  const std::vector<Case> cases = {
      {"split page alone", Content(Remote("h", split), nullptr), true, true},
      {"More Games page alone", Content(Remote("h", moreGames), nullptr), true, false},
      {"video without a page", Content(nullptr, Remote("v")), true, false},
      {"video with a page that has no address", Content(Remote(""), Remote("v")), false, false},
      {"page without facts is no split", Content(Remote("h"), nullptr), false, false},
      {"page and video", Content(Remote("h"), Remote("v")), true, false},
      {"nothing", Content(), false, false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.Creative.IsValid(), test.Valid) << test.Name;
    EXPECT_EQ(test.Creative.IsSplitAd(), test.Split) << test.Name;
  }
  // The missing page still takes a place in the list, so callers must not take the size for the
  // number of assets present.
  EXPECT_EQ(Content(nullptr, Remote("v")).RemoteAssets().size(), 2U);
}

// The time-out is printed even when it is zero; the other parts appear once they are set. Each
// part ends in a comma and a space, the last one included.
TEST(CrossPromoRecords, SelectorDataPrintsWhatDiffersFromItsStart) {
  EXPECT_EQ(SelectorData{}.ToString(), "Timeout: 0, ");
  const SelectorData payer{.payerPattern = "cc", .timeoutMs = 250};
  EXPECT_EQ(payer.ToString(), "Payer: cc, Timeout: 250, ");
  const SelectorData ecpm{.defaultPattern = "m", .ecpmOn = true, .ecpmThreshold = 1.5F};
  EXPECT_EQ(ecpm.ToString(), "D: m, eCPM: 1.5, Timeout: 0, ");
}

TEST(CrossPromoRecords, TheNodeFallsBackToTheDefaultSourceAndNamesEachUnitsSettings) {
  CrossPromoConfigNode node;
  node.waterfallsSource.clear();
  // Validate returns whether it had to repair something: true when it fills in the empty source,
  // false on the second call, which finds nothing to change.
  EXPECT_TRUE(node.Validate());
  EXPECT_EQ(node.waterfallsSource, "Ombrel.CrossPromo.WaterfallSource.CrossPromoWaterfallSource");
  EXPECT_FALSE(node.Validate());
  EXPECT_EQ(node.ConfigurationOf(AdUnit::EmbeddedSquare).adsDownloadedInAdvance, 2);
  EXPECT_EQ(node.ConfigurationOf(AdUnit::Rewarded).adsDownloadedInAdvance, 1);
  // The addresses are compared because the node hands out its own field, not a copy, so later
  // changes to the settings are seen through the reference.
  EXPECT_EQ(&node.ConfigurationOf(AdUnit::InteractiveIcon), &node.interactiveIconsConfiguration);
  EXPECT_THROW(node.ConfigurationOf(static_cast<AdUnit>(6)), std::out_of_range);
}

TEST(CrossPromoProtocol, AQueryWritesItsNullsAndTheUnitsItAsksFor) {
  CrossPromoWaterfallSourceConfigNode node;
  // The units come in a fixed order, and each switch turned off below takes out one name.
  EXPECT_THAT(node.GetSupportedAdUnits(),
              ElementsAre("banner", "embedded", "rewarded", "interstitial", "interactiveIcons"));
  node.queryForBanners = node.queryForEmbeddedSquare = node.queryForInterstitials = node.queryForInteractiveIcons =
      false;
  EXPECT_THAT(node.GetSupportedAdUnits(), ElementsAre("rewarded"));
  const CrossPromoWaterfallQuery query{.productId = "lumex", .idfa = "0"};
  // A text or list that was not set is written as null instead of being left out, and the number
  // as 0. Both the presence and the order of the fields are part of the expected text.
  EXPECT_EQ(Tavrin::ToJson(query),
            R"({"productId":"lumex","queueName":null,"idfa":"0","idfv":null,"gaid":null,"userCountry":null,)"
            R"("userRegion":null,"resolution":null,"osType":null,"osVersion":null,"deviceMemory":0,"userAgent":null,)"
            R"("supportedClickTargets":null,"adUnits":null,"deviceModel":null})");
  const SignRequest sign{.fidelity_type = 1};
  // Here unset texts are written as empty strings, not as null, and the version comes from the
  // record's default.
  EXPECT_EQ(Tavrin::ToJson(sign),
            R"({"promoted_app_id":"","source_app_id":"","ad_unit":"","api_version":"2.1","fidelity_type":1})");
  EXPECT_EQ(CachedResponseFileName("offline"), "cross-promo-offline-cached-response.json");
  // No server ships: the production address is empty, and a custom one counts only with the switch off.
  node.customServerUrl = "http://127.0.0.1:1";
  EXPECT_EQ(node.ServiceUrl(), "");
  node.useProductionServer = false;
  EXPECT_EQ(node.ServiceUrl(), "http://127.0.0.1:1");
}

TEST(CrossPromoProtocol, TheStoreThatInstalledTheAppNamesThePlatform) {
  Tavrin::RecordingPackageManager packages;
  UseCrossPromoPlatform({.Packages = &packages});
  struct Case {
    std::string Installer;
    std::string Platform;
    std::vector<std::string> Targets;
    std::string Vendor;
  };
  for (const Case& test :
       std::vector<Case>{{"", "android", {"android", "web"}, "com.android.vending"},
                         {"com.android.vending", "android", {"android", "web"}, "com.android.vending"},
                         {"com.amazon.venezia", "amazon", {"android", "amazon", "web"}, "com.amazon.venezia"}}) {
    // The platform holds a pointer to packages, so a new installer counts from the next call on.
    // An empty one, as for an app that no store installed, gives the same answers as
    // com.android.vending.
    packages.Installer = test.Installer;
    EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetPlatformID(), test.Platform);
    EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetSupportedClickTargets(), test.Targets);
    EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetVendorBundleId(), test.Vendor);
  }
  // Cleared before packages goes out of scope, since the global platform would otherwise keep a
  // pointer to a dead object. The checks that follow need no platform.
  UseCrossPromoPlatform({});
  EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetAdUnitTypeString(AdUnit::MoreGames), "unknown");
  EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetAdUnitTypeString(AdUnit::InteractiveIcon), "interactiveIcons");
  // Queue names are matched with their case, so "Banner" is passed over for the second entry. The
  // result points into the answer, which must outlive it, and is null when no queue fits.
  const CrossPromoWaterfallResponse answer{.queues = {{.adUnit = "Banner"}, {.adUnit = "banner"}}};
  EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(answer, AdUnit::Banner), &answer.queues[1]);
  EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(answer, AdUnit::Rewarded), nullptr);
  const std::vector<QueueAsset> assets{{.url = "a", .adUnitFormat = "HDBANNERFORMAT"}};
  // Unlike queue names, asset formats are matched without regard to case.
  EXPECT_EQ(CrossPromoWaterfallSourceUtils::GetFromAssets(assets, "hdBannerFormat"), &assets[0]);
}

// Puts the platform's pointer on a member of the fixture. Members are built before the
// constructor's body and destroyed after the destructor's, so packages is alive for as long as the
// platform refers to it.
class CrossPromoFilter : public Testing::SdkTest {
 protected:
  CrossPromoFilter() { UseCrossPromoPlatform({.Packages = &packages}); }
  ~CrossPromoFilter() override { UseCrossPromoPlatform({}); }

  Tavrin::RecordingPackageManager packages;
  AdFilterAndroid filter;
};

TEST_F(CrossPromoFilter, AnInstalledOrFilteredAppIsNotPromoted) {
  packages.Installed = {"com.example.installed"};
  EXPECT_FALSE(filter.IsTargetAppNotInstalled({.bundleId = "com.example.installed", .numericId = "1"}));
  EXPECT_TRUE(logged.Contains(R"(AdFilter {"bundleId":"com.example.installed","numericId":"1",)"));
  EXPECT_TRUE(logged.Contains("isInstalled=True"));
  EXPECT_TRUE(filter.IsTargetAppNotInstalled({.bundleId = "com.example.other", .numericId = "2"}));
  // An entry is recognised by its bundle and numeric identifiers together. The name plays no part:
  // the same pair without it is refused next, while another numeric identifier passes.
  filter.AddToFilter({.bundleId = "com.example.other", .numericId = "2", .name = "ignored"});
  EXPECT_FALSE(filter.IsTargetAppNotInstalled({.bundleId = "com.example.other", .numericId = "2"}));
  EXPECT_TRUE(filter.IsTargetAppNotInstalled({.bundleId = "com.example.other", .numericId = "3"}));
  EXPECT_TRUE(filter.IsTargetAppNotInstalled({}));
  const AdFilterArgs first{.bundleId = "a", .numericId = "b", .name = "x"};
  const AdFilterArgs second{.bundleId = "a", .numericId = "b", .name = "y"};
  // Arguments that differ in name alone count as equal in the filter, so their hashes have to
  // agree too.
  EXPECT_EQ(AdFilterArgsHash{}(first), AdFilterArgsHash{}(second));
}

// The queues' host: an installed-app list, a download manager without an assets service, and the default settings.
class QueueHost final : public IAdQueueHost {
 public:
  // Installed holds internal identifiers, not bundle names. It is asked on each call, so a test
  // may change it while a queue exists.
  bool CanShowAd(const AdData& element) override {
    return element.ignoreWhitelist || !Installed.contains(element.internalIdentifier);
  }
  AssetsDownloadManager& DownloadManager() override { return *Manager; }
  // Points into Node, so the settings stay valid as long as the host does.
  const AdUnitConfiguration* GetAdUnitConfiguration(AdUnit unit) const override { return &Node.ConfigurationOf(unit); }

  std::set<std::string> Installed;
  std::shared_ptr<AssetsDownloadManager> Manager = std::make_shared<AssetsDownloadManager>();
  CrossPromoConfigNode Node;
};

// Builds an entry whose creatives are videos without a page, each with its own address and
// identifier. Entry("a", "default", 3) gives a0.webm, a1.webm and a2.webm, with the identifiers 0,
// 1 and 2.
WaterfallEntry Entry(std::string app, std::string placement, int creatives = 1) {
  WaterfallEntry entry{.internalId = app, .targetPlacement = std::move(placement), .displayName = app};
  for (int index = 0; index < creatives; ++index) {
    entry.contents.emplace_back(nullptr, Remote("https://cdn.example/" + app + std::to_string(index) + ".webm",
                                                AssetInfo{.assetId = std::to_string(index), .originalName = "n"}));
  }
  return entry;
}

// Gives a local file to the creative whose turn it is and to no other; once the element has turned
// to its next creative, it has to be called again.
void Arrive(AdData& element) {
  element.contents[static_cast<std::size_t>(element.ContentIndex)].VideoAsset()->LocalUri = "/local";
}

// The controller is built on a reference to host, so host is declared first and destroyed last.
class CrossPromoQueue : public Testing::SdkTest {
 protected:
  QueueHost host;
  EmbeddedSquareController controller{host};
};

TEST_F(CrossPromoQueue, TheWalkNotesElementsNotYetDownloadedAndTakesThemOnceReady) {
  controller.SetWaterfallsData({Entry("a", "default"), Entry("b", "default"), Entry("c", "default")});
  AdQueue& queue = *controller.Queues().at("default");
  // Only the third element is ready. The walk starts at 0, notes 0 and 1 as not ready, and stops
  // at 2.
  Arrive(*queue.Elements()[2]);
  EXPECT_EQ(queue.GetNextReadyQueueElement(AdContent::Asset), queue.Elements()[2]);
  EXPECT_THAT(queue.NotReadyElements(), ElementsAre(0, 1));
  EXPECT_EQ(queue.CurrentAdIndex(), 2);
  Arrive(*queue.Elements()[0]);
  // An element noted earlier goes first once its file is there. It leaves the notes, but the
  // walk's own position stays at 2; the log counts places from one.
  EXPECT_EQ(queue.GetNextReadyQueueElement(AdContent::Asset), queue.Elements()[0]);
  EXPECT_TRUE(logged.Contains("[CP] Next ad is ready at 1 of 3"));
  EXPECT_EQ(queue.CurrentAdIndex(), 2);
  EXPECT_THAT(queue.NotReadyElements(), ElementsAre(1));
  // Without an impression the same element comes again.
  EXPECT_EQ(queue.GetNextReadyQueueElement(AdContent::Asset), queue.Elements()[2]);
}

TEST_F(CrossPromoQueue, AnInstalledAppIsPassedOverUnlessItIgnoresTheWhitelist) {
  host.Installed = {"a", "b"};
  auto ignoring = Entry("b", "default");
  ignoring.ignoreWhitelist = true;
  controller.SetWaterfallsData({Entry("a", "default"), ignoring});
  AdQueue& queue = *controller.Queues().at("default");
  for (const auto& element : queue.Elements()) {
    Arrive(*element);
  }
  EXPECT_EQ(queue.GetNextReadyQueueElement(AdContent::Asset), queue.Elements()[1]);
  // A placement without a queue of its own is still served while the default queue has something
  // ready.
  EXPECT_TRUE(controller.IsAdAvailableForPlacement("elsewhere"));
  host.Installed.insert("b");
  // Its file is still there, but without the exception the element is refused like "a", so
  // availability depends on the host's answer as well as on the download.
  queue.Elements()[1]->ignoreWhitelist = false;
  EXPECT_FALSE(controller.IsAdAvailableForPlacement("default"));
}

TEST_F(CrossPromoQueue, AnAdvanceShowsTheNextCreativeOfTheElementNextTime) {
  controller.SetWaterfallsData({Entry("a", "default", 3)});
  AdQueue& queue = *controller.Queues().at("default");
  AdData& element = *queue.Elements()[0];
  std::vector<std::int32_t> shown;
  // Each creative needs its own file, hence Arrive in every turn. The advance turns the element to
  // its next creative, and after the third it begins again at 0.
  for (int turn = 0; turn < 4; ++turn) {
    Arrive(element);
    ASSERT_EQ(queue.GetNextReadyQueueElement(AdContent::Asset).get(), &element);
    shown.push_back(element.ContentIndex);
    controller.AdvanceQueue("default");
  }
  EXPECT_THAT(shown, ElementsAre(0, 1, 2, 0));
  // The fourth advance has moved the index from 0 to 1, so the parameters name the creative with
  // identifier 1.
  EXPECT_EQ(element.AdditionalAssetParams(), "&af_ad_id=1&af_ad=n");
}

TEST_F(CrossPromoQueue, DeliveriesAppendAndTheEmptyPlacementIsRefused) {
  EXPECT_FALSE(controller.IsAvailable());
  EXPECT_FALSE(controller.IsAdAvailableForPlacement("default"));
  controller.SetWaterfallsData({Entry("a", "default")});
  // A second delivery adds to the queue of a placement already known and opens one for a new
  // placement.
  controller.SetWaterfallsData({Entry("b", "default"), Entry("c", "offline")});
  // No file has arrived yet: this asks for less than a ready element.
  EXPECT_TRUE(controller.IsAvailable());
  EXPECT_EQ(controller.Queues().at("default")->Size(), 2);
  EXPECT_EQ(controller.Queues().at("offline")->Size(), 1);
  Exceptions::Initialize(nullptr);
  EXPECT_THROW(controller.AdvanceQueue(""), std::invalid_argument);
  Exceptions::Deinitialize();
  // The refused advance has left the queue where it was.
  EXPECT_EQ(controller.Queues().at("default")->CurrentAdIndex(), 0);
  // An element without a creative is never ready, and turning it leaves it.
  AdData none;
  none.RotateContent();
  EXPECT_EQ(none.ContentIndex, 0);
  EXPECT_FALSE(none.ContentAssetReady());
}

TEST_F(CrossPromoQueue, AnElementMadeFromAssetAddressesGetsOneCreativeAndTheDefaultStore) {
  WaterfallEntry entry{.internalId = "a", .hostAssetUrl = "https://cdn.example/host.html"};
  entry.contentAssetsUrl.insert_or_assign("video", "https://cdn.example/v.webm");
  entry.impressionUrls = {"https://t.example/i?x=1"};
  // The entry lists no contents, so a single creative is made of the host page and the address
  // under "video". A missing vendor becomes com.android.vending.
  const auto element = AdData::FromWaterfallEntry(entry);
  ASSERT_EQ(element->contents.size(), 1U);
  EXPECT_EQ(element->remoteHostAssetUrl(), "https://cdn.example/host.html");
  EXPECT_EQ(element->remoteContentAssetUrl(), "https://cdn.example/v.webm");
  EXPECT_EQ(element->vendorBundleId, "com.android.vending");
  // Without asset facts the raw links go out as they are.
  EXPECT_THAT(element->ImpressionUrls(), ElementsAre("https://t.example/i?x=1"));
}

// Entries are dropped as they are delivered, whether the video comes in a creative or as a bare
// address. The ending is compared with its case, so ".MP4" stays, and of three entries "b" alone
// is left. The banner gets its own host because the fixture's controller serves another unit.
TEST_F(CrossPromoQueue, TheBannerDropsMp4VideosWrittenInLowerCase) {
  QueueHost bannerHost;
  BannerController banner{bannerHost};
  auto mp4 = Entry("a", "default");
  mp4.contents[0].Assets.at("video")->RemoteUri = "https://cdn.example/a.mp4";
  auto upper = Entry("b", "default");
  upper.contents[0].Assets.at("video")->RemoteUri = "https://cdn.example/b.MP4";
  WaterfallEntry byAddress{.internalId = "c", .targetPlacement = "default"};
  byAddress.contentAssetsUrl.insert_or_assign("video", "https://cdn.example/c.mp4");
  banner.SetWaterfallsData({mp4, upper, byAddress});
  ASSERT_EQ(banner.Queues().at("default")->Size(), 1);
  EXPECT_EQ(banner.Queues().at("default")->Elements()[0]->internalIdentifier, "b");
}

}  // namespace
}  // namespace Ombrel::CrossPromo
