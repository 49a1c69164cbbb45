/*
 * Fills the main map's services, wires its view to them as the map shows, and keeps the buttons,
 * badges and widgets true while it stands. Services come first, since the rest reads them and
 * mostly treats an absent one as a feature to hide or skip. Each showing registers the listeners,
 * gathers the quest log and binds the buttons, whose presses go out as events for others to
 * answer. The timer tick then works out again what can change by itself, such as offers, badges
 * and the season. Leaving the map releases the subscriptions and widgets that the showing took.
 */
#include "screens/main_map/main_view_controller.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "client/ads/ads_manager.h"
#include "client/destination/assignment_helper.h"
#include "engine/scene/frame_loop.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "screens/battle_pass/battle_pass_screen_names.h"
#include "screens/continent/continent_screen_names.h"
#include "screens/depot/depot_screen_names.h"
#include "screens/dispatcher/dispatcher_screen_names.h"
#include "screens/live_ops/live_ops_screen_names.h"
#include "screens/mega_box/mega_box_screen_names.h"
#include "screens/quest/quest_screen_names.h"
#include "screens/quest_log/quest_log_screen_names.h"
#include "screens/rewards/reward_screen_names.h"
#include "widgets/dialogs/exit_game_dialog.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"
#include "widgets/shop/shop_item_widget.h"
#include "widgets/top_bar/particle_manager_helper.h"
#include "world/interaction/map_interaction.h"
#include "world/map/map_world.h"
#include "world/pins/pin_covers.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {

