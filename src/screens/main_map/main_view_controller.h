// Drives the main map's interface: binds its buttons to the events that open the other screens, shows only the buttons
// whose screens the game has and the tutorial allows, keeps the badges and the top bar fresh, plays the fly-to of
// collected currencies, and asks before the back key leaves the game.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "client/achievements/achievement_api.h"
#include "client/daily_login/daily_login_api.h"
#include "client/episode/onboarding_api.h"
#include "client/level/player_level_api.h"
#include "client/map/continent_api.h"
#include "client/mega_box/mega_box_api.h"
#include "client/personal_quest/personal_quest_api.h"
#include "client/store/store_api.h"
#include "client/train/train_api.h"
#include "framework/navigation/displayable.h"
#include "framework/services/log_manager.h"
#include "model/train/train.h"
#include "screens/main_map/main_view.h"
#include "screens/main_map/offer_dialog.h"
#include "widgets/controls/quest_widget.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/onboarding/onboarding_step_component.h"
#include "widgets/quest_log/quest_log_source.h"
#include "widgets/shop/shop_view_manager.h"
#include "widgets/top_bar/currency_widgets_manager.h"
#include "widgets/visuals/currency_particles.h"

namespace Tavrin::Lumex {

class TrainManager;
class MapInteractionComponent;
class PinCovers;

// The screens the main map's buttons open.
// What the view controller asks of the rest of the game. Unset members are taken from the common locator at set-up;
// those still missing leave their part of the screen out.
struct MainViewServices {
  std::shared_ptr<IEnvironmentComponent> Environment;
  std::shared_ptr<CurrencyWidgetsManager> CurrencyWidgets;
  std::shared_ptr<ParticleManager> Particles;
  std::shared_ptr<TrainManager> Trains;
  std::shared_ptr<MegaBoxApi> MegaBoxes;
  std::shared_ptr<AchievementApi> Achievements;
  // Today's login stage and the personal quests, which the achievements' badge also tells of.
  std::shared_ptr<DailyLoginApi> DailyLogin;
  std::shared_ptr<PersonalQuestApi> PersonalQuests;
  // The player's trains, whose star levels and evolutions the depot's badge tells of.
  std::shared_ptr<TrainCache> OwnedTrains;
  std::shared_ptr<TrainApi> TrainModels;
  std::shared_ptr<DialogManager> Dialogs;
  std::shared_ptr<PlayerLevelApi> PlayerLevel;
  std::shared_ptr<QuestWidgetManager> QuestWidgets;
  std::shared_ptr<MapInteractionComponent> MapInteraction;
  // The map under the screen, whose camera comes back to the player's view when the map is shown again.
  std::shared_ptr<IDestinationWorld> World;
  std::shared_ptr<OnboardingApi> Onboarding;
  std::shared_ptr<ContinentApi> Continent;
  // The season and the balance of its points, which its button shows.
  std::shared_ptr<IBattlePassApi> BattlePass;
  // The live event, which its button shows.
  std::shared_ptr<LiveOpsEventApi> LiveOps;
  std::shared_ptr<ClientStock> Stock;
  // What the dispatcher panel reads.
  DispatcherWidgetServices Dispatchers;
  // The interface that the pins over the map keep clear of.
  std::shared_ptr<Lumex::PinCovers> PinCovers;
  const DefinitionSet* Definitions = nullptr;
  // Whether the game has the screen of that name.
  std::function<bool(const std::string& screen)> HasScreen;
  // Whether the tutorial has come past the step of that id; no tutorial counts as past every step.
  std::function<bool(std::int32_t step)> IsPastMainOnboardingStep;
  // The active map's quests, whose news and finished tasks the quest log's button tells of; without them it tells of
  // none.
  std::function<QuestLog()> QuestLogEntries;
  // Which tasks the player has seen; without it every task counts as seen.
  std::shared_ptr<QuestCheckHelper> QuestChecks;
  // The offers that the offer button stands for, and the shop's news that its button's badge tells of.
  std::shared_ptr<StoreApi> Store;
  std::shared_ptr<ShopViewManager> ShopView;
  std::shared_ptr<IClock> Clock;
  std::shared_ptr<ITextsApi> Texts;
  // What the offer dialog's cards buy through, and whether its banner shows.
  std::shared_ptr<PurchaseHelper> Purchases;
  std::shared_ptr<AdsManager> Ads;

