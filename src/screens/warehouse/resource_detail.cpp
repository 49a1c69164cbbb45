/*
 * Runs the resource window in two halves that talk only through events. The controller fills the
 * view from the transition's data, keeps the chosen amount in step with the slider, and fires
 * close, discard and location events. The state listens to them, sends the removal to the
 * warehouse API, and either goes back to the previous checkpoint or opens the mine that yields the
 * resource. Any step that waits on a task checks afterwards that the window still stands before it
 * touches it.
 */
#include "screens/warehouse/resource_detail.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/mine/mine.h"
#include "screens/warehouse/warehouse_screen_names.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/mine_environment.h"

namespace Tavrin::Lumex {

// The view controller.

Task<> ResourceDetailViewController::OnSetup() {
  services = WarehouseServices::Resolve();
  selectedAmount = 0;
  co_return;
}

Task<> ResourceDetailViewController::OnTransitionIn(TransitionInfoPtr info) {
  const auto* data = info->Opened(ScreenNames::ResourceDetail);
  if (data == nullptr) {
    Log::Error("Could not find ResourceDetailData in the transition");
    co_return;
  }
  selectedAmount = 0;
  stockAmount = data->CurrencyStockAmount;
  const CurrencyDefinition* resource = services.FindCurrency(data->CurrencyDefinitionId);
  // The currency of the sell price must be known as well as the resource itself, or nothing below
  // is filled in.
  if (resource == nullptr || services.FindCurrency(resource->SellPrice.DefinitionId()) == nullptr) {
    co_return;
  }
  // A copy, so the definition stays valid across the wait below whatever becomes of the content
  // that resource points into.
  const CurrencyDefinition definition = *resource;
  ResourceDetailView* view = View();
  co_await view->resourceIcon->LoadIconStrokeImage(definition.Asset2DKey.Asset2DKey);
  // Fetched again because the view may have gone while the icon loaded.
  view = View();
  if (view == nullptr) {
    co_return;
  }
  view->discardButton->SetLabel(services.Text(ResourceDetailTexts::DISCARD_TEXT_KEY));
  // Matches the starting amount of 0. It is set by hand because the slider's first value below
  // goes in without notice and so never reaches OnAmountSliderValueChanged.
  view->discardButton->SetState(UIButtonState::DisabledWithInteraction);
  view->locationButton->SetLabel(services.Text(ResourceDetailTexts::GoToMine));
  view->resourceNameText->SetText(services.Text(definition.Name));
  view->resourceStockAmountText->SetText(fmt::format("{}", stockAmount));
  view->resourceSellAmountText->SetText(fmt::format("{}", selectedAmount));
  // The stock is the slider's upper end: with 40 in stock it runs up to 40.
  view->amountSlider->Item().SetProperty("to", static_cast<double>(stockAmount));
  view->amountSlider->SetValue(static_cast<float>(selectedAmount), Notify::No);
  sliderChanged = view->amountSlider->Changed.Subscribe([this](float value) { OnAmountSliderValueChanged(value); });
  increaseClicked = view->amountIncreaseButton->Clicked.Subscribe([this] { OnAmountIncreaseButtonClick(); });
  decreaseClicked = view->amountDecreaseButton->Clicked.Subscribe([this] { OnAmountDecreaseButtonClick(); });

  // The triggers outlive this coroutine, so they capture the event builder's address and the id by
  // value, not the local definition.
  EventBuilder* events = &Events();
  const Id currency = definition.Id;
  view->locationButton->AddEventTrigger([events, currency] {
    events->FireEvent(ResourceDetailLocationOpenEvent{.SellingCurrencyDefinitionId = currency});
  });
  view->closeButton->AddEventTrigger([events] { events->FireEvent(ResourceDetailWindowCloseEvent{}); });
  // The transaction is built at the click, so it takes the amount chosen by then. An amount of 0
  // is not held back here; ResourceDetailState::Remove answers it with a toast.
  view->discardButton->AddEventTrigger([this, events, currency] {
    CurrencyTransactionDefinition transaction = MakeTransaction(currency, selectedAmount);
    transaction.Cause = MakeCause(ResourceDetailTexts::DiscardCause);
    events->FireEvent(ResourceDetailDiscardEvent(std::move(transaction)));
  });
}

// Drops the callbacks that hold this: the three subscriptions and the discard trigger. The view
// may already be gone, so it is checked first.
Task<> ResourceDetailViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  sliderChanged.Reset();
  increaseClicked.Reset();
  decreaseClicked.Reset();
  if (ResourceDetailView* view = View()) {
    view->discardButton->RemoveEventTrigger();
    view->resourceIcon->Clear();
  }
  co_return;
}

void ResourceDetailViewController::OnAmountSliderValueChanged(float value) {
  // Cuts the fraction off, so 7.9 counts as 7 and 0.6 as 0, which keeps the discard button
  // disabled.
  selectedAmount = static_cast<std::int32_t>(std::trunc(value));
  ResourceDetailView* view = View();
  view->resourceSellAmountText->SetText(fmt::format("{}", selectedAmount));
  view->discardButton->SetState(selectedAmount < 1 ? UIButtonState::DisabledWithInteraction : UIButtonState::Default);
}

