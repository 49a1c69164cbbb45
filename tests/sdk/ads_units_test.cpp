/*
 * Drives the ad units and the advertisements service with recording providers and a frame loop
 * that moves when a test steps it, so delays and time-outs pass in simulated seconds. Most tests
 * build RecordingAds on the loop, run a few frames so that the units prepare, set how the provider
 * will fill or end, call Show or Prepare, and then compare callbacks, events, log lines and the
 * provider's own records. The service tests build a registry and a settings node by hand instead,
 * and read back what Initialize wrote into that node. A provider's outcome has to be set before
 * Show, because many shows end inside that call.
 */
#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "kernel/app/application_error.h"
#include "sdk/ads/ad_controllers.h"
#include "sdk/ads/advertisements_service.h"
#include "sdk/ads/first_ready_selector.h"
#include "sdk_fixture.h"
#include "support/recording_ads.h"

namespace Ombrel {
namespace {

using Tavrin::Testing::AdFill;
using Tavrin::Testing::AdOutcome;
using Tavrin::Testing::RecordingAds;
using Tavrin::Testing::RecordingAdsOptions;

class AdUnitsTest : public Testing::SdkTest {
 protected:
  // Steps the loop in whole frames of 1/60 s, rounding a part of a frame up. The 1e-9 absorbs the
  // rounding left by repeated subtraction: Run(0.1) is six frames, and without the margin a tiny
  // remainder could add a seventh.
  void Run(double seconds) {
    for (double left = seconds; left > 1e-9; left -= 1.0 / 60) {
      loop.RunFrame(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
    }
  }
  // Looks the controller up by its result kind. The service returns null for a kind that has no
  // controller, so a test that uses this with a new kind should check the pointer first.
  template <AdResultKind T>
  std::shared_ptr<IAdUnitController<T>> Unit(RecordingAds& ads) {
    return ads.Service().GetAdUnitController<T>();
  }

  // Members are destroyed in reverse order, so the loop goes first and the log capture is still
  // there for whatever is written while the loop ends its waits.
  Testing::LoggedLines logged;
  Tavrin::FrameLoop loop;
};

TEST_F(AdUnitsTest, TheFirstPrepareComesAFrameAfterTheStartAndAShowPlaysTheLoadedAd) {
  RecordingAds ads(loop);
  // Building the service must not reach the provider yet; the prepare belongs to the first frame.
  // The placement seen after that frame is the unit's own, since no caller has named one.
  EXPECT_TRUE(ads.Rewarded().Prepares.empty());
  Run(1.0 / 60);
  EXPECT_THAT(ads.Rewarded().Prepares, testing::ElementsAre("initialPlacement"));
  const auto unit = Unit<IRewardedAdResult>(ads);
  ASSERT_TRUE(unit->IsReady());
  EXPECT_EQ(unit->State(), AdState::Ready);

  std::shared_ptr<IRewardedAdResult> heard;
  // No frame runs between this call and the checks, so the whole show, from the provider's finish
  // to the callback, has to complete inside Show.
  unit->Show([&](std::shared_ptr<IRewardedAdResult> result) { heard = std::move(result); }, "RV_Speed_Up");
  ASSERT_NE(heard, nullptr);
  EXPECT_TRUE(heard->WasSuccess);
  EXPECT_TRUE(heard->WasRewarded);
  EXPECT_EQ(heard->ProviderType.Name, "RecordingRewarded");
  // The text is compared whole, with its two trailing spaces. WasRewarded appears for rewarded
  // results; the interstitial text checked in the service tests goes straight from WasSuccess to
  // Type.
  EXPECT_EQ(heard->ToString(),
            "Result: WasSuccess: True WasRewarded: True Type: RewardedAdResult Provider: RecordingRewarded  ");
  EXPECT_EQ(unit->State(), AdState::Default) << "the provider is released at the finish";
  EXPECT_THAT(ads.Rewarded().Shows, testing::ElementsAre("RV_Speed_Up"));
}

// Each way a show can end reaches the result callback once, as the unit's events say.
TEST_F(AdUnitsTest, EveryEndOfAShowAnswersItsCallbackOnceAndTheUnitPreparesAgain) {
  // Error is looked for inside the result's description, not compared with the whole of it, so the
  // unit may put more text around the provider's message.
  struct Case {
    AdOutcome Outcome;
    bool Success;
    std::string Error;
  };
  // Success follows whether the ad was on screen, not whether it was watched: a cancelled
  // interstitial succeeds, one hidden unshown does not. The throwing provider must not break out
  // of Show; its message ends up in the result.
  for (const Case& row :
       {Case{AdOutcome::Reward, true, ""}, Case{AdOutcome::Cancel, true, ""},
        Case{AdOutcome::DisplayFailed, false, "Show Failed Provider was: RecordingInterstitial"},
        Case{AdOutcome::HiddenUnshown, false, ""}, Case{AdOutcome::Throw, false, "The mediation refused the show"}}) {
    // A new set of ads for each row keeps recorded calls and a loaded ad from leaking into the
    // next one. The loop is shared, so its time runs on from row to row.
    RecordingAds ads(loop);
    Run(0.1);
    const auto unit = Unit<IInterstitialAdResult>(ads);
    ads.Interstitial().Outcome = row.Outcome;
    std::vector<std::shared_ptr<IInterstitialAdResult>> heard;
    std::vector<std::string> events;
    auto showFailed = unit->ShowFailed.Subscribe([&] { events.emplace_back("ShowFailed"); });
    auto finished = unit->Finished.Subscribe([&](const auto&) { events.emplace_back("Finished"); });
    unit->Show([&](std::shared_ptr<IInterstitialAdResult> result) { heard.push_back(std::move(result)); }, "shop");
    // The outcome is printed as its number in failure messages, to tell which row went wrong.
    const auto label = static_cast<int>(row.Outcome);
    ASSERT_EQ(heard.size(), 1U) << label;
    EXPECT_EQ(heard[0]->WasSuccess, row.Success) << label;
    EXPECT_THAT(heard[0]->ErrorDescription, testing::HasSubstr(row.Error)) << label;
    EXPECT_FALSE(unit->IsShowing()) << label;
    // Finished comes last for failed shows too, so a listener can use it as the one sign that the
    // show is over.
    EXPECT_EQ(events.back(), "Finished") << label;
    // The next ad comes with the unit's delay, and shows.
    Run(0.4);
    // The two readiness checks bracket the delay before the next prepare: after 24 frames (0.4 s)
    // the unit still waits, and after 12 more (0.6 s in total) it is ready.
    EXPECT_FALSE(unit->IsReady()) << label;
    Run(0.2);
    EXPECT_TRUE(unit->IsReady()) << label;
    // The provider keeps its outcome between shows, so it has to be reset or the second show would
    // end like the first. Two results afterwards also prove that the first callback was not called
    // again.
    ads.Interstitial().Outcome = AdOutcome::Reward;
    unit->Show([&](std::shared_ptr<IInterstitialAdResult> result) { heard.push_back(std::move(result)); }, "shop");
    ASSERT_EQ(heard.size(), 2U) << label;
    EXPECT_TRUE(heard[1]->WasSuccess) << label;
  }
}

TEST_F(AdUnitsTest, TwoShowsInARowShowOneAdAndAReadyReportedMeanwhileComesOnceAfterTheFinish) {
  RecordingAds ads(loop);
  Run(0.1);
  const auto unit = Unit<IRewardedAdResult>(ads);
  // Hold leaves the ad open until Close, which gives the test a span of frames in which the unit
  // is showing.
  ads.Rewarded().Outcome = AdOutcome::Hold;
  std::vector<std::shared_ptr<IRewardedAdResult>> heard;
  const auto hear = [&](std::shared_ptr<IRewardedAdResult> result) { heard.push_back(std::move(result)); };
  unit->Show(hear, "RV_Speed_Up");
  // The second request joins the show in progress: its callback is kept, but its placement does
  // not reach the provider, which records one show.
  unit->Show(hear, "RV_Achievement");
  Run(0.1);
  EXPECT_EQ(ads.Rewarded().Shows.size(), 1U);
  EXPECT_TRUE(unit->IsShowing());

  // A prepare while showing is refused; the provider's Ready waits for the finish, and counts once.
  int readies = 0;
  auto ready = unit->Ready.Subscribe([&] { ++readies; });
  std::vector<bool> prepared;
  // The refusal is logged, yet the callback is not lost. By the end of the test it has been
  // answered exactly once, with true.
  unit->Prepare([&](bool outcome) { prepared.push_back(outcome); }, "RV_Speed_Up");
  EXPECT_TRUE(logged.Contains("Prepare was called while showing, is not allowed"));
  // Both reports arrive while the ad is on screen. The unit must hold them back, or listeners
  // would hear of a ready ad in the middle of a show, and must merge them into one event.
  ads.Rewarded().Report(AdState::Ready);
  ads.Rewarded().Report(AdState::Ready);
  EXPECT_EQ(readies, 0);

  ads.Rewarded().Close(true);
  ASSERT_EQ(heard.size(), 2U) << "both requests hear the one ad's result";
  // This compares pointers: both callbacks get the same result object, so a handler that changes
  // it changes what the other one sees.
  EXPECT_EQ(heard[0], heard[1]);
  EXPECT_TRUE(heard[0]->WasRewarded);
  // Two frames are enough for the held Ready to come out, and far less than the delay of 0.4 s or
  // more seen before a new prepare, so the event counted here is the held one.
  Run(2.0 / 60);
  EXPECT_EQ(readies, 1);
  EXPECT_EQ(prepared, (std::vector<bool>{true}));
}

TEST_F(AdUnitsTest, APrepareWithACallbackAnswersAtOnceWhenAnAdIsLoaded) {
  RecordingAds ads(loop);
  Run(0.1);
  const auto unit = Unit<IRewardedAdResult>(ads);
  // The count is taken before the call, so the last check shows that a loaded ad answers the
  // callback without another request to the provider.
  const std::size_t prepares = ads.Rewarded().Prepares.size();
  std::vector<bool> prepared;
  unit->Prepare([&](bool outcome) { prepared.push_back(outcome); });
  EXPECT_EQ(prepared, (std::vector<bool>{true}));
  EXPECT_EQ(ads.Rewarded().Prepares.size(), prepares);
}

TEST_F(AdUnitsTest, AShowWithoutAProviderFailsAndStillFinishes) {
  // Switching the providers off leaves the units in place: the service still returns a controller,
  // which has to cope with an empty provider list.
  RecordingAds ads(loop, {.Rewarded = false, .Interstitial = false, .Banner = false});
  Run(0.1);
  EXPECT_TRUE(logged.Contains("No providers were found."));
  const auto unit = Unit<IRewardedAdResult>(ads);
  EXPECT_FALSE(unit->IsReady());
  EXPECT_EQ(unit->State(), AdState::Default);
  std::vector<std::string> events;
  auto showFailed = unit->ShowFailed.Subscribe([&] { events.emplace_back("ShowFailed"); });
  auto finished = unit->Finished.Subscribe([&](const auto&) { events.emplace_back("Finished"); });
  // State names go into the same list as the two events, so the check below asks for a superset,
  // not an exact sequence.
  auto states = unit->StateChanged.Subscribe([&](AdState state) { events.emplace_back(AdStateName(state)); });
  std::shared_ptr<IRewardedAdResult> heard;
  // No placement is given here, and the result reports it as "default".
  unit->Show([&](std::shared_ptr<IRewardedAdResult> result) { heard = std::move(result); });
  ASSERT_NE(heard, nullptr);
  EXPECT_FALSE(heard->WasSuccess);
  EXPECT_EQ(heard->ErrorDescription, "No provider available");
  EXPECT_EQ(heard->Placement, "default");
  EXPECT_THAT(events, testing::IsSupersetOf({"ShowFailed", "Finished"}));
  EXPECT_EQ(events.back(), "Finished");
  // The failure has to be told before the end, so a listener that cleans up on Finished already
  // knows how the show went.
  EXPECT_LT(std::ranges::find(events, "ShowFailed"), std::ranges::find(events, "Finished"));
  // A unit without providers retries nothing: once the finish's prepare has failed, nothing waits.
  Run(1);
  // One second is well past the delay before a new prepare, so a retry still waiting at this point
  // would be one that keeps coming back.
  EXPECT_FALSE(unit->IsPreparePending());
}

// A handler of the unit's WillShow that fails stops the show: the provider shows nothing and the result says so.
TEST_F(AdUnitsTest, AWillShowHandlerThatFailsFailsTheShow) {
  RecordingAds ads(loop);
  Run(1.0 / 60);
  const auto unit = Unit<IRewardedAdResult>(ads);
  ASSERT_TRUE(unit->IsReady());
  // The handler runs before the provider is asked, so its exception can still stop the ad. Show
  // catches it, puts its text into the result and answers the callback as for other failures.
  auto failing = unit->WillShow.Subscribe([] { throw std::runtime_error("the screen is gone"); });
  std::shared_ptr<IRewardedAdResult> heard;
  unit->Show([&](std::shared_ptr<IRewardedAdResult> result) { heard = std::move(result); }, "RV_Speed_Up");
  ASSERT_NE(heard, nullptr);
  EXPECT_FALSE(heard->WasSuccess);
  EXPECT_FALSE(heard->WasRewarded);
  EXPECT_THAT(heard->ErrorDescription, testing::HasSubstr("the screen is gone"));
  EXPECT_TRUE(ads.Rewarded().Shows.empty()) << "the provider was never asked to show";
  EXPECT_TRUE(logged.Contains("Exception while showing"));
}

// A listener that finds a provider's state change out of turn is logged and stops the telling of that change, and the
// provider goes on; a failure of any other kind reaches the provider.
TEST_F(AdUnitsTest, AStateListenerOutOfTurnIsLoggedWhereAnyOtherFailureReachesTheProvider) {
  // The provider stands alone, without a unit, so the listeners below are the ones this test adds.
  Tavrin::Testing::RecordingRewardedProvider provider("RewardedProvider");
  // This listener has to subscribe before the recording one: it is told first, and its exception
  // keeps the change from those after it.
  auto strict = provider.StateChanged.Subscribe([](AdState state) {
    if (state == AdState::Ready) {
      throw Tavrin::InvalidOperationError("not while showing");
    }
    if (state == AdState::Showing) {
      throw std::logic_error("no screen");
    }
  });
  std::vector<AdState> heard;
  auto later = provider.StateChanged.Subscribe([&](AdState state) { heard.push_back(state); });
  EXPECT_NO_THROW(provider.Report(AdState::Ready));
  EXPECT_TRUE(logged.Contains("[Advertisements:RewardedProvider]: exception captured not while showing"));
  // The state itself has changed although the telling was cut short; a listener's complaint does
  // not roll it back.
  EXPECT_EQ(provider.State(), AdState::Ready);
  EXPECT_THROW(provider.Report(AdState::Showing), std::logic_error);
  provider.Report(AdState::Finished);
  // Of the three reports, Ready and Showing were cut off by the strict listener, so Finished alone
  // gets through. It also shows that one failure does not unsubscribe anybody.
  EXPECT_THAT(heard, testing::ElementsAre(AdState::Finished)) << "a failed telling reaches no later listener";
}

TEST_F(AdUnitsTest, AStoppedUnitHasNoProvidersAndPreparesNothingAfterAFinish) {
  RecordingAds ads(loop);
  Run(0.1);
  const auto unit = Unit<IInterstitialAdResult>(ads);
  // Stopping the unit passes the stop on to its provider once and empties the list, so the show
  // below runs as one without a provider.
  unit->Deinitialize();
  EXPECT_EQ(ads.Interstitial().Deinitializations, 1);
  EXPECT_TRUE(unit->Providers().empty());
  unit->Show("shop");
  EXPECT_EQ(unit->State(), AdState::Default);
  const std::size_t prepares = ads.Interstitial().Prepares.size();
  // Two seconds cover several times the usual delay, so a prepare scheduled by the finish would
  // have shown up in the count.
  Run(2);
  EXPECT_EQ(ads.Interstitial().Prepares.size(), prepares);
}

TEST_F(AdUnitsTest, ABannerStepsAsideForAFullscreenAdAndRefreshesOnItsPeriod) {
  RecordingAds ads(loop);
  Run(0.1);
  // The refresh time and the shown flag are read through the concrete controller, hence the cast
  // and the null check after it.
  const auto banner = std::dynamic_pointer_cast<BannerController>(ads.Service().GetAdUnitController<IBannerAdResult>());
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->RefreshTimeMs(), 25000);
  const auto interstitial = Unit<IInterstitialAdResult>(ads);
  ads.Interstitial().Outcome = AdOutcome::Hold;
  ads.Banner().Outcome = AdOutcome::Hold;
  interstitial->Show("shop");
  // The banner is told to hide although it was not requested yet. The check is a lower bound, so
  // further hides are allowed.
  EXPECT_GE(ads.Banner().Hides, 1) << "a fullscreen ad hides the banner";

