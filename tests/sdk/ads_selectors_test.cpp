/*
 * Drives the ad selectors against a mediation and a cross-promotion provider that record their
 * calls, and checks which one a selection ends with, how cross-promotion is tagged and what is
 * logged. A selection is a task that may need frames to end, so the fixture runs the loop for it.
 * Impressions go back through OnFinished and build up a selector's counts, so a selector kept over
 * several selections carries state, while a new one starts afresh. Later tests cover remote values
 * that override a unit's settings, the two fixed-order selectors and the lookup of selectors by
 * stored name.
 */
#include <locale>

#include <gmock/gmock.h>

#include "base/scope_guard.h"
#include "engine/scene/frame_loop.h"
#include "sdk/ads/cross_promo_selectors.h"
#include "sdk/ads/marvik_selector.h"
#include "sdk/ads/shipped_advertisements.h"
#include "sdk/core/services.h"
#include "sdk_fixture.h"
#include "support/recording_ads.h"

namespace Ombrel {
namespace {

using Tavrin::Testing::AdFill;
using Tavrin::Testing::RecordingAds;
using testing::ElementsAre;
using testing::IsEmpty;

// A mediation provider whose loaded ad is expected to earn what the test says.
class Mediation final : public Tavrin::Testing::RecordingRewardedProvider {
 public:
  Mediation() : RecordingAdProvider("Mediation") {}
  double ExpectedRevenue() const override { return Revenue; }
  double Revenue = 0;
};

class CrossPromo final : public Tavrin::Testing::RecordingRewardedProvider, public ICrossPromoProvider {
 public:
  CrossPromo() : RecordingAdProvider("CrossPromo") {}
  // Each call is kept as one "key=value" entry, so the tests can check order and repeats as well
  // as the last value.
  void AddTrackingParameter(std::string key, std::string value) override { Tags.push_back(key + "=" + value); }
  std::vector<std::string> Tags;
};

using Provider = std::shared_ptr<IAdUnitProvider<IRewardedAdResult>>;
using Selector = MarvikSelector<IRewardedAdResult>;

class AdSelectorsTest : public Testing::SdkTest {
 protected:
  // A run of frames until the selection ends, for at most a minute.
  Provider Settle(const Tavrin::Task<Provider>& selection) {
    for (int frame = 0; frame < 60 * 60 && !selection.IsDone(); ++frame) {
      loop.RunFrame(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
    }
    // A selection that runs out of time also gives null below, the same as a real answer of "no
    // provider". This check is what tells the two apart.
    EXPECT_TRUE(selection.IsDone());
    return selection.IsDone() ? selection.Result() : nullptr;
  }
  void Run(double seconds) {
    // Repeated subtraction of 1/60 can leave a tiny remainder above zero. Without the 1e-9 margin
    // that remainder would run one frame too many; with it, 0.5 seconds is 30 frames.
    for (double left = seconds; left > 1e-9; left -= 1.0 / 60) {
      loop.RunFrame(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
    }
  }
  Provider Select(Selector& selector, bool immediate = false) {
    return Settle(selector.SelectProvider({mediation, crossPromo}, "RV_Speed_Up", immediate, {}));
  }
  static std::shared_ptr<MarvikSelectorConfigNode> Node(MarvikSelectorAdUnitConfig unit) {
    auto node = std::make_shared<MarvikSelectorConfigNode>();
    // With the import left on, a selection could wait for remote values first. The one test about
    // that wait turns it on again.
    node->importFirebaseConfig = false;
    node->rewardedVideoConfiguration = std::make_shared<MarvikSelectorAdUnitConfig>(unit);
    return node;
  }
  static std::shared_ptr<IRewardedAdResult> Impression(const IAdUnitProvider<IRewardedAdResult>& by, bool success) {
    auto result = std::make_shared<RewardedAdResult>("RV_Speed_Up");
    result->WasSuccess = success;
    // The kind is read from the provider's type: whatever implements ICrossPromoProvider counts as
    // cross-promotion. The selector's impression counts depend on this flag.
    result->ProviderType = {by.ClassName(), dynamic_cast<const ICrossPromoProvider*>(&by) != nullptr};
    return result;
  }

  // Declared before the ads, which are built over it: members are constructed in order of
  // declaration and destroyed in reverse.
  Tavrin::FrameLoop loop;
  // The service times the preparations.
  RecordingAds ads{loop, {.Rewarded = false, .Interstitial = false, .Banner = false}};
  std::shared_ptr<Mediation> mediation = std::make_shared<Mediation>();
  std::shared_ptr<CrossPromo> crossPromo = std::make_shared<CrossPromo>();
};

TEST_F(AdSelectorsTest, ByDefaultMediationIsSelectedAndCrossPromotionStandsInForANoFill) {
  Selector selector(Node({}), {});
  EXPECT_EQ(Select(selector), mediation);
  EXPECT_TRUE(crossPromo->Prepares.empty());
  // Cross-promotion is tagged in every selection of this test, even here, where mediation wins and
  // cross-promotion is not prepared.
  EXPECT_THAT(crossPromo->Tags, ElementsAre("af_sub3=internal-fill")) << "pre-fill needs cross-promotion selected";

  mediation->RunDry();
  EXPECT_EQ(Select(selector), crossPromo);
  EXPECT_THAT(crossPromo->Tags, ElementsAre("af_sub3=internal-fill", "af_sub3=internal-fill"));
  EXPECT_TRUE(logged.Contains("[MarvikSelector:Rewarded] Selected provider was not ready,"));

  // After the first mediation impression, cross-promotion stands in as the no-fill.
  selector.OnFinished(Impression(*mediation, true));
  EXPECT_TRUE(logged.Contains(
      "[MarvikSelector:Rewarded] Selector discovered first successful non-Cross-Promo impression (nr 1)"));
  // Mediation is still dry, so the choice is the same as before. What has changed is the tag, from
  // internal-fill to no-fill, since one mediation impression has now been counted.
  EXPECT_EQ(Select(selector), crossPromo);
  EXPECT_EQ(crossPromo->Tags.back(), "af_sub3=no-fill");
}

// With an interval of 3, selections one to three go to mediation, and the fourth goes to
// cross-promotion once three successful impressions have been reported. The count moves with
// OnFinished and not with the selection itself.
TEST_F(AdSelectorsTest, AnIntervalPrefersCrossPromotionAfterThatManyMediationImpressions) {
  Selector selector(Node({.cpAdInterval = 3}), {});
  for (int impression = 0; impression < 3; ++impression) {
    ASSERT_EQ(Select(selector), mediation) << impression;
    selector.OnFinished(Impression(*mediation, true));
  }
  // While mediation is preferred and fills, cross-promotion is not even prepared.
  EXPECT_TRUE(crossPromo->Prepares.empty());
  EXPECT_EQ(Select(selector), crossPromo);
  EXPECT_EQ(crossPromo->Tags.back(), "af_sub3=internal-fill");
  // A failed impression counts for nothing; a successful one starts the count again.
  selector.OnFinished(Impression(*crossPromo, false));
  // The preference outlives the failed impression: the interval has been reached and no successful
  // cross-promotion has used it up yet.
  EXPECT_EQ(Select(selector), crossPromo);
  selector.OnFinished(Impression(*crossPromo, true));
  EXPECT_TRUE(
      logged.Contains("[MarvikSelector:Rewarded]  Selector discovered successful Cross-Promo impression "
                      "(total of 1)"));
  // The successful cross-promotion impression set the count back, so it again takes three from
  // mediation before the switch.
  for (int impression = 0; impression < 3; ++impression) {
    ASSERT_EQ(Select(selector), mediation) << impression;
    selector.OnFinished(Impression(*mediation, true));
  }
  EXPECT_EQ(Select(selector), crossPromo);
}

// A negative interval prefers cross-promotion from the start, tagged as shown before any mediation; the cap ends that,
// and once reached a failing mediation no longer falls back on it.
TEST_F(AdSelectorsTest, CrossPromotionPreferredBeforeTheFirstMediationIsTaggedPreFillUntilItsCap) {
  Selector selector(Node({.retryCount = 2, .cpAdInterval = -2, .crossPromoMaxNumber = 2}), {});
  // Two successful impressions reach the cap of 2, so the third selection turns to mediation
  // although the interval is still negative.
  for (int impression = 0; impression < 2; ++impression) {
    ASSERT_EQ(Select(selector), crossPromo) << impression;
    EXPECT_EQ(crossPromo->Tags.back(), "af_sub3=pre-fill");
    selector.OnFinished(Impression(*crossPromo, true));
  }
  EXPECT_EQ(Select(selector), mediation);
  mediation->RunDry();
  // The number is taken before the failing selection, to prove that a capped cross-promotion is
  // not even asked to prepare, rather than asked and refused.
  const std::size_t prepares = crossPromo->Prepares.size();
  EXPECT_EQ(Select(selector), nullptr);
  EXPECT_EQ(crossPromo->Prepares.size(), prepares);
  EXPECT_TRUE(logged.Contains("[MarvikSelector:Rewarded] Selector failed to find a provider after 2 retries,"));
}

TEST_F(AdSelectorsTest, WithCrossPromotionOffAFailingMediationIsTriedTwiceTheCyclesAndAnsweredAnyway) {
  // An interval of -1 switches cross-promotion off, unlike the -2 of the test above, which prefers
  // it from the start.
  Selector selector(Node({.mediationTimeout = 200, .retryCount = 3, .cpAdInterval = -1}), {});
  // The provider neither fills nor fails, so each attempt lasts until the 200 ms time-out, and the
  // time-out lines in the log count the attempts.
  mediation->Fill = AdFill::StaysPreparing;
  logged.Take();
  EXPECT_EQ(Select(selector), mediation);
  const auto lines = logged.Take();
  const auto timeouts = std::ranges::count_if(lines, [](const std::string& line) {
    return line.find(
               "[MarvikSelector:Rewarded] PrepareOrTimeout: Timeout occured after 200 ms for Mediation "
               "isReady=False, provider task Running ") != std::string::npos;
  });
  // Three cycles, doubled because cross-promotion is off: 3 * 2 = 6 attempts.
  EXPECT_EQ(timeouts, 6);
  EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
    return line.find(
               "(CrossPromo is disabled) Prepare has failed, but we still return mediation, as Cross-Promo is "
               "disbled Time since startup ") != std::string::npos;
  }));
  // Switched off means left alone altogether: no preparation and no tag, although the provider was
  // in the list.
  EXPECT_TRUE(crossPromo->Prepares.empty());
  EXPECT_THAT(crossPromo->Tags, IsEmpty());
}

TEST_F(AdSelectorsTest, AMediationAdBelowTheRevenueThresholdGivesWayToCrossPromotion) {
  struct Case {
    double Revenue;
    bool CrossPromo;
  };
  // Not loaded yet, a mediation ad is expected to earn nothing.
  for (const Case row : {Case{0.004, true}, Case{0, true}, Case{0.006, false}}) {
    mediation->Revenue = row.Revenue;
    crossPromo->Tags.clear();
    // The threshold is per thousand impressions while Revenue is for one: 0.004 becomes 4 and 0
    // stays 0, both below 5, so cross-promotion takes over; 0.006 becomes 6 and mediation stays.
    // Each row gets a new selector, so no impression counts carry over.
    Selector selector(Node({.revenueThreshold = 5}), {});
    const Provider chosen = Select(selector);
    EXPECT_EQ(chosen == crossPromo, row.CrossPromo) << row.Revenue;
    if (row.CrossPromo) {
      EXPECT_THAT(crossPromo->Tags, ElementsAre("af_sub3=ecpm-fill")) << row.Revenue;
    }
  }
  EXPECT_TRUE(
      logged.Contains("[MarvikSelector:Rewarded] Ad expected revenue (cpm) is 4, compared to set revenue "
                      "threshold 5."));
}

TEST_F(AdSelectorsTest, AnImmediateCallTakesAReadyProviderWithoutACycle) {
  // The ad has to be ready before the call, as the immediate path is expected to take what is
  // there and run no cycle.
  mediation->Prepare("RV_Speed_Up");
  Selector selector(Node({}), {});
  logged.Take();
  // Called directly and not through the fixture's helper, which would run frames if the task were
  // still open and so hide a wait. The task must be done on return.
  const auto selection = selector.SelectProvider({mediation, crossPromo}, "RV_Speed_Up", true, {});
  ASSERT_TRUE(selection.IsDone());
  EXPECT_EQ(selection.Result(), mediation);
  for (const std::string& line : logged.Take()) {
    EXPECT_EQ(line.find("starting cycle"), std::string::npos) << line;
  }
}

TEST_F(AdSelectorsTest, AListOfOneKindSkipsTheDecision) {
  struct Case {
    std::vector<Provider> Providers;
    AdFill Fill;
    bool Answered;
  };
  // Four lists: mediation alone with and without a fill, cross-promotion alone, and none. A lone
  // provider is returned only if it fills, with no fallback to its unready self.
  for (const Case& row : {Case{{mediation}, AdFill::Fills, true}, Case{{mediation}, AdFill::NoFill, false},
                          Case{{crossPromo}, AdFill::Fills, true}, Case{{}, AdFill::Fills, false}}) {
    // Both are emptied for every row, so that an ad loaded in an earlier row cannot answer a later
    // one. The fill is set afterwards, so the row's value is the one that holds.
    mediation->RunDry();
    crossPromo->RunDry();
    mediation->Fill = crossPromo->Fill = row.Fill;
    Selector selector(Node({}), {});
    const Provider chosen = Settle(selector.SelectProvider(row.Providers, "RV_Speed_Up", false, {}));
    // The empty list has Answered set to false, so front() is not evaluated on an empty vector.
    EXPECT_EQ(chosen, row.Answered ? row.Providers.front() : nullptr) << row.Providers.size();
  }
  EXPECT_TRUE(logged.Contains("[MarvikSelector:Rewarded] No cross promo provider found for result IRewardedAdResult"));
  EXPECT_TRUE(logged.Contains("[MarvikSelector:Rewarded] No mediation provider found for result IRewardedAdResult"));
  EXPECT_TRUE(logged.Contains("[MarvikSelector:Rewarded] No providers found, returning null."));
  // Tagging belongs to the decision between the two kinds, so even the row where cross-promotion
  // is the answer leaves no tag.
  EXPECT_THAT(crossPromo->Tags, IsEmpty());
}

// A cancellation during the pause between cycles ends the selection as cancelled; a selector that goes while a
// selection waits ends it the same way, untouched.
TEST_F(AdSelectorsTest, ACancelledOrAbandonedSelectionEndsCancelled) {
  // Neither provider fills, so a cycle fails quickly and the selection is in its pause between
  // cycles when the cancellation comes.
  mediation->Fill = crossPromo->Fill = AdFill::NoFill;
  const auto node = Node({});
  node->waitBeforeRetry = 1000;
  Selector selector(node, {});
  Tavrin::CancellationSource cancel;
  const auto cancelled = selector.SelectProvider({mediation, crossPromo}, "RV_Speed_Up", false, cancel.Token());
  Run(0.2);
  ASSERT_FALSE(cancelled.IsDone());
  cancel.Cancel();
  // The cancellation is noticed by the next frame, well before the pause would have run out.
  Run(1.0 / 60);
  ASSERT_TRUE(cancelled.IsDone());
  EXPECT_THROW(cancelled.Result(), Tavrin::TaskCancelled);

  auto gone = std::make_unique<Selector>(node, std::weak_ptr<IFirebaseRemoteConfigService>());
  const auto abandoned = gone->SelectProvider({mediation, crossPromo}, "RV_Speed_Up", false, {});
  Run(0.2);
  // Unlike the cancellation above, destroying the selector ends the task at once: no frame runs
  // between this line and the check.
  gone.reset();
  ASSERT_TRUE(abandoned.IsDone());
  EXPECT_THROW(abandoned.Result(), Tavrin::TaskCancelled);
  // Runs the loop past the time of the pause, so that a wait left behind by the destroyed selector
  // would come due here.
  Run(2);
}

// A device whose numbers are written with a decimal comma, and a point between thousands.
struct DecimalComma final : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // A grouping string holds group sizes as character values, so this is the number 3, three digits
  // to a group, and not the text "3".
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(AdSelectorsTest, RemoteValuesOverrideAUnitsSettingsWhereTheyArePresentAndReadable) {
  // The locale takes ownership of the facet, so the bare new needs no delete. The guard on the
  // next line puts the old locale back however the test ends, as the setting holds for the whole
  // process.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
  const Tavrin::ScopeGuard restore([&] { std::locale::global(previous); });
  struct Case {
    RemoteConfigValues Values;
    MarvikSelectorAdUnitConfig Expected;
  };
  // Fields not named in Expected keep their defaults, which is how the rows say that a value was
  // ignored. "often" and "high" are not numbers, and an interstitial key does not touch the
  // rewarded unit. The "1.5" row is where the locale matters: a reader that followed it would take
  // the point for a thousands separator.
  const Case cases[] = {
      {{{"CPRewardedMaxNumber", "4"}, {"PromoRewardedMaxNumber", "9"}}, {.crossPromoMaxNumber = 4}},
      {{{"PromoRewardedMaxNumber", "9"}}, {.crossPromoMaxNumber = 9}},
      // An empty first key does not fall through to the second.
      {{{"CPRewardedMaxNumber", ""}, {"PromoRewardedMaxNumber", "9"}}, {}},
      {{{"PromoRewardedInterval", "-1"}}, {.cpAdInterval = -1}},
      {{{"CPRewardedInterval", "often"}, {"CPInterstitialInterval", "5"}}, {}},
      {{{"MediationRewardedRevenueThreshold", "1.5"}}, {.revenueThreshold = 1.5}},
      {{{"MediationRewardedRevenueThreshold", "high"}}, {}},
  };
  for (const Case& row : cases) {
    const auto node = Node({});
    MarvikFirebaseConfigurationImporter importer(IRewardedAdResult::ShortName, {});
    // The node is handed over first, because the values that come next are written into it.
    importer.ImportConfig(*node);
    importer.GetConfiguration(row.Values);
    const auto& got = *node->rewardedVideoConfiguration;
    const std::string label = row.Values.begin()->first + "=" + row.Values.begin()->second;
    EXPECT_EQ(got.crossPromoMaxNumber, row.Expected.crossPromoMaxNumber) << label;
    EXPECT_EQ(got.cpAdInterval, row.Expected.cpAdInterval) << label;
    EXPECT_DOUBLE_EQ(got.revenueThreshold, row.Expected.revenueThreshold) << label;
    EXPECT_FALSE(importer.IsWaitingForFirebaseConfig()) << label;
  }
}

// A selection waits for the remote values up to the node's time-out; once they come, the selector reads them.
TEST_F(AdSelectorsTest, ASelectionWaitsForTheRemoteValuesAndThenReadsThem) {
  Tavrin::RecordingRemoteConfigPlatform platform;
  // Keeps the fetch open until the test sets its result, so the selector starts out without remote
  // values.
  platform.Waiting = true;
  auto fetcher = std::make_shared<FirebaseRemoteConfig>(platform, nullptr);
  fetcher->Initialize();
  const auto service = std::make_shared<FirebaseRemoteConfigService>(fetcher);
  auto node = Node({});
  node->importFirebaseConfig = true;
  node->firebaseConfigWaitTimeoutMs = 1000;
  Selector selector(node, service);
  ASSERT_TRUE(selector.Importer().IsWaitingForFirebaseConfig());
  ASSERT_EQ(platform.Pending.size(), 1U);

  const auto waiting = selector.SelectProvider({mediation, crossPromo}, "RV_Speed_Up", false, {});
  Run(0.5);
  EXPECT_FALSE(waiting.IsDone());
  // 0.5 and 0.6 seconds make 1.1, past the time-out of 1000 ms. The selection then goes on with
  // the node's own settings, which give mediation.
  Run(0.6);
  ASSERT_TRUE(waiting.IsDone());
  EXPECT_EQ(waiting.Result(), mediation);

  // Values that arrive after a selection has given up on them are still taken in and hold for the
  // next one.
  platform.Pending[0].SetResult(Tavrin::RemoteConfigFetch{.ChangedEntries = {{"CPRewardedInterval", "-1"}}});
  EXPECT_FALSE(selector.Importer().IsWaitingForFirebaseConfig());
  EXPECT_EQ(selector.AdUnitConfig().cpAdInterval, -1);
  // With the default interval a dry mediation would hand over to cross-promotion, as in the first
  // test. The remote -1 has switched that off, so mediation is returned although it has nothing to
  // show.
  mediation->RunDry();
  EXPECT_EQ(Select(selector), mediation) << "cross-promotion is off now";
  EXPECT_TRUE(crossPromo->Prepares.empty());
  fetcher->Deinitialize();
}

TEST_F(AdSelectorsTest, TheCrossPromotionSelectorsTryTheirKindFirstAndThenTheFirstReady) {
  const std::string crossPromoFallback =
      "[Advertisements:CrossPromoFirstSelector] CrossPromo provider was not ready, falling back to default provider.";
  const std::string mediationFallback =
      "[Advertisements:CrossPromoLastSelector] Mediation provider was not ready, falling back to default provider.";
  // Runs both selectors with the preferred kind filling and not filling. The other kind fills in
  // all four rounds, so a fallback has something to land on.
  for (const bool crossPromoFirst : {true, false}) {
    for (const AdFill fill : {AdFill::Fills, AdFill::NoFill}) {
      mediation->RunDry();
      crossPromo->RunDry();
      const Provider preferred = crossPromoFirst ? Provider(crossPromo) : Provider(mediation);
      const Provider other = crossPromoFirst ? Provider(mediation) : Provider(crossPromo);
      (crossPromoFirst ? crossPromo->Fill : mediation->Fill) = fill;
      (crossPromoFirst ? mediation->Fill : crossPromo->Fill) = AdFill::Fills;
      std::unique_ptr<ISelector<IRewardedAdResult>> selector;
      if (crossPromoFirst) {
        selector = std::make_unique<CrossPromoFirstSelector<IRewardedAdResult>>();
      } else {
        selector = std::make_unique<CrossPromoLastSelector<IRewardedAdResult>>();
      }
      logged.Take();
      // The list puts the other kind first, so that only the selector puts the preferred one ahead.
      const Provider chosen = Settle(selector->SelectProvider({other, preferred}, "RV_Speed_Up", false, {}));
      const std::string label = selector->ClassName() + (fill == AdFill::Fills ? " fills" : " no fill");
      EXPECT_EQ(chosen, fill == AdFill::Fills ? preferred : other) << label;
      // One comparison covers both directions: the fallback line must be there when the preferred
      // provider has no fill, and must be absent when it fills.
      EXPECT_EQ(logged.Contains(crossPromoFirst ? crossPromoFallback : mediationFallback), fill == AdFill::NoFill)
          << label;
    }
  }
}

// The shipped units choose with the default selector unless their settings name another, and hold the mediation.
TEST_F(AdSelectorsTest, TheShippedUnitsFindEverySelectorByItsStoredName) {
  const auto node = std::make_shared<AdvertisementsConfigNode>();
  // Names no selector, so the default one is expected. The other two give the full stored name,
  // with the generic suffix, and are known by their short class name afterwards.
  node->adUnitConfigs.push_back({.adUnitName = "Rewarded", .adUnitResultType = "IRewardedAdResult"});
  node->adUnitConfigs.push_back({.adUnitName = "Interstitial",
                                 .adUnitResultType = "IInterstitialAdResult",
                                 .selectorType = "Ombrel.Advertisements.Selectors.CrossPromoLastSelector`1"});
  node->adUnitConfigs.push_back({.adUnitName = "Banner",
                                 .adUnitResultType = "IBannerAdResult",
                                 .selectorType = "Ombrel.Advertisements.Selectors.CrossPromoFirstSelector`1"});
  AdvertisementsService service(AdvertisementsHost{.Registry = ShippedAdvertisements(SdkPlatforms{}),
                                                   .Timing = std::make_shared<FrameLoopAdsTiming>(loop),
                                                   .Configuration = [node] { return node; }});
  EXPECT_EQ(service.GetSelector<IRewardedAdResult>()->ClassName(), "MarvikSelector`1");
  EXPECT_EQ(service.GetSelector<IInterstitialAdResult>()->ClassName(), "CrossPromoLastSelector`1");
  EXPECT_EQ(service.GetSelector<IBannerAdResult>()->ClassName(), "CrossPromoFirstSelector`1");
  std::vector<std::string> names;
  // The list is flattened kind by kind, so it pins down both the order of the kinds and the order
  // of the providers within each.
  for (const auto& kind : service.Registry().Kinds()) {
    for (const auto& provider : kind.Providers) {
      names.push_back(provider.Name);
    }
  }
  // The mediation's provider first, then cross-promotion's, which also brings its More Games kind.
  EXPECT_THAT(names,
              ElementsAre("Ombrel.Advertisements.AppLovinMAX.AlMaxBannerProvider", "CrossPromoBannerProvider",
                          "Ombrel.Advertisements.AppLovinMAX.AlMaxInterstitialProvider",
                          "CrossPromoInterstitialProvider", "Ombrel.Advertisements.AppLovinMAX.AlMaxRewardedProvider",
                          "CrossPromoRewardedProvider", "CrossPromoMoreGamesProvider"));
}

}  // namespace
}  // namespace Ombrel
