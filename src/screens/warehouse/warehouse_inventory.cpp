/*
 * Keeps the inventory list in step with the currency balances through a map from currency id to
 * pooled widget. ShowResourceWidgets filters the balances and hands the rest to
 * ShowResourceWidgetAsync, which reuses, spawns or despawns a widget and wires its info button to
 * an event. Init has to run first, because the event builder, the services and the pool manager
 * are unset until then. ClearResourceWidgets gives the spawned widgets back to the pool.
 */
#include "screens/warehouse/warehouse_inventory.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/level/level_helper.h"
#include "model/warehouse/warehouse.h"
#include "widgets/events/building_upgraded_event.h"

namespace Tavrin::Lumex {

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
    // Resources pass at once; other currencies need their id in currenciesInInventoryIds.
    if (!definition->IsResource() &&
        std::ranges::find(currenciesInInventoryIds, definition->Id) == currenciesInInventoryIds.end()) {
      continue;
    }
    if (balance.Amount < 1) {
      continue;
    }
    shown.push_back(ShowResourceWidgetAsync(balance.Amount, *definition));
  }
  for (Task<>& task : shown) {
    co_await std::move(task);
  }
}

Task<> WarehouseInventoryWidget::ShowResourceWidgetAsync(std::int32_t amount, CurrencyDefinition definition) {
  WarehouseResourceWidget* widget = nullptr;
  // An entry whose Ref has gone empty counts as missing, so a new widget is spawned and takes over
  // the entry.
  if (const auto found = resourceWidgets.find(definition.Id); found != resourceWidgets.end() && found->second) {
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
    resourceWidgets[definition.Id] = *widget;
  }
  // The trigger outlives this coroutine's frame, so it copies the pointer and the id instead of
  // referring to locals.
  EventBuilder* events = eventBuilder;
  const Id currency = definition.Id;
  widget->infoButton->AddEventTrigger(
      [events, currency] { events->FireEvent(ResourceDetailWindowOpenEvent(currency)); });
  co_await widget->UpdateWidget(services.Text(definition.Name), definition.Asset2DKey.Asset2DKey, amount,
                                definition.IsResource());
}

void WarehouseInventoryWidget::ClearResourceWidgets() {
  // Emptying the map first makes HasWidgets false before the first despawn, and the loop runs on a
  // local copy.
  const auto widgets = std::exchange(resourceWidgets, {});
  for (const auto& [id, widget] : widgets) {
    // Refs gone empty and widgets already despawned are passed over.
    if (auto* spawned = widget.Get(); spawned && spawned->IsSpawned()) {
      poolManager->Despawn(*spawned);
    }
  }
}

// Null means either no entry or an entry whose Ref is empty.
WarehouseResourceWidget* WarehouseInventoryWidget::WidgetOf(Id currencyDefinitionId) const {
  const auto found = resourceWidgets.find(currencyDefinitionId);
  return found == resourceWidgets.end() ? nullptr : found->second.Get();
}

}  // namespace Tavrin::Lumex
