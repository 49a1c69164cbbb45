/*
 * Checks the static Marvik facade over the ads service: which events it raises for each outcome,
 * when it starts, and what it does with ads switched off or no service at all. RecordingAds plays
 * an outcome chosen by the test, the facade turns it into its own events, and HeardEvents notes
 * their names in order. Marvik's state and events outlive a single test, so tests that start it
 * call Reset() at the end, and earlier events are dropped with Take() before the step under test.
 * Frames are run by hand wherever an ad needs time.
 */
#include "sdk/ads/marvik.h"

#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/scene/frame_loop.h"
#include "sdk/core/module_info.h"
#include "sdk_fixture.h"
#include "support/recording_ads.h"

namespace Kestro {
namespace {

using Tavrin::Testing::AdFill;
using Tavrin::Testing::AdOutcome;
using Tavrin::Testing::RecordingAds;

// The facade's events, in the order raised.
class HeardEvents {
 public:
  HeardEvents() {
    Listen(Marvik::VideoSuccessEvent, "VideoSuccess");
    Listen(Marvik::VideoFailEvent, "VideoFail");
    Listen(Marvik::VideoCancelEvent, "VideoCancel");
    Listen(Marvik::VideoDisplayEvent, "VideoDisplay");
    Listen(Marvik::InterstitialCloseEvent, "InterstitialClose");
    Listen(Marvik::InterstitialDisplayEvent, "InterstitialDisplay");
    Listen(Marvik::InterstitialFailEvent, "InterstitialFail");
    Listen(Marvik::BannerDisplayEvent, "BannerDisplay");
    Listen(Marvik::InitializationStartEvent, "InitializationStart");
  }

  // Hands over what was heard and leaves the list empty, so that each check sees only the events
  // since the last one.
  std::vector<std::string> Take() { return std::exchange(heard, {}); }

 private:
  void Listen(Tavrin::Event<>& event, std::string name) {
    // The callback holds this object's address, so HeardEvents must stay where it is while
    // subscribed. The subscriptions are declared after the list they fill and so are released
    // before it.
    subscriptions.push_back(event.Subscribe([this, name = std::move(name)] { heard.push_back(name); }));
  }

