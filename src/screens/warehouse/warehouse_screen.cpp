/*
 * Runs the warehouse screen: the state reads the stock, works out the capacity and handles events,
 * while the view controller passes the results on to the inventory and info widgets. Buttons don't
 * call the state; their triggers fire events on the EventBuilder, and the state listens for them.
 * The state, the controller, the inventory and the info helper hold their own copies of the
 * services, so OnSetup has to come before the transition in. An upgrade runs from event to dialog
 * to confirmation, after which the widgets are filled again from the changed stock.
 */
#include "screens/warehouse/warehouse_screen.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log.h"
#include "model/level/level_helper.h"
#include "model/warehouse/warehouse.h"
#include "widgets/building_upgraded_event.h"

namespace Tavrin::Lumex {
namespace {

void LogMissingWarehouse(Id id) {
  Log::Error(fmt::format("Could not find warehouse definition with id: {}", id));
}

}  // namespace

// Services.

WarehouseServices WarehouseServices::Resolve() {
  const CommonLocator& locator = CommonLocator::Global();
  // The three services fetched with Get are used below without a null test. Toasts, texts,
  // dialogs, analytics and debug settings may be absent, and the code here tests for them before
  // use.
  return {.currencyApi = locator.Get<CurrencyApi>(),
          .versionContent = locator.Get<DefinitionSet>(),
          .warehouseApi = locator.Get<WarehouseApi>(),
          .toastManager = locator.TryGet<ToastManager>(),
          .textsApi = locator.TryGet<ITextsApi>(),
          .playerLevelApi = locator.TryGet<PlayerLevelApi>(),
          .dialogManager = locator.TryGet<DialogManager>(),
          .analyticsService = locator.TryGet<IGameAnalytics>(),
          .debugSettingsApi = locator.TryGet<DebugSettingsApi>()};
}

std::string WarehouseServices::Text(std::string_view key) const {
  // Without a texts service the key itself becomes the visible text.
  return textsApi ? textsApi->GetText(key) : std::string(key);
}

// Returns null without a log when the stock has no warehouse, and with one when its definition is
// unknown. A non-null result therefore also proves that TheWarehouse() holds a value, which
// SetupUpgradeButton and ShowUpgradeDialog rely on when they dereference it.
const WarehouseDefinition* WarehouseServices::FindWarehouseDefinition() const {
  const auto& warehouse = warehouseApi->Stock().TheWarehouse();
  if (!warehouse) {
    return nullptr;
  }
  const WarehouseDefinition* definition = versionContent->Find(warehouse->DefinitionId);
  if (definition == nullptr) {
    LogMissingWarehouse(warehouse->DefinitionId.DefinitionId);
  }
  return definition;
}

const CurrencyDefinition* WarehouseServices::FindCurrency(Id currencyDefinitionId) const {
  const CurrencyDefinition* definition = versionContent->Find<CurrencyDefinition>(currencyDefinitionId);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find currency definition with id: {}", currencyDefinitionId));
  }
  return definition;
}

// Judges the price as a whole. Callers that want a verdict on one entry pass a price holding just
// that entry.
bool WarehouseServices::CanPay(const Price& price) const {
  return !currencyApi->Balances().HasEnoughCurrency(price).HasError();
}

// The inventory.

Task<> WarehouseResourceWidget::UpdateWidget(std::string currencyName, std::string asset2DKey,
                                             std::int32_t currencyAmount, bool canBeSold) {
  resourceName->SetText(std::move(currencyName));
  resourceAmount->SetText(fmt::format("{}", currencyAmount));
  infoButton->Object().SetActive(canBeSold);
  co_await strokeGroup->LoadIconStrokeImage(std::move(asset2DKey));
}

void WarehouseResourceWidget::OnDespawn() {
  Poolable::OnDespawn();
  strokeGroup->Clear();
}

// Must run before the inventory shows anything, since the methods below use these three members
// without testing them. The event builder is only borrowed and has to outlive the button triggers
// that point to it.
void WarehouseInventoryWidget::Init(EventBuilder& events, WarehouseServices resolved) {
  eventBuilder = &events;
  services = std::move(resolved);
  poolManager = CommonLocator::Global().Get<Pooling::PoolManager>();
}

