/*
 * Drives the warehouse screen: it fills the panels on the way in, reacts to the events its buttons
 * raise and redraws what a change has touched. Opening a resource's detail window records that
 * resource, and regaining focus uses the record to refresh just that widget. An upgrade runs in
 * two steps, a dialog built from the next level's row and, once confirmed, the client call
 * followed by the redraw. The services resolved in OnSetup are shared by all of these steps, so
 * setup has to come first.
 */
#include "screens/warehouse/warehouse_state.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/level/level_helper.h"
#include "model/warehouse/warehouse.h"
#include "screens/warehouse/warehouse_screen_names.h"
#include "widgets/events/building_upgraded_event.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

namespace {

// The level the warehouse stands at; null, with an error line, where its definition lacks that level.
const WarehouseLevelDefinition* LevelOf(const WarehouseDefinition& definition, const Warehouse& warehouse) {
  const WarehouseLevelDefinition* level = FindLevel(definition.WarehouseLevelDefinitions, warehouse.Level);
  if (level == nullptr) {
    Log::Error(LevelDoesNotExist(warehouse.Level));
  }
  return level;
}

}  // namespace

Task<> WarehouseState::OnSetup() {
  services = WarehouseServices::Resolve();
  environment = CommonLocator::Global().TryGet<IEnvironmentComponent>();
  co_return;
}

void WarehouseState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &WarehouseState::OnUpgradeWarehouseEvent, &WarehouseState::OnResourceDetailWindowOpenEvent,
                      &WarehouseState::OnCloseEvent, &WarehouseState::OnShopScreenEvent);
}

Task<> WarehouseState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  if (environment) {
    // The map under the panels neither pans nor zooms while the warehouse is open.
    environment->DisableMapInteraction();
    environment->HideEnvironmentSubsystem();
  }
  // Without a warehouse or its definition the screen still opens, but neither the info widget nor
  // the inventory is filled.
  if (services.FindWarehouseDefinition() == nullptr) {
    co_return;
  }
  co_await RefreshInfoWidget();
  co_await ViewController().InitializeInventory();
}

Task<> WarehouseState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  resourceDetailData.reset();
  // Undoes what OnTransitionIn did to the map, in reverse order; skipping it would leave the map
  // hidden and without input after the screen closes.
  if (environment) {
    environment->ShowEnvironmentSubsystem();
    environment->EnableMapInteraction();
  }
  co_return;
}

Task<> WarehouseState::OnFocusGained(TransitionInfoPtr /*info*/) {
  // A record here means a detail window was opened from this screen, and the stock may have
  // changed in it. The id is passed by value, so clearing the record right after does not affect
  // the detached refresh. Clearing it also keeps a later focus gain from refreshing the same
  // resource again.
  if (resourceDetailData) {
    Detach(RefreshWidget(resourceDetailData->CurrencyDefinitionId));
    resourceDetailData.reset();
  }
  co_return;
}

Task<> WarehouseState::RefreshInfoWidget() {
  const auto& warehouse = services.warehouseApi->Stock().TheWarehouse();
  if (!warehouse || ViewController().InfoWidgetHelper() == nullptr) {
    co_return;
  }
  // When the debug settings are registered, their bonus replaces the stock's own instead of adding
  // to it.
  const std::int32_t bonus = services.debugSettingsApi ? services.debugSettingsApi->GetWarehouseCapacityBonus()
                                                       : services.warehouseApi->Stock().CapacityBonus();
  const std::int64_t total = TotalCapacity(*warehouse, bonus);
  const std::int64_t left = CapacityLeft(*warehouse, bonus);
  // The room in use is derived, not read: with a total of 500 and 120 left, the widget gets 380
  // used. Both figures take the same bonus, so it cancels out of the difference only if each
  // helper counts it alike.
  co_await ViewController().InfoWidgetHelper()->Load(warehouse->Level, total - left, total);
}