  std::vector<std::string> heard;
  std::vector<Tavrin::Subscription> subscriptions;
};

class MarvikTest : public Ombrel::Testing::SdkTest {
 protected:
  void Run(double seconds) {
    // The small tolerance absorbs rounding: 0.1 seconds is six frames of 1/60, and a tiny
    // remainder must not add a seventh.
    for (double left = seconds; left > 1e-9; left -= 1.0 / 60) {
      loop.RunFrame(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  Ombrel::Testing::LoggedLines logged;
  Tavrin::FrameLoop loop;
  HeardEvents events;
};

TEST_F(MarvikTest, ReRaisesEachOutcomeOfTheUnitsAsItsOwnEvents) {
  struct Case {
    std::string Name;
    std::function<void(RecordingAds&)> Play;
    std::vector<std::string> Heard;
  };
  const std::vector<Case> cases = {
      {"rewarded", [](RecordingAds&) { Marvik::ShowRewarded("RV_Speed_Up"); }, {"VideoDisplay", "VideoSuccess"}},
      {"closed early",
       [](RecordingAds& ads) {
         ads.Rewarded().Outcome = AdOutcome::Cancel;
         Marvik::ShowRewarded("RV_Speed_Up");
       },
       {"VideoDisplay", "VideoCancel"}},
      {"video failed",
       [](RecordingAds& ads) {
         ads.Rewarded().Outcome = AdOutcome::DisplayFailed;
         Marvik::ShowRewarded("RV_Speed_Up");
       },
       {"VideoFail"}},
      {"interstitial closed",
       [](RecordingAds&) { Marvik::ShowInterstitial("shop"); },
       {"InterstitialDisplay", "InterstitialClose"}},
      {"interstitial failed to display",
       [](RecordingAds& ads) {
         ads.Interstitial().Outcome = AdOutcome::DisplayFailed;
         Marvik::ShowInterstitial("shop");
       },
       {"InterstitialFail"}},
      // A finish that failed without ShowFailed still tells of the failure, once.
      {"interstitial closed unshown",
       [](RecordingAds& ads) {
         ads.Interstitial().Outcome = AdOutcome::HiddenUnshown;
         Marvik::ShowInterstitial("shop");
       },
       {"InterstitialFail"}},
      {"interstitial threw",
       [](RecordingAds& ads) {
         // An exception from the ad must not reach the game; it is heard as a failure like the
         // others.
         ads.Interstitial().Outcome = AdOutcome::Throw;
         Marvik::ShowInterstitial("shop");
       },
       {"InterstitialFail"}},
      {"banner shown",
       [](RecordingAds& ads) {
         ads.Banner().Outcome = AdOutcome::Hold;
         Marvik::ShowBanner();
       },
       {"BannerDisplay"}},
      {"banner failed",
       [](RecordingAds& ads) {
         // A banner has no failure event among those heard here: one that fails raises
         // BannerDisplay just as a shown one does.
         ads.Banner().Outcome = AdOutcome::DisplayFailed;
         Marvik::ShowBanner();
       },
       {"BannerDisplay"}},
  };
  for (const Case& row : cases) {
    // A new set of ads for each row, so an outcome set in one does not carry over into the next.
    RecordingAds ads(loop);
    Run(0.1);
    // Drops whatever the start raised, so that the row sees only its own events.
    events.Take();
    row.Play(ads);
    Run(0.1);
    EXPECT_EQ(events.Take(), row.Heard) << row.Name;
  }
  EXPECT_TRUE(logged.Contains("Not invoking events on finish as the ad failed"));
}

TEST_F(MarvikTest, StartsOnceAndTheStoredSwitchKeepsAdsOffWhileReadinessIsStillAnswered) {
  Tavrin::Preferences store;
  // Stored before the start, as a switch left by an earlier run would be.
  store.SetInt("Marvik_NO_ADS", 1);
  {
    RecordingAds ads(loop);
    Marvik::Reset();
    events.Take();
    Marvik::StartMarvik({.Preferences = &store, .Service = [&ads] {
                           // A shared pointer with no owner: it points at the service but does not
                           // keep it alive or delete it. The service still belongs to ads.
                           return std::static_pointer_cast<Ombrel::IAdvertisementsService>(
                               std::shared_ptr<Ombrel::AdvertisementsService>(std::shared_ptr<void>(), &ads.Service()));
                         }});
    // The second start must do nothing, hence a single InitializationStart below.
    Marvik::StartMarvik();
    EXPECT_EQ(events.Take(), std::vector<std::string>{"InitializationStart"});
    Run(0.1);
    // Readiness is answered from the service, even though showing is switched off.
    EXPECT_TRUE(Marvik::IsRewardedReady("RV_Speed_Up"));
    Marvik::ShowRewarded("RV_Speed_Up");
    Marvik::ShowBanner("main");
    Marvik::HideBanner();
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    Marvik::StartCachingInterstitial();
#pragma clang diagnostic pop
    Run(0.1);
    EXPECT_TRUE(ads.Rewarded().Shows.empty());
    EXPECT_TRUE(ads.Banner().Shows.empty());
    EXPECT_EQ(ads.Banner().Hides, 0);
    // Caching is not held back by the switch: the interstitial is still prepared, once, while the
    // rewarded video and the banner were never asked to show.
    EXPECT_THAT(ads.Interstitial().Prepares, testing::ElementsAre("initialPlacement"));
    // An interstitial that is not shown answers its caller with a failure.
    Marvik::ShowInterstitial("shop");
    EXPECT_EQ(events.Take(), std::vector<std::string>{"InterstitialFail"});
  }

  // Switched off for this run only, ads come back at the next start; switched off for good, they stay off.
  store.SetInt("Marvik_NO_ADS", 0);
  Marvik::StartMarvik({.Preferences = &store});
  // With false the store keeps its 0, so the switch lives only until Reset(). Without an argument,
  // as below, 1 is stored and holds for later starts.
  Marvik::DisableAds(false);
  EXPECT_TRUE(Marvik::AdsDisabled());
  Marvik::Reset();
  Marvik::StartMarvik({.Preferences = &store});
  EXPECT_FALSE(Marvik::AdsDisabled());
  Marvik::DisableAds();
  EXPECT_EQ(store.GetInt("Marvik_NO_ADS"), 1);
  // The facade writes to the store it was given, and that store is local to this test, so it has
  // to be let go here.
  Marvik::Reset();
}

TEST_F(MarvikTest, WithoutAnAdsServiceNothingIsReadyAndAnInterstitialFailsAtOnce) {
  events.Take();
  Marvik::StartMarvik();
  EXPECT_FALSE(Marvik::IsRewardedReady("RV_Speed_Up"));
  EXPECT_FALSE(Marvik::IsInterstitialReady("shop"));
  // A rewarded video without a service stays silent, while the interstitial answers with a
  // failure. No frame is run, so the failure has to come within the call.
  Marvik::ShowRewarded("RV_Speed_Up");
  Marvik::ShowInterstitial("shop");
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"InitializationStart", "InterstitialFail"}));
  Marvik::Reset();
}

TEST_F(MarvikTest, ACoreThatStopsAndStartsAgainBindsEachEventOnce) {
  RecordingAds ads(loop);
  Run(0.1);
  // Raises the core's own signals to play a stop and a new start. If the facade bound again
  // without letting go first, each event below would be heard twice.
  Ombrel::Core::WillDeinitialize().Raise();
  Ombrel::Core::InitializationSucceeded().Raise();
  events.Take();
  Marvik::ShowRewarded("RV_Speed_Up");
  EXPECT_EQ(events.Take(), (std::vector<std::string>{"VideoDisplay", "VideoSuccess"}));
}

// The facade's list of modules is the core's: each shipped module's version by its id.
TEST_F(MarvikTest, ListsTheShippedModulesWithTheirVersions) {
  Ombrel::CoreModuleInfo::Setup(Tavrin::GeneratedFolder());
  ASSERT_TRUE(MVCoreModules::Modules().contains("com.ombrel.core"));
  EXPECT_EQ(MVCoreModules::Modules().at("com.ombrel.core"),
            Ombrel::CoreModuleInfo::Modules().at("com.ombrel.core").version);
  // An empty setup clears the core's list. The facade's list follows at once, so it is read from
  // the core and is not a copy made earlier.
  Ombrel::CoreModuleInfo::Setup({});
  EXPECT_TRUE(MVCoreModules::Modules().empty());
}

TEST_F(MarvikTest, CallsThatNoLongerMeanAnythingThrowWithTheirReasons) {
  struct Case {
    std::function<void()> Call;
    std::string Message;
  };
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
  // The calls are marked as deprecated, so the warning is switched off around the table. An empty
  // message means that the error carries no text.
  const std::vector<Case> cases = {
      {[] { Marvik::TrackNoRewardedVideo("RV_Speed_Up"); }, ""},
      {[] { Marvik::GetAppId(); }, ""},
      {[] { Marvik::GetParameter("key"); },
       "Configuration from Marvik is no longer supported. Use Core.Config instead."},
      {[] { Marvik::GetLocalParameter("key"); },
       "Configuration from Marvik is no longer supported. Use Core.Config instead."},
      {[] { Marvik::IsRewardedShowed(); }, "If you get this exception, please contact Tech"},
      {[] { Marvik::ShowMoreGames(); }, "Please use Advertisements"},
  };
#pragma clang diagnostic pop
  for (const Case& row : cases) {
    try {
      row.Call();
      // Reached only if the call returned. An exception of another type is not caught here and
      // fails the test through the framework.
      ADD_FAILURE() << "no error for " << row.Message;
    } catch (const NotImplementedError& error) {
      EXPECT_EQ(std::string(error.what()), row.Message);
    }
  }
}

}  // namespace
}  // namespace Kestro

namespace Kestro {
namespace {

TEST_F(MarvikTest, KeepsItsObjectAcrossScenesAndTellsOfTheReturnFromTheBackground) {
  events.Take();
  int returns = 0;
  auto back = Marvik::BackFromBackgroundEvent.Subscribe([&] { ++returns; });
  Marvik::StartMarvik({.Loop = &loop});
  Run(0.1);
  // The object sits in the persistent scene and not in the active one, which is what lets it
  // outlast a change of scene.
  ASSERT_NE(loop.PersistentScene().Root("Marvik"), nullptr);
  loop.SetPaused(true);
  Run(0.1);
  EXPECT_TRUE(Marvik::Instance().IsPaused());
  // Going into the background raises nothing; the event belongs to the way back and comes once.
  EXPECT_EQ(returns, 0);
  loop.SetPaused(false);
  Run(0.1);
  EXPECT_FALSE(Marvik::Instance().IsPaused());
  EXPECT_EQ(returns, 1);
  // The facade was given the fixture's loop, so it is reset before that loop is destroyed.
  Marvik::Reset();
}

}  // namespace
}  // namespace Kestro
