/*
 * Shows the dispatched trains as cards and turns presses on them into claims, resends and screen
 * changes. The controller owns the cards: FillOnce adds them, DestroyFinishedCards takes finished
 * ones out at a timer tick or after a claim, and HideAndClear gives them back once hidden. Buttons
 * fire events that the state hears; it asks the controller for the card's claim and passes the
 * result to PostCollectTrain, which refills the row or closes the window. Nearly all steps are
 * coroutines, so isViewActive and the view are checked again after waits. Closing clears that
 * flag, cancels the hides and awaits them before the remaining cards are cleared.
 */
#include "screens/dispatcher/dispatcher_screen.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/screen_registration.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/warehouse/warehouse.h"
#include "screens/dispatcher/dispatcher_screen_names.h"
#include "screens/train_follow/train_follow_screen_names.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/widget_controller.h"
#include "widgets/widget_types.h"
#include "world/trains/train_follow_events.h"

namespace Tavrin::Lumex {

namespace {

// Key of the refusal text given to the panel's button; it is looked up through Common.Text when
// the window opens.
constexpr const char* CollectOnCardsText = "UI/States/TrainDispatcher/CollectOnCards";

}  // namespace

// The view controller.

Task<> TrainDispatcherViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  TrainDispatcherView* view = View();
  view->trainDispatcherWidget->Use(DispatcherWidgetServices::Of(services->Dispatchers, services->Common));
  RefreshWidget();
  if (services->Common.TopBar) {
    co_await services->Common.TopBar->Refresh();
    // The window can go away while the top bar refreshes, so the earlier pointer is not used again
    // and the opening stops if no view is left.
    view = View();
    if (!view) {
      co_return;
    }
  }
  // The last closing's trigger is still set when the window went away before its animator took it: left there, it
  // would hide the window again right after this opening.
  view->transitionAnimator->ResetTrigger("Hide");
  view->transitionAnimator->SetTrigger("Show");
  EventBuilder* events = &Events();
  // The triggers capture the event builder rather than the controller or the view; the state's
  // listeners decide what a press does.
  view->closeScreenBtn->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  view->closeScreenBackgroundBtn->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  view->buySlotButton->AddEventTrigger([events] { events->FireEvent(ShowBuySlotEvent{}); });
  // The panel over the cards opens nothing here: a press on it points at the cards, which collect.
  UIButton& panel = view->trainDispatcherWidget->OpenButton();
  panel.AddEventTrigger(nullptr);
  panel.Refuse(services->Common.Text(CollectOnCardsText));
  // FillOnce returns at once while this is false, so a fill asked for earlier than this adds no
  // card.
  isViewActive = true;
  // The last closing left its source cancelled; hides started with that token would be cut short
  // at once.
  viewCancellation = CancellationSource();
  cardDestroyTasks.clear();
  // The count and the row's "holding" property go back together: a count left above zero would
  // keep StartHiding from holding the row for the first card that goes.
  keptPlaces = 0;
  HoldTheRow(false);
  UpdateTooltip();
}

Task<> TrainDispatcherViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  TrainDispatcherView* view = View();
  view->transitionAnimator->ResetTrigger("Show");
  view->transitionAnimator->SetTrigger("Hide");
  // Cleared before the waits below, so that a fill still under way stops at its next check instead
  // of adding cards to a closing window.
  isViewActive = false;
  // The cards still going stop where they are and are given back before the rest.
  viewCancellation.Cancel();
  // The tasks are awaited from a local list, because StartHiding may change the member list while
  // this coroutine waits.
  std::vector<Task<>> going = std::move(cardDestroyTasks);
  cardDestroyTasks.clear();
  for (Task<>& task : going) {
    co_await task;
  }
  // Reaches the cards still in the two containers. Those being hidden have left them already and
  // were cleared by their own HideAndClear.
  ClearCards();
}

void TrainDispatcherViewController::OnBackButton() {
  TrainDispatcherView* view = View();
  // Back works through the close button's own click, and does nothing while that button is out of
  // sight.
  if (view && view->closeScreenBtn && view->closeScreenBtn->Object().ActiveInHierarchy()) {
    view->closeScreenBtn->Click();
  }
}

void TrainDispatcherViewController::RefreshWidget() {
  if (TrainDispatcherView* view = View()) {
    view->trainDispatcherWidget->Refresh();
  }
}

void TrainDispatcherViewController::ClearCards() {
  for (auto& [trainId, card] : cards) {
    card->Clear();
  }
  cards.clear();
  for (auto& card : emptyCards) {
    card->Clear();
  }
  emptyCards.clear();
}

