/*
 * Runs one reveal from its opening to its leaving. The state takes the reward from the open event,
 * has the view controller load the depot and the model, holds the winnings back from the top bar
 * and then shows the card. A claim button fires the close event, whose handler plays the claim,
 * gives the balances back and leaves once the screen is idle. Opening and claim can overlap, so
 * they share the claimed flag and the opening counter. Depot steps rely on the scene that
 * LoadDepot stores and pass without effect while there is none.
 */
#include "screens/gacha/gacha_reward_state.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/episode/onboarding_api.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/reward/reward_extension.h"
#include "screens/depot/depot_screen_names.h"
#include "screens/depot/train_station_view.h"
#include "screens/gacha/gacha_screen_names.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {
namespace {

// How long a converted train's currencies rest in the top bar before the conversion is awaited.
constexpr double ConvertedCollectPauseMs = 600;

// One converted train anywhere in the reward is enough. An empty list gives false, so a reward of
// gears takes the plain claim path.
bool AnyConverted(const Reward& reward) {
  return std::ranges::any_of(reward.TrainReceiveResults, [](const TrainReceiveResult& result) {
    return result.TrainReceiveType == TrainReceiveType::Convert;
  });
}

}  // namespace

void GachaScreenServices::FillFromLocator() {
  FillDescribedFromLocator(*this);
  // This function is not among the described members, so it is made by hand. It has to follow the
  // fill above, because it copies the continent out of Depot.
  if (!IsPastMainOnboardingStep) {
    if (const auto onboarding = CommonLocator::Global().TryGet<OnboardingApi>()) {
      // The continent is captured now, but its active map is read at each call, so the answer
      // follows a change of map. With no active map the definition id passed is 0.
      IsPastMainOnboardingStep = [onboarding, continent = Depot.Continent](Id step) {
        const Map* active = continent ? continent->ActiveMap() : nullptr;
        return OnboardingHelper::IsPastMainOnboardingStep(*onboarding, active ? active->Definition.DefinitionId : 0,
                                                          step);
      };
    }
  }
}

// The view controller.

GachaCardServices GachaRewardViewController::CardServices() const {
  // Common is handed over as a pointer into the services the state owns, so a card may use it only
  // as long as that state lives.
  return {.Common = &services.Depot.Common,
          .TrainModels = services.Depot.TrainModels,
          .Continent = services.Depot.Continent};
}

TopBarServices GachaRewardViewController::BarServices() const {
  // Starts from what the shared top bar uses, or from nothing, and then fills up from the locator.
  // HoldBack replaces the balances in the result; ReleaseHeldBack passes it on unchanged, which
  // brings the real balances back.
  TopBarServices bar = services.Depot.Common.TopBar ? services.Depot.Common.TopBar->Services() : TopBarServices{};
  bar.FillFromLocator();
  return bar;
}

Task<> GachaRewardViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  GachaRewardView* view = View();
  // Paired with UnregisterList in OnTransitionOut; the two must name the same widget controller.
  DestinationTopBar::RegisterList(services.Depot.Common, *view->currencyWidgetController, Events());
  SetSkipButtonActive(true);
  EventBuilder* events = &Events();
  // The depot is looked up at the press because it is not loaded yet when the trigger is added. A
  // press before that still hides the button and fires the event, but has no animation to skip.
  view->skipBtn->AddEventTrigger([this, events] {
    SetSkipButtonActive(false);
    if (auto* depot = Depot()) {
      depot->SkipAnimation();
    }
    events->FireEvent(SkipGachaEvent{});
  });
  // Hidden until LoadHeader has looked at the reward, since a pooled view may still show the
  // ribbon of an earlier one.
  view->newRibbon->SetActive(false);
  co_return;
}

Task<> GachaRewardViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // Goes first, while the view is still at hand: its currency widgets hold a raw pointer to
  // balances this controller owns, and must not take it back to the pool.
  ReleaseHeldBack();
  // The depot's picture stands in this view, which goes back to the pool: the picture goes back to the depot.
  if (depotSceneDataModel != nullptr) {
    depotSceneDataModel->Deinitialize();
    // From here on Depot() gives null, so a step that resumes late finds no depot instead of a
    // scene that has been shut down.
    depotSceneDataModel = nullptr;
  }
  if (auto* view = dynamic_cast<GachaRewardView*>(SpawnedView())) {
    view->rotationController->ResetTargetTransform();
    DestinationTopBar::UnregisterList(services.Depot.Common, *view->currencyWidgetController);
    view->gachaRewardInfoCard->Release(services.Depot.Common.Pool);
  }
  co_return;
}

