/*
 * Runs the refinery screen: opens it for one refinery, handles its train bars and passes slot
 * actions to the production member. Open finds the refinery, sets model, creates the train lists
 * and loads the view. Event handlers then detach coroutines wrapped in ProtectedTask, which send a
 * request and redraw what it changed. The model is the shared condition: without it the coroutines
 * return early. activeTrainBar and selectedRecipeSlot record which bar is open and which input a
 * sent train will carry.
 */
#include "screens/refinery/refinery_state.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "model/reward/item_received_event.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {

// The base class is initialised before the members, so the view controller and the base read
// screenServices before it is moved into services. The hooks look up sendList and fetchList when
// they are called, because neither list exists until Open has run; RedrawBar accepts null for that
// time.
RefineryState::RefineryState(ViewVortexManager& manager, RefineryScreenServices screenServices)
    : ADestinationState(manager, std::make_unique<RefineryViewController>(screenServices), screenServices.Common),
      services(std::move(screenServices)),
      production(services, ViewController(),
                 {.Run = [this](Task<> request) { Detach(ProtectedTask(std::move(request))); },
                  .RedrawRecipeSlots = [this] { return RedrawRecipeSlots(); },
                  .RedrawSendBar = [this] { return RedrawBar(sendList.get()); },
                  .RedrawFetchBar = [this] { return RedrawBar(fetchList.get()); }}) {}

RefineryState::~RefineryState() {
  // Runs in the destructor body, before the members are destroyed.
  EndLifetime();
}

void RefineryState::OnEventRegister(EventBuilder& events) {
  ADestinationState::OnEventRegister(events);
  events.AddListeners(
      *this, &RefineryState::OnOpenSendTrainBar, &RefineryState::OnCloseTrainBar, &RefineryState::OnStartProduction,
      &RefineryState::OnUpdateScreen, &RefineryState::OnSpeedupProductionSlot, &RefineryState::OnClaimProductionSlot,
      &RefineryState::OnWatchAdProductionSlot, &RefineryState::OnBuyProductionSlot, &RefineryState::OnUpgradeRefinery);
}

// The kind is appended to the definition's name: a refinery named "Smelter" with "_Fetch" reports
// "Smelter_Fetch". Without a model the id is 0 and the name is just the kind.
TripAnalytics RefineryState::Trip(const char* kind) const {
  const std::string name = model ? model->Definition.Name : std::string();
  return {.DestinationId = model ? model->RefineryId : 0, .DestinationName = name + kind, .Trigger = Trigger};
}

// Clears this model and the copy held by production together, so neither keeps acting for a
// refinery that is not shown.
void RefineryState::GoBackToMap(const std::string& error) {
  Log::Error(error);
  model.reset();
  production.Clear();
  SwitchToFirstCheckpoint();
}

// Each check leaves before anything that depends on it is touched. Missing services end the
// opening where it stands, while an unknown refinery or definition goes back to the map. The model
// is set after those checks, so the coroutines that test it do not start on a half-opened screen.
Task<> RefineryState::Open(TransitionInfoPtr info) {
  if (!services.Refineries || !services.Common.HasEssentials()) {
    Log::Error("The refinery screen lacks the client's refineries, trains, stock, definitions, clock or pool");
    co_return;
  }
  // Opened over the map, the screen shows the refinery on it behind the card, as the other destinations do; its
  // backdrop stands in for a refinery that the camera does not turn to.
  services.Common.SetRenderState(RenderState::WorldAndUI);
  const auto* opened = info->Opened(ScreenNames::Refinery);
  RefineryCache& refineries = services.Refineries->Refineries();
  const Refinery* refinery = opened ? refineries.Find(opened->Id) : nullptr;
  if (!refinery) {
    // A refinery of another continent, or one that a stale link names: there is nothing to show.
    GoBackToMap(RefineryNotOnApiLevel(opened ? opened->Id : 0));
    co_return;
  }
  // A found refinery implies an opening event, so opened is not null from here on.
  useEnvironment = !opened->DisableEnvironment;
  if (useEnvironment && services.Common.World) {
    services.Common.World->FocusOn(refinery->SpawnInfo, DestinationScreenCover);
  }
  if (auto* backdrop = ViewController().TheView().background.Get()) {
    backdrop->SetActive(!useEnvironment);
  }
  const RefineryDefinition* definition = services.Common.Definitions->Find(refinery->Definition);
  if (!definition) {
    GoBackToMap(fmt::format("Could not find refinery definition with id: {}", refinery->Definition.DefinitionId));
    co_return;
  }
  model = RefineryModel{.Refineries = &refineries, .RefineryId = refinery->Id, .Definition = *definition};
  // Production keeps its own copy of the model, so it has to be handed over again on each opening.
  production.Show(*model);
  activeTrainBar = opened->RefineryActiveTrainBar;
  RefineryViewController& controller = ViewController();
  // The send list is kept between openings, as OnTransitionOut clears it without destroying it;
  // the fetch list is made anew each time.
  if (!sendList) {
    sendList = std::make_unique<TrainScrollSubStateController>(controller.TrainSendScrollSubViewController());
  }
  fetchList = std::make_unique<TrainScrollSubStateController>(controller.FetchTrainScrollSubViewController());
  sendList->OnTrainTaskCompleted = [this] { return ProtectedTask(OnDeliveryFinished()); };

  // The currency bar shows the inputs in recipe order and then the product: inputs 11 and 12 with
  // product 30 give 11, 12, 30.
  std::vector<Id> shown;
  for (const RefineryCurrencyDefinition& input : definition->RecipeSlotDefinitions) {
    shown.push_back(input.CurrencyDefinitionSelection.DefinitionId);
  }
  shown.push_back(definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId);
  co_await controller.PlayDynamicSound(definition->AudioKey);
  co_await WhenAll(controller.SetupCurrencyWidget(std::move(shown)), controller.LoadRecipeSlots(*model, 0),
                   controller.LoadProductionSlots(*model), controller.LoadSummary(*model));
  ShowAnimation(false);
  // Detached, so opening does not wait for the train cards. Slot 0 matches the recipe slot loaded
  // as selected just above; a refinery without recipe slots fails the range check in OpenSendBar
  // and gets no send bar.
  Detach(ProtectedTask(OpenSendBar(0)));
  controller.LoadProduceButtons(*model);
}