// Fills only what is still unset, so a service given by the caller stays. The order matters: the
// described members come first because the functions made below capture Onboarding, Continent and
// Definitions, and QuestChecks must be there before QuestLogEntries captures it.
void MainViewServices::FillFromLocator() {
  auto& locator = CommonLocator::Global();
  FillDescribedFromLocator(*this);
  if (!CurrencyWidgets) {
    locator.TryRegister<CurrencyWidgetsManager>([] { return std::make_shared<CurrencyWidgetsManager>(); });
    CurrencyWidgets = locator.TryGet<CurrencyWidgetsManager>();
  }
  if (!QuestWidgets) {
    // One manager for the game, made with the first main map when the game has what it needs.
    const auto stations = locator.TryGet<QuestStationApi>();
    const auto definitions = locator.TryGet<DefinitionSet>();
    const auto preferences = locator.TryGet<Preferences>();
    const auto pool = locator.TryGet<Pooling::PoolManager>();
    const auto clock = locator.TryGet<IClock>();
    // All five are needed to make the manager. With one absent nothing is registered here, and
    // QuestWidgets may stay null, which its users in this controller test for.
    if (stations && definitions && preferences && pool && clock) {
      locator.TryRegister<QuestWidgetManager>(
          [&] { return QuestWidgetManager::Make(stations->Stations(), *definitions, *preferences, *pool, *clock); });
    }
    QuestWidgets = locator.TryGet<QuestWidgetManager>();
  }
  if (!PinCovers) {
    locator.TryRegister<Lumex::PinCovers>([] { return std::make_shared<Lumex::PinCovers>(); });
    PinCovers = locator.TryGet<Lumex::PinCovers>();
  }
  if (!IsPastMainOnboardingStep && Onboarding) {
    // The active map is looked up at each call, not once, so the answer follows a change of map.
    // While no map is active, the step is asked about with definition id 0.
    IsPastMainOnboardingStep = [onboarding = Onboarding, continent = Continent](std::int32_t step) {
      const auto* map = continent ? continent->ActiveMap() : nullptr;
      return OnboardingHelper::IsPastMainOnboardingStep(*onboarding, map ? map->Definition.DefinitionId : 0, step);
    };
  }
  if (!QuestChecks) {
    if (const auto preferences = locator.TryGet<Preferences>()) {
      // The helper is built over Prefs, so Prefs must be declared before it: members are
      // constructed in that order and destroyed in the reverse one.
      struct Checks {
        explicit Checks(Preferences& store) : Prefs(store), Helper(Prefs) {}
        PlayerPrefsUtils Prefs;
        QuestCheckHelper Helper;
      };
      const auto held = std::make_shared<Checks>(*preferences);
      // This pointer points at the helper but shares ownership of the whole Checks object. Prefs
      // therefore lives as long as anyone holds QuestChecks; a plain shared pointer to the helper
      // alone would not keep it.
      QuestChecks = std::shared_ptr<QuestCheckHelper>(held, &held->Helper);
    }
  }
  if (!QuestLogEntries) {
    const auto stations = locator.TryGet<QuestStationApi>();
    const auto sites = locator.TryGet<ConstructionApi>();
    const auto texts = locator.TryGet<ITextsApi>();
    const auto clock = locator.TryGet<IClock>();
    const auto map = locator.TryGet<MapWorld>();
    if (stations && sites && texts && clock && Continent && Definitions) {
      QuestLogSource source{.QuestStations = stations.get(),
                            .Constructions = sites.get(),
                            .LiveOps = locator.TryGet<LiveOpsEventApi>().get(),
                            .Continent = Continent.get(),
                            .Clock = clock.get(),
                            .Texts = texts.get(),
                            .Definitions = Definitions,
                            .Checks = QuestChecks.get()};
      // Without a map in the locator the source gets no availability test at all.
      if (map) {
        source.IsSpawnAvailable = [map](const SpawnDefinition& spawn) { return map->IsDestinationAvailable(spawn); };
      }
      // The list reads the client's copies it was made over, which it keeps.
      QuestLogEntries = [source, stations, sites, texts, clock, checks = QuestChecks] {
        return AsQuestLog(source.Gather());
      };
    }
  }
  // Dispatchers keeps plain pointers and owns nothing, so these objects must be held elsewhere for
  // as long as the widget uses them.
  if (!Dispatchers.Dispatchers) {
    Dispatchers.Dispatchers = locator.TryGet<TrainDispatcherApi>().get();
  }
  if (!Dispatchers.Trains) {
    Dispatchers.Trains = locator.TryGet<TrainCache>().get();
  }
  if (!Dispatchers.Clock) {
    Dispatchers.Clock = locator.TryGet<IClock>().get();
  }
  if (!Dispatchers.Texts) {
    Dispatchers.Texts = locator.TryGet<ITextsApi>().get();
  }
  if (!Dispatchers.Assignments) {
    // The helper wants a whole train, while the caller has only a trip and an id. A temporary one
    // with just these two fields stands in, and it exists only for the length of the call.
    Dispatchers.Assignments = [helper = AssignmentHelper::FromLocator()](const AssigneeData& trip, Id trainId) {
      const Train train{.Id = trainId, .AssigneeData = trip};
      return helper.GetAssignment(&train);
    };
  }
}

void GatchaChestWidget::SetAmountText(std::int32_t amount) {
  gatchaAmountText->SetText(fmt::format("{}x", amount));
}

Task<> MainViewController::OnSetup() {
  services.FillFromLocator();
  co_return;
}

