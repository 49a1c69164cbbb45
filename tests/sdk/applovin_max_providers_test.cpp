/*
 * Runs the rewarded, interstitial, banner and app-open providers against a recording ad SDK and
 * compares the calls made to it, the states a provider announces and the result it ends with. The
 * fixture starts the mediation and clears the record, so a test begins with an initialized SDK. It
 * then prepares or shows a provider, plays an SDK callback such as a fill, a failed load or a
 * click, and reads what followed. The closing test swaps in the desktop's SDK and times the
 * retries over ten minutes of frames.
 */
#include "sdk/ads/applovin_max_providers.h"

#include "engine/scene/frame_loop.h"
#include "sdk/ads/applovin_max.h"
#include "sdk/ads/marvik.h"
#include "sdk/ads/shipped_advertisements.h"
#include "sdk/core/services.h"
#include "sdk/core/threads.h"
#include "sdk/privacy/consent_service.h"
#include "sdk/privacy/usercentrics.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using Tavrin::MaxAdKind;
using testing::ElementsAre;

// The providers over the recording SDK, started as the game starts it: consents asked, no attribution to wait for.
class AlMaxProviders : public Testing::SdkTest {
 protected:
  AlMaxProviders() {
    // The initializer's state and the SDK in use belong to the process, not to the fixture. They
    // are reset here and again in the destructor, or a later test would find the mediation started
    // and MaxSdk pointing at a destroyed member.
    AlmaxInitializer::ForgetProcessState();
    MaxSdk::Use(&sdk);
    ThreadUtility::SetMainThreadId();
    Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false},)"
         R"("consent":{"consentTypeViewConfigurations":[)"
         R"({"consentType":2,"consentViewTypeName":"Ombrel.Privacy.AdvertisingIdentifierConsentView"}]},)"
         R"("AlmaxConfigNode":{"videoId":"video","interstitialId":"inter","bannerId":"banner"}})");
    ServiceCatalog catalog;
    catalog.Services = {{.ClassName = "Ombrel.Privacy.ConsentService",
                         .Identity = "Ombrel.Privacy.IConsentService",
                         .Create =
                             [] {
                               std::map<std::string, ConsentViewFactory, std::less<>> views;
                               views.emplace(AdvertisingIdentifierConsentView::ClassName, [] {
                                 return std::make_unique<AdvertisingIdentifierConsentView>(
                                     [] { return std::make_shared<DesktopAdvertisingIdService>(); });
                               });
                               return std::make_shared<ConsentService>(std::move(views),
                                                                       [] { return ConsentStatus::Denied; });
                             },
                         .RequiredServices = std::vector<std::string>{}}};
    Core::Setup(catalog);
    Core::Initialize();
    // Started and reported, before any provider prepares.
    AlmaxInitializer::EnsureInitialization(nullptr);
    sdk.ReportInitialized();
    // Drops the calls of the start, so that an exact match on Calls in a test covers the
    // provider's own calls and nothing else.
    sdk.Calls.clear();
  }
  ~AlMaxProviders() override {
    AlmaxInitializer::ForgetProcessState();
    MaxSdk::Use(nullptr);
  }

  // Subscribes after Initialize, so the states of the initialization are not recorded. A further
  // call clears the states and hands `watched` to the newer provider, so a test reads the states
  // of one provider at a time.
  template <typename Provider>
  std::shared_ptr<Provider> Make() {
    auto provider = std::make_shared<Provider>();
    provider->Initialize();
    states.clear();
    watched = provider->StateChanged.Subscribe([this](AdState state) { states.emplace_back(AdStateName(state)); });
    return provider;
  }

  Tavrin::RecordingMaxSdk sdk;
  std::vector<std::string> states;
  Tavrin::Subscription watched;
};