Task<> WarehouseState::RefreshWidget(Id currencyDefinitionId) {
  // The balance is read anew, because the amount recorded when the detail window opened may be out
  // of date by now.
  const Currency balance = services.currencyApi->Balances().Get(currencyDefinitionId);
  const CurrencyDefinition* definition = services.FindCurrency(balance.CurrencyDefinitionId);
  if (definition == nullptr) {
    co_return;
  }
  co_await ViewController().ShowResource(balance, *definition);
  // Has to follow ShowResource, since the general info depends on whether the inventory still
  // holds a widget.
  ViewController().SetGeneralInfo();
  // What the resource freed or took is part of the room in use.
  co_await RefreshInfoWidget();
  co_await ViewController().UpdateCurrencyWidgetManager();
}

void WarehouseState::OnResourceDetailWindowOpenEvent(const ResourceDetailWindowOpenEvent& event) {
  const std::int32_t stock = services.currencyApi->Balances().Get(event.CurrencyDefinitionId).Amount;
  // Set before the window is shown, so that the record is in place when focus returns to this
  // screen.
  resourceDetailData =
      ResourceDetailData{.CurrencyDefinitionId = event.CurrencyDefinitionId, .CurrencyStockAmount = stock};
  ShowDisplayable(ScreenNames::ResourceDetail, *resourceDetailData);
}

void WarehouseState::OnCloseEvent(const ScreenCloseEvent& /*event*/) {
  resourceDetailData.reset();
  SwitchToPreviousCheckpoint();
}

void WarehouseState::OnShopScreenEvent(const ShopScreenOpenEvent& event) {
  // With the empty refusal, nothing happens when the shop is not registered: no screen and no
  // toast.
  OpenShop(ShopScreenArguments{event.ScreenType, event.DefinitionName}, {});
}

void WarehouseState::OpenShop(ShopScreenArguments arguments, const std::string& refusal) {
  if (Navigation().IsRegistered(ScreenNames::Shop)) {
    ShowDisplayable(ScreenNames::Shop, std::move(arguments));
  } else if (!refusal.empty() && services.toastManager) {
    // The refusal is a text key, not finished text, and is looked up here.
    services.toastManager->ShowToast(services.Text(refusal), ToastType::Default);
  }
}

void WarehouseState::OnUpgradeWarehouseEvent(const WarehouseScreenUpgradeEvent& /*event*/) {
  Detach(ShowUpgradeDialog());
}

Task<> WarehouseState::ShowUpgradeDialog() {
  const WarehouseDefinition* definition = services.FindWarehouseDefinition();
  if (definition == nullptr) {
    co_return;
  }
  const auto& warehouse = services.warehouseApi->Stock().TheWarehouse();
  // The warehouse can be dereferenced here because FindWarehouseDefinition returns null when there
  // is none.
  const WarehouseLevelDefinition* current = LevelOf(*definition, *warehouse);
  if (current == nullptr) {
    co_return;
  }
  // At the highest level there is no next row, so the request ends with an error line and no
  // dialog.
  const WarehouseLevelDefinition* next = FindNextLevel(definition->WarehouseLevelDefinitions, warehouse->Level);
  if (next == nullptr) {
    Log::Error(std::string(NextLevelDoesNotExist));
    co_return;
  }
  WarehouseDialogPreData data;
  for (const CurrencyTransactionDefinition& entry : next->UpgradePrice) {
    if (const CurrencyDefinition* currency = services.FindCurrency(entry.DefinitionId())) {
      data.CurrencyRequirements.emplace_back(currency->Asset2DKey.Asset2DKey, entry);
    }
  }
  data.CurrentCapacity = warehouse->ResourceCapacity;
  data.NextCapacity = next->ResourceCapacity;
  data.CurrentWarehouseLevel = current->Level;
  data.NextWarehouseLevel = next->Level;
  data.PlayerLevelRequirement = next->PlayerLevelRequirement;
  // CanLevelUp only picks the button's look. Confirming stays possible after an error, and
  // OnUpgradeWarehouseConfirm then deals with the answer of LevelUp itself.
  data.ConfirmButtonState = GetButtonState(!services.warehouseApi->CanLevelUp(services.PlayerLevel()).HasError());
  // The action captures this state by pointer, so the state has to outlive any call of it.
  data.OnConfirmAction = [this] { Detach(OnUpgradeWarehouseConfirm()); };
  if (!services.dialogManager) {
    co_return;
  }
  auto dialogData =
      std::make_shared<NewTextRowDialogData>(WarehouseDialogHelper::CreateWarehouseDialogData(data, services));
  co_await services.dialogManager->Show<NewTextRowDialog>(std::move(dialogData), true);
}