Task<> WarehouseInventoryWidget::ShowResourceWidgets() {
  std::vector<Task<>> shown;
  for (const Currency& balance : services.currencyApi->Balances().All()) {
    const CurrencyDefinition* definition = services.FindCurrency(balance.CurrencyDefinitionId);
    if (definition == nullptr) {
      continue;
    }
    if (!definition->IsResource() &&
        std::ranges::find(currenciesInInventoryIds, definition->Id) == currenciesInInventoryIds.end()) {
      continue;
    }
    if (balance.Amount < 1) {
      continue;
    }
    // The definition is copied into the coroutine, so the task doesn't depend on the pointer found
    // in this pass of the loop.
    shown.push_back(ShowResourceWidgetAsync(balance.Amount, *definition));
  }
  for (Task<>& task : shown) {
    co_await std::move(task);
  }
}

Task<> WarehouseInventoryWidget::ShowResourceWidgetAsync(std::int32_t amount, CurrencyDefinition definition) {
  WarehouseResourceWidget* widget = nullptr;
  if (const auto found = resourceWidgets.find(definition.Id); found != resourceWidgets.end() && found->second) {
    // Zero removes the widget, as when RefreshWidget finds a resource used up. ShowResourceWidgets
    // never gets here with zero, because it drops amounts below 1.
    if (amount == 0) {
      poolManager->Despawn(*found->second);
      resourceWidgets.erase(found);
      co_return;
    }
    widget = found->second.Get();
  } else {
    if (amount == 0) {
      co_return;
    }
    widget = co_await poolManager->SpawnUnderParentAsync<WarehouseResourceWidget>(
        WarehouseConstants::RESOURCE_WIDGET_NAME, resourcesContainer.Get());
    // The entry is stored before the icon loads, so HasWidgets and ClearResourceWidgets already
    // count this widget while the load is pending.
    resourceWidgets[definition.Id] = *widget;
  }
  EventBuilder* events = eventBuilder;
  const Id currency = definition.Id;
  widget->infoButton->AddEventTrigger(
      [events, currency] { events->FireEvent(ResourceDetailWindowOpenEvent(currency)); });
  co_await widget->UpdateWidget(services.Text(definition.Name), definition.Asset2DKey.Asset2DKey, amount,
                                definition.IsResource());
}

void WarehouseInventoryWidget::ClearResourceWidgets() {
  // The map is swapped out before the first despawn, so nothing that looks a widget up meanwhile
  // finds one on its way to the pool.
  const auto widgets = std::exchange(resourceWidgets, {});
  for (const auto& [id, widget] : widgets) {
    if (auto* spawned = widget.Get(); spawned && spawned->IsSpawned()) {
      poolManager->Despawn(*spawned);
    }
  }
}

WarehouseResourceWidget* WarehouseInventoryWidget::WidgetOf(Id currencyDefinitionId) const {
  const auto found = resourceWidgets.find(currencyDefinitionId);
  return found == resourceWidgets.end() ? nullptr : found->second.Get();
}

// The info widget.

void WarehouseInfoWidget::UpdateInfo(std::int32_t level, std::int64_t usedCapacity, std::int64_t totalCapacity) {
  // The upper end goes in before the value, so the value is set against the new range. With 380
  // used of 500, the slider runs to 500 and stands at 380.
  capacitySlider->Item().SetProperty("to", static_cast<double>(totalCapacity));
  capacitySlider->SetValue(static_cast<float>(usedCapacity), Notify::No);
  levelNumberText->SetText(fmt::format("{}", level));
  capacityCurrentText->SetText(fmt::format("{}", usedCapacity));
  capacityAllText->SetText(fmt::format("{}", totalCapacity));
}

// Leaves the used amount and the slider's position as they were, for a change that touches only
// level and total.
void WarehouseInfoWidget::UpdateInfo(std::int32_t level, std::int64_t totalCapacity) {
  levelNumberText->SetText(fmt::format("{}", level));
  capacityAllText->SetText(fmt::format("{}", totalCapacity));
  capacitySlider->Item().SetProperty("to", static_cast<double>(totalCapacity));
}