// The dialogs are hidden before the base class runs its transition, so none stays over the next
// screen. The send list is emptied after that transition has finished.
Task<> RefineryState::OnTransitionOut(TransitionInfoPtr info) {
  if (useEnvironment && services.Common.World && model) {
    services.Common.World->ReleaseFocus();
  }
  trainSpeedup.Hide(Dialogs());
  production.HideDialogs();
  co_await ADestinationState::OnTransitionOut(std::move(info));
  if (sendList) {
    sendList->Clear();
  }
}

void RefineryState::ShowRefusal(const std::string& error, ToastType type) {
  services.Common.Toast(error, type);
}

void RefineryState::OnTimerTick() {
  ADestinationState::OnTimerTick();
  // A tick that arrives while the previous one is still waiting is dropped, so the lists are not
  // ticked twice at once.
  if (State() == DisplayableState::Idle && model && !ticking) {
    Detach(Tick());
  }
}

Task<> RefineryState::Tick() {
  ticking = true;
  // The guard resets the flag on every way out, including an exception; a flag left set would stop
  // all later ticks.
  ScopeGuard done([this] { ticking = false; });
  if (sendList) {
    co_await sendList->OnTimerTick();
  }
  if (fetchList) {
    co_await fetchList->OnTimerTick();
  }
}

// The train bars.

void RefineryState::ClearTrainBar() {
  // Reads activeTrainBar, so callers must clear before they change it. The view's train widgets
  // are cleared whichever bar was open.
  if (activeTrainBar == RefineryActiveTrainBar::Send && sendList) {
    sendList->Clear();
  }
  ViewController().ClearTrainWidgets();
}

void RefineryState::OnOpenSendTrainBar(const OpenSendTrainBarEvent& event) {
  Detach(ProtectedTask(OpenSendBar(event.RecipeSlotIndex)));
}

// An index outside the recipe is ignored: with three inputs, 0 to 2 are accepted. The bar is shown
// only when none was open, so switching from one input to another swaps the trains in place. The
// slot is stored before the first wait, so a train sent from the new bar carries the new input.
Task<> RefineryState::OpenSendBar(std::int32_t recipeSlotIndex) {
  if (!model || recipeSlotIndex < 0 ||
      static_cast<std::size_t>(recipeSlotIndex) >= model->Definition.RecipeSlotDefinitions.size()) {
    co_return;
  }
  ClearTrainBar();
  if (activeTrainBar == RefineryActiveTrainBar::None) {
    ViewController().ShowTrainScrollBar();
  }
  activeTrainBar = RefineryActiveTrainBar::Send;
  selectedRecipeSlot = recipeSlotIndex;
  co_await SetupSendTrainBar(recipeSlotIndex);
  co_await ViewController().LoadRecipeSlots(*model, selectedRecipeSlot);
}

void RefineryState::OnCloseTrainBar(const CloseTrainBarEvent& /*event*/) {
  Detach(ProtectedTask(CloseBar()));
}