// Wires the view in steps that build on each other and leaves the one long wait, the quest
// widget's load, to the end. By then the buttons are bound, the badges set and the onboarding hook
// attached.
Task<> MainViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  auto* view = View();
  if (services.Environment) {
    services.Environment->RegisterEvents(Events(), false);
  }
  if (services.MapInteraction) {
    services.MapInteraction->RegisterEvents(Events(), false);
    services.MapInteraction->EnableInteraction();
  }
  // Back on the map, the camera hands back the view that a destination took.
  if (services.World) {
    services.World->ReleaseFocus();
  }
  if (services.CurrencyWidgets) {
    services.CurrencyWidgets->RegisterWidgetController(*view->currencyWidgetController, Events());
    services.CurrencyWidgets->RegisterWidgetController(*view->warehouseWidgetController, Events());
  }
  // A tap on a train reports here; the trains are the map's that stands, made anew with each map.
  TrainManager* trains = services.Trains.get();
  if (!trains) {
    if (const auto map = CommonLocator::Global().TryGet<MapWorld>()) {
      trains = map->Trains();
    }
  }
  if (trains) {
    trains->RegisterTrainFollowInfo(Events());
  }
  if (services.PlayerLevel) {
    // The source reads the level anew each time it is called and holds its own share of the level
    // service. The widget and its info panel get the same one, so they cannot show different
    // levels.
    const PlayerLevelSource source = [levels = services.PlayerLevel, definitions = services.Definitions] {
      return ReadPlayerLevel(*levels, definitions);
    };
    view->playerLevelWidget->UseSource(source);
    view->playerLevelWidget->playerLevelInfoWidget->UseSource(source);
    view->playerLevelWidget->UpdateWidget();
  }
  view->btnAchievements->notification->SetActive(IsAchievementsRewardClaimable());
  // The quest log is gathered once for each showing. SetQuestLogButton works on this copy, here
  // and at every tick, so the copy must be taken before the button is set.
  cachedQuestLogViewModels = services.QuestLogEntries ? services.QuestLogEntries() : QuestLog();
  SetQuestLogButton();
  BindButtons();
  RefreshDispatcherWidget();
  // A window over the map that sends or claims (the dispatchers', a destination's) keeps the panel's counts true.
  if (services.Dispatchers.Dispatchers) {
    // The dispatchers' service can outlive this controller, so the callback asks the watch before
    // it touches any member. OnTransitionOut takes the callback away again.
    services.Dispatchers.Dispatchers->SetDispatcherCentreChanged([this, watch = Watch()] {
      if (watch.IsAlive()) {
        RefreshDispatcherWidget();
      }
    });
  }
  SetItemsEnabledDuringOnboarding();
  // The pins over the map keep clear of every part of this screen: its buttons, counters and the tracked quest.
  if (services.PinCovers) {
    services.PinCovers->Cover(view->Object());
  }
  if (services.Onboarding) {
    onboardingEnd = services.Onboarding->OnboardingEndEvent().Subscribe([this] { SetItemsEnabledDuringOnboarding(); });
    // A step may point at a button that its predecessor's end has just let show.
    onboardingStepEnd =
        services.Onboarding->OnboardingStepEndEvent().Subscribe([this] { SetItemsEnabledDuringOnboarding(); });
  }
  if (OnboardingStepComponent* hook = AttachOnboardingHook(view->Object(), OnGetViewKey())) {
    // EnableOnboarding may have been called before there was a view or a hook. The flag it left
    // behind is applied here.
    hook->SetEnabled(onboardingEnabled);
    skipRequested = hook->OpenSkipOnboardingEvent.Subscribe([this] { Events().FireEvent(OpenSkipOnboardingEvent{}); });
  }
  if (services.QuestWidgets) {
    co_await services.QuestWidgets->Load(view->questWidgetContainer.Get(), &Events());
  }
}

void MainViewController::BindButtons() {
  auto* view = View();
  auto& events = Events();
  // The event is copied into the trigger, so each press fires the same values that were set at
  // binding. The event builder is held by reference and must outlive the buttons' triggers.
  const auto fire = [&events](auto event) { return [&events, event] { events.FireEvent(event); }; };
  view->btnDepotPreview->AddEventTrigger(fire(TrainStationOpenEvent{}));
  view->btnAchievements->AddEventTrigger(fire(OpenQuestScreenEvent{}));
  view->btnMegaBox->AddEventTrigger(fire(OpenMegaBoxEvent{}));
  view->btnShop->AddEventTrigger(
      fire(ShopScreenOpenEvent{.ScreenType = ShopTabs::Offers, .SourceKey = view->btnShop->Key()}));
  // Unlike the other buttons, this one reads its offer at the press, because the timer tick may
  // have chosen another since the binding. With no offer the press does nothing.
  view->btnOffer->AddEventTrigger([this, &events] {
    if (highestPriorityOffer) {
      events.FireEvent(ShopScreenOpenEvent{.ScreenType = ShopTabs::Offers,
                                           .DefinitionName = highestPriorityOffer->Definition->ItemNameKey,
                                           .SourceKey = View()->btnOffer->Key()});
    }
  });
  view->gatchaChestWidget->gatchaChestButton->AddEventTrigger(fire(OpenGatchaChestEvent{}));
  view->btnSettings->AddEventTrigger(fire(OpenSettingsEvent{}));
  view->btnQuestLog->AddEventTrigger(fire(OpenQuestLogEvent{}));
  // The tutorial points at these two and ends its steps when they are pressed.
  view->btnQuestLog->SetOnboardingKey(std::string(QuestLogButtonKey));
  view->btnAchievements->SetOnboardingKey(std::string(AchievementsButtonKey));
  view->switchMapButton->AddEventTrigger(fire(OpenContinentEvent{}));
  view->trainDispatcherWidget->OpenButton().AddEventTrigger(fire(OpenTrainDispatcherEvent{}));
}