// Null covers a missing definition, a missing warehouse and a last level alike. A caller that
// wants to read it as the maximum level has to rule out the first two beforehand, as ShowMaxLevel
// does.
const WarehouseLevelDefinition* WarehouseInfoWidgetHelper::NextRow() const {
  const WarehouseDefinition* definition = services.FindWarehouseDefinition();
  const auto& warehouse = services.warehouseApi->Stock().TheWarehouse();
  return definition && warehouse ? FindNextLevel(definition->WarehouseLevelDefinitions, warehouse->Level) : nullptr;
}

// Numbers and visibility are settled before the first suspension; only the button's sections are
// awaited.
Task<> WarehouseInfoWidgetHelper::Load(std::int32_t level, std::int64_t used, std::int64_t total) {
  infoWidget->UpdateInfo(level, used, total);
  ShowMaxLevel();
  co_await SetUpgradeButton();
}

void WarehouseInfoWidgetHelper::ShowMaxLevel() {
  // Without this test a missing definition would look like the maximum level, and the note would
  // replace the button.
  if (services.FindWarehouseDefinition() == nullptr) {
    return;
  }
  // Button and note exclude each other: with a next level the button shows and the note hides, and
  // on the last level it is the other way round. The note is optional in the scene.
  const bool hasNext = NextRow() != nullptr;
  infoWidget->upgradeButton->Object().SetActive(hasNext);
  if (auto* note = infoWidget->maxLevelInfoButton.Get()) {
    note->Object().SetActive(!hasNext);
    note->label->SetText(services.Text(WarehouseConstants::TEXT_MAX_LEVEL));
  }
}

Task<> WarehouseInfoWidgetHelper::SetUpgradeButton() {
  // The button's state follows the full CanLevelUp check, while SetupUpgradeButton picks its texts
  // and colours from level and price on its own.
  const bool canUpgrade = !services.warehouseApi->CanLevelUp(services.PlayerLevel()).HasError();
  infoWidget->upgradeButton->SetState(GetButtonState(canUpgrade));
  co_await SetupUpgradeButton();
}

Task<> WarehouseInfoWidgetHelper::SetupUpgradeButton() {
  if (services.FindWarehouseDefinition() == nullptr) {
    co_return;
  }
  const WarehouseLevelDefinition* next = NextRow();
  if (next == nullptr) {
    co_return;
  }
  // Copied because the row is read again after the awaits below, when a pointer into the
  // definitions would have to be still valid.
  const WarehouseLevelDefinition row = *next;
  UIIconStrokeSectionsButton& button = *infoWidget->upgradeButton;
  TextStyleChanger* style = infoWidget->upgradeButtonTextStyleChanger.Get();
  // Both sides are plain capacities without the bonus that RefreshInfoWidget adds. A next row of
  // 150 against a present 100 gives "+50".
  const std::int32_t gain = row.ResourceCapacity - services.warehouseApi->Stock().TheWarehouse()->ResourceCapacity;
  co_await button.SetupFirstSection(services.Text(WarehouseConstants::TEXT_UPGRADE), WarehouseConstants::CAPACITY_ICON,
                                    fmt::format("+{}", gain));
  // The level requirement comes before the price: as long as it is unmet, no price appears. With a
  // requirement of 5, level 4 stops here and level 5 goes on.
  if (services.PlayerLevel() < row.PlayerLevelRequirement) {
    if (style) {
      style->SwitchColorState(TextStyleStates::Error);
    }
    co_await button.SetupSecondSection(
        {}, fmt::format("{} {}", services.Text(WarehouseConstants::TEXT_REQUIRED_PLAYER_LEVEL),
                        row.PlayerLevelRequirement));
    co_return;
  }
  if (row.UpgradePrice.empty()) {
    if (style) {
      style->SwitchColorState(TextStyleStates::Normal);
    }
    // Written even though it is empty, because a requirement or price from an earlier call would
    // otherwise stay on the button.
    co_await button.SetupSecondSection({}, {});
    co_return;
  }
  // The button has room for one entry, so it shows the first that the player can pay on its own,
  // or else the first of all. With prices of 100 and 20 and a balance that covers only the second,
  // it shows 20 in the normal style; if neither is covered, it shows 100 in the error style.
  const auto affordable = std::ranges::find_if(
      row.UpgradePrice, [&](const CurrencyTransactionDefinition& entry) { return services.CanPay({entry}); });
  const CurrencyTransactionDefinition& shown =
      affordable != row.UpgradePrice.end() ? *affordable : row.UpgradePrice.front();
  const CurrencyDefinition* currency = services.FindCurrency(shown.DefinitionId());
  // FindCurrency has logged the id by now; the second section and the style keep what they had.
  if (currency == nullptr) {
    co_return;
  }
  if (style) {
    style->SwitchColorState(affordable != row.UpgradePrice.end() ? TextStyleStates::Normal : TextStyleStates::Error);
  }
  co_await button.SetupSecondSection(currency->Asset2DKey.Asset2DKey, fmt::format("{}", shown.Amount));
}

