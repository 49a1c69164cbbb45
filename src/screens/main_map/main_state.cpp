#include "screens/main_map/main_state.h"

#include "base/strings.h"
#include "client/ads/ads_manager.h"
#include "client/store/store_api.h"
#include "client/user/user_api.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/view_vortex_manager.h"
#include "framework/services/consent_manager.h"
#include "framework/services/gadsme_manager.h"
#include "framework/services/log_manager.h"
#include "screens/battle_pass/battle_pass_screen_names.h"
#include "screens/delivery/delivery_state.h"
#include "screens/depot/depot_scene.h"
#include "screens/live_ops/live_ops_screen_names.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/quest/quest_screen_names.h"
#include "screens/rate_us/rate_us.h"
#include "screens/rewards/reward_screen_names.h"
#include "screens/settings/settings_dialog.h"
#include "screens/train_follow/train_follow_screen_names.h"
#include "widgets/dialogs/exit_game_dialog.h"
#include "widgets/dynamic_quality_settings.h"
#include "widgets/events/screen_events.h"
#include "widgets/events/start_events.h"
#include "widgets/formatting.h"
#include "widgets/performance_logger.h"
#include "widgets/shop/shop_item_widget.h"
#include "widgets/widget_types.h"
#include "world/environment/destinations/factory_environment.h"