TEST_F(AlMaxProviders, ARewardedAdTakesEachOutcomeOfTheSdkToItsStatesAndResult) {
  // One row for each way a show can go: play feeds the SDK's callbacks, and the fields after it
  // are what the provider must report.
  struct Case {
    const char* outcome;
    std::function<void(Tavrin::RecordingMaxSdk&)> play;
    std::vector<std::string> states;
    bool success;
    bool rewarded;
    bool clicked;
  };
  // Closing early still counts as a success, just without a reward. In the last row nothing but
  // the click is played, so the result is clicked without being a success.
  const std::vector<Case> cases = {
      {"watched to its reward",
       [](auto& sdk) { sdk.PlayWholeShow(MaxAdKind::Rewarded, "video", true); },
       {"WillShow", "Showing", "Finished"},
       true,
       true,
       false},
      {"closed before its reward",
       [](auto& sdk) { sdk.PlayWholeShow(MaxAdKind::Rewarded, "video", false); },
       {"WillShow", "Showing", "Finished"},
       true,
       false,
       false},
      {"failed to display",
       [](auto& sdk) { sdk.PlayDisplayFailed(MaxAdKind::Rewarded, "video"); },
       {"WillShow", "ShowFailed"},
       false,
       false,
       false},
      {"clicked",
       [](auto& sdk) { sdk.PlayClick(MaxAdKind::Rewarded, "video"); },
       {"WillShow", "Clicked"},
       false,
       false,
       true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.outcome);
    const auto provider = Make<AlMaxRewardedProvider>();
    provider->Prepare("RV_Shop");
    EXPECT_THAT(states, ElementsAre("Preparing"));
    EXPECT_EQ(sdk.Calls.back(), "LoadRewarded(video)");
    // The revenue given with the fill becomes the expected revenue of the ready ad.
    sdk.PlayFill(MaxAdKind::Rewarded, "video", 0.25);
    EXPECT_TRUE(provider->IsReady());
    EXPECT_DOUBLE_EQ(provider->ExpectedRevenue(), 0.25);
    // Drops the states of the prepare, so that the row's list can begin at WillShow.
    states.clear();
    // An empty placement does not wipe the one already known: RV_Shop goes to the SDK and also
    // ends up in the result below.
    provider->Show("");
    EXPECT_EQ(sdk.Calls.back(), "ShowRewarded(video, RV_Shop, )") << "the placement of the prepare";
    each.play(sdk);
    EXPECT_EQ(states, each.states);
    const auto result = provider->CurrentResult();
    EXPECT_EQ(result->WasSuccess, each.success);
    EXPECT_EQ(result->WasRewarded, each.rewarded);
    EXPECT_EQ(result->WasClicked, each.clicked);
    EXPECT_EQ(result->Placement, "RV_Shop");
    // The rows share the unit "video", so a provider left listening could also take the callbacks
    // meant for the next row.
    provider->Deinitialize();
  }
}

// A load without an ad is a failed prepare for every kind: a rewarded one reported as a failed show would finish a
// show that nobody asked for.
TEST_F(AlMaxProviders, ALoadWithoutAnAdFailsThePrepareOfEveryKind) {
  const auto rewarded = Make<AlMaxRewardedProvider>();
  rewarded->Prepare("RV_Shop");
  sdk.PlayNoFill(MaxAdKind::Rewarded, "video");
  EXPECT_THAT(states, ElementsAre("Preparing", "PrepareFailed"));

  // Making the second provider clears the states, so the list below belongs to the interstitial
  // although the rewarded provider is still alive.
  const auto interstitial = Make<AlMaxInterstitialProvider>();
  interstitial->Prepare("level_end");
  sdk.PlayNoFill(MaxAdKind::Interstitial, "inter");
  EXPECT_THAT(states, ElementsAre("Preparing", "PrepareFailed"));
}

// A show on an interstitial without an ad ends as a failed show, so that the controller's callback comes.
TEST_F(AlMaxProviders, AnInterstitialShownWithoutAnAdFailsItsShowAndAsksForALoad) {
  const auto provider = Make<AlMaxInterstitialProvider>();
  // Nothing was prepared, so this call asks for a load and fails the show in the same step,
  // without waiting for the load's outcome. The SDK is not asked to show anything.
  provider->Show("level_end");
  EXPECT_THAT(states, ElementsAre("Preparing", "WillShow", "ShowFailed"));
  EXPECT_THAT(sdk.Calls, ElementsAre("LoadInterstitial(inter)"));
  EXPECT_FALSE(provider->CurrentResult()->WasSuccess);
  EXPECT_TRUE(logged.Contains("[AlMaxInterstitialProvider:ShowInternal]"));

  // An ad that is there shows.
  sdk.PlayFill(MaxAdKind::Interstitial, "inter");
  // No further Prepare is needed: the fill above answers the load that the failed show asked for.
  provider->Show("level_end");
  EXPECT_EQ(sdk.Calls.back(), "ShowInterstitial(inter, level_end, )");
}

