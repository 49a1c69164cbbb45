// The main map, the hub of the game: every other screen opens from it and returns to it. It turns the events of the
// map, its pins and its buttons into navigation with the data each screen expects, runs what comes first at the start
// of play (the daily login's tab, the level-up reward), and collects resource generators and finished quests on the
// spot. A screen the game does not have is never opened.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "client/daily_login/daily_login_api.h"
#include "client/episode/episode_api.h"
#include "client/episode/onboarding_api.h"
#include "client/factory/factory_api.h"
#include "client/level/player_level_api.h"
#include "client/quest_station/quest_station_api.h"
#include "client/resource_generator/resource_generator_api.h"
#include "client/reward/gatcha_chest_api.h"
#include "client/store/cyclic_offer_api.h"
#include "client/store/offer_api.h"
#include "engine/scene/behaviour_types.h"
#include "engine/world/world_show_switch.h"
#include "framework/host/frame_rate.h"
#include "framework/navigation/displayable.h"
#include "framework/services/log_manager.h"
#include "screens/battle_pass/battle_pass_screen_names.h"
#include "screens/continent/continent_screen_names.h"
#include "screens/debug/debug_screen_names.h"
#include "screens/depot/depot_screen_names.h"
#include "screens/dispatcher/dispatcher_screen_names.h"
#include "screens/gacha/train_preview_events.h"
#include "screens/main_map/main_view_controller.h"
#include "screens/mega_box/mega_box_screen_names.h"
#include "screens/quest/quest_screen_names.h"
#include "screens/quest_log/quest_log_screen_names.h"
#include "screens/rewards/reward_screen_names.h"
#include "screens/rewards/reward_screens.h"
#include "sdk/analytics/analytics_service.h"
#include "widgets/dialogs/toast_manager.h"
#include "widgets/dynamic_quality_settings.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/branch_office_environment.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/destinations/factory_environment.h"
#include "world/environment/destinations/long_distance_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/quest_station_environment.h"
#include "world/environment/destinations/refinery_environment.h"
#include "world/environment/destinations/resource_generator_environment.h"
#include "world/environment/destinations/trade_destination_environment.h"
#include "world/environment/map_chest.h"
#include "world/trains/train_follow_events.h"

namespace Tavrin::Lumex {

class AdsManager;
class MainState;
class PerformanceLogger;
class PurchaseHelper;

// How the map opens a screen folder's screen: the screen, and the listener of the event that opens it, which the map
// adds as it shows (`OpenedOnTheMap`).
struct MapOpener {
  std::string_view Screen;
  void (*Listen)(EventBuilder& events, MainState& map) = nullptr;
};

// What the state asks of the rest of the game; unset members are taken from the common locator.
struct MainStateServices {
  std::shared_ptr<GatchaChestApi> GatchaChests;
  std::shared_ptr<PlayerLevelApi> PlayerLevel;
  std::shared_ptr<DailyLoginApi> DailyLogin;
  std::shared_ptr<AdsManager> Ads;
  std::shared_ptr<ToastManager> Toasts;
  std::shared_ptr<ResourceGeneratorApi> ResourceGenerators;
  std::shared_ptr<QuestStationApi> QuestStations;
  // Whose one factory the factory screen shows; without it the screen does not open.
  std::shared_ptr<FactoryApi> Factory;
  std::shared_ptr<ITextsApi> Texts;
  std::shared_ptr<EpisodeApi> Episodes;
  std::shared_ptr<OnboardingApi> Onboarding;
  // Puts the drawing quality chosen at start-up into force once the map shows.
  std::shared_ptr<DynamicQualitySettings> Quality;
  // The map is drawn under this screen, whatever a full-screen screen before it switched off.
  std::shared_ptr<WorldShowSwitch> WorldShown;
  // When the level-up reward is offered.
  std::shared_ptr<LevelUpRewardOffer> LevelUpOffer;
  // Whether the tutorial lets the start-of-play popups show; no tutorial lets them.
  std::function<bool()> CanShowStartPopups;
  // The offers that pop up over the map by themselves: the day's cyclic offers and the special offers at the start
  // of play, each as often as its API allows, and the upsell offer after a quest station or a building site that
  // names a rarity.
  std::shared_ptr<StoreApi> Store;
  std::shared_ptr<CyclicOfferApi> CyclicOffers;
  std::shared_ptr<SpecialOfferApi> SpecialOffers;
  std::shared_ptr<UpsellOfferApi> UpsellOffers;
  // Told that the game has started once the map first shows: how long that took, from the start-up's clock.
  std::shared_ptr<Kestro::IAnalyticsService> Analytics;
  std::shared_ptr<PerformanceLogger> Performance;
  // The seconds that the start-up's privacy question stood open; 0 where none was asked.
  std::function<float()> ConsentDisplayTime;
  // Measures the frame rate from the map's first showing on.
  std::shared_ptr<FrameRateAnalyticsManager> FrameRates;
  // A purchase made over the map shows in its counters.
  std::shared_ptr<PurchaseHelper> Purchases;
  // The events that open the screen folders' screens over the map, and the collects on their kinds' pins, as the
  // folders register them.
  std::vector<MapOpener> Opens;

  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(MainStateServices, (),
                      (GatchaChests, PlayerLevel, DailyLogin, Ads, Toasts, ResourceGenerators, QuestStations, Factory,
                       Texts, Episodes, Onboarding, Quality, WorldShown, LevelUpOffer, Store, CyclicOffers,
                       SpecialOffers, UpsellOffers, Analytics, Performance, FrameRates, Purchases))

namespace MainStateTexts {
// What a tap on the factory says before it stands: {0} who builds it, {1} the map, {2} the level.
inline constexpr const char* FactoryLocked = "UI/Toasts/Factory/Locked";
// What a map chest held: {0} its currencies and amounts.
inline constexpr const char* MapChestHeld = "UI/Toasts/MapChest/Held";
}  // namespace MainStateTexts

class MainState : public DisplayableOf<MainViewController> {
 public:
  // The player level at which the interstitials' timers start again from the level-up reward.
  static constexpr std::int32_t InterstitialResetLevel = 3;