// A caller that finds a fill running returns without waiting for it. Three calls during one fill
// lead to one more fill, not three, since they set the same flag.
Task<> TrainDispatcherViewController::ShowAllTrains() {
  // Two fills at once would each count the empty cards before either added any.
  if (filling) {
    fillAgain = true;
    co_return;
  }
  filling = true;
  do {
    // Cleared before the fill, not after it, so that a request made while FillOnce waits is still
    // seen by the loop's condition.
    fillAgain = false;
    co_await FillOnce();
  } while (fillAgain && isViewActive);
  filling = false;
}

// Brings the row up to date by adding and refreshing. Cards already shown keep their places, and
// cards whose trains are done are left to DestroyFinishedCards.
Task<> TrainDispatcherViewController::FillOnce() {
  if (!isViewActive || !services->Dispatchers) {
    co_return;
  }
  const DateTime now = services->Now();
  std::vector<const Train*> trains;
  for (const Id trainId : services->Dispatchers->GetDispatchedTrainIds()) {
    if (const Train* train = services->Common.Trains->Find(trainId)) {
      trains.push_back(train);
    }
  }
  // Soonest arrival first; equal times keep the dispatchers' order.
  std::vector<std::pair<TimeSpan, std::size_t>> order;
  for (std::size_t index = 0; index < trains.size(); ++index) {
    const Train* train = trains[index];
    // A train without assignee data counts as the latest possible arrival and goes last. The index
    // is the second sort key: with 90, 30 and 30 seconds left the order becomes 1, 2, 0.
    order.emplace_back(
        train->AssigneeData ? train->AssigneeData->TimerData.StopJourneyTime - now : DateTime::MaxValue() - now, index);
  }
  std::ranges::sort(order);
  // The loop below waits between cards, so it carries ids and finds each train again instead of
  // keeping pointers across the waits.
  std::vector<Id> ids;
  ids.reserve(order.size());
  for (const auto& [left, index] : order) {
    ids.push_back(trains[index]->Id);
  }
  for (const Id trainId : ids) {
    if (!isViewActive) {
      co_return;
    }
    if (const auto found = cards.find(trainId); found != cards.end()) {
      // This copy keeps the card alive if it is erased from the map while its refresh waits.
      const std::shared_ptr<DispatcherCard> card = found->second;
      co_await card->RefreshData();
      continue;
    }
    const Train* train = services->Common.Trains->Find(trainId);
    const DispatcherCardKind* kind = train ? CardKindOf(services->Kinds, *train, now) : nullptr;
    // A train that is gone, or that no card kind fits, gets no card.
    if (!kind) {
      continue;
    }
    const auto made = std::make_shared<DispatcherCard>(*kind, trainId, services, &Events());
    // Entered in the map before the waits, so that a closing in the meantime finds the half-made
    // card there and clears it.
    cards[trainId] = made;
    co_await made->Initialize(View()->trainDispatcherContainer.Get());
    co_await made->RefreshData();
    if (!isViewActive) {
      co_return;
    }
    RefreshWidget();
  }
  // Counted after the cards are made, since the numbers may have moved during the waits. With 5
  // dispatchers and 3 occupied, 2 empty cards are wanted.
  const DispatcherCounts counts = services->Dispatchers->GetDispatchersCount();
  co_await UpdateEmptyCards(counts.Total - counts.Occupied);
  RefreshWidget();
}

Task<> TrainDispatcherViewController::UpdateEmptyCards(std::int32_t count) {
  // A negative count is raised to 0 before the cast; as an unsigned number, -1 would be huge and
  // the first loop would go on adding cards.
  const auto wanted = static_cast<std::size_t>(std::max(count, 0));
  // Size and flag are read again after each card's Initialize, so a closing stops the adding.
  while (emptyCards.size() < wanted && isViewActive) {
    const auto made = std::make_shared<EmptyDispatcherCard>(services);
    emptyCards.push_back(made);
    co_await made->Initialize(View()->trainDispatcherContainer.Get());
  }
  // Surplus empty cards go from the back, the newest first.
  while (emptyCards.size() > wanted) {
    StartHiding(emptyCards.back());
    emptyCards.pop_back();
  }
}

// The card comes by value: its container has let go of it by now, and this coroutine's share keeps
// it alive until Clear.
template <typename Card>
Task<> TrainDispatcherViewController::HideAndClear(std::shared_ptr<Card> card, CancellationToken token) {
  co_await card->Hide(token);
  // Given back now, the card would leave a gap that the cards after it close: the next card's button would slide
  // under the pointer that has just tapped this one.
  co_await WhileThePointerHoldsTheRow(token);
  card->Clear();
  // The last card to go lets the row move again. With two cards going, the first brings the count
  // from 2 to 1 and the row stays held; the second brings it to 0.
  if (--keptPlaces == 0) {
    HoldTheRow(false);
  }
}