  banner->Show("main");
  Run(0.1);
  EXPECT_TRUE(ads.Banner().Shows.empty());
  EXPECT_TRUE(logged.Contains("Not showing banner because isFullscreenAdShown is true"));
  // The flag records the request, not what is on screen: it is true while the provider has shown
  // nothing. That is what brings the banner up once the fullscreen ad closes.
  EXPECT_TRUE(banner->WasBannerShown());

  int finishes = 0;
  // Subscribed after the request and before the close, so the finishes counted belong to the first
  // banner cycle. Each comparison adds 0 or 1.
  auto states = banner->StateChanged.Subscribe([&](AdState state) { finishes += state == AdState::Finished; });
  ads.Interstitial().Close(false);
  Run(0.1);
  EXPECT_THAT(ads.Banner().Shows, testing::ElementsAre("main"));
  EXPECT_EQ(finishes, 2) << "a cycle reports its finish twice";
  // The period is 25 s. With the 0.1 s already run this reaches 24.6 s, just short of a refresh;
  // one more second reaches 25.6 s, just past it.
  Run(24.5);
  EXPECT_EQ(ads.Banner().Shows.size(), 1U);
  Run(1);
  EXPECT_EQ(ads.Banner().Shows.size(), 2U);

  banner->Hide();
  EXPECT_FALSE(banner->WasBannerShown());
  // Thirty seconds is more than one whole period, so a refresh timer left running by Hide would
  // show up as a third show.
  Run(30);
  EXPECT_EQ(ads.Banner().Shows.size(), 2U) << "a hidden banner is not refreshed";
}

// The settings that the service fills in, and the selector each unit gets from them.
struct MoreGamesResult : IAdResult {
  // This is the name the settings store as adUnitResultType, and the one that appears in the unit
  // list checked below.
  static constexpr std::string_view ShortName = "IMoreGamesAdResult";
  static constexpr std::string_view FullName = "Ombrel.Advertisements.IMoreGamesAdResult";
  // The settings take the unit's name from here and not from the "MoreGames" passed to
  // AddController, so the filled-in entry reads "CrossPromoMoreGames".
  static constexpr std::string_view AdUnitName = "CrossPromoMoreGames";
  std::string ClassName() const override { return "MoreGamesResult"; }
};

// The least a controller for an additional ad kind needs: a class name and a default result. It
// shows that the service fills in units for kinds beyond the banner, interstitial and rewarded
// ones.
class MoreGamesController final : public AdUnitController<MoreGamesResult> {
 public:
  std::string ClassName() const override { return "MoreGamesController"; }