// The upgrade dialog.

NewTextRowDialogData WarehouseDialogHelper::CreateWarehouseDialogData(const WarehouseDialogPreData& data,
                                                                      const WarehouseServices& services) {
  NewTextRowDialogData dialog;
  dialog.DialogAssetKey = WarehouseConstants::WAREHOUSE_UPGRADE_POPUP_KEY;
  dialog.HeaderText = services.Text(WarehouseConstants::TEXT_UPGRADE_TITLE);
  dialog.ButtonKey = WarehouseConstants::WAREHOUSE_BUTTON_KEY;
  dialog.ConfirmLabelText = services.Text(WarehouseConstants::TEXT_UPGRADE);
  dialog.OnConfirmAction = data.OnConfirmAction;
  dialog.ConfirmButtonState = data.ConfirmButtonState;
  // The left column lists what the upgrade asks for, the right one what it brings.
  dialog.LeftTitleText = services.Text(WarehouseConstants::TEXT_REQUIEREMENTS);
  dialog.LeftTextRowData = GetLeftSideTextData(data, services);
  dialog.RightTitleText = services.Text(WarehouseConstants::TEXT_UPGRADE_TITLE);
  dialog.RightTextRowData = GetRightSideTextData(data, services);
  return dialog;
}

std::vector<TextRowData> WarehouseDialogHelper::GetLeftSideTextData(const WarehouseDialogPreData& data,
                                                                    const WarehouseServices& services) {
  std::vector<TextRowData> rows;
  // A requirement of 0 means there is none, so the row is left out.
  if (data.PlayerLevelRequirement != 0) {
    rows.push_back({.TextLeft = services.Text(WarehouseConstants::TEXT_PLAYER_LEVEL),
                    .TextRight = fmt::format("{}", data.PlayerLevelRequirement),
                    .ColorStateTextRight = services.PlayerLevel() < data.PlayerLevelRequirement
                                               ? TextStyleStates::Error
                                               : TextStyleStates::PrimaryDefault});
  }
  // Entries are tested one at a time, so a single unaffordable currency turns only its own row to
  // the error colour.
  for (const auto& [iconKey, entry] : data.CurrencyRequirements) {
    rows.push_back(
        {.IconKey = iconKey,
         .TextRight = fmt::format("{}", entry.Amount),
         .ColorStateTextRight = services.CanPay({entry}) ? TextStyleStates::PrimaryDefault : TextStyleStates::Error});
  }
  return rows;
}

std::vector<TextRowData> WarehouseDialogHelper::GetRightSideTextData(const WarehouseDialogPreData& data,
                                                                     const WarehouseServices& services) {
  // The number follows the label directly, so any space between them has to be part of the text. A
  // label "Level " and a step from 2 to 3 give "Level 2 > " on the left and "<b>3</b>" on the
  // right.
  return {
      {.TextLeft = fmt::format("{}{} > ", services.Text(WarehouseConstants::TEXT_LEVEL), data.CurrentWarehouseLevel),
       .TextRight = fmt::format("<b>{}</b>", data.NextWarehouseLevel),
       .ColorStateTextRight = TextStyleStates::Success},
      {.IconKey = WarehouseConstants::CAPACITY_ICON_DARK,
       .TextLeft = fmt::format("{}{} > ", services.Text(WarehouseConstants::TEXT_CAPACITY), data.CurrentCapacity),
       .TextRight = fmt::format("<b>{}</b>", data.NextCapacity),
       .ColorStateTextRight = TextStyleStates::Success}};
}

// The view controller.

Task<> WarehouseViewController::OnSetup() {
  services = WarehouseServices::Resolve();
  currencyWidgetsManager = CommonLocator::Global().TryGet<CurrencyWidgetsManager>();
  co_return;
}