// Starts a card on its way out; the caller takes it out of its own container. Finished hides are
// dropped from the list first, so it does not grow for as long as the window stays open.
template <typename Card>
void TrainDispatcherViewController::StartHiding(std::shared_ptr<Card> card) {
  std::erase_if(cardDestroyTasks, [](const Task<>& task) { return task.IsDone(); });
  // Held before the fill that follows adds a free dispatcher's card, which would otherwise centre the row anew.
  if (keptPlaces++ == 0) {
    HoldTheRow(true);
  }
  // Kept in the list rather than detached, because OnTransitionOut has to await the hide after
  // cancelling its token.
  cardDestroyTasks.push_back(HideAndClear(std::move(card), viewCancellation.Token()));
}

Task<> TrainDispatcherViewController::WhileThePointerHoldsTheRow(CancellationToken token) {
  // Frame by frame, so that a screen that closed meanwhile ends the wait.
  while (!token.IsCancelled()) {
    // View and watch are fetched anew on each pass, as either may have gone during the last frame.
    // Without them there is nothing to wait for.
    TrainDispatcherView* view = View();
    PressWatch* watch = view ? view->pressWatch.Get() : nullptr;
    if (!watch || !watch->HoldsStill()) {
      co_return;
    }
    co_await watch->Loop().NextFrame();
  }
}

// Sets the property on the container's interface node; without a view, a container or a node of
// that type the call changes nothing.
void TrainDispatcherViewController::HoldTheRow(bool held) {
  TrainDispatcherView* view = View();
  SceneObject* row = view ? view->trainDispatcherContainer.Get() : nullptr;
  if (auto* item = row ? dynamic_cast<InterfaceNode*>(&row->Node()) : nullptr) {
    item->SetProperty("holding", held);
  }
}

bool TrainDispatcherViewController::DestroyFinishedCards() {
  bool removed = false;
  for (auto card = cards.begin(); card != cards.end();) {
    if (card->second->ShouldDestroy()) {
      // Handed on before the erase, which destroys the map's entry and leaves its iterator
      // invalid; the loop goes on from the one erase returns.
      StartHiding(card->second);
      card = cards.erase(card);
      removed = true;
    } else {
      ++card;
    }
  }
  // Runs even when no card went, so the used and total numbers are renewed at each timer tick.
  UpdateTooltip();
  return removed;
}

void TrainDispatcherViewController::OnTimerTick() {
  // The cards are ticked from a copy of the list, so a tick that changes the map cannot upset this
  // loop, and a card erased meanwhile lives until its turn is over.
  std::vector<std::shared_ptr<DispatcherCard>> ticking;
  for (auto& [trainId, card] : cards) {
    ticking.push_back(card);
  }
  for (const auto& card : ticking) {
    card->OnTimerTick();
  }
  // A train's card that went may have freed a dispatcher, so the fill that follows brings the
  // empty cards to the new count.
  if (DestroyFinishedCards()) {
    Detach(ShowAllTrains());
  }
}

// Without a card for the train the answer is a default claim, and no collect is sent.
Task<DispatcherClaim> TrainDispatcherViewController::OnCollectTrainHandler(Id trainId) {
  const auto found = cards.find(trainId);
  if (found == cards.end()) {
    co_return DispatcherClaim{};
  }
  // Held here because a timer tick can erase the card from the map while Collect waits.
  const std::shared_ptr<DispatcherCard> card = found->second;
  co_return co_await card->Collect();
}

Task<DispatcherClaim> TrainDispatcherViewController::OnConfirmSpeedupHandler(Id trainId, bool seenVideo) {
  const auto found = cards.find(trainId);
  if (found == cards.end()) {
    co_return DispatcherClaim{};
  }
  // As with collecting, the share outlasts the map's entry while the speed-up waits.
  const std::shared_ptr<DispatcherCard> card = found->second;
  co_return co_await card->Speedup(seenVideo);
}

// The top bar is refreshed after the flight has ended, and not at all if the window closed during
// it.
Task<> TrainDispatcherViewController::FullAnimateParticles(glm::vec2 from, Price reward) {
  co_await FlyOutReward(services->Common, std::move(reward), from);
  if (isViewActive) {
    co_await services->Common.RefreshTopBar();
  }
}

void TrainDispatcherViewController::ShowBuySlotButton(bool show) {
  if (TrainDispatcherView* view = View()) {
    view->buySlotWidget->SetActive(show);
  }
}