TEST_F(AlMaxProviders, PrepareOnAReadyProviderOnlyLogs) {
  const auto provider = Make<AlMaxInterstitialProvider>();
  provider->Prepare("");
  sdk.PlayFill(MaxAdKind::Interstitial, "inter");
  // Both records are emptied after the fill, so whatever they hold below would come from the
  // second Prepare.
  states.clear();
  sdk.Calls.clear();
  provider->Prepare("");
  EXPECT_TRUE(states.empty());
  EXPECT_TRUE(sdk.Calls.empty());
  EXPECT_TRUE(logged.Contains("[AlMAX Interstitial]: Prepare not starting (already in state Ready)"));
}

TEST_F(AlMaxProviders, ABannerShowsOnItsLoadHidesAndShowsAgainOnTheLoadAfterTheNext) {
  const auto provider = Make<AlMaxBannerProvider>();
  // Preparing creates the banner and hides it at once, so it stays out of sight until a show and a
  // load have both come.
  provider->Prepare("");
  EXPECT_THAT(sdk.Calls, ElementsAre("CreateBanner(banner, BottomCenter)", "HideBanner(banner)"));
  // The banner is not loaded yet, so the show is queued and the SDK's ShowBanner waits for the
  // fill. The first Preparing comes from Prepare, the second and WillShow from this call.
  provider->Show("");
  EXPECT_TRUE(logged.Contains("[AlMAX Banner] Banner showing queued already, aborting show"));
  EXPECT_THAT(states, ElementsAre("Preparing", "Preparing", "WillShow")) << "a show prepares what is not ready";

  sdk.Calls.clear();
  sdk.PlayFill(MaxAdKind::Banner, "banner");
  EXPECT_THAT(sdk.Calls, ElementsAre("ShowBanner(banner)"));
  EXPECT_EQ(provider->State(), AdState::Showing);
  EXPECT_TRUE(provider->CurrentResult()->WasSuccess);

  // Hide lasts for one load. The next fill calls HideBanner again, and the one after it calls
  // ShowBanner, because the queued show is still in force.
  provider->Hide();
  EXPECT_EQ(provider->State(), AdState::Hidden);
  sdk.Calls.clear();
  sdk.PlayFill(MaxAdKind::Banner, "banner");
  EXPECT_THAT(sdk.Calls, ElementsAre("HideBanner(banner)")) << "the load after a hide hides again";
  sdk.Calls.clear();
  sdk.PlayFill(MaxAdKind::Banner, "banner");
  EXPECT_THAT(sdk.Calls, ElementsAre("ShowBanner(banner)")) << "a show stays queued";

  // A click changes the banner's state but not its result, unlike the rewarded provider, whose
  // result records it.
  sdk.PlayClick(MaxAdKind::Banner, "banner");
  EXPECT_EQ(provider->State(), AdState::Clicked);
  EXPECT_FALSE(provider->CurrentResult()->WasClicked);
  provider->Destroy();
  EXPECT_FALSE(provider->IsReady());
}

TEST_F(AlMaxProviders, AppOpenWithoutAUnitLogsItsErrorAndLoadsNothing) {
  const auto provider = Make<AlmaxAppOpenProvider>();
  // The shipped node has ids for video, interstitial and banner but none for app open. The prepare
  // ends at the logged error and the state stays at Preparing; it does not move on to
  // PrepareFailed.
  provider->Prepare("");
  EXPECT_TRUE(sdk.Calls.empty());
  EXPECT_EQ(provider->State(), AdState::Preparing);
  EXPECT_TRUE(logged.Contains("[AlMAX AppOpen] AppOpenId is not set! Please check your Almax Provider config."));
}