Task<> RefineryState::CloseBar() {
  if (!model) {
    co_return;
  }
  // Comes before activeTrainBar is reset, because ClearTrainBar empties the send list only while
  // that bar is still marked as open.
  ClearTrainBar();
  activeTrainBar = RefineryActiveTrainBar::None;
  ViewController().HideTrainScrollBar();
  // No slot has the index -1, so no input is marked as selected once the bar is closed.
  co_await ViewController().LoadRecipeSlots(*model, -1);
}

// Fills the fields that the send and the fetch bar have in common. The model must be set, and
// BarData has to define WidgetKeyOfRefinery, which picks the card for that bar.
template <typename BarData>
std::shared_ptr<BarData> RefineryState::DataOfBar(const Refinery& refinery) const {
  auto data = std::make_shared<BarData>();
  data->WidgetKey = BarData::WidgetKeyOfRefinery;
  data->DefaultDestinationTimer = model->Definition.Times();
  data->DestinationId = refinery.Id;
  data->DestinationType = std::string(Refinery::DestinationType);
  data->MapId = refinery.MapId;
  data->RefineryModel = *model;
  return data;
}

// Dereferences the refinery unchecked, so the caller must know that it exists, as
// SetupSendTrainBar does. The at() call throws on a bad index, which OpenSendBar has already ruled
// out.
std::shared_ptr<RefinerySendTrainSubControllerData> RefineryState::SendData(std::int32_t recipeSlotIndex) const {
  auto data = DataOfBar<RefinerySendTrainSubControllerData>(*TheRefinery());
  data->RecipeSlotDefinition = model->Definition.RecipeSlotDefinitions.at(static_cast<std::size_t>(recipeSlotIndex));
  data->RecipeSlotIndex = recipeSlotIndex;
  return data;
}

Task<> RefineryState::SetupSendTrainBar(std::int32_t recipeSlotIndex) {
  if (!TheRefinery()) {
    co_return;
  }
  sendList->SetDescription(fmt::format("{} {}", services.Common.Text(RefineryTextKeys::SendTo),
                                       services.Common.Text(model->Definition.Name)));
  co_await sendList->CreateTrains(SendData(recipeSlotIndex));
}

Task<> RefineryState::SetupFetchTrainBar() {
  const Refinery* refinery = TheRefinery();
  if (!refinery || !fetchList) {
    co_return;
  }
  fetchList->SetDescription(fmt::format("{} {}", services.Common.Text(RefineryTextKeys::FetchFrom),
                                        services.Common.Text(model->Definition.Name)));
  co_await fetchList->CreateTrains(DataOfBar<RefineryFetchTrainSubControllerData>(*refinery));
}

void RefineryState::OnTrainSend(const TrainWidgetSendEvent& event) {
  // A send event is ignored unless the send bar is open, since selectedRecipeSlot decides the
  // cargo.
  if (activeTrainBar != RefineryActiveTrainBar::Send) {
    return;
  }
  Detach(ProtectedTask(SendTrain(event)));
}

// The event is taken by value because its position is used after several waits. The cargo is the
// input of the selected recipe slot: with slot 1 selected, the train carries the second input.
Task<> RefineryState::SendTrain(TrainWidgetSendEvent event) {
  const Refinery* refinery = TheRefinery();
  if (!refinery || !event.Train) {
    co_return;
  }
  const RefineryCurrencyDefinition& input =
      model->Definition.RecipeSlotDefinitions.at(static_cast<std::size_t>(selectedRecipeSlot));
  const Id trainId = event.Train->Id;
  const RefineryCreateAssignmentResult sent = co_await services.Refineries->CreateSendAssignment(
      trainId, refinery->Id, input.CurrencyDefinitionSelection.DefinitionId);
  if (sent.HasError()) {
    Log::Error(sent.Error);
    // The tap took the card's send button away: give it back as the list now sees the train.
    co_await sendList->UpdateWidgets();
    co_return;
  }
  if (!ShowTrainSent(services.Common, trainId, Trip("_Send"), Refinery::DestinationType, model->Definition.Id)) {
    co_return;
  }
  co_await ViewController().UpdateCurrencyWidgetManager();
  // The card turns to its trip at once, before the battle-pass points fly, as the mine's does.
  co_await sendList->OnTrainSent(trainId);
  co_await GrantBattlePassPoints(services.Common, sent.BattlePassReward,
                                 std::string(Trigger) + "_" + model->Definition.Name + "_Send", event.Position);
}

// Needs no recipe slot, unlike SendTrain: the request names just the train and the refinery.
Task<> RefineryState::FetchTrain(Id trainId) {
  const Refinery* refinery = TheRefinery();
  if (!refinery || !fetchList) {
    co_return;
  }
  const Result sent = co_await services.Refineries->CreateFetchAssignment(trainId, refinery->Id);
  if (sent.HasError()) {
    Log::Error(sent.Error);
    co_return;
  }
  ShowTrainSent(services.Common, trainId, Trip("_Fetch"), Refinery::DestinationType, model->Definition.Id);
  co_await ViewController().UpdateCurrencyWidgetManager();
  co_await fetchList->OnTrainSent(trainId);
}

