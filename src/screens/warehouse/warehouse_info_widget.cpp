/*
 * Shows the warehouse's level and capacity and works out what its upgrade button offers. Load
 * writes the numbers first, then switches between the button and the max level note, then sets the
 * button's state and its two sections. The last two steps rest on NextRow, whose null result means
 * that there is no upgrade to show.
 */
#include "screens/warehouse/warehouse_info_widget.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/level/level_helper.h"
#include "model/warehouse/warehouse.h"
#include "screens/warehouse/warehouse_upgrade_dialog.h"
#include "widgets/events/building_upgraded_event.h"

namespace Tavrin::Lumex {

void WarehouseInfoWidget::UpdateInfo(std::int32_t level, std::int64_t usedCapacity, std::int64_t totalCapacity) {
  // The upper end goes in before the value, so that 80 used of a new total of 100 is not measured
  // against an old end of 50.
  capacitySlider->Item().SetProperty("to", static_cast<double>(totalCapacity));
  capacitySlider->SetValue(static_cast<float>(usedCapacity), Notify::No);
  levelNumberText->SetText(fmt::format("{}", level));
  capacityCurrentText->SetText(fmt::format("{}", usedCapacity));
  capacityAllText->SetText(fmt::format("{}", totalCapacity));
}

// Leaves the used amount as last shown, both text and slider value, so it fits only when the stock
// has not changed.
void WarehouseInfoWidget::UpdateInfo(std::int32_t level, std::int64_t totalCapacity) {
  levelNumberText->SetText(fmt::format("{}", level));
  capacityAllText->SetText(fmt::format("{}", totalCapacity));
  capacitySlider->Item().SetProperty("to", static_cast<double>(totalCapacity));
}

// Null has three causes: no definition, no warehouse, or no level above the current one.
const WarehouseLevelDefinition* WarehouseInfoWidgetHelper::NextRow() const {
  const WarehouseDefinition* definition = services.FindWarehouseDefinition();
  const auto& warehouse = services.warehouseApi->Stock().TheWarehouse();
  return definition && warehouse ? FindNextLevel(definition->WarehouseLevelDefinitions, warehouse->Level) : nullptr;
}

Task<> WarehouseInfoWidgetHelper::Load(std::int32_t level, std::int64_t used, std::int64_t total) {
  infoWidget->UpdateInfo(level, used, total);
  ShowMaxLevel();
  co_await SetUpgradeButton();
}

void WarehouseInfoWidgetHelper::ShowMaxLevel() {
  // Without this check a missing definition would look like the highest level, as NextRow returns
  // null for both.
  if (services.FindWarehouseDefinition() == nullptr) {
    return;
  }
  const bool hasNext = NextRow() != nullptr;
  infoWidget->upgradeButton->Object().SetActive(hasNext);
  if (auto* note = infoWidget->maxLevelInfoButton.Get()) {
    note->Object().SetActive(!hasNext);
    note->label->SetText(services.Text(WarehouseConstants::TEXT_MAX_LEVEL));
  }
}

// The state comes from CanLevelUp alone; SetupUpgradeButton changes just the texts, icon and
// colour.
Task<> WarehouseInfoWidgetHelper::SetUpgradeButton() {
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
  // A copy, since the row is still read after the waits below.
  const WarehouseLevelDefinition row = *next;
  UIIconStrokeSectionsButton& button = *infoWidget->upgradeButton;
  TextStyleChanger* style = infoWidget->upgradeButtonTextStyleChanger.Get();
  // A row was found, so NextRow has already seen a warehouse to dereference. Going from 150 to 200
  // shows "+50".
  const std::int32_t gain = row.ResourceCapacity - services.warehouseApi->Stock().TheWarehouse()->ResourceCapacity;
  co_await button.SetupFirstSection(services.Text(WarehouseConstants::TEXT_UPGRADE), WarehouseConstants::CAPACITY_ICON,
                                    fmt::format("+{}", gain));
  // The level requirement comes before the price: a player at level 4 facing a row for level 6
  // sees the requirement with 6 in the error style, and no price.
  if (services.PlayerLevel() < row.PlayerLevelRequirement) {
    if (style) {
      style->SwitchColorState(TextStyleStates::Error);
    }
    co_await button.SetupSecondSection(
        {}, fmt::format("{} {}", services.Text(WarehouseConstants::TEXT_REQUIRED_PLAYER_LEVEL),
                        row.PlayerLevelRequirement));
    co_return;
  }
  // An empty price has to leave here, because front() below needs at least one entry.
  if (row.UpgradePrice.empty()) {
    if (style) {
      style->SwitchColorState(TextStyleStates::Normal);
    }
    co_await button.SetupSecondSection({}, {});
    co_return;
  }
  // Each entry is tested on its own, and the first the player can pay is shown. If entry one costs
  // 50 with 20 held and entry two costs 10 with 30 held, the button shows 10 in the normal style;
  // if neither can be paid, it shows 50 in the error style.
  const auto affordable = std::ranges::find_if(
      row.UpgradePrice, [&](const CurrencyTransactionDefinition& entry) { return services.CanPay({entry}); });
  const CurrencyTransactionDefinition& shown =
      affordable != row.UpgradePrice.end() ? *affordable : row.UpgradePrice.front();
  const CurrencyDefinition* currency = services.FindCurrency(shown.DefinitionId());
  if (currency == nullptr) {
    co_return;
  }
  if (style) {
    style->SwitchColorState(affordable != row.UpgradePrice.end() ? TextStyleStates::Normal : TextStyleStates::Error);
  }
  co_await button.SetupSecondSection(currency->Asset2DKey.Asset2DKey, fmt::format("{}", shown.Amount));
}

}  // namespace Tavrin::Lumex