void TrainDispatcherViewController::UpdateTooltip() {
  TrainDispatcherView* view = View();
  if (!view || !services->Dispatchers) {
    return;
  }
  const DispatcherCounts counts = services->Dispatchers->GetDispatchersCount();
  // With 3 of 5 dispatchers out, the tokens become "3" and "5".
  view->uiTooltipButtonWidget->SetTextTokens({{.Name = "dispatcherUsed", .Value = fmt::format("{}", counts.Occupied)},
                                              {.Name = "dispatcherTotal", .Value = fmt::format("{}", counts.Total)}});
}

// The state.

namespace {

// The screen that sends a train again, as the analytics name it.
constexpr const char* ResendTrigger = "TrainDispatcherScreen";

// Takes the navigation rather than the state, so that nothing of the closing window is used after
// the frame has passed.
Task<> ReturnAfterThisFrame(ViewVortexManager* navigation) {
  co_await navigation->Loop().NextFrame();
  navigation->ReturnToLastCheckpoint({});
}

}  // namespace

void TrainDispatcherState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &TrainDispatcherState::OnScreenClose, &TrainDispatcherState::OnBuySlotClick,
                      &TrainDispatcherState::OnResendTrainClick, &TrainDispatcherState::OnCollectTrainClick,
                      &TrainDispatcherState::OnTrainSpeedupHandler, &TrainDispatcherState::OnTrainFollowClick,
                      &TrainDispatcherState::OnWarehouseOpenEvent);
}

Task<> TrainDispatcherState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  // The map stays drawn behind the window.
  services->Common.SetRenderState(RenderState::WorldAndUI);
  co_return;
}

// The purchase offer is settled before the cards, so it does not wait for them to load. HasScreen
// and DepotHasNextSlot may be unset, and the offer then stays hidden.
Task<> TrainDispatcherState::OnPostTransitionIn() {
  // The shop is where dispatchers are bought; without it the offer leads nowhere.
  const bool shop = services->HasScreen && services->HasScreen(ScreenNames::Shop);
  ViewController().ShowBuySlotButton(shop && services->DepotHasNextSlot && services->DepotHasNextSlot());
  co_await ViewController().ShowAllTrains();
}

void TrainDispatcherState::OnBuySlotClick(const ShowBuySlotEvent& /*event*/) {
  // The shop reads what it opens on from its arguments: it opens on the tab that sells dispatchers.
  ShowDisplayable(
      ScreenNames::Shop,
      ShopScreenArguments{.ShopScreenType = ShopTabs::Dispatchers,
                          .StoreItemDefinitionName = services->ShopItem ? services->ShopItem() : std::string()});
}

void TrainDispatcherState::OnCollectTrainClick(const CollectTrainClickEvent& event) {
  Detach(ProtectedTask(CollectTrain(event)));
}

// The event is a copy, since the handler's reference ends long before the waits here do.
Task<> TrainDispatcherState::CollectTrain(CollectTrainClickEvent event) {
  if (!services->Common.Trains->Find(event.TrainId)) {
    co_return;
  }
  DispatcherClaim claim = co_await ViewController().OnCollectTrainHandler(event.TrainId);
  co_await PostCollectTrain(std::move(claim), event.Position);
}

// Shared by collecting and speeding up. Finished cards leave the map first, because
// HasActiveAssignments merely asks whether any are left: with one card, now done, the window
// closes; with two, the other stays and the row is refilled.
Task<> TrainDispatcherState::PostCollectTrain(DispatcherClaim claim, glm::vec2 from) {
  TrainDispatcherViewController& controller = ViewController();
  controller.DestroyFinishedCards();
  if (!controller.HasActiveAssignments()) {
    // The window closes while what was collected flies to the top bar.
    Detach(FlyOutReward(services->Common, std::move(claim.Reward), from));
    // Closed once this collect has ended: the window is let go of as it closes.
    Detach(ReturnAfterThisFrame(&Navigation()));
    co_return;
  }
  co_await controller.ShowAllTrains();
  co_await controller.FullAnimateParticles(from, std::move(claim.Reward));
}

void TrainDispatcherState::OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) {
  // The trip may have ended between the card's drawing and the press; there is nothing left to
  // speed up then.
  if (!event.Train || !event.Train->HasActiveAssignment(services->Now())) {
    return;
  }
  Detach(speedup.Show(services->Common, services->Common.Dialogs, event,
                      [this](const TrainWidgetSpeedupEvent& confirmed, bool seenVideo) {
                        Detach(ProtectedTask(ConfirmSpeedup(confirmed, seenVideo)));
                      }));
}