  explicit MainState(ViewVortexManager& manager, MainStateServices services = {}, MainViewServices viewServices = {});

  const MainStateServices& Services() const { return services; }

  // Opens the screen that the event names, with the event.
  template <typename OpenEvent>
  void OpenScreenOf(const OpenEvent& event) {
    Open(OpeningOf(event));
  }
  // Opens the screen of the destination whose pin was tapped to collect, at the pin: the screen collects.
  template <typename CollectEvent, typename OpenEvent>
  void OpenScreenToCollect(const CollectEvent& event) {
    OpenScreenOf(OpenEvent{.Id = event.Id, .StartingPosition = event.StartingPosition});
  }
  // Opens the factory screen only once the continent has its factory: the locked factory's pin asks as well.
  void OnFactoryOpenEvent(const FactoryScreenOpenEvent& event);

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  Task<> OnFocusLost(TransitionInfoPtr info) override;
  Task<> OnFocusGained(TransitionInfoPtr info) override;
  Task<> OnForwardTransition(TransitionInfoPtr info) override;
  // Back from a reward screen, its reward flies from the claim button into the counters, once.
  Task<> OnPostTransitionIn() override;

 private:
  // The pause before each offer dialog.
  static constexpr TimeSpan OfferDelay = TimeSpan::FromMilliseconds(200);

  // Opens the screen when the game has it; otherwise nothing happens.
  bool Open(ScreenOpening opening);
  bool HasScreen(const std::string& screen) const;
  // Whether every screen a deep link names is in this game.
  bool HasScreens(const std::string& url) const;
  bool CanShowStartPopups() const;
  // The day's login tab, when its reward waits and the start popups may show.
  bool IsDailyLoginTabDue() const;
  bool OpenDailyLoginTab();
  Task<> ReloadRewards();
  void OnShowReward(const Lumex::GraphReward& reward) { Open({ScreenNames::GraphReward, reward}); }