Task<> GachaRewardViewController::LoadDepot(std::string depotKey) {
  if (auto* view = View()) {
    view->rotationController->ResetTargetTransform();
  }
  DepotSceneDataModel* model = co_await services.Depot.DepotsOf(Loop()).LoadDepotToTexture(std::move(depotKey));
  // Stored before the view is checked, because both Depot() and the clean-up in OnTransitionOut go
  // by this field.
  depotSceneDataModel = model;
  // Fetched again after the wait, as the view may have gone while the depot loaded.
  GachaRewardView* view = View();
  if (view == nullptr) {
    co_return;
  }
  if (auto* camera = model->DepotComponent()->DepotCamera()) {
    camera->Refresh(0);
  }
  model->ShowIn(*view->cameraOutput);
  // The splash gives way after the depot's picture has been put in place, so that no empty output
  // shows in between.
  view->splashScreen->SetActive(false);
}

Task<> GachaRewardViewController::LoadTrainFromUnderground(std::string modelKey, std::string timelineKey) {
  if (auto* depot = Depot()) {
    co_await depot->LoadTrainFromUnderground(std::move(modelKey), std::move(timelineKey));
  }
}

Task<> GachaRewardViewController::WaitUntilRevealAnimationFinished() {
  if (auto* depot = Depot()) {
    co_await depot->WaitUntilRevealAnimationFinished();
  }
  // View and depot are both looked up afresh, because the wait may outlast the screen and
  // OnTransitionOut clears the depot. Dragging is connected if view, depot and platform are all
  // there.
  auto* view = dynamic_cast<GachaRewardView*>(SpawnedView());
  if (auto* depot = Depot(); view && depot && depot->RotationPlatform()) {
    view->rotationController->SetTargetTransform(*depot->RotationPlatform());
  }
}

void GachaRewardViewController::SetSkipButtonActive(bool active) {
  // Asked at each call, so progress in the tutorial counts at once. Hiding works at any step;
  // showing needs both conditions. A request to show before step 28 is passed gives true && false,
  // and the button stays hidden.
  const bool allowed = !services.IsPastMainOnboardingStep || services.IsPastMainOnboardingStep(SkipOnboardingStep);
  if (auto* view = dynamic_cast<GachaRewardView*>(SpawnedView())) {
    view->skipBtn->Object().SetActive(active && allowed);
  }
}

void GachaRewardViewController::LoadHeader(const Reward& reward) {
  // The first train result decides. A reward of gears has none, and the emptiness check keeps
  // front() from being called on an empty list.
  const bool isNew = !reward.TrainReceiveResults.empty() &&
                     reward.TrainReceiveResults.front().TrainReceiveType == TrainReceiveType::Receive;
  View()->newRibbon->SetActive(isNew);
  if (!reward.TrainReceiveResults.empty() &&
      reward.TrainReceiveResults.front().TrainReceiveType == TrainReceiveType::Convert) {
    // Detached because it waits for the reveal to finish, while the opening still has the card to
    // load in the meantime.
    Detach(TryStartEvolutionTutorial());
  }
}

Task<> GachaRewardViewController::TryStartEvolutionTutorial() {
  co_await WaitUntilRevealAnimationFinished();
  OnboardingEvolutionTutorialService* tutorial = services.EvolutionTutorial;
  auto* view = dynamic_cast<GachaRewardView*>(SpawnedView());
  if (!tutorial || !view) {
    co_return;
  }
  // The train card lists its claim button and then its convert button, so back() picks the convert
  // button, the one a converted train shows. Without a card or buttons the pointer stays null and
  // is passed on as such.
  UIButton* button = nullptr;
  if (auto* card = view->gachaRewardInfoCard->Card()) {
    const std::vector<UIButton*> buttons = card->GetClaimButtons();
    button = buttons.empty() ? nullptr : buttons.back();
  }
  tutorial->TryStartEvolutionTutorial(nullptr, button, &Events());
}