// Moves the slider and leaves selectedAmount alone; the new amount comes back through
// OnAmountSliderValueChanged, which also updates the text and the discard button. At 5 of 5
// nothing moves.
void ResourceDetailViewController::OnAmountIncreaseButtonClick() {
  if (selectedAmount < stockAmount) {
    View()->amountSlider->SetValue(static_cast<float>(selectedAmount + 1));
  }
}

void ResourceDetailViewController::OnAmountDecreaseButtonClick() {
  if (selectedAmount > 0) {
    View()->amountSlider->SetValue(static_cast<float>(selectedAmount - 1));
  }
}

// Goes through the close button's own click, so back does what closing does, and does nothing
// while that button takes no input.
void ResourceDetailViewController::OnBackButton() {
  ResourceDetailView* view = View();
  if (view != nullptr && view->closeButton && view->closeButton->Control().Interactable()) {
    view->closeButton->Click();
  }
}

// The state.

void ResourceDetailState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &ResourceDetailState::OnWindowClose, &ResourceDetailState::OnSellEvent,
                      &ResourceDetailState::OnDiscardEvent, &ResourceDetailState::OnMineOpenEvent);
}

Task<> ResourceDetailState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  services = WarehouseServices::Resolve();
  // Stays null when no mine API is registered; OnMineOpenEvent checks for that.
  mineApi = CommonLocator::Global().TryGet<MineApi>();
  co_return;
}

void ResourceDetailState::OnWindowClose(const ResourceDetailWindowCloseEvent& /*event*/) {
  SwitchToPreviousCheckpoint();
}

void ResourceDetailState::OnDiscardEvent(const ResourceDetailDiscardEvent& event) {
  // The handler returns at once while the removal runs on. Remove takes the transaction by value,
  // so it does not depend on the event living that long.
  Detach(Remove(event.Transaction, Removal::Discard));
}

void ResourceDetailState::OnSellEvent(const ResourceDetailSellEvent& event) {
  Detach(Remove(event.SellingPriceTransaction, Removal::Sell));
}

void ResourceDetailState::ShowToast(std::string text) const {
  if (services.toastManager) {
    services.toastManager->ShowToast(std::move(text), ToastType::Default);
  }
}

Task<> ResourceDetailState::Remove(CurrencyTransactionDefinition transaction, Removal removal) {
  // Stops an amount of 0 before any request is sent.
  if (transaction.Amount < 1) {
    ShowToast(services.Text(ResourceDetailTexts::NoSelectedAmount));
    co_return;
  }
  const Result answer = removal == Removal::Discard ? co_await services.warehouseApi->Discard(transaction)
                                                    : co_await services.warehouseApi->Sell(transaction);
  // On failure the window stays open with the amount still chosen.
  if (answer.HasError()) {
    ShowToast(answer.Error);
    co_return;
  }
  // While the answer travelled the player may have left the window, for the mine it names or by its close button:
  // going back again would then go back from wherever they went.
  if (State() != DisplayableState::Idle || Navigation().State() != ViewVortexState::Idle) {
    co_return;
  }
  SwitchToPreviousCheckpoint();
}

// Takes the first mine whose definition yields the resource, so with two such mines the earlier in
// the list opens. A mine without a definition is logged and passed over, not treated as the end of
// the search.
void ResourceDetailState::OnMineOpenEvent(const ResourceDetailLocationOpenEvent& event) {
  if (!mineApi) {
    return;
  }
  // Holds a copy, so the mine stays usable after the loop over the list has ended.
  std::optional<Mine> taken;
  for (const Mine& mine : mineApi->Mines().All()) {
    const MineDefinition* definition = services.versionContent->Find(mine.Definition);
    if (definition == nullptr) {
      Log::Error(fmt::format("Could not find mine definition with id: {}", mine.Definition.DefinitionId));
      continue;
    }
    if (definition->CurrencyDefinitionId.DefinitionId == event.SellingCurrencyDefinitionId) {
      taken = mine;
      break;
    }
  }
  if (!taken) {
    Log::Error("Could not find mine spawn point with definition id: ");
    return;
  }
  // Looked up only to make sure that the spawn point exists; without it neither the camera moves
  // nor the mine opens.
  const SpawnDefinition* spawn = services.versionContent->Find(taken->SpawnInfo.SpawnDefinitionSelection);
  if (spawn == nullptr) {
    Log::Error(fmt::format("Could not find mine spawn point with definition id: {}", taken->Definition.DefinitionId));
    return;
  }
  // The map camera turns to the mine's spawn point, framed as the mine's screen frames it.
  if (const auto world = CommonLocator::Global().TryGet<IDestinationWorld>()) {
    world->FocusOn(taken->SpawnInfo, DestinationScreenCover);
  }
  ShowDisplayable(ScreenNames::Mine, MineScreenOpenEvent{.Id = taken->Id});
}

}  // namespace Tavrin::Lumex