// Called as the map shows, from UpdateWidgets and from the dispatchers' change callback. The last
// can come at a time without a view, hence the first test.
void MainViewController::RefreshDispatcherWidget() {
  if (!View()) {
    return;
  }
  auto& widget = *View()->trainDispatcherWidget;
  // The panel leads to the dispatchers' window; without it, it is not shown.
  const bool shown = HasScreen(ScreenNames::TrainDispatcher) && services.Dispatchers.Dispatchers;
  widget.Object().SetActive(shown);
  if (shown) {
    widget.Use(services.Dispatchers);
    widget.Refresh();
  }
}

// Until the quest widget exists, its container stands in for it, as that is where the widget is
// spawned.
glm::vec2 MainViewController::QuestWidgetPosition() const {
  const auto* widget = services.QuestWidgets ? services.QuestWidgets->Widget() : nullptr;
  return glm::vec2(widget ? widget->Object().WorldPosition() : View()->questWidgetContainer->WorldPosition());
}

// The flag is kept even when no view is spawned, and the next OnTransitionIn hands it to the hook.
// SpawnedView is asked here because this call does not depend on the map being shown.
void MainViewController::EnableOnboarding(bool enabled) {
  onboardingLog.Debug("EnableOnboarding: {0}", enabled ? "true" : "false");
  onboardingEnabled = enabled;
  if (auto* view = SpawnedView()) {
    if (auto* hook = view->Object().Get<OnboardingStepComponent>()) {
      hook->SetEnabled(enabled);
    }
  }
}

// Releases what OnTransitionIn took for this showing. The onboarding subscriptions go first, so
// that none of their events switches buttons while the widgets are being taken down.
Task<> MainViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  onboardingEnd.Reset();
  onboardingStepEnd.Reset();
  skipRequested.Reset();
  if (services.Dispatchers.Dispatchers) {
    services.Dispatchers.Dispatchers->SetDispatcherCentreChanged(nullptr);
  }
  if (services.PinCovers) {
    services.PinCovers->Uncover(View()->Object());
  }
  if (services.QuestWidgets) {
    services.QuestWidgets->Clear();
  }
  if (services.CurrencyWidgets) {
    auto* view = View();
    services.CurrencyWidgets->Clear();
    services.CurrencyWidgets->UnregisterWidgetController(*view->currencyWidgetController);
    services.CurrencyWidgets->UnregisterWidgetController(*view->warehouseWidgetController);
  }
  co_return;
}

// The order of the tests matters: the model is read only once the service exists and says that a
// season is active. RefreshBattlePassWidget relies on the last test, since it reads the definition
// without asking again.
bool MainViewController::IsBattlePassWidgetShown() const {
  return HasScreen(ScreenNames::BattlePass) && services.BattlePass && services.BattlePass->IsBattlePassActive() &&
         services.BattlePass->BpModel()->Definition;
}