Task<> GachaRewardViewController::LoadInfoCard(Reward reward) {
  GachaRewardView* view = View();
  // Loading the card may outlast the view, so the raw pointer is used again only if this reference
  // still holds.
  const Ref<GachaRewardView> kept(*view);
  co_await view->gachaRewardInfoCard->Load(std::move(reward), CardServices());
  if (!kept) {
    co_return;
  }
  auto* card = view->gachaRewardInfoCard->Card();
  if (card == nullptr) {
    co_return;
  }
  EventBuilder* events = &Events();
  // Every button of the card gets the trigger, hidden ones too, since the card decides which one
  // is visible. They all lead to OnScreenCloseHandler.
  for (UIButton* button : card->GetClaimButtons()) {
    if (button != nullptr) {
      button->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
    }
  }
}

Task<> GachaRewardViewController::UpdateCurrencyWidgetManager() {
  // The shared top bar goes first; the view's own currency widgets are updated directly when there
  // is no such bar.
  if (auto* bar = services.Depot.Common.TopBar) {
    co_await bar->Refresh();
  } else if (auto* view = dynamic_cast<GachaRewardView*>(SpawnedView())) {
    co_await view->currencyWidgetController->UpdateWidgets();
  }
}

void GachaRewardViewController::RunGachaInfoAnimation() {
  View()->animator->SetTrigger(GachaRewardView::ShowTrigger);
}

Task<> GachaRewardViewController::ConvertTrain() {
  if (auto* depot = Depot()) {
    co_await depot->ConvertTrain();
  }
}

Task<> GachaRewardViewController::PlayClaimAnimation() {
  if (auto* view = dynamic_cast<GachaRewardView*>(SpawnedView())) {
    co_await view->gachaRewardInfoCard->PlayClaimAnimation();
  }
}

Task<> GachaRewardViewController::AnimateCollect(Reward reward) {
  auto* view = dynamic_cast<GachaRewardView*>(SpawnedView());
  auto* card = view ? view->gachaRewardInfoCard->Card() : nullptr;
  std::vector<Task<>> flights;
  // Walks the same list that OnTransitionIn gives to HoldBack, so what flies is what the bar was
  // missing. Each entry becomes a price of its own with its own flight; without a card the flights
  // start at (0, 0).
  for (const CurrencyTransactionDefinition& entry : AllCurrencyTransactionDefinitions(reward)) {
    const glm::vec2 from = card ? card->GetCurrencyPosition(entry.DefinitionId()) : glm::vec2(0);
    flights.push_back(FlyOutReward(services.Depot.Common, Price{entry}, from));
  }
  co_await WhenAll(std::move(flights));
}

Task<> GachaRewardViewController::WaitUntilConvertAnimationFinished() {
  if (auto* depot = Depot()) {
    co_await depot->WaitUntilConvertAnimationFinished();
  }
}

void GachaRewardViewController::ReleaseTrain() {
  if (auto* depot = Depot()) {
    depot->ReleaseCurrentTrain();
  }
}

void GachaRewardViewController::ResetRotationTarget() {
  if (auto* view = dynamic_cast<GachaRewardView*>(SpawnedView())) {
    view->rotationController->ResetTargetTransform();
  }
}

Task<> GachaRewardViewController::Wait(TimeSpan span) {
  co_await Loop().Delay(span);
}

Task<> GachaRewardViewController::WaitUntil(std::function<bool()> condition) {
  co_await Loop().WaitUntil(std::move(condition));
}

void GachaRewardViewController::HoldBack(const Price& price) {
  auto* view = dynamic_cast<GachaRewardView*>(SpawnedView());
  TopBarServices bar = BarServices();
  // With nothing to hold back, or no balances to copy, the bar keeps showing the real balances and
  // no copy is made.
  if (view == nullptr || price.empty() || bar.Balances == nullptr) {
    return;
  }
  // The payment is taken from a private copy. With 500 in the balances, 120 of it just won, the
  // copy holds 380, and the release lets the bar rise to 500.
  heldBalances = std::make_unique<CurrencyCache>();
  heldBalances->Replace(bar.Balances->All());
  heldBalances->ProceedPayment(price);
  bar.Balances = heldBalances.get();
  // The widgets now point into heldBalances, so the copy has to live until ReleaseHeldBack has
  // given them other services.
  view->currencyWidgetController->Use(std::move(bar));
}

void GachaRewardViewController::ReleaseHeldBack() {
  // Both the claim and OnTransitionOut call this; whichever comes second finds nothing held and
  // returns.
  if (!heldBalances) {
    return;
  }
  if (auto* view = dynamic_cast<GachaRewardView*>(SpawnedView())) {
    view->currencyWidgetController->Use(BarServices());
  }
  // Destroyed after the widgets have been switched over; the other way round they would point at
  // freed balances.
  heldBalances.reset();
}