 protected:
  std::shared_ptr<MoreGamesResult> GetDefaultResult() override { return std::make_shared<MoreGamesResult>(); }
};

// Shares the loop and the log capture of the unit tests but starts its services from a registry
// built here, which holds no providers unless a test adds one.
class AdsServiceTest : public AdUnitsTest {
 protected:
  AdvertisementsRegistry Registry(bool withMarvikSelector) {
    AdvertisementsRegistry registry;
    registry.AddController<IBannerAdResult, BannerController>("Banner");
    registry.AddController<IInterstitialAdResult, InterstitialController>("Interstitial");
    registry.AddController<IRewardedAdResult, RewardedController>("Rewarded");
    // A kind without a controller: the service logs that it could not create one, and a lookup
    // returns null.
    registry.AddKind<IAppOpenAdResult>();
    registry.AddController<MoreGamesResult, MoreGamesController>("MoreGames");
    const std::string fallback(AdvertisementsConfigNode::DefaultFallbackSelector);
    // The in-order test selector is registered under the fallback's real name, so the settings
    // show the usual name while the test class does the choosing.
    registry.AddSelector<IBannerAdResult, Tavrin::Testing::InOrderSelector<IBannerAdResult>>(fallback);
    registry.AddSelector<IRewardedAdResult, Tavrin::Testing::InOrderSelector<IRewardedAdResult>>(fallback);
    registry.AddSelector<IInterstitialAdResult, Tavrin::Testing::InOrderSelector<IInterstitialAdResult>>(fallback);
    registry.AddSelector<MoreGamesResult, Tavrin::Testing::InOrderSelector<MoreGamesResult>>(fallback);
    // Adding the default selector for the rewarded kind alone changes the name filled in for the
    // banner and interstitial units as well; the more-games unit keeps the fallback.
    if (withMarvikSelector) {
      registry.AddSelector<IRewardedAdResult, Tavrin::Testing::InOrderSelector<IRewardedAdResult>>(
          std::string(AdvertisementsConfigNode::DefaultSelector));
    }
    return registry;
  }
  std::shared_ptr<AdvertisementsService> Start(AdvertisementsRegistry registry,
                                               std::shared_ptr<AdvertisementsConfigNode> node) {
    auto service = std::make_shared<AdvertisementsService>(AdvertisementsHost{
        .Registry = std::move(registry), .Timing = std::make_shared<FrameLoopAdsTiming>(loop), .Configuration = [node] {
          return node;
        }});
    service->Initialize();
    return service;
  }
};

TEST_F(AdsServiceTest, FillsInAUnitForEveryKindWithAControllerAndPicksItsSelector) {
  for (const bool marvik : {false, true}) {
    const auto node = std::make_shared<AdvertisementsConfigNode>();
    const auto service = Start(Registry(marvik), node);
    std::vector<std::string> units;
    for (const auto& unit : node->adUnitConfigs) {
      units.push_back(unit.adUnitName + " " + unit.adUnitResultType + " " + unit.selectorType);
    }
    const std::string chosen = marvik ? "Ombrel.Advertisements.Selectors.MarvikSelector`1"
                                      : "Ombrel.Advertisements.Selectors.FirstReadySelector`1";
    // The node started empty. Entries come in the order the controllers were registered, and the
    // app-open kind, having none, gets no entry.
    EXPECT_THAT(units,
                testing::ElementsAre("Banner IBannerAdResult " + chosen, "Interstitial IInterstitialAdResult " + chosen,
                                     "Rewarded IRewardedAdResult " + chosen,
                                     "CrossPromoMoreGames IMoreGamesAdResult "
                                     "Ombrel.Advertisements.Selectors.FirstReadySelector`1"));
    EXPECT_EQ(service->GetAdUnitController<IAppOpenAdResult>(), nullptr);
    EXPECT_TRUE(
        logged.Contains("[AdvertisementsService:Initialize] Failed creating a type of controller for "
                        "IAppOpenAdResult"));
    EXPECT_TRUE(
        logged.Contains("[AdvertisementsService:GetAdUnitController] could not find an instance of "
                        "controller for result type IAppOpenAdResult"));
    service->Deinitialize();
  }
}

// A provider made for tests joins its unit only where the settings ask for them.
TEST_F(AdsServiceTest, DummyProvidersAreLeftOutUnlessTheSettingsAskForThem) {
  class DummyRewarded final : public Tavrin::Testing::RecordingRewardedProvider, public IDummyProvider {
   public:
    // RecordingAdProvider is a virtual base, so the most derived class has to construct it.
    // Without this initialiser the name would not be set here, whatever the class in between
    // passes on.
    DummyRewarded() : RecordingAdProvider("DummyRewarded") {}
  };
  for (const bool wanted : {false, true}) {
    AdvertisementsRegistry registry = Registry(false);
    registry.AddProvider<IRewardedAdResult, DummyRewarded>("DummyRewarded");
    const auto node = std::make_shared<AdvertisementsConfigNode>();
    // Has to be set before Start, because the units get their providers while the service
    // initializes.
    node->useDummyProvidersOnDevice = wanted;
    const auto service = Start(std::move(registry), node);
    EXPECT_EQ(service->GetAdUnitController<IRewardedAdResult>()->Providers().size(), wanted ? 1U : 0U) << wanted;
    service->Deinitialize();
  }
}

TEST_F(AdsServiceTest, ALegacySelectorNameIsRenamedAndAnUnknownOneFallsBackWithAnError) {
  const auto node = std::make_shared<AdvertisementsConfigNode>();
  node->adUnitConfigs.push_back({.adUnitName = "Rewarded",
                                 .adUnitResultType = "IRewardedAdResult",
                                 .selectorType = "Ombrel.Advertisements.CrossPromoFirst`1"});
  const auto service = Start(Registry(false), node);
  // The renamed selector is written back into the settings and stays there although no such
  // selector is registered; the fallback applies to the running unit, not to the stored name.
  EXPECT_EQ(node->adUnitConfigs[0].selectorType, "Ombrel.Advertisements.Selectors.CrossPromoFirst`1");
  EXPECT_TRUE(
      logged.Contains("[Advertisements:GetSelectorTypeForAdUnit] Could not find selector type "
                      "Ombrel.Advertisements.Selectors.CrossPromoFirst`1, returning default "
                      "Ombrel.Advertisements.Selectors.FirstReadySelector`1"));
  // The unit runs with the fallback, and a stop and a new start keep the stopped table.
  const auto rewarded = service->GetAdUnitController<IRewardedAdResult>();
  ASSERT_NE(rewarded, nullptr);
  service->Deinitialize();
  service->Initialize();
  // The held pointer keeps the first controller alive, so equality means the same object came back
  // and not a new one at a reused address. Code that keeps a controller can go on using it after a
  // restart.
  EXPECT_EQ(service->GetAdUnitController<IRewardedAdResult>(), rewarded);
}

TEST_F(AdsServiceTest, EventsReachTheirHandlersAndOnlyTheFullscreenOnesTellTheListeners) {
  // An event of a type the service does not know. Three events are raised below and the listener
  // hears two, so this one must pass without a telling.
  struct OtherEvent final : IAdEvent {};
  const auto service = Start(Registry(false), std::make_shared<AdvertisementsConfigNode>());
  std::vector<bool> told;
  auto listener = service->FullscreenAdShown.Subscribe([&](bool shown) { told.push_back(shown); });
  service->RaiseEvent<OtherEvent>();
  service->RaiseEvent<FullscreenAdShownEvent>();
  service->RaiseEvent<FullscreenAdHiddenEvent>();
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_EQ(InterstitialAdResult().ToString(), "Result: WasSuccess: False Type: InterstitialAdResult Provider: null  ");
  EXPECT_EQ(AdvertisementsService::GetTypeLabel("AdUnitController`1", "IBannerAdResult"),
            "AdUnitController<IBannerAdResult>");
  service->Deinitialize();
}

TEST_F(AdsServiceTest, APrepareWithATimeOutAnswersTheProviderOnlyOnceItIsReady) {
  struct Case {
    AdFill Fill;
    bool CancelAfterASecond;
    // Simulated seconds from the call to the answer; 0 means the answer was there before a frame
    // ran.
    double AnsweredAfter;
    bool Provider;
  };
  // A provider that keeps preparing is given up after ten seconds. Both the time-out and a cancel
  // answer with null instead of throwing, just like a provider without a fill.
  for (const Case& row :
       {Case{AdFill::Fills, false, 0, true}, Case{AdFill::NoFill, false, 0, false},
        Case{AdFill::StaysPreparing, false, 10, false}, Case{AdFill::StaysPreparing, true, 1, false}}) {
    RecordingAds ads(loop, {.Rewarded = false, .Interstitial = false, .Banner = false});
    const auto provider = std::make_shared<Tavrin::Testing::RecordingRewardedProvider>("Lone");
    provider->Fill = row.Fill;
    Tavrin::CancellationSource cancel;
    auto prepared = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "default", cancel.Token());
    const double start = loop.Time().RealTime;
    double answered = -1;
    // The limit of 12 s lies beyond the ten-second time-out, so an answer that never comes ends
    // the loop and fails the check instead of hanging the test. Completion is tested before each
    // frame, which lets an immediate answer count as 0.
    while (loop.Time().RealTime - start < 12 && answered < 0) {
      if (prepared.IsDone()) {
        answered = loop.Time().RealTime - start;
        break;
      }
      if (row.CancelAfterASecond && loop.Time().RealTime - start >= 1) {
        cancel.Cancel();
      }
      Run(1.0 / 60);
    }
    const auto label = static_cast<int>(row.Fill);
    ASSERT_TRUE(prepared.IsDone()) << label;
    // The margin of 0.05 s is three frames, enough for an answer that lands a frame or two after
    // its due time.
    EXPECT_NEAR(answered, row.AnsweredAfter, 0.05) << label;
    EXPECT_EQ(prepared.Result() != nullptr, row.Provider) << label;
    // A provider ready already is answered without a call of its Prepare.
    if (row.Provider) {
      auto again = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "default");
      ASSERT_TRUE(again.IsDone());
      EXPECT_EQ(provider->Prepares.size(), 1U);
    }
  }
}

}  // namespace
}  // namespace Ombrel