// Builds the helper on the first transition in and keeps it for later ones. It takes a copy of the
// services, so OnSetup must have resolved them.
void WarehouseViewController::InitializeHelpers() {
  if (!infoWidgetHelper) {
    infoWidgetHelper = std::make_unique<WarehouseInfoWidgetHelper>(*View()->infoWidget, services);
  }
}

Task<> WarehouseViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  InitializeHelpers();
  WarehouseView* view = View();
  view->warehouseInventoryWidget->Init(Events(), services);
  if (WidgetController* topBar = view->currencyWidgetController.Get()) {
    co_await topBar->UpdateWidgets();
    // The view may have gone while the bar was updating, so it is fetched again and a null ends
    // the transition.
    view = View();
    if (view == nullptr) {
      co_return;
    }
    // With a manager the bar is registered there and refreshed through it; without one it is
    // connected to the events by itself.
    if (currencyWidgetsManager) {
      currencyWidgetsManager->RegisterWidgetController(*topBar, Events());
    } else {
      topBar->Setup(Events());
    }
  }
  // The triggers copy this pointer, so they depend on the event builder but not on the controller
  // or this coroutine's frame.
  EventBuilder* events = &Events();
  view->closeButton->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  view->infoWidget->upgradeButton->AddEventTrigger([events] { events->FireEvent(WarehouseScreenUpgradeEvent{}); });
  co_return;
}

Task<> WarehouseViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (WarehouseView* view = View()) {
    view->warehouseInventoryWidget->ClearResourceWidgets();
    view->infoWidget->upgradeButton->Clear();
    // The counterpart of the registration in OnTransitionIn; a bar that was set up without a
    // manager has nothing to unregister.
    if (WidgetController* topBar = view->currencyWidgetController.Get(); topBar && currencyWidgetsManager) {
      currencyWidgetsManager->Clear();
      currencyWidgetsManager->UnregisterWidgetController(*topBar);
    }
  }
  co_return;
}

// Follows the same choice as OnTransitionIn: the manager if there is one, otherwise the view's own
// bar, and nothing if both are missing.
Task<> WarehouseViewController::UpdateCurrencyWidgetManager() {
  if (currencyWidgetsManager) {
    co_await currencyWidgetsManager->Refresh();
  } else if (WarehouseView* view = View(); view && view->currencyWidgetController) {
    co_await view->currencyWidgetController->UpdateWidgets();
  }
}

// Goes through the close button, so back and close share one path to ScreenCloseEvent, and back
// does nothing while the button can't be pressed.
void WarehouseViewController::OnBackButton() {
  WarehouseView* view = View();
  if (view != nullptr && view->closeButton && view->closeButton->Control().Interactable()) {
    view->closeButton->Click();
  }
}

Task<> WarehouseViewController::InitializeInventory() {
  co_await View()->warehouseInventoryWidget->ShowResourceWidgets();
  // Has to wait for the widgets, since it goes by whether the inventory has any.
  SetGeneralInfo();
}

Task<> WarehouseViewController::ShowResource(Currency balance, CurrencyDefinition definition) {
  co_await View()->warehouseInventoryWidget->ShowResourceWidgetAsync(balance.Amount, std::move(definition));
}

// The general info is shown only while the inventory has no widgets. Call this again after each
// change that may add the first widget or remove the last.
void WarehouseViewController::SetGeneralInfo() {
  WarehouseView* view = View();
  view->generalInfo->SetActive(!view->warehouseInventoryWidget->HasWidgets());
}

// The state.

Task<> WarehouseState::OnSetup() {
  services = WarehouseServices::Resolve();
  environment = CommonLocator::Global().TryGet<IEnvironmentComponent>();
  co_return;
}

void WarehouseState::OnEventRegister(EventBuilder& events) {
  events.AddListener(*this, &WarehouseState::OnUpgradeWarehouseEvent);
  events.AddListener(*this, &WarehouseState::OnResourceDetailWindowOpenEvent);
  events.AddListener(*this, &WarehouseState::OnCloseEvent);
  events.AddListener(*this, &WarehouseState::OnShopScreenEvent);
}

