/*
 * Builds the warehouse row and its capacity bar from the cached balances and stock. An update of a
 * list without counters spawns them, one with counters recounts them, and a change of the capacity
 * bonus redraws the bar alone. Listing the currencies has effects of its own: it removes counters
 * that ran out and switches the empty text. Opening and closing run apart from this, through two
 * animator triggers and a delayed switch-off.
 */
#include "widgets/top_bar/warehouse_widget.h"

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "model/warehouse/warehouse.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

void ProgressBarAmount::SetProgressBar(std::string first, std::string second, float fraction) {
  firstText->SetText(std::move(first));
  secondText->SetText(std::move(second));
  progressBar->SetValue(fraction, Notify::No);
}

std::string WarehouseBarText::Held(std::int64_t held, std::int64_t reserved) {
  auto text = fmt::format("{}", held);
  // With 40 held and 55 reserved the text is "40 (+15)", the bracket in green. With reserved at or
  // below held it is just "40", so no zero or negative figure appears.
  if (reserved - held >= 1) {
    text += fmt::format("<color=#149B1F> (+{})</color>", reserved - held);
  }
  return text;
}

Task<glm::vec2> WarehouseWidgetController::GetPosition(CurrencyDefinition /*definition*/) {
  co_return glm::vec2(warehouseBtn->Control().Object().WorldPosition());
}

std::vector<CurrencyBinding> WarehouseWidgetController::GetCurrencies(const std::vector<Id>& /*excluded*/) {
  std::vector<CurrencyBinding> result;
  if (Services().Balances && Services().Definitions) {
    for (const Currency& balance : Services().Balances->All()) {
      const auto* definition = Services().Definitions->Find<CurrencyDefinition>(balance.CurrencyDefinitionId);
      if (!definition) {
        Log().Error("Could not find currency definition with id: {0}", balance.CurrencyDefinitionId);
        continue;
      }
      if (!definition->IsResource()) {
        continue;
      }
      if (balance.Amount < 1) {
        // The counter has to go here: RecountAll visits only the currencies listed, and would
        // leave this one standing at its last amount.
        if (ContainsWidget(definition->Id)) {
          Despawn(definition->Id);
        }
        continue;
      }
      result.push_back({.Currency = balance, .CurrencyDefinition = definition});
    }
  }
  if (emptyText) {
    emptyText->SetActive(result.empty());
  }
  return result;
}

void WarehouseWidgetController::UpdateProgressBar() {
  // The services may be handed over after the start; the bar follows the stock that it shows.
  if (Services().Stock != nullptr && Services().Stock != watchedStock) {
    // Remembered so that later updates do not subscribe again. The callback comes back into this
    // method and finds the same stock.
    watchedStock = Services().Stock;
    watchedStock->CapacityBonusChanged.Subscribe(*this, [this] { UpdateProgressBar(); });
  }
  if (!Services().Balances || !Services().Definitions || !Services().Stock || !Services().Stock->TheWarehouse()) {
    return;
  }
  std::int64_t held = 0;
  for (const Currency& balance : Services().Balances->All()) {
    const auto* definition = Services().Definitions->Find<CurrencyDefinition>(balance.CurrencyDefinitionId);
    if (definition && definition->IsResource()) {
      held += balance.Amount;
    }
  }
  const Warehouse& warehouse = *Services().Stock->TheWarehouse();
  const std::int64_t total = TotalCapacity(warehouse, Services().Stock->CapacityBonus());
  // The fill follows the reserved capacity while the first label starts with the units held: 40
  // held, 55 reserved and a total of 100 draw the bar at 0.55, beside "40 (+15)" and "100".
  const std::int64_t reserved = warehouse.ReservedCapacity;
  // A warehouse without room shows an empty bar rather than dividing by nothing.
  const float fraction = total > 0 ? static_cast<float>(reserved) / static_cast<float>(total) : 0.0f;
  progressBarAmount->SetProgressBar(WarehouseBarText::Held(held, reserved), fmt::format("{}", total), fraction);
}

Task<> WarehouseWidgetController::Spawn() {
  // Clearing the list switches the object off, so each fill and each update switches it on again.
  Object().SetActive(true);
  UpdateProgressBar();
  co_await GetWidgetsSorted(GetCurrencies(excludeCurrencies));
  warehouseBtn->AddEventTrigger([this] {
    if (auto* events = Events()) {
      events->FireEvent(WarehouseScreenOpenEvent{});
    }
  });
}

Task<> WarehouseWidgetController::OnUpdate() {
  Object().SetActive(true);
  UpdateProgressBar();
  co_await RecountAll(GetCurrencies(excludeCurrencies));
}

void WarehouseWidgetController::Start() {
  if (collapseButton) {
    collapseButton->Clicked.Subscribe(*this, [this] { Close(); });
  }
}

void WarehouseWidgetController::Open() {
  animator->SetEnabled(true);
  // A trigger the animator could not take yet would undo this one later.
  animator->ResetTrigger(CollapseTrigger);
  animator->SetTrigger(ExpandTrigger);
  isShown = true;
}

void WarehouseWidgetController::Close() {
  animator->ResetTrigger(ExpandTrigger);
  animator->SetTrigger(CollapseTrigger);
  isShown = false;
  Detach(DisableAfterHide());
}

Task<> WarehouseWidgetController::DisableAfterHide() {
  co_await Loop().Delay(DisableDelay);
  // Read after the delay, not before it: a widget opened again in the meantime has set the flag
  // back and keeps its animator running.
  if (!isShown) {
    animator->SetEnabled(false);
  }
}

}  // namespace Tavrin::Lumex