Task<> TrainDispatcherState::ConfirmSpeedup(TrainWidgetSpeedupEvent event, bool seenVideo) {
  speedup.Hide(services->Common.Dialogs);
  // Read before the wait; from here on the train is known by its id alone.
  const Id trainId = event.Train->Id;
  DispatcherClaim claim = co_await ViewController().OnConfirmSpeedupHandler(trainId, seenVideo);
  // A refused speed-up, or a video that only shortened the trip, leaves the train where it runs.
  if (!claim.Finished) {
    co_return;
  }
  BringTrainHome(services->Common, trainId);
  co_await PostCollectTrain(std::move(claim), event.Position);
}

// A train on rails opens the follow screen; otherwise a toast says where it is. With an active
// assignment on map 2 while map 1 is shown, that is the different zone; without an assignment, or
// when the maps cannot be compared, it is the depot.
void TrainDispatcherState::OnTrainFollowClick(const TrainFollowClickEvent& event) {
  const Train* train = services->Common.Trains->Find(event.TrainId);
  if (!train) {
    return;
  }
  if (services->IsOnRails && services->IsOnRails(train->Id)) {
    // The screen receives its own copy of the train, which does not change or vanish with the
    // stored one.
    ShowDisplayable(ScreenNames::TrainFollowInfo,
                    OnTrainFollowInfoData{.TrainModel = std::make_shared<const Train>(*train)});
    return;
  }
  const Map* active = services->Continent ? services->Continent->ActiveMap() : nullptr;
  const bool elsewhere = train->HasActiveAssignment(services->Now()) && services->MapIdOf && active &&
                         services->MapIdOf(*train) != active->Id;
  if (services->Common.Toasts) {
    services->Common.Toasts->ShowToast(
        services->Common.Text(elsewhere ? DispatcherTexts::TrainInDifferentZone : DispatcherTexts::TrainInDepot),
        ToastType::Default);
  }
}

void TrainDispatcherState::OnResendTrainClick(const ResendTrainClickEvent& event) {
  Detach(ProtectedTask(ResendTrain(event)));
}

// Sends the train to the mine that MineToResendTo picks; with no such mine it ends without a
// request.
Task<> TrainDispatcherState::ResendTrain(ResendTrainClickEvent event) {
  static constexpr std::string_view LogPrefix = "TrainDispatcherState.OnResendTrainClick: ";
  const DestinationServices& common = services->Common;
  const Train* train = common.Trains->Find(event.TrainId);
  if (!train) {
    Log::Error(fmt::format("{}{}", LogPrefix, TrainDoesNotExist));
    co_return;
  }
  const std::optional<Id> mineId = MineToResendTo(common, services->Mines, *train);
  if (!mineId) {
    co_return;
  }
  // Nothing went out on a refusal: the analytics and the count of trains sent hear of sends only.
  const std::optional<MineResent> resent = co_await ResendToMine(common, services->Mines, train->Id, *mineId);
  if (!resent) {
    co_return;
  }
  // The train pointer found above predates the wait, so the id comes from the answer. Without a
  // mine definition there is no name to report, and the analytics are left out.
  ShowTrainSent(common, resent->Train.Id,
                resent->Definition ? std::optional(TripAnalytics{.DestinationId = *mineId,
                                                                 .DestinationName = resent->Definition->Name,
                                                                 .Trigger = ResendTrigger})
                                   : std::nullopt,
                Mine::DestinationType, resent->Mine.Definition.DefinitionId);
}

// The services are moved into the registration, which makes the state over them; the caller's
// object should not be used afterwards.
void RegisterTrainDispatcherScreen(ViewVortexManager& navigation, DispatcherScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<TrainDispatcherState>(
      ScreenNames::TrainDispatcher, std::move(services), {.DisplayableType = DisplayableType::Window}));
}

void AddTrainDispatcherBehaviours(BehaviourTypes& types) {
  // The listed names are spelled like the type's fields, so renaming buySlotButton in the view
  // means renaming it here.
  types.Add<TrainDispatcherView>("TrainDispatcherView", {"buySlotButton"});
  types.Add<TrainDispatcherCardWidget>(
      "TrainDispatcherCardWidget",
      {"mapText", "progress", "timerText", "speedUpButton", "collectBtn", "trainFollowButton", "deliveryIndicator",
       "finishedIndicator", "questGiverIcon", "fetchGroup", "sendGroup", "producedResourceIcon",
       "deliveredResourceIcon", "resourceIcon", "resourceAmount", "thumbnailImage"});
  AddByTypeName<TrainDispatcherEmptyWidget, TrainDispatcherWidgetSeparator>(types);
}

}  // namespace Tavrin::Lumex