// The state.

GachaRewardState::GachaRewardState(ViewVortexManager& manager, GachaScreenServices screenServices)
    : GachaRewardState(manager, std::make_unique<GachaScreenServices>(std::move(screenServices))) {}

// The base is built before the members, so the controller takes its reference while boxed still
// owns the services. Moving the pointer afterwards does not move the object, and the reference
// stays valid.
GachaRewardState::GachaRewardState(ViewVortexManager& manager, std::unique_ptr<GachaScreenServices> boxed)
    : DisplayableOf(manager, std::make_unique<GachaRewardViewController>(*boxed)), services(std::move(boxed)) {}

void GachaRewardState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &GachaRewardState::OnScreenCloseHandler, &GachaRewardState::OnSkipGachaHandler,
                      &GachaRewardState::OnOpenShopWindow, &GachaRewardState::OnOnboardingSwitchStateEvent);
}

std::pair<std::string, std::string> GachaRewardState::RevealKeys() const {
  // Trains come before currencies, and the first entry of the list decides. The card holder
  // chooses its card in the same order, so model and card match.
  if (!reward.TrainReceiveResults.empty()) {
    const auto& train = reward.TrainReceiveResults.front().Train;
    const Selection<TrainDefinition> selection = train ? train->Definition : Selection<TrainDefinition>{};
    const auto* definition = services->Depot.Common.Definitions->Find(selection);
    const auto* rarity =
        definition ? services->Depot.Common.Definitions->Find(definition->RarityDefinitionId) : nullptr;
    if (definition == nullptr) {
      Log::Error(fmt::format("Train definition for train with id {} not found.", selection.DefinitionId));
      return {};
    }
    // A definition without a known rarity still gives the model's key; the timeline's key is then
    // empty.
    return {definition->DepotAnimation3DAssetKey.Asset3DKey, rarity ? rarity->GatchaRevealTimelineKey : ""};
  }
  if (!reward.CurrencyTransactionDefinitions.empty()) {
    return GetGearAssetKey(reward.CurrencyTransactionDefinitions.front());
  }
  return {};
}

Task<> GachaRewardState::OnTransitionIn(TransitionInfoPtr info) {
  const std::uint64_t thisOpening = ++opening;
  // A new opening takes one claim, made before or after the reveal has finished.
  isRewardClaimed = false;
  const auto* opened = info->Opened(ScreenNames::GachaReveal);
  openEvent = opened ? *opened : GachaRewardOpenEvent{};
  // An opening without a reward goes on with an empty one, which leads to empty keys rather than
  // to an early return.
  reward = openEvent.Reward.value_or(Reward{});
  auto& controller = ViewController();
  if (services->Depot.Common.WorldShown) {
    renderStateOnEntry = services->Depot.Common.WorldShown->State();
  }

  // Without an active environment no depot is loaded, and the later depot steps finish without
  // doing anything.
  if (const auto* environment = services->Depot.ActiveEnvironment()) {
    co_await controller.LoadDepot(environment->DepotAssetKey);
  }
  // Another opening may have begun during the wait. The reward and the controller then serve that
  // one, so this run must stop before it reads them; the same check follows the later waits.
  if (thisOpening != opening) {
    co_return;
  }
  auto [modelKey, timelineKey] = RevealKeys();
  co_await controller.LoadTrainFromUnderground(std::move(modelKey), std::move(timelineKey));
  if (thisOpening != opening) {
    co_return;
  }
  // A claim made during the loading may already have released the balances. Holding them back
  // after that would leave the bar short until the screen goes out.
  if (!isRewardClaimed) {
    // Comes before the currency update below, so that the update shows the reduced balances and
    // not the winnings.
    controller.HoldBack(AllCurrencyTransactionDefinitions(reward));
  }
  // Shown again because a press during the loading has hidden it, though there was no reveal to
  // skip yet.
  controller.SetSkipButtonActive(true);
  controller.LoadHeader(reward);
  // Awaited together, so the card loads while the reveal plays. The slowest of the three decides
  // when the card's animation starts.
  std::vector<Task<>> loads;
  loads.push_back(controller.UpdateCurrencyWidgetManager());
  loads.push_back(controller.LoadInfoCard(reward));
  loads.push_back(controller.WaitUntilRevealAnimationFinished());
  co_await WhenAll(std::move(loads));
  if (thisOpening != opening) {
    co_return;
  }
  controller.SetSkipButtonActive(false);
  controller.RunGachaInfoAnimation();
  services->Depot.Common.SetRenderState(RenderState::OnlyUI);
}