Task<> WarehouseState::OnTransitionIn(TransitionInfoPtr /*info*/) {
  if (environment) {
    // The map under the panels neither pans nor zooms while the warehouse is open.
    environment->DisableMapInteraction();
    environment->HideEnvironmentSubsystem();
  }
  // Without a definition the screen stays open with its widgets unfilled; the map has been
  // switched off by then and comes back in OnTransitionOut.
  if (services.FindWarehouseDefinition() == nullptr) {
    co_return;
  }
  // Both calls need the controller's transition in to be done: it creates the info helper, without
  // which RefreshInfoWidget returns quietly, and gives the inventory its services.
  co_await RefreshInfoWidget();
  co_await ViewController().InitializeInventory();
}

Task<> WarehouseState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  resourceDetailData.reset();
  if (environment) {
    environment->ShowEnvironmentSubsystem();
    environment->EnableMapInteraction();
  }
  co_return;
}

Task<> WarehouseState::OnFocusGained(TransitionInfoPtr /*info*/) {
  // Set only when a detail window was opened from here, so other returns of focus refresh nothing.
  // The resource is read again because its amount may have changed meanwhile. The id is passed by
  // value, so the reset below doesn't disturb the detached task.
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
  // When a debug settings service is present, its bonus takes the place of the stock's own rather
  // than adding to it.
  const std::int32_t bonus = services.debugSettingsApi ? services.debugSettingsApi->GetWarehouseCapacityBonus()
                                                       : services.warehouseApi->Stock().CapacityBonus();
  const std::int64_t total = TotalCapacity(*warehouse, bonus);
  const std::int64_t left = CapacityLeft(*warehouse, bonus);
  // Used room is derived, not stored: a total of 500 with 120 left gives 380.
  co_await ViewController().InfoWidgetHelper()->Load(warehouse->Level, total - left, total);
}

Task<> WarehouseState::RefreshWidget(Id currencyDefinitionId) {
  const Currency balance = services.currencyApi->Balances().Get(currencyDefinitionId);
  const CurrencyDefinition* definition = services.FindCurrency(balance.CurrencyDefinitionId);
  if (definition == nullptr) {
    co_return;
  }
  co_await ViewController().ShowResource(balance, *definition);
  // ShowResource may just have removed the last widget or added the first, so the general info is
  // decided after it.
  ViewController().SetGeneralInfo();
  co_await ViewController().UpdateCurrencyWidgetManager();
}

void WarehouseState::OnResourceDetailWindowOpenEvent(const ResourceDetailWindowOpenEvent& event) {
  const std::int32_t stock = services.currencyApi->Balances().Get(event.CurrencyDefinitionId).Amount;
  // Serves twice: as the arguments of the detail window and as the mark that tells OnFocusGained
  // which resource to refresh.
  resourceDetailData =
      ResourceDetailData{.CurrencyDefinitionId = event.CurrencyDefinitionId, .CurrencyStockAmount = stock};
  ShowDisplayable("ResourceDetailState", *resourceDetailData);
}

void WarehouseState::OnCloseEvent(const ScreenCloseEvent& /*event*/) {
  // Dropped before leaving, so that a later gain of focus doesn't refresh a resource from this
  // visit.
  resourceDetailData.reset();
  SwitchToPreviousCheckpoint();
}

void WarehouseState::OnShopScreenEvent(const ShopScreenOpenEvent& event) {
  OpenShop(ShopScreenArguments{event.ScreenType, event.DefinitionName}, {});
}

// Opens the shop if its state is registered. Otherwise the refusal key is shown as a toast, and
// with an empty refusal, as from OnShopScreenEvent, nothing happens.
void WarehouseState::OpenShop(ShopScreenArguments arguments, const std::string& refusal) {
  static constexpr const char* Shop = "ShopScreenState";
  if (Navigation().IsRegistered(Shop)) {
    ShowDisplayable(Shop, std::move(arguments));
  } else if (!refusal.empty() && services.toastManager) {
    services.toastManager->ShowToast(services.Text(refusal), ToastType::Default);
  }
}

void WarehouseState::OnUpgradeWarehouseEvent(const WarehouseScreenUpgradeEvent& /*event*/) {
  // The listener is a plain function and can't await, so the dialog runs as a detached task.
  Detach(ShowUpgradeDialog());
}