Task<> RefineryState::RedrawRecipeSlots() {
  if (model) {
    co_await ViewController().LoadRecipeSlots(*model, selectedRecipeSlot);
  }
}

Task<> RefineryState::RedrawBar(TrainScrollSubStateController* bar) {
  if (bar) {
    co_await bar->UpdateWidgets();
  }
}

// Open sets this as the send list's completion callback. A finished delivery can change the stock
// of inputs, so both the recipe slots and the produce buttons are loaded again.
Task<> RefineryState::OnDeliveryFinished() {
  if (!model) {
    co_return;
  }
  co_await ViewController().LoadRecipeSlots(*model, selectedRecipeSlot);
  ViewController().LoadProduceButtons(*model);
}

void RefineryState::OnTrainCollect(const TrainWidgetOnCollectEvent& event) {
  Detach(ProtectedTask(CollectTrain(TripEnd::Collected(event))));
}

Task<> RefineryState::CollectTrain(TripEnd end) {
  if (!end.Train || !model) {
    co_return;
  }
  // Kept apart from end, since the id is needed again after the claim and the trip-ended display.
  const Id trainId = end.Train->Id;
  const Result claimed = co_await services.Refineries->ClaimFetchAssignment(trainId);
  if (claimed.HasError()) {
    co_return;
  }
  co_await ShowTripEnded(services.Common, end, Trip("_Fetch"));
  co_await ViewController().UpdateCurrencyWidgetManager();
  // The send list is told about the train only while its bar is open.
  if (activeTrainBar == RefineryActiveTrainBar::Send) {
    co_await sendList->OnTrainCollect(trainId, false);
  }
}

void RefineryState::OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) {
  // The request waits for the player's confirmation: the callback gets the event back together
  // with whether a video was watched, and starts ConfirmTrainSpeedup.
  Detach(trainSpeedup.Show(services.Common, Dialogs(), event,
                           [this](const TrainWidgetSpeedupEvent& confirmed, bool seenVideo) {
                             Detach(ProtectedTask(ConfirmTrainSpeedup(confirmed, seenVideo)));
                           }));
}

Task<> RefineryState::ConfirmTrainSpeedup(TrainWidgetSpeedupEvent event, bool seenVideo) {
  // The dialog goes first, before the checks, so it closes even when the refinery or the train is
  // no longer there.
  trainSpeedup.Hide(Dialogs());
  const Refinery* refinery = TheRefinery();
  if (!refinery || !event.Train) {
    co_return;
  }
  const TripEnd end = TripEnd::FinishedEarly(event, seenVideo);
  const Id trainId = end.Train->Id;
  // Read before the claim, because the claim ends the very assignment that tells the direction.
  // The one answer then picks the request, the analytics name and the list to update, so the three
  // agree.
  const bool pickUp = refinery->IsPickUp(trainId);
  const Result claimed = pickUp ? co_await services.Refineries->ClaimFetchAssignment(trainId, end.SpedUp)
                                : co_await services.Refineries->ClaimSendAssignment(trainId, end.SpedUp);
  if (claimed.HasError()) {
    ShowRefusal(claimed.Error, ToastType::Error);
    co_await fetchList->UpdateWidgets();
    co_return;
  }
  co_await ShowTripEnded(services.Common, end, Trip(pickUp ? "_Fetch" : "_Send"));
  TrainScrollSubStateController& list = pickUp ? *fetchList : *sendList;
  // Either direction can change the stock, so the currencies and recipe slots are redrawn with the
  // list, and the produce buttons after them.
  co_await WhenAll(ViewController().UpdateCurrencyWidgetManager(),
                   ViewController().LoadRecipeSlots(*model, selectedRecipeSlot), list.OnTrainCollect(trainId, true));
  ViewController().LoadProduceButtons(*model);
}

// The link carries a definition id, while the screen opens by the id of the player's own refinery.
// If definition 7 is held as refinery 42, the event gets 42.
std::any RefineryState::ParseDeeplinkData(std::string text) {
  const std::int64_t definitionId = ParseDeeplinkDefinitionId(text, "Could not parse refineryId from args: ");
  const Refinery* refinery =
      services.Refineries ? services.Refineries->Refineries().FindByDefinition(definitionId) : nullptr;
  // A definition the player holds no refinery of opens nothing to show; the entry goes back to the map.
  return RefineryScreenOpenEvent{.Id = refinery ? refinery->Id : 0};
}

}  // namespace Tavrin::Lumex