Task<> MainViewController::RefreshBattlePassWidget() {
  auto& widget = *View()->battlePassWidget;
  const bool shown = IsBattlePassWidgetShown();
  widget.Object().SetActive(shown);
  if (!shown) {
    co_return;
  }
  // The model is copied because Setup is awaited below, and the service may change its own model
  // in the meantime.
  const BattlePassModel model = *services.BattlePass->BpModel();
  // Without a stock service the season's points count as 0 and the widget still shows.
  const std::int32_t points =
      services.Stock ? services.Stock->Balances().Get(model.Definition->PointsCurrencyDefinition.DefinitionId).Amount
                     : 0;
  co_await widget.Setup(&Events(), model, points, services.Definitions);
}

// Apply comes first and settles whether the button is shown, so nothing is loaded for a hidden
// one. UpdateWidget must follow Setup, which is given only the count of unclaimed stages: the
// marker from the look has the last word.
Task<> MainViewController::SetupLiveOpsWidget() {
  auto& widget = *View()->liveOpsWidget;
  if (!services.LiveOps || !HasScreen(ScreenNames::LiveOps)) {
    widget.Object().SetActive(false);
    co_return;
  }
  const EventWidgetData data = services.LiveOps->GetWidgetData();
  const LiveOpsWidgetLook look = LookOf(data, services.Texts.get());
  widget.Apply(look);
  if (look.Shown) {
    co_await widget.Setup(&Events(), data.Resources.WidgetIcon.Asset2DKey, data.UnclaimedStagesCount, look.TimerText);
    // An event not yet seen in its running period keeps its dot whatever waits.
    widget.UpdateWidget(look.Marker, look.TimerText);
  }
}

void MainViewController::UpdateLiveopsButton() {
  auto& widget = *View()->liveOpsWidget;
  if (!services.LiveOps || !HasScreen(ScreenNames::LiveOps)) {
    widget.Object().SetActive(false);
    return;
  }
  // This must be read before Apply changes it. Hidden before and shown after means a new event and
  // a full Setup; shown both times, Apply alone is enough and the picture is not loaded again at
  // each tick.
  const bool wasShown = widget.Object().ActiveSelf();
  const EventWidgetData data = services.LiveOps->GetWidgetData();
  const LiveOpsWidgetLook look = LookOf(data, services.Texts.get());
  widget.Apply(look);
  // An event that comes while the map is shown needs its picture and its tap.
  if (look.Shown && !wasShown) {
    Detach(SetupLiveOpsWidget());
  }
}

Task<> MainViewController::UpdateWidgets() {
  RefreshDispatcherWidget();
  co_await SetupLiveOpsWidget();
  co_await RefreshBattlePassWidget();
  if (services.CurrencyWidgets) {
    co_await services.CurrencyWidgets->Refresh();
  }
}

void MainViewController::ShowGatchaChestButton(bool show, std::int32_t amount) {
  auto& widget = *View()->gatchaChestWidget;
  // Opened chests show on the reward screen; without it the button would lead nowhere.
  widget.Object().SetActive(show && HasScreen(ScreenNames::GatchaReward));
  if (show) {
    widget.SetAmountText(amount);
  }
}

// Flies a reward from the given position into the counters. With UntilLanded the caller resumes
// after the flight; otherwise it resumes as soon as the flight has been started. A reward that
// converts to no entries, or a missing service, ends the call at once with no flight.
Task<> MainViewController::AnimateCollect(glm::vec2 startingPosition, Reward reward, CollectFlight flight,
                                          CollectWait wait) {
  if (!services.Particles || !services.Definitions) {
    co_return;
  }
  auto entries = co_await ParticleManagerHelper::ConvertRewardToAnimationCurrencyCollectData(
      std::move(reward), services.Definitions, services.CurrencyWidgets.get());
  if (entries.empty()) {
    co_return;
  }
  if (wait == CollectWait::UntilLanded) {
    co_await services.Particles->AnimateCurrencyCollectAwait(std::move(entries), startingPosition, flight);
  } else {
    services.Particles->AnimateCurrencyCollect(std::move(entries), startingPosition, flight);
  }
}