Task<> WarehouseState::OnUpgradeWarehouseConfirm() {
  const WarehouseDefinition* definition = services.FindWarehouseDefinition();
  if (definition == nullptr) {
    co_return;
  }
  const Result answer = co_await services.warehouseApi->LevelUp(services.PlayerLevel());
  // A refused upgrade closes the dialog first, so it does not stay over the shop. The error
  // doubles as the toast's text key if the shop is not registered.
  if (answer.HasError()) {
    if (services.dialogManager) {
      services.dialogManager->Hide();
    }
    OpenShop(ShopScreenArguments{.ShopScreenType = "Gold"}, answer.Error);
    co_return;
  }
  const auto& warehouse = services.warehouseApi->Stock().TheWarehouse();
  // Looked up after LevelUp, so this is the row of the new level: the one the dialog showed as
  // next, with the price that was paid.
  const WarehouseLevelDefinition* reached = LevelOf(*definition, *warehouse);
  if (reached == nullptr) {
    co_return;
  }
  // Copied so that the level, room and price stay at hand across the awaits below, whatever
  // happens to the definition.
  const WarehouseLevelDefinition row = *reached;
  if (services.analyticsService) {
    UpgradeBuildingAnalyticsEvent upgraded;
    upgraded.BuildingName = definition->Name;
    upgraded.BuildingId = warehouse->Id;
    upgraded.Level = warehouse->Level;
    upgraded.Capacity = row.ResourceCapacity;
    // Reports the first price entry alone: a price of 200 and 50 in two currencies gives 200, and
    // an empty price gives 0.
    upgraded.AmountSpent = row.UpgradePrice.empty() ? 0 : row.UpgradePrice.front().Amount;
    upgraded.PlayerLevel = services.PlayerLevel();
    services.analyticsService->Send(std::move(upgraded));
  }
  co_await ViewController().UpdateCurrencyWidgetManager();
  for (const CurrencyTransactionDefinition& entry : row.UpgradePrice) {
    const Currency balance = services.currencyApi->Balances().Get(entry.DefinitionId());
    const CurrencyDefinition* currency = services.FindCurrency(balance.CurrencyDefinitionId);
    // Other currencies in the price get no inventory redraw here; the top bar has just been
    // brought up to date above.
    if (currency != nullptr && currency->IsResource()) {
      co_await ViewController().ShowResource(balance, *currency);
    }
  }
  ViewController().SetGeneralInfo();
  if (services.toastManager) {
    services.toastManager->ShowToast(services.Text(WarehouseConstants::TEXT_SUCCESSFUL_UPGRADE), ToastType::Success);
  }
  if (services.dialogManager) {
    services.dialogManager->Hide();
  }
  if (auto* helper = ViewController().InfoWidgetHelper()) {
    // Sets the new level and the row's plain room at once; RefreshInfoWidget then loads the used
    // room and the total with the bonus.
    helper->UpdateLevel(row.Level, row.ResourceCapacity);
  }
  co_await RefreshInfoWidget();
}

}  // namespace Tavrin::Lumex
