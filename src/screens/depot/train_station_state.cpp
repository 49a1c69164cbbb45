/*
 * Opens and refreshes the depot screen, moves the player on to other screens and sells the next
 * depot slot. Opening fills the tabs first, then the active map's cards, and a tab press later
 * reloads the cards alone. The controller's loading flag ties the two together: it is raised
 * before cards load and has to come down on every path, or tab presses stay ignored. A slot
 * purchase runs from offer to dialog to server request, and the client's stock and depot are
 * updated only after the server accepts.
 */
#include "screens/depot/train_station_state.h"

#include "client/depot/train_station_api.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "screens/depot/depot_screen_names.h"
#include "widgets/destination/production_dialogs.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

namespace {

// The prefab of the depot's slot purchase, which the shared slot dialog draws.
constexpr const char* BuySlotDialogKey = "TrainStation_BuySlot_Dialog";

}  // namespace

// The base is built before the member, so the controller gets its copy of the services before they
// are moved from.
TrainStationState::TrainStationState(ViewVortexManager& manager, DepotScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<TrainStationViewController>(screenServices)),
      services(std::move(screenServices)) {}

void TrainStationState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &TrainStationState::OnClose, &TrainStationState::OnTrainDetailOpen,
                      &TrainStationState::OnSelectRegionTab, &TrainStationState::OnOpenShop,
                      &TrainStationState::OnBuyTrainSlot);
}

Task<> TrainStationState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  co_await Open();
}

// Runs on entry and again when focus returns, so it starts by clearing the old cards and rebuilds
// the tabs from the continent's current maps.
Task<> TrainStationState::Open() {
  services.Common.SetRenderState(RenderState::OnlyUI);
  auto& controller = ViewController();
  controller.ClearPoolables();
  if (!services.HasEssentials()) {
    Log::Error("The depot lacks the client's trains, continent, stock, definitions, clock or pool");
    co_return;
  }
  const auto maps = services.Continent->Maps();
  const Map* active = services.Continent->ActiveMap();
  co_await controller.SetupMapTabButtons(maps, active);
  controller.IsLoadingTrains = true;
  Task<> topBar = controller.UpdateWidgets();
  if (active != nullptr) {
    co_await controller.ShowTrainsOf(*active);
  } else {
    // ShowTrainsOf normally lowers the flag; with no active map it is not called, so the flag is
    // lowered here.
    controller.IsLoadingTrains = false;
  }
  co_await std::move(topBar);
}

void TrainStationState::OnClose(const ScreenCloseEvent& /*event*/) {
  SwitchToPreviousCheckpoint();
}

void TrainStationState::OnTrainDetailOpen(const TrainDetailOpenEvent& event) {
  if (Navigation().IsRegistered(ScreenNames::TrainDetail)) {
    ShowDisplayable(ScreenNames::TrainDetail, event);
  }
}

Task<> TrainStationState::OnSelectRegionTab(SelectRegionTabEvent event) {
  if (event.SelectedMap) {
    co_await ViewController().ShowTrainsOf(*event.SelectedMap);
  } else {
    // The tab press raised the flag before firing this event, so an event without a map must lower
    // it too.
    ViewController().IsLoadingTrains = false;
  }
}

void TrainStationState::OnOpenShop(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

void TrainStationState::OnBuyTrainSlot(const BuyTrainSlotEvent& /*event*/) {
  const auto depot = CommonLocator::Global().TryGet<TrainStationApi>();
  const auto next = depot ? depot->GetNextLevelDefinition() : std::nullopt;
  DialogManager* dialogs = services.Common.Dialogs;
  // No offer is made when there is no depot, no next level, no price or nothing to show the dialog
  // with.
  if (!next || next->CurrencyTransactionDefinitions.empty() || dialogs == nullptr || !services.HasEssentials()) {
    return;
  }
  const CurrencyTransactionDefinition& price = next->CurrencyTransactionDefinitions.front();
  const CurrencyDefinition* currency = services.Common.Definitions->Find(price.CurrencyDefinitionId);
  auto data = std::make_shared<BuySlotDialogData>();
  data->DialogAssetKey = BuySlotDialogKey;
  data->IconKey = currency ? currency->Asset2DKey.Asset2DKey : std::string();
  data->Amount = static_cast<std::int32_t>(price.Amount);
  data->HasEnoughCurrency = !services.Common.Stock->HasEnough({price}).HasError();
  data->OnCancelAction = [dialogs] { dialogs->Hide(); };
  data->OnConfirmAction = [this, dialogs] {
    dialogs->Hide();
    Detach(BuyTrainSlot());
  };
  Detach(dialogs->Show<BuySlotDialog>(std::move(data), true));
}

// Asks for the next level afresh, since the player may take any time over the dialog, and keeps it
// across the request: the stock is then charged for the slot just bought, not for the one after
// it.
Task<> TrainStationState::BuyTrainSlot() {
  const auto depot = CommonLocator::Global().TryGet<TrainStationApi>();
  const auto next = depot ? depot->GetNextLevelDefinition() : std::nullopt;
  if (!next) {
    co_return;
  }
  const Result bought = co_await depot->Facade().Ask(TrainStationActions::BuyTrainSlot);
  if (bought.HasError()) {
    services.Common.Toast(bought.Error, ToastType::Error);
    co_return;
  }
  // The server took the price and added the slot: the client's copies follow.
  services.Common.Stock->Paid(next->CurrencyTransactionDefinitions);
  // A failed reload is only logged, because the purchase itself already stands on the server.
  if (const auto loaded = co_await depot->Load(); loaded.HasError()) {
    Log::Error("The depot could not be read again after a slot was bought: " + loaded.Error);
  }
  // The map shows the new slot's rail when it is next set down.
  if (TrainStationView* view = ViewController().View()) {
    view->SlotCounter->UpdateTrainDispatcherWidget();
  }
}

}  // namespace Tavrin::Lumex