// A button shows when the tutorial is past its step and the game has its screen; settings is
// exempt from both. The methods called at the end apply the same step test to the mega box and the
// offer button. It runs again whenever an onboarding step ends, so it must be repeatable.
void MainViewController::SetItemsEnabledDuringOnboarding() {
  auto* view = View();
  view->btnAchievements->Object().SetActive(IsPast(QuestButtonsStep) && HasScreen(ScreenNames::Quests));
  view->btnQuestLog->Object().SetActive(IsPast(QuestButtonsStep) && HasScreen(ScreenNames::QuestLog));
  view->switchMapButton->Object().SetActive(IsPast(QuestButtonsStep) && HasScreen(ScreenNames::Continent));
  view->btnShop->Object().SetActive(IsPast(ShopButtonStep) && HasScreen(ScreenNames::Shop));
  view->btnDepotPreview->Object().SetActive(IsPast(DepotButtonStep) && HasScreen(ScreenNames::Depot));
  view->btnSettings->Object().SetActive(true);
  RefreshMegaBoxButton();
  UpdateSpecialOfferButton();
  RefreshShopBadge();
}

// Asks three sources in turn and stops at the first that has something to claim. A missing service
// counts as having nothing. The daily login needs the definitions and the clock as well, since its
// stage depends on the time.
bool MainViewController::IsAchievementsRewardClaimable() const {
  if (services.Achievements && services.Achievements->HasUnclaimedAchievements()) {
    return true;
  }
  // Today's stage of the daily login waits to be claimed.
  if (services.DailyLogin && services.DailyLogin->DailyLogin() && services.Definitions && services.Clock) {
    const Lumex::DailyLogin& track = *services.DailyLogin->DailyLogin();
    if (DailyLoginRules::GetCurrentStage(track, services.Clock->UtcNow()) ==
        DailyLoginRules::GetNextStage(track, *services.Definitions)) {
      return true;
    }
  }
  return services.PersonalQuests && services.PersonalQuests->HasClaimableQuests();
}

void MainViewController::RefreshDepotButton() {
  bool improvable = false;
  if (services.OwnedTrains && services.TrainModels) {
    for (const auto& [trainId, train] : services.OwnedTrains->Trains) {
      const auto model = services.TrainModels->GetOwnedTrainModel(trainId);
      // One train that can be upgraded or evolved is enough for the mark, so the search stops
      // there. A train without a model is passed over.
      if (model && (model->CanUpgrade() || model->CanEvolve())) {
        improvable = true;
        break;
      }
    }
  }
  View()->btnDepotPreview->SetState(improvable);
}

void MainViewController::RefreshMegaBoxButton() {
  auto* view = View();
  const bool shown = services.MegaBoxes && services.MegaBoxes->MegaBox() && HasScreen(ScreenNames::MegaBox) &&
                     IsPast(MegaBoxButtonStep);
  view->btnMegaBox->Object().SetActive(shown);
  if (!shown) {
    return;
  }
  const auto* listener = services.MegaBoxes->StatisticListener();
  const MegaBox& box = *services.MegaBoxes->MegaBox();
  // The badge has two grounds. A completed box that is not yet claimed sets it at once; otherwise
  // a ready video sets it while a stage is unclaimed. With no listener and no video ready, it
  // stays off.
  bool badge = listener && listener->IsCompleted() && !box.IsClaimed;
  if (!badge && services.Ads && services.Ads->IsRewardedReady(MegaBoxAdPlacement)) {
    // A video is ready to pay a stage: the badge says whether one is left to pay.
    badge = !MegaBoxRules::AllStagesClaimed(box);
  }
  view->btnMegaBox->SetState(badge);
}