  void OnTrainFollowOpenEvent(const TrainFollowInfoOpenEvent& event);
  // Claims on the spot, without leaving the map; a refused claim shows nothing.
  Task<> OnResourceGeneratorCollect(PinResourceGeneratorCollectEvent event);
  Task<> AnimateReward(RewardScreenResultPtr result);
  static Task<> FlyThenOpenDailyLoginTab(Ref<MainState> self, RewardScreenResultPtr result);
  // The map's chest was claimed: its goods fly from where it stood to their counters. A refusal shows as a toast.
  Task<> OnMapChestCollected(MapChestCollectedEvent event);
  void OnMapChestRefused(const MapChestRefusedEvent& event);
  // Claims the tracked quest and shows its reward; a refusal shows as an error toast.
  Task<> OnQuestCompletedEvent(QuestCompletedEvent event);
  void OnOpenCollectionScreen(const TrainStationOpenEvent& /*event*/) { Open(ScreenNames::Depot); }
  void OnOpenDebugMenuEventHandler(const OpenDebugMenuEvent& /*event*/) { Open(ScreenNames::Debug); }
  void OnOpenContinentEventHandler(const OpenContinentEvent& /*event*/) { Open(ScreenNames::Continent); }
  void OnGatchaChestClaim(const OpenGatchaChestEvent& /*event*/) { Open(ScreenNames::GatchaReward); }
  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  void OnOpenQuestLogHandler(const OpenQuestLogEvent& /*event*/) { Open(ScreenNames::QuestLog); }
  void OnOpenTrainDispatcherHandler(const OpenTrainDispatcherEvent& /*event*/) { Open(ScreenNames::TrainDispatcher); }
  void OnAchievementsOpenHandler(const OpenQuestScreenEvent& event) { Open({ScreenNames::Quests, event}); }
  void OnOpenMegaBoxEvent(const OpenMegaBoxEvent& /*event*/) { Open(ScreenNames::MegaBox); }
  void OnOpenBattlePassEvent(const BattlePassOpenEvent& /*event*/) { Open(ScreenNames::BattlePass); }
  // An announced event shows when it starts; a running or ended one opens its screen.
  void OnLiveOpsOpenEvent(const LiveOpsOpenEvent& /*event*/);
  void OnOpenSettings(const OpenSettingsEvent& event);
  void OnOpenRateUs(const OpenRateUsEvent& event);
  Task<> OnOpenSkipOnboardingEvent(OpenSkipOnboardingEvent event);
  // The game has started: the event that says how, and the frame rate's measuring from now on.
  void OnGameStarted();
  // The items of these stores that can be bought here now, in the stores' order.
  std::vector<StoreItemModel> OffersOnSale(std::initializer_list<std::string_view> stores) const;
  // Whether the map is the screen in front and idle, with no other screen or window on its way in.
  bool IsInFront() const;
  // The same, asked later by what outlives a moment of the map.
  std::function<bool()> InFront();
  // Waits the pause before an offer and, past it, for the map and the navigation to stand; whether the map is then
  // still the screen in front, with no dialog over it or loading, so that an offer may pop up.
  Task<bool> WaitForOfferSlot();
  // The cyclic offers in one dialog, then the special offers one by one, each as its API allows. A dialog taken down
  // otherwise than by the player ends the sequence.
  Task<> ShowOfferDialogSequence();
  // The first `count` offers of the special and upsell stores, one dialog after the other; false once one was taken
  // down otherwise than by the player.
  Task<bool> ShowAvailableOffers(std::size_t count);
  // The newest upsell offer alone.
  Task<> ShowUpsellOfferPopup();

  MainStateServices services;
  Subscription purchaseCompleted;
  Logger logger = LogManager::GetLogger("MainState");
};

// Registers the main map and what it opens of its own with the navigation.
// The map opens the screen that the event names as the event comes, or hands the event to its own handler.
template <typename OpenEvent, void (MainState::*Handler)(const OpenEvent&) = &MainState::OpenScreenOf<OpenEvent>>
constexpr MapOpener OpenedOnTheMap() {
  return {OpenEvent::Screen, [](EventBuilder& events, MainState& map) { events.AddListener(map, Handler); }};
}

// A collect on a pin of a folder's kind opens the kind's screen at the pin, where what waits is collected.
template <typename CollectEvent, typename OpenEvent>
constexpr MapOpener CollectedOnItsScreen() {
  return {OpenEvent::Screen, [](EventBuilder& events, MainState& map) {
            events.AddListener(map, &MainState::OpenScreenToCollect<CollectEvent, OpenEvent>);
          }};
}

// Registers the map, the first checkpoint, which opens the screens of those events.
void RegisterMainMapScreens(ViewVortexManager& navigation, std::vector<MapOpener> opens);
void AddMainMapBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