namespace Ombrel {
namespace {

TEST_F(AdUnitsTest, TheFallbackSelectorPreparesEveryProviderAtOnceAndTakesTheFirstReady) {
  RecordingAds ads(loop, {.Rewarded = false, .Interstitial = false, .Banner = false});
  auto slow = std::make_shared<Tavrin::Testing::RecordingRewardedProvider>("Slow");
  auto quick = std::make_shared<Tavrin::Testing::RecordingRewardedProvider>("Quick");
  // Neither provider becomes ready by itself, so the reports made below alone decide the choice.
  slow->Fill = quick->Fill = AdFill::StaysPreparing;
  FirstReadySelector<IRewardedAdResult> selector;
  auto chosen = selector.SelectProvider({slow, quick}, "RV_Speed_Up", false, {});
  EXPECT_EQ(slow->Prepares.size(), 1U);
  EXPECT_EQ(quick->Prepares.size(), 1U);
  Run(1);
  ASSERT_FALSE(chosen.IsDone());
  quick->Report(AdState::Ready);
  ASSERT_TRUE(chosen.IsDone());
  // The chosen provider is second in the list: readiness decides, not position. The choice is
  // complete as soon as Report returns, without another frame.
  EXPECT_EQ(chosen.Result(), quick);
  // One that is ready already is taken without a prepare.
  auto again = selector.SelectProvider({slow, quick}, "RV_Speed_Up", false, {});
  ASSERT_TRUE(again.IsDone());
  EXPECT_EQ(quick->Prepares.size(), 1U);
  // Longer than the ten-second prepare time-out seen above, so a wait still open for the slow
  // provider can run out while the selector and both providers exist.
  Run(11);
}

}  // namespace
}  // namespace Ombrel

namespace Ombrel {
namespace {

// The frame loop may go before the units: the waits it ends abandon their prepares, and no unit schedules a retry on
// the loop that is going.
TEST_F(AdUnitsTest, AFrameLoopThatGoesWhileAUnitPreparesAbandonsThePrepareWithoutARetry) {
  // A loop of its own, held by pointer, because the fixture's loop outlives the test body and
  // could not be destroyed ahead of the units.
  auto frames = std::make_unique<Tavrin::FrameLoop>();
  RecordingAds ads(*frames, {.Interstitial = false, .Banner = false, .RewardedFill = AdFill::StaysPreparing});
  frames->RunFrame(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
  ASSERT_EQ(ads.Rewarded().Prepares.size(), 1U);
  // The prepare is still open here. Its wait ends with the loop, and the units, which live until
  // the end of the test, must not touch the loop again.
  frames.reset();
  // An abandoned wait must not be taken for a time-out or a failed prepare, since either could
  // lead to a retry on a loop that no longer exists.
  EXPECT_FALSE(logged.Contains("Prepare TIMEOUT"));
  EXPECT_FALSE(logged.Contains("Retrying prepare"));
}

}  // namespace
}  // namespace Ombrel