TEST(AlMaxInfoTexts, ExpandTheSdksInformationOrSayThereIsNone) {
  const Tavrin::MaxAdInfo ad{.AdUnitIdentifier = "video",
                             .AdFormat = "REWARDED",
                             .NetworkName = "Net",
                             .Placement = "RV_Shop",
                             .CreativeIdentifier = "c-1",
                             .Revenue = 0.5};
  // The ad format is set above but is not part of the text.
  EXPECT_EQ(ExpandAdInfo(&ad), "adUnitId video networkName Net creativeIdentifier c-1 placement RV_Shop revenue 0.5");
  EXPECT_EQ(ExpandAdInfo(nullptr), "Null adInfo");
  const Tavrin::MaxErrorInfo error{.Code = Tavrin::MaxErrorCode::NoFill, .Message = "none"};
  // Members left empty still print their label, hence the bare "AdLoadFailureInfo=". Just the
  // beginning is compared; what follows the last label is left open.
  EXPECT_THAT(ExpandErrorInfo(&error),
              testing::StartsWith("Code=NoFill Message=none AdLoadFailureInfo= MediatedNetworkErrorMessage=  "
                                  "errorInfo.ToString()"));
  EXPECT_EQ(ExpandErrorInfo(nullptr), "Null error info");
}

// The shipped units over the desktop's SDK, which finds no ad: a game that asks at every frame whether a video is
// ready loads only at the unit's retries, 500 ms after the first failure and twice as long each time up to 128 s.
TEST_F(AlMaxProviders, OnTheDesktopTheShippedUnitsAskedEveryFrameLoadOnlyAtTheirRetries) {
  // Without the recording SDK, MaxSdk::Get() gives the desktop's own, whose failed loads are
  // watched below.
  MaxSdk::Use(nullptr);
  Tavrin::FrameLoop loop;
  std::vector<double> loads;
  // Subscribed before the service starts, so that the very first failure is counted; every delay
  // below is measured from it.
  auto failed = MaxSdk::Get().Callbacks.Rewarded.OnAdLoadFailedEvent.Subscribe(
      [&](const std::string&, const Tavrin::MaxErrorInfo&) { loads.push_back(loop.Time().RealTime); });
  const auto node = std::make_shared<AdvertisementsConfigNode>();
  const auto service =
      std::make_shared<AdvertisementsService>(AdvertisementsHost{.Registry = ShippedAdvertisements(SdkPlatforms{}),
                                                                 .Timing = std::make_shared<FrameLoopAdsTiming>(loop),
                                                                 .Configuration = [node] { return node; }});
  service->Initialize();
  // The service is handed over as a weak pointer, so Marvik does not keep it alive; the local
  // variable remains the owner.
  Kestro::Marvik::StartMarvik(
      {.Service = [weak = std::weak_ptr<AdvertisementsService>(service)] { return weak.lock(); }});
  // 60 frames a second for 600 seconds, 36,000 frames in all, each of them asking once.
  for (int frame = 0; frame < 60 * 600; ++frame) {
    loop.RunFrame(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
    EXPECT_FALSE(Kestro::Marvik::IsRewardedReady("RV_Speed_Up"));
  }
  // Each selection loads the mediation at its start and again after each wait for cross-promotion, which ships with
  // no ad: four loads, the first two in one frame. The unit selects again only after its retry delay.
  ASSERT_EQ(loads.size() % 4, 0U) << testing::PrintToString(loads);
  std::vector<double> starts;
  // Takes loads 0, 4, 8 and so on as the starts of the selections.
  for (std::size_t load = 0; load < loads.size(); load += 4) {
    EXPECT_DOUBLE_EQ(loads[load], loads[load + 1]);
    starts.push_back(loads[load]);
  }
  // The eleven delays add up to 511.5 s. A twelfth of 128 s would end at 639.5 s, beyond the 600 s
  // played, so the loop below does not run off the list as long as the delays hold.
  const std::vector<int> retries{500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 128000, 128000};
  ASSERT_GE(starts.size(), 8U) << testing::PrintToString(loads);
  // The first gap less its delay of 0.5 s is the time a selection itself takes: a gap of 20.5 s
  // would give 20 s. Each later gap must be its own delay plus this same time, within 0.05 s or
  // three frames.
  const double selection = starts[1] - starts[0] - 0.5;
  EXPECT_LT(selection, 60.0);
  for (std::size_t start = 1; start < starts.size(); ++start) {
    EXPECT_NEAR(starts[start] - starts[start - 1] - retries[start - 1] / 1000.0, selection, 0.05) << start;
  }
  // The fixture's destructor does not undo StartMarvik, so it is undone here, before the service
  // it reaches is shut down.
  Kestro::Marvik::Reset();
  service->Deinitialize();
}

}  // namespace
}  // namespace Ombrel