Task<> WarehouseState::ShowUpgradeDialog() {
  const WarehouseDefinition* definition = services.FindWarehouseDefinition();
  if (definition == nullptr) {
    co_return;
  }
  const auto& warehouse = services.warehouseApi->Stock().TheWarehouse();
  // Both rows are needed, the present one for the "from" side of the dialog and the next for the
  // "to" side and the price. On the last level the method logs and stops.
  const WarehouseLevelDefinition* current = FindLevel(definition->WarehouseLevelDefinitions, warehouse->Level);
  if (current == nullptr) {
    Log::Error(LevelDoesNotExist(warehouse->Level));
    co_return;
  }
  const WarehouseLevelDefinition* next = FindNextLevel(definition->WarehouseLevelDefinitions, warehouse->Level);
  if (next == nullptr) {
    Log::Error(std::string(NextLevelDoesNotExist));
    co_return;
  }
  WarehouseDialogPreData data;
  for (const CurrencyTransactionDefinition& entry : next->UpgradePrice) {
    // An entry whose currency is unknown gets no row in the dialog; FindCurrency logs it.
    if (const CurrencyDefinition* currency = services.FindCurrency(entry.DefinitionId())) {
      data.CurrencyRequirements.emplace_back(currency->Asset2DKey.Asset2DKey, entry);
    }
  }
  data.CurrentCapacity = warehouse->ResourceCapacity;
  data.NextCapacity = next->ResourceCapacity;
  data.CurrentWarehouseLevel = current->Level;
  data.NextWarehouseLevel = next->Level;
  data.PlayerLevelRequirement = next->PlayerLevelRequirement;
  // The same check that sets the screen's upgrade button, made again now because level and
  // balances may have changed since.
  data.ConfirmButtonState = GetButtonState(!services.warehouseApi->CanLevelUp(services.PlayerLevel()).HasError());
  // The action holds this, so the state has to be alive when the player confirms.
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
  // On refusal the dialog goes first, so it doesn't stay over the shop. The error doubles as the
  // text key of the toast that OpenShop falls back to.
  if (answer.HasError()) {
    if (services.dialogManager) {
      services.dialogManager->Hide();
    }
    OpenShop(ShopScreenArguments{.ShopScreenType = "Gold"}, answer.Error);
    co_return;
  }
  const auto& warehouse = services.warehouseApi->Stock().TheWarehouse();
  // LevelUp has already raised the level, so this finds the row just reached, and that row's price
  // is the one paid. Going from 2 to 3 reads row 3, which is the row the dialog called next.
  const WarehouseLevelDefinition* reached = FindLevel(definition->WarehouseLevelDefinitions, warehouse->Level);
  if (reached == nullptr) {
    Log::Error(LevelDoesNotExist(warehouse->Level));
    co_return;
  }
  // A copy, because the row is used until the end of the method, across several awaits.
  const WarehouseLevelDefinition row = *reached;
  if (services.analyticsService) {
    UpgradeBuildingAnalyticsEvent upgraded;
    upgraded.BuildingName = definition->Name;
    upgraded.BuildingId = warehouse->Id;
    upgraded.Level = warehouse->Level;
    upgraded.Capacity = row.ResourceCapacity;
    // Counts the first price entry only, and 0 for an upgrade without a price.
    upgraded.AmountSpent = row.UpgradePrice.empty() ? 0 : row.UpgradePrice.front().Amount;
    upgraded.PlayerLevel = services.PlayerLevel();
    services.analyticsService->Send(std::move(upgraded));
  }
  co_await ViewController().UpdateCurrencyWidgetManager();
  // The paid resources are drawn again with their new balances, and one that has fallen to 0 loses
  // its widget. Currencies that aren't resources are passed over here.
  for (const CurrencyTransactionDefinition& entry : row.UpgradePrice) {
    const Currency balance = services.currencyApi->Balances().Get(entry.DefinitionId());
    const CurrencyDefinition* currency = services.FindCurrency(balance.CurrencyDefinitionId);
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
    // Puts the new level and plain capacity up at once; the refresh below then replaces the total
    // with the one that includes the bonus and sets the button up for the following level, or the
    // max-level note.
    helper->UpdateLevel(row.Level, row.ResourceCapacity);
  }
  co_await RefreshInfoWidget();
}

}  // namespace Tavrin::Lumex