namespace Tavrin::Lumex {

void MainStateServices::FillFromLocator() {
  auto& locator = CommonLocator::Global();
  FillDescribedFromLocator(*this);
  if (!LevelUpOffer) {
    // No refusal is ever told to this one: it offers whatever reward waits.
    LevelUpOffer = std::make_shared<LevelUpRewardOffer>();
  }
  if (!CanShowStartPopups && Onboarding) {
    CanShowStartPopups = [onboarding = Onboarding] { return onboarding->CanShowStartPopups(); };
  }
  if (!ConsentDisplayTime) {
    // Read when the game has started: the question is timed once it is answered, and the manager that asks it
    // registers itself only as it starts.
    ConsentDisplayTime = [&locator] {
      const auto consent = locator.Find<ConsentManager>();
      return consent ? consent->GetConsentDisplayTime() : 0.0f;
    };
  }
}

MainState::MainState(ViewVortexManager& manager, MainStateServices stateServices, MainViewServices viewServices)
    : DisplayableOf(manager,
                    [&manager, &viewServices] {
                      if (!viewServices.HasScreen) {
                        viewServices.HasScreen = [&manager](const std::string& screen) {
                          return manager.IsRegistered(screen);
                        };
                      }
                      return std::make_unique<MainViewController>(std::move(viewServices));
                    }()),
      services(std::move(stateServices)) {
  services.FillFromLocator();
}

bool MainState::HasScreen(const std::string& screen) const {
  return Navigation().IsRegistered(screen);
}

bool MainState::HasScreens(const std::string& url) const {
  std::size_t start = 0;
  while (start <= url.size()) {
    const auto end = std::min(url.find('/', start), url.size());
    const auto part = url.substr(start, end - start);
    if (!HasScreen(part.substr(0, part.find('=')))) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool MainState::CanShowStartPopups() const {
  return !services.CanShowStartPopups || services.CanShowStartPopups();
}

bool MainState::Open(ScreenOpening opening) {
  if (!HasScreen(opening.Name())) {
    logger.Debug("{Screen} is not in this game", opening.Name());
    return false;
  }
  ShowDisplayable(std::move(opening));
  return true;
}

void MainState::OnEventRegister(EventBuilder& events) {
  for (const MapOpener& opener : services.Opens) {
    opener.Listen(events, *this);
  }
  events.AddListeners(
      *this, &MainState::OnOpenCollectionScreen, &MainState::OnOpenDebugMenuEventHandler,
      &MainState::OnOpenContinentEventHandler, &MainState::OnGatchaChestClaim, &MainState::OnOpenShopWindow,
      &MainState::OnOpenQuestLogHandler, &MainState::OnOpenTrainDispatcherHandler,
      &MainState::OnAchievementsOpenHandler, &MainState::OnOpenMegaBoxEvent, &MainState::OnOpenBattlePassEvent,
      &MainState::OnLiveOpsOpenEvent, &MainState::OnOpenSettings, &MainState::OnOpenRateUs,
      &MainState::OnTrainFollowOpenEvent, &MainState::OnResourceGeneratorCollect, &MainState::OnQuestCompletedEvent,
      &MainState::OnMapChestCollected, &MainState::OnMapChestRefused, &MainState::OnOpenSkipOnboardingEvent);
}

Task<> MainState::OnOpenSkipOnboardingEvent(OpenSkipOnboardingEvent /*event*/) {
  if (services.Onboarding) {
    co_await services.Onboarding->SkipOnboardingStep();
  }
}

void MainState::OnOpenSettings(const OpenSettingsEvent& /*event*/) {
  const auto dialogs = CommonLocator::Global().TryGet<DialogManager>();
  if (!dialogs) {
    return;
  }
  auto data = std::make_shared<SettingsDialogData>();
  data->HeaderText = "Settings";
  if (const auto users = CommonLocator::Global().TryGet<UserApi>(); users && users->User()) {
    data->UserId = users->User()->UserUniqueIdentifier;
  }
  // The tutorial waits while the dialog is open.
  data->OnCancelAction = [dialogs, self = Ref<MainState>(this)] {
    dialogs->Hide();
    if (self) {
      self->ViewController().EnableOnboarding(true);
    }
  };
  ViewController().EnableOnboarding(false);
  Detach(dialogs->Show<SettingsDialog>(std::move(data), true));
}

void MainState::OnOpenRateUs(const OpenRateUsEvent& /*event*/) {
  if (const auto dialogs = CommonLocator::Global().TryGet<DialogManager>()) {
    ShowRateUsPopup(*dialogs);
  }
}

void MainState::OnTrainFollowOpenEvent(const TrainFollowInfoOpenEvent& event) {
  Open({ScreenNames::TrainFollowInfo, OnTrainFollowInfoData{.TrainModel = event.TrainModel}});
}

void MainState::OnFactoryOpenEvent(const FactoryScreenOpenEvent& event) {
  if (services.Factory && services.Factory->CurrentFactory()) {
    Open({ScreenNames::Factory, event});
    return;
  }
  // The factory to come stands locked on the map: a tap on it says what opens it.
  const DefinitionSet* definitions = ViewController().Services().Definitions;
  const auto building = definitions ? WhereTheFactoryIsBuilt(*definitions) : std::nullopt;
  if (!building || !services.Toasts || !services.Texts) {
    return;
  }
  std::string text = services.Texts->GetText(MainStateTexts::FactoryLocked);
  text = ReplaceAll(text, "{0}", services.Texts->GetText(building->BuilderNameKey));
  text = ReplaceAll(text, "{1}", services.Texts->GetText(building->MapName));
  text = ReplaceAll(text, "{2}", std::to_string(building->Level));
  services.Toasts->ShowToast(text, ToastType::Default);
}

Task<> MainState::OnResourceGeneratorCollect(PinResourceGeneratorCollectEvent event) {
  if (!services.ResourceGenerators) {
    co_return;
  }
  const auto claimed = co_await services.ResourceGenerators->ClaimResource(event.Id);
  if (claimed.HasError()) {
    co_return;
  }
  Reward reward;
  reward.CurrencyTransactionDefinitions.push_back(
      MakeTransaction(claimed.ClaimedCurrencyDefinition.DefinitionId, claimed.ClaimedAmount));
  Detach(ViewController().AnimateCollect(event.StartingPosition, reward, {.StartInPixels = true}));
  co_await ViewController().UpdateWidgets();
}

Task<> MainState::OnMapChestCollected(MapChestCollectedEvent event) {
  // The coins fly to the top bar, and a word says what the chest held.
  const std::string held = CurrenciesInWords(event.Granted.CurrencyTransactionDefinitions,
                                             ViewController().Services().Definitions, services.Texts.get());
  if (!held.empty() && services.Toasts && services.Texts) {
    services.Toasts->ShowToast(ReplaceAll(services.Texts->GetText(MainStateTexts::MapChestHeld), "{0}", held),
                               ToastType::Success);
  }
  Detach(ViewController().AnimateCollect(event.StartingPosition, event.Granted, {.StartInPixels = true}));
  co_await ViewController().UpdateWidgets();
}

void MainState::OnMapChestRefused(const MapChestRefusedEvent& event) {
  if (services.Toasts) {
    services.Toasts->ShowToast(services.Texts ? services.Texts->GetText(event.Error) : event.Error, ToastType::Error);
  }
}

Task<> MainState::OnQuestCompletedEvent(QuestCompletedEvent event) {
  if (!services.QuestStations) {
    co_return;
  }
  const auto claimed = co_await services.QuestStations->ClaimQuest(event.QuestStationId);
  if (claimed.HasError()) {
    if (services.Toasts) {
      services.Toasts->ShowToast(services.Texts ? services.Texts->GetText(claimed.Error) : claimed.Error,
                                 ToastType::Error);
    }
    co_return;
  }
  auto data = std::make_shared<QuestRewardScreenData>();
  data->Reward = claimed.Reward;
  data->QuestGiverIconKey = event.QuestStationAsset2DKey;
  if (Open({ScreenNames::QuestReward, RewardScreenDataPtr(data)})) {
    co_return;
  }
  // The reward is the player's already; it flies from the quest to its counters.
  if (claimed.Reward) {
    Detach(
        ViewController().AnimateCollect(ViewController().QuestWidgetPosition(), *claimed.Reward, {.AllAtOnce = true}));
  }
  co_await ViewController().UpdateWidgets();
}

Task<> MainState::OnPostTransitionIn() {
  ViewController().EnableOnboarding(true);
  const auto& info = CurrentTransition();
  const auto* result = info ? info->Opened<RewardScreenResultPtr>(ScreenNames::Main) : nullptr;
  if (result && *result && (*result)->Reward && !(*result)->RewardParticlesAnimated) {
    if (IsDailyLoginTabDue()) {
      // The day's login tab waited for the reward: it opens once the reward has landed in the counters.
      Detach(FlyThenOpenDailyLoginTab(Ref<MainState>(this), *result));
      co_return;
    }
    co_await AnimateReward(*result);
  }
}

Task<> MainState::FlyThenOpenDailyLoginTab(Ref<MainState> self, RewardScreenResultPtr result) {
  result->RewardParticlesAnimated = true;
  FrameLoop& loop = self->Navigation().Loop();
  co_await loop.Delay(TimeSpan::FromMilliseconds(200));
  if (!self) {
    co_return;
  }
  co_await self->ViewController().AnimateCollect(result->RewardSourcePosition, *result->Reward, {.AllAtOnce = true},
                                                 CollectWait::UntilLanded);
  // Only over the map as the player left it: a screen or a dialog opened meanwhile keeps its place.
  const auto dialogs = CommonLocator::Global().TryGet<DialogManager>();
  if (self && self->IsInFront() && (!dialogs || dialogs->OpenCount() == 0)) {
    self->OpenDailyLoginTab();
  }
}

bool MainState::IsDailyLoginTabDue() const {
  return services.DailyLogin && services.DailyLogin->IsAutoPopupAvailable() && CanShowStartPopups() &&
         HasScreen(ScreenNames::Quests);
}

bool MainState::OpenDailyLoginTab() {
  return IsDailyLoginTabDue() &&
         Open({ScreenNames::Quests, OpenQuestScreenEvent{.SectionKey = std::string(DailyLoginTabKey)}});
}

Task<> MainState::AnimateReward(RewardScreenResultPtr result) {
  result->RewardParticlesAnimated = true;
  co_await Navigation().Loop().Delay(TimeSpan::FromMilliseconds(200));
  co_await ViewController().AnimateCollect(result->RewardSourcePosition, *result->Reward, {.AllAtOnce = true});
}

void MainState::OnLiveOpsOpenEvent(const LiveOpsOpenEvent& /*event*/) {
  const auto& services = ViewController().Services();
  if (!services.LiveOps) {
    return;
  }
  const EventWidgetData data = services.LiveOps->GetWidgetData();
  if (data.EventStateData.Status != LiveOpsEventStatus::Announced) {
    Open(ScreenNames::LiveOps);
    return;
  }
  DialogManager* dialogs = services.Dialogs.get();
  if (!dialogs) {
    return;
  }
  auto dialog = MakeLiveOpsEventDialogData(data, services.Texts.get());
  dialog->OnCancelAction = [] {};
  Detach(dialogs->Show<LiveOpsEventDialog>(std::move(dialog), true));
}

void MainState::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  // The shop takes the offer's place, and what was still to pop up waits for another day.
  ViewController().TryHideOfferDialog();
  // The tutorial waits for this very button and answers its press itself.
  if (!event.SourceKey.empty() && services.Onboarding) {
    if (const auto next = services.Onboarding->GetNextStep()) {
      for (const auto& action : next->OnboardingStepNodeDefinition.OnboardingButtonActionDefinitions) {
        if (action.OnboardingButtonKey == event.SourceKey) {
          return;
        }
      }
    }
  }
  Open(ShopOpening(event));
}

Task<> MainState::OnForwardTransition(TransitionInfoPtr info) {
  // A screen shown in place of the map at start-up takes the start event with it; the map keeps it for its own
  // first showing.
  if (info && info->Opened<AppStartEvent>(ScreenNames::Main) != nullptr && services.Quality) {
    services.Quality->ExpectMapTransition();
  }
  if (services.Onboarding) {
    if (const auto url = services.Onboarding->RestoreStep(); !url.empty() && HasScreens(url)) {
      ShowDisplayableUrl(url);
      co_return;
    }
  }
  // Back from a reward screen, the map first flies the reward into its counters; the day's login tab follows.
  const auto* result = info ? info->Opened<RewardScreenResultPtr>(ScreenNames::Main) : nullptr;
  const bool rewardToFly = result && *result && (*result)->Reward && !(*result)->RewardParticlesAnimated;
  if (!rewardToFly && OpenDailyLoginTab()) {
    co_return;
  }
  co_await ReloadRewards();
}

Task<> MainState::ReloadRewards() {
  if (services.Episodes) {
    auto& rewards = services.Episodes->Rewards();
    // A newer map screen may replace this one at any time: the action checks that it still lives.
    rewards.OnShowRewardSubscribe([self = Ref<MainState>(this)](const Lumex::GraphReward& reward) {
      if (self) {
        self->OnShowReward(reward);
      }
    });
    if (rewards.IsRewardAvailable() && HasScreen(ScreenNames::GraphReward)) {
      OnShowReward(*rewards.GetReward());
      co_return;
    }
  }
  if (!services.PlayerLevel || !HasScreen(ScreenNames::LevelUpReward)) {
    co_return;
  }
  // A level reached through a reward's experience has its reward rolled on the server; the record says so once loaded.
  auto& offer = *services.LevelUpOffer;
  if (offer.IsStale()) {
    offer.Reloaded();
    if (const Result loaded = co_await services.PlayerLevel->Load(); loaded.HasError()) {
      logger.Warning("The player level could not be loaded: {Error}", loaded.Error);
    }
  }
  // A reward the server refused for want of room waits until the warehouse has more; offering it at once again would
  // bring the player back here before any room could be made.
  if (!offer.IsDue(*services.PlayerLevel)) {
    co_return;
  }
  logger.Debug("Show level up reward");
  if (services.PlayerLevel->Level() == InterstitialResetLevel && services.Ads) {
    services.Ads->ResetInterstitialsTimersToNow();
  }
  Open(ScreenNames::LevelUpReward);
}

Task<> MainState::OnTransitionIn(TransitionInfoPtr info) {
  if (services.WorldShown) {
    services.WorldShown->SetRenderState(RenderState::WorldAndUI);
  }
  auto& controller = ViewController();
  co_await controller.UpdateWidgets();
  if (services.GatchaChests) {
    controller.ShowGatchaChestButton(services.GatchaChests->AreAnyChestsAvailable(),
                                     services.GatchaChests->GetAmountOfChestsInStack());
  } else {
    controller.ShowGatchaChestButton(false, 0);
  }
  // The game has just started: the map is shown for the first time in this run.
  const bool started = info && info->Opened<AppStartEvent>(ScreenNames::Main) != nullptr;
  if (started) {
    OnGameStarted();
  }
  if (services.Quality && (started || services.Quality->IsMapTransitionPending())) {
    services.Quality->OnMapTransition();
  }
  if (const auto depots = CommonLocator::Global().TryGet<DepotScenes>()) {
    depots->HideShown();
  }
  // A season that ended holds the offers back, and is shown at once unless a reward is still to fly into the counters.
  // The day's login tab that is still to open over the map comes first: the offers follow once the map shows again.
  const auto& pass = controller.Services().BattlePass;
  const bool passExpired = pass && pass->BpModel() && pass->BpModel()->BattlePass.Status == BattlePassStatus::Expired;
  if (!passExpired && !IsDailyLoginTabDue()) {
    Detach(ShowOfferDialogSequence());
  }
  // Back from a quest station or a building site whose first rarity it handed over, the upsell offer may follow, once
  // the tutorial lets offers show.
  const auto* delivered = info ? info->Opened<DeliveryScreenResult>(ScreenNames::Main) : nullptr;
  if (delivered && delivered->Rarity && CanShowStartPopups() && services.UpsellOffers &&
      services.UpsellOffers->CanShowPopupAfterRarityRoute()) {
    services.UpsellOffers->SetPopupShownDataAfterRarityRoute();
    Detach(ShowUpsellOfferPopup());
  }
  // The map's in-game ad placements stand inert under the map's own taps.
  if (const auto placements = CommonLocator::Global().Find<IGadsmeManager>()) {
    placements->DisableAllPlacements();
  }
  const auto* result = info ? info->Opened<RewardScreenResultPtr>(ScreenNames::Main) : nullptr;
  const bool rewardToFly = result && *result && (*result)->Reward && !(*result)->RewardParticlesAnimated;
  if (!rewardToFly && passExpired && HasScreen(ScreenNames::BattlePass)) {
    Open(ScreenNames::BattlePass);
  }
  if (services.Purchases) {
    purchaseCompleted = services.Purchases->PurchaseCompleted.Subscribe(
        [this](const StoreItemModel& /*item*/, const StorePurchaseResult& result, std::int32_t /*priceIndex*/) {
          // An offer taken from the map closes with it: a word says what it gave.
          SayPurchased(result.Reward, ViewController().Services().Definitions, services.Texts.get(),
                       services.Toasts.get());
          Detach(ViewController().UpdateWidgets());
        });
  }
}

std::vector<StoreItemModel> MainState::OffersOnSale(std::initializer_list<std::string_view> stores) const {
  std::vector<StoreItemModel> offers;
  const auto& clock = ViewController().Services().Clock;
  if (!services.Store || !services.Store->IsLoaded() || !clock) {
    return offers;
  }
  const DateTime now = clock->UtcNow();
  for (const std::string_view store : stores) {
    for (StoreItemModel& item : services.Store->GetStoreContent(store)) {
      // Bought up, over, or sold for money where nothing is: such an offer is not put before the player.
      const BuySectionKind kind = BuySection::KindOf(item, now);
      if (kind != BuySectionKind::Claimed && kind != BuySectionKind::Expired && kind != BuySectionKind::NotSoldHere) {
        offers.push_back(std::move(item));
      }
    }
  }
  return offers;
}

std::function<bool()> MainState::InFront() {
  return [self = Ref<MainState>(this)] { return self && self->IsInFront(); };
}

bool MainState::IsInFront() const {
  return State() == DisplayableState::Idle && Navigation().State() == ViewVortexState::Idle &&
         Navigation().DisplayedDisplayable() == this;
}

Task<bool> MainState::WaitForOfferSlot() {
  FrameLoop& loop = Navigation().Loop();
  co_await loop.Delay(OfferDelay);
  // A map still coming in takes the back key only once it stands: the offer waits for it, so that the key closes the
  // offer rather than asking to leave the game. A screen on its way in over the map, which stays in front until that
  // screen's view is made, takes the offer's place.
  co_await loop.WaitUntil([this] { return IsInFront() || Navigation().DisplayedDisplayable() != this; });
  const auto& dialogs = ViewController().Services().Dialogs;
  co_return IsInFront() && (!dialogs || (dialogs->OpenCount() == 0 && !dialogs->IsLoading()));
}

Task<> MainState::ShowOfferDialogSequence() {
  if (services.CyclicOffers && services.CyclicOffers->CanShowOfferPopup() && CanShowStartPopups()) {
    std::vector<StoreItemModel> cyclic = OffersOnSale({CyclicOffersStoreName});
    if (!cyclic.empty()) {
      services.CyclicOffers->SetOfferPopupSeen();
      if (!co_await WaitForOfferSlot() || !co_await ViewController().ShowOfferDialog(std::move(cyclic), InFront())) {
        co_return;
      }
    }
  }
  if (services.SpecialOffers && services.SpecialOffers->CanShowOfferPopup() && CanShowStartPopups()) {
    services.SpecialOffers->SetOfferPopupSeen();
    co_await ShowAvailableOffers(2);
  }
}

Task<bool> MainState::ShowAvailableOffers(std::size_t count) {
  std::vector<StoreItemModel> offers = OffersOnSale({SpecialOffersStoreName, UpsellOffersStoreName});
  offers.resize(std::min(count, offers.size()));
  for (StoreItemModel& offer : offers) {
    if (!co_await WaitForOfferSlot() || !co_await ViewController().ShowOfferDialog({std::move(offer)}, InFront())) {
      co_return false;
    }
  }
  co_return true;
}

Task<> MainState::ShowUpsellOfferPopup() {
  std::vector<StoreItemModel> upsell = OffersOnSale({UpsellOffersStoreName});
  if (upsell.empty() || !co_await WaitForOfferSlot()) {
    co_return;
  }
  co_await ViewController().ShowOfferDialog({std::move(upsell.back())}, InFront());
}

void MainState::OnGameStarted() {
  if (services.Analytics) {
    GameStarted started;
    started.Duration = services.Performance ? services.Performance->GetMillisecondsFromStart() : 0;
    started.ConsentDisplayTime = services.ConsentDisplayTime ? services.ConsentDisplayTime() : 0;
    started.FirstSession = services.Analytics->IsFirstSession();
    started.GameServicesLoginTime = services.Analytics->GetCachedGameServicesLoginTime();
    started.PlayerLevel = services.PlayerLevel ? services.PlayerLevel->Level() : 0;
    services.Analytics->Send(std::move(started));
  }
  if (services.FrameRates) {
    services.FrameRates->EnableCollection(true);
  }
}

Task<> MainState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  ViewController().EnableOnboarding(false);
  // An offer pops up over the map alone: one still open goes with it, and what was still to pop up waits.
  ViewController().TryHideOfferDialog();
  purchaseCompleted.Reset();
  if (services.Episodes) {
    services.Episodes->Quests().Unsubscribe();
    services.Episodes->Rewards().OnShowRewardUnsubscribe();
  }
  co_return;
}

Task<> MainState::OnFocusLost(TransitionInfoPtr /*info*/) {
  ViewController().EnableOnboarding(false);
  ViewController().TryHideOfferDialog();
  co_return;
}

Task<> MainState::OnFocusGained(TransitionInfoPtr /*info*/) {
  co_await ViewController().UpdateWidgets();
  ViewController().EnableOnboarding(true);
}

void RegisterMainMapScreens(ViewVortexManager& navigation, std::vector<MapOpener> opens) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = ScreenNames::Main,
      .Options = {.CheckpointOptions = {.IsFirstCheckpoint = true}},
      .Make = [opens = std::move(opens)](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        return std::make_unique<MainState>(manager, MainStateServices{.Opens = opens});
      }});
}

void AddMainMapBehaviours(BehaviourTypes& types) {
  AddByTypeName<MainView, GatchaChestWidget, OfferDialog>(types);
}

}  // namespace Tavrin::Lumex
