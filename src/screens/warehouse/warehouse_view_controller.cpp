/*
 * Wires the warehouse prefab to the screen's events and services as the screen comes and goes.
 * Setup resolves the services first, since the transition in hands them to the info helper and the
 * inventory; the transition out then takes the widgets and the top bar's registration down. The
 * currency manager is optional, so the top bar has a second path without one.
 */
#include "screens/warehouse/warehouse_view_controller.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/level/level_helper.h"
#include "model/warehouse/warehouse.h"
#include "widgets/events/building_upgraded_event.h"
#include "widgets/onboarding/onboarding_step_component.h"

namespace Tavrin::Lumex {

Task<> WarehouseViewController::OnSetup() {
  services = WarehouseServices::Resolve();
  currencyWidgetsManager = CommonLocator::Global().TryGet<CurrencyWidgetsManager>();
  co_return;
}

void WarehouseViewController::InitializeHelpers() {
  // A repeated call keeps the helper already made, along with the widget reference it was given.
  if (!infoWidgetHelper) {
    infoWidgetHelper = std::make_unique<WarehouseInfoWidgetHelper>(*View()->infoWidget, services);
  }
}

Task<> WarehouseViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  InitializeHelpers();
  WarehouseView* view = View();
  AttachOnboardingHook(view->Object(), OnGetViewKey());
  view->warehouseInventoryWidget->Init(Events(), services);
  if (WidgetController* topBar = view->currencyWidgetController.Get()) {
    co_await topBar->UpdateWidgets();
    // The view may go away while the counters update, so it is fetched again; a null one ends the
    // transition before any button is wired.
    view = View();
    if (view == nullptr) {
      co_return;
    }
    if (currencyWidgetsManager) {
      currencyWidgetsManager->RegisterWidgetController(*topBar, Events());
    } else {
      topBar->Setup(Events());
    }
  }
  // The triggers copy this pointer: a reference to the local would dangle once the coroutine's
  // frame is gone.
  EventBuilder* events = &Events();
  view->closeButton->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  view->infoWidget->upgradeButton->AddEventTrigger([events] { events->FireEvent(WarehouseScreenUpgradeEvent{}); });
  co_return;
}

Task<> WarehouseViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (WarehouseView* view = View()) {
    view->warehouseInventoryWidget->ClearResourceWidgets();
    view->infoWidget->upgradeButton->Clear();
    // Only the manager's path is undone here; a top bar set up without a manager is left as it is.
    if (WidgetController* topBar = view->currencyWidgetController.Get(); topBar && currencyWidgetsManager) {
      currencyWidgetsManager->Clear();
      currencyWidgetsManager->UnregisterWidgetController(*topBar);
    }
  }
  co_return;
}

Task<> WarehouseViewController::UpdateCurrencyWidgetManager() {
  if (currencyWidgetsManager) {
    co_await currencyWidgetsManager->Refresh();
  } else if (WarehouseView* view = View(); view && view->currencyWidgetController) {
    co_await view->currencyWidgetController->UpdateWidgets();
  }
}

// Goes through the button's click, so that back fires the same ScreenCloseEvent as a tap and does
// nothing while the button is not interactable.
void WarehouseViewController::OnBackButton() {
  WarehouseView* view = View();
  if (view != nullptr && view->closeButton && view->closeButton->Control().Interactable()) {
    view->closeButton->Click();
  }
}

Task<> WarehouseViewController::InitializeInventory() {
  co_await View()->warehouseInventoryWidget->ShowResourceWidgets();
  SetGeneralInfo();
}

// Leaves generalInfo alone, unlike InitializeInventory; SetGeneralInfo has to follow for it to
// match the new widget.
Task<> WarehouseViewController::ShowResource(Currency balance, CurrencyDefinition definition) {
  co_await View()->warehouseInventoryWidget->ShowResourceWidgetAsync(balance.Amount, std::move(definition));
}

void WarehouseViewController::SetGeneralInfo() {
  WarehouseView* view = View();
  view->generalInfo->SetActive(!view->warehouseInventoryWidget->HasWidgets());
}

}  // namespace Tavrin::Lumex
