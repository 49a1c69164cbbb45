/*
 * Fills the warehouse counter and the currency counters from the stock, and tells fly-outs where
 * to land. Show keeps the services and the currency list that the later Refresh and PositionOf
 * calls work from. A currency's place in that list is also the index of its counter.
 */
#include "widgets/destination_top_bar.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

namespace {
constexpr const char* WarehouseIcon = "Icon_Warehouse";
}  // namespace

Task<> DestinationTopBar::Show(DestinationServices screenServices, std::vector<Id> currencies) {
  services = std::move(screenServices);
  shown = std::move(currencies);
  // Currencies beyond the last counter are dropped: of five named with three counters, the first
  // three stay.
  shown.resize(std::min(shown.size(), currencyWidgets.size()));
  co_await Refresh();
}

Task<> DestinationTopBar::Refresh() {
  if (!services.Stock) {
    co_return;
  }
  if (const auto& warehouse = services.Stock->TheWarehouse()) {
    const auto capacity = static_cast<int>(TotalCapacity(*warehouse, services.Stock->CapacityBonus()));
    co_await warehouseWidget->Setup(warehouse->ReservedCapacity, WarehouseIcon, true, capacity);
  }
  for (std::size_t index = 0; index < currencyWidgets.size(); ++index) {
    auto* widget = currencyWidgets[index].Get();
    if (!widget) {
      continue;
    }
    widget->Object().SetActive(index < shown.size());
    // Counters past the list were just hidden and need no balance.
    if (index >= shown.size()) {
      continue;
    }
    const auto* definition = services.Definitions->Find<CurrencyDefinition>(shown[index]);
    const int balance = static_cast<int>(services.Stock->Balances().Get(shown[index]).Amount);
    co_await widget->Setup(balance, definition ? definition->Asset2DKey.Asset2DKey : std::string());
  }
}

void DestinationTopBar::Clear() {
  // The counters keep their look until the next Refresh, but PositionOf now answers with the
  // warehouse counter for every currency.
  shown.clear();
}

glm::vec2 DestinationTopBar::PositionOf(Id currencyId) const {
  const auto found = std::ranges::find(shown, currencyId);
  if (found != shown.end()) {
    if (auto* widget = currencyWidgets[static_cast<std::size_t>(found - shown.begin())].Get()) {
      return widget->GetPosition();
    }
  }
  return warehouseWidget->GetPosition();
}

}  // namespace Tavrin::Lumex