Task<> GachaRewardState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // Without a WorldShown service nothing was recorded at the opening, and the field still has its
  // default, WorldAndUI.
  services->Depot.Common.SetRenderState(renderStateOnEntry);
  co_return;
}

Task<> GachaRewardState::OnSkipGachaHandler(SkipGachaEvent /*event*/) {
  // The button's trigger has already skipped the depot's animation; what remains here is to bring
  // the currencies up to date.
  co_await ViewController().UpdateCurrencyWidgetManager();
}

Task<> GachaRewardState::OnScreenCloseHandler(ScreenCloseEvent /*event*/) {
  if (isRewardClaimed) {
    co_return;
  }
  // Set before the first wait, so a second press during the claim animation returns at the check
  // above.
  isRewardClaimed = true;
  const std::uint64_t thisOpening = opening;
  auto& controller = ViewController();
  const bool converted = AnyConverted(reward);
  if (converted) {
    // The drag lets go of the turntable before the conversion starts to play on it.
    controller.ResetRotationTarget();
    co_await controller.ConvertTrain();
  }
  co_await controller.PlayClaimAnimation();
  // Has to precede the currency updates below, which would otherwise show the reduced balances
  // once more.
  controller.ReleaseHeldBack();
  if (!openEvent.SkipCurrenciesCollectAnimation) {
    Task<> collect = controller.AnimateCollect(reward);
    // A converted train keeps the screen until its currencies have landed and rested for 600 ms.
    // For other rewards the flights run on by themselves while the screen goes on to leave.
    if (converted) {
      co_await controller.UpdateCurrencyWidgetManager();
      co_await std::move(collect);
      co_await controller.Wait(TimeSpan::FromMilliseconds(ConvertedCollectPauseMs));
    } else {
      Detach(controller.UpdateCurrencyWidgetManager());
      Detach(std::move(collect));
    }
  } else {
    // Leaving out the flights does not leave out the update: the bar still has to show the
    // released balances.
    Detach(controller.UpdateCurrencyWidgetManager());
  }
  if (converted) {
    // The train is released after its conversion has played out, so that the model does not vanish
    // halfway.
    co_await controller.WaitUntilConvertAnimationFinished();
    controller.ReleaseTrain();
  }
  // A claim made during the reveal leaves once the screen has finished coming in.
  co_await controller.WaitUntil([this, thisOpening] {
    // TransitionOut and a newer opening end the wait too; with Idle alone, a screen that is
    // already going out could keep this waiting.
    return thisOpening != opening || State() == DisplayableState::Idle || State() == DisplayableState::TransitionOut;
  });
  // Leaves from Idle and within the claimed opening. In the other cases the screen is already on
  // its way out or shows another reward, and a switch would hit the wrong screen.
  if (thisOpening != opening || State() != DisplayableState::Idle) {
    co_return;
  }
  Leave();
}

void GachaRewardState::Leave() {
  // The evolution tutorial takes the player on to the train's detail instead, through its switch on this bus.
  if (services->EvolutionTutorial && services->EvolutionTutorial->IsInProgress()) {
    services->EvolutionTutorial->ContinueEvolutionTutorial(reward);
    return;
  }
  std::any handedBack;
  // Filled only if the opener gave data, because an any that wraps an empty value still reports
  // that it has one.
  if (openEvent.ReturnToPreviousScreenData) {
    handedBack = openEvent.ReturnToPreviousScreenData;
  }
  if (openEvent.ReturnToFirstCheckpoint) {
    SwitchToFirstCheckpoint(std::move(handedBack));
  } else {
    SwitchToPreviousCheckpoint(std::move(handedBack));
  }
}

void GachaRewardState::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

void GachaRewardState::OnOnboardingSwitchStateEvent(const OnboardingEvolutionTutorialStateSwitchEvent& event) {
  // Completes the path on which Leave returns without a switch of its own: the tutorial's event
  // names the train and the map to open.
  ShowDisplayable(ScreenNames::TrainDetail,
                  TrainDetailOpenEvent{.TrainDefinitionId = event.TrainDefinitionId, .MapDefinitionId = event.MapId});
}

}  // namespace Tavrin::Lumex