// Ticks can come while no view is spawned, and everything after the test needs one.
void MainViewController::OnTimerTick() {
  ViewController::OnTimerTick();
  if (!SpawnedView()) {
    return;
  }
  if (services.QuestWidgets) {
    services.QuestWidgets->RefreshQuestState();
    services.QuestWidgets->RefreshQuestData();
  }
  TickOfferDialog();
  RefreshDepotButton();
  RefreshMegaBoxButton();
  UpdateSpecialOfferButton();
  RefreshShopBadge();
  SetQuestLogButton();
  // A season that starts or ends while the map is shown brings its button or takes it away.
  if (View()->battlePassWidget->Object().ActiveSelf() != IsBattlePassWidgetShown()) {
    // Reached only when what is shown differs from what should be, so a tick does not set the
    // widget up each time. New points in a season already on show come in through UpdateWidgets
    // instead.
    Detach(RefreshBattlePassWidget());
  }
  UpdateLiveopsButton();
}

// The cached reference alone does not prove that the dialog is open, so the dialog manager is
// asked too. Null means that there is nothing to tick or hide.
OfferDialog* MainViewController::ShownOfferDialog() const {
  OfferDialog* dialog = cachedOfferDialog.Get();
  return dialog && services.Dialogs && services.Dialogs->HasOpenThisDialog(*dialog) ? dialog : nullptr;
}

void MainViewController::TickOfferDialog() {
  OfferDialog* dialog = ShownOfferDialog();
  if (!dialog) {
    // The dialog was closed by other means, so the stale reference is dropped.
    cachedOfferDialog = {};
    return;
  }
  Detach(dialog->OnTimerTick());
  if (dialog->AllClaimedOrExpired()) {
    TryHideOfferDialog();
  }
}

void MainViewController::TryHideOfferDialog() {
  if (OfferDialog* dialog = ShownOfferDialog()) {
    services.Dialogs->Hide(*dialog);
  }
  cachedOfferDialog = {};
}

// Shows the offers in one dialog and waits for as long as it stays open. True means that the
// player closed it; false covers a missing manager, a dialog that was not made, a map no longer in
// front and a dialog taken down another way.
Task<bool> MainViewController::ShowOfferDialog(std::vector<StoreItemModel> storeItems, std::function<bool()> inFront) {
  if (!services.Dialogs) {
    co_return false;
  }
  TaskSource<> closed;
  auto data = std::make_shared<OfferDialogData>();
  data->EventBuilder = &Events();
  data->StoreItems = std::move(storeItems);
  data->Items = {.Definitions = services.Definitions,
                 .Texts = services.Texts.get(),
                 .Clock = services.Clock.get(),
                 .Purchases = services.Purchases.get()};
  data->Store = services.Store.get();
  data->Ads = services.Ads.get();
  data->HeaderText =
      services.Texts ? services.Texts->GetText(OfferDialog::TitleText) : std::string(OfferDialog::TitleText);
  // The manager closes the dialog before this runs.
  data->OnCancelAction = [closed] { closed.SetResult(); };
  OfferDialog* shown = co_await services.Dialogs->Show<OfferDialog>(std::move(data), true);
  if (!shown) {
    co_return false;
  }
  // The player left the map while the dialog was being made: it does not pop up over the screen that came.
  if (inFront && !inFront()) {
    services.Dialogs->Hide(*shown);
    co_return false;
  }
  // From here on the timer tick finds the dialog, updates it and hides it once all its offers are
  // claimed or expired.
  cachedOfferDialog = Ref<OfferDialog>(*shown);
  // The close button holds the only other copy: once the dialog is taken down another way and lets its actions go,
  // the wait is cancelled.
  const auto task = closed.GetTask();
  // The task has to be taken before this line, which lets go of the local copy of the source. If
  // that copy stayed, the wait would never be cancelled and this coroutine would hang after a
  // dialog taken down without its close button.
  closed = TaskSource<>();
  try {
    co_await task;
  } catch (const TaskCancelled&) {
    co_return false;
  }
  co_return true;
}

void MainViewController::RefreshShopBadge() {
  auto& button = *View()->btnShop;
  const bool news = services.ShopView && services.ShopView->AnyNotificationActive();
  // Something new, not something to claim.
  button.SetNotificationIconIndex(0);
  if (button.notification) {
    button.notification->SetActive(news);
  }
  button.SetState(news);
}