  void FillFromLocator();
};
BOOST_DESCRIBE_STRUCT(MainViewServices, (),
                      (Environment, Particles, Trains, MegaBoxes, Store, ShopView, Clock, Texts, Purchases, Ads,
                       Achievements, DailyLogin, PersonalQuests, OwnedTrains, TrainModels, Dialogs, PlayerLevel,
                       MapInteraction, World, Onboarding, Continent, Definitions, BattlePass, LiveOps, Stock))

// Whether a collect's animation ends once its currencies have started to fly or once they have landed.
enum class CollectWait { UntilStarted, UntilLanded };

class MainViewController : public ViewController<MainView> {
 public:
  // The tutorial steps after which the buttons show.
  static constexpr std::int32_t QuestButtonsStep = 50;
  static constexpr std::int32_t ShopButtonStep = 23;
  static constexpr std::int32_t DepotButtonStep = 35;
  // Shown while the tutorial runs once its next step comes after 34.
  static constexpr std::int32_t MegaBoxButtonStep = 35;
  // The video placement that pays a stage of the mega box.
  static constexpr std::string_view MegaBoxAdPlacement = "RV_Megabox_Stage";
  static constexpr std::string_view QuestLogButtonKey = "btnQuestLog";
  static constexpr std::string_view AchievementsButtonKey = "btnAchievements";

  explicit MainViewController(MainViewServices services = {}) : services(std::move(services)) {}

  // The live-ops, battle pass, dispatcher and currency widgets.
  Task<> UpdateWidgets();
  void ShowGatchaChestButton(bool show, std::int32_t amount);
  // Flies the reward's currencies from the point into their counters.
  Task<> AnimateCollect(glm::vec2 startingPosition, Reward reward, CollectFlight flight,
                        CollectWait wait = CollectWait::UntilStarted);
  // Shows or hides each button: its screen must exist and the tutorial must have come far enough.
  void SetItemsEnabledDuringOnboarding();
  bool IsAchievementsRewardClaimable() const;
  void RefreshMegaBoxButton();
  // The depot's badge shows while some owned train can be raised a star level or evolved.
  void RefreshDepotButton();
  // The offer button stands for the timed offer on sale of the highest priority, the first of equals; an offer that
  // money alone buys is skipped while nothing can be bought for money here.
  void UpdateSpecialOfferButton();
  static std::optional<StoreItemModel> HighestPriorityOffer(std::vector<StoreItemModel> offers, DateTime now);
  // Shows the items in one offer dialog over the map: true once the player closed it, false when it could not open or
  // was taken down another way (all its items bought up or over, or the shop opened), which ends what waits on it.
  // A dialog made while the map went out of `inFront` is taken down at once.
  Task<bool> ShowOfferDialog(std::vector<StoreItemModel> storeItems, std::function<bool()> inFront = {});
  // Closes the offer dialog shown, if it is still open.
  void TryHideOfferDialog();
  OfferDialog* ShownOfferDialog() const;
  // Orange with its badge while a quest is new or its reward waits: the badge marks the new one first.
  void SetQuestLogButton();
  // Where the tracked quest stands, on the canvas: where a claimed quest's reward starts.
  glm::vec2 QuestWidgetPosition() const;
  // Switches the tutorial's hook on this screen, which runs its steps only while the map is the screen in front.
  void EnableOnboarding(bool enabled);
  bool IsOnboardingEnabled() const { return onboardingEnabled; }

  const MainViewServices& Services() const { return services; }

 protected:
  std::string OnGetViewKey() const override { return "MainView"; }
  Task<> OnSetup() override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnTimerTick() override;
  void OnBackButton() override;

 private:
  bool HasScreen(const char* screen) const { return services.HasScreen && services.HasScreen(screen); }
  bool IsPast(std::int32_t step) const {
    return !services.IsPastMainOnboardingStep || services.IsPastMainOnboardingStep(step);
  }
  void BindButtons();
  void RefreshDispatcherWidget();
  bool IsBattlePassWidgetShown() const;
  Task<> RefreshBattlePassWidget();
  // The live event's button as its widget data says, set up afresh on the screen's refreshes.
  Task<> SetupLiveOpsWidget();
  void UpdateLiveopsButton();
  void RefreshShopBadge();
  void TickOfferDialog();

  MainViewServices services;
  Subscription onboardingEnd;
  Subscription onboardingStepEnd;
  Subscription skipRequested;
  // Read as the screen comes in; the tick reuses it.
  QuestLog cachedQuestLogViewModels;
  std::optional<StoreItemModel> highestPriorityOffer;
  std::string shownOfferImage;
  Ref<OfferDialog> cachedOfferDialog;
  bool onboardingEnabled = false;
  Logger onboardingLog = LogManager::GetLogger("Onboarding");
};

}  // namespace Tavrin::Lumex