// Picks among the offers that have a time limit and can still be bought. On equal priorities the
// earlier one stays, because only a greater one replaces it: with priorities 5, 8 and 8 the second
// offer wins. The list is taken by value so that the winner can be moved out. Empty when none
// qualifies.
std::optional<StoreItemModel> MainViewController::HighestPriorityOffer(std::vector<StoreItemModel> offers,
                                                                       DateTime now) {
  std::optional<StoreItemModel> highest;
  for (StoreItemModel& model : offers) {
    const BuySectionKind kind = BuySection::KindOf(model, now);
    if (!model.TryGetTimeLeft(now) || kind == BuySectionKind::Claimed || kind == BuySectionKind::Expired ||
        kind == BuySectionKind::NotSoldHere) {
      continue;
    }
    if (!highest || model.Definition->Priority > highest->Definition->Priority) {
      highest = std::move(model);
    }
  }
  return highest;
}

void MainViewController::UpdateSpecialOfferButton() {
  MainView& view = *View();
  // Cleared first, so that a closed shop or an unfinished tutorial step leaves no old offer for
  // the button's press to open.
  highestPriorityOffer.reset();
  if (services.Store && services.Clock && IsPast(ShopButtonStep) && HasScreen(ScreenNames::Shop)) {
    highestPriorityOffer =
        HighestPriorityOffer(services.Store->GetStoreContent(ShopTabs::Offers), services.Clock->UtcNow());
  }
  view.btnOffer->Object().SetActive(highestPriorityOffer.has_value());
  if (!highestPriorityOffer) {
    return;
  }
  // The clock needs no test here, since an offer is only chosen when there is one. It is read a
  // second time, though, and the offer may have run out in between; the timer then shows zero.
  const TimeSpan left = highestPriorityOffer->TryGetTimeLeft(services.Clock->UtcNow()).value_or(TimeSpan());
  view.offerTimer->SetText(services.Texts ? services.Texts->FormatTime(left) : FormatTimer(left));
  const std::string& image = highestPriorityOffer->Definition->IconSpriteSpecialOfferButton.Asset2DKey;
  // This runs at every tick, so the picture is loaded only when its key changes. A blank key
  // leaves the previous picture in place.
  if (!IsBlank(image) && image != shownOfferImage) {
    shownOfferImage = image;
    Detach(view.btnOffer->SetImage(image));
  }
}

void MainViewController::SetQuestLogButton() {
  auto& button = *View()->btnQuestLog;
  const bool pending = services.QuestChecks && services.QuestChecks->AnyNewQuestPending(cachedQuestLogViewModels);
  const bool claimable = QuestCheckHelper::IsQuestRewardClaimable(cachedQuestLogViewModels);
  const bool marked = pending || claimable;
  button.SetColour(marked ? ButtonColour::Orange : ButtonColour::Own);
  // Icon 0 stands for a new quest and icon 1 for a reward to claim. When both wait, the new quest
  // decides the icon. With neither, the index is 1 but the notification is switched off below.
  button.SetNotificationIconIndex(pending ? 0 : 1);
  if (button.notification) {
    button.notification->SetActive(marked);
  }
  button.SetState(marked);
}

// Back on the map asks before it quits: the loop ends only from the confirm action. Without a
// dialog manager the button does nothing.
void MainViewController::OnBackButton() {
  if (!services.Dialogs) {
    return;
  }
  auto data = std::make_shared<ExitGameDialogData>();
  data->DialogAssetKey = ExitGameDialog::AssetKey;
  const auto* texts = services.Dialogs->Texts();
  data->HeaderText = texts ? texts->GetText(ExitGameDialog::TitleText) : std::string();
  data->OnConfirmAction = [loop = &Loop()] { loop->Quit(); };
  // The close button closes its own dialog; hiding the newest here as well would close a second one.
  data->OnCancelAction = [] {};
  Detach(services.Dialogs->Show<ExitGameDialog>(std::move(data), true));
}

}  // namespace Tavrin::Lumex
