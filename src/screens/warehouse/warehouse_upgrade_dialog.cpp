/*
 * Turns the prepared upgrade figures into the rows and labels of the dialog.
 * CreateWarehouseDialogData sets the frame and the confirm button, and takes its two columns from
 * the left and right helpers. Nothing here changes the warehouse or the balances; the services
 * supply texts, the player's level and whether a price can be paid.
 */
#include "screens/warehouse/warehouse_upgrade_dialog.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/level/level_helper.h"
#include "model/warehouse/warehouse.h"
#include "widgets/events/building_upgraded_event.h"

namespace Tavrin::Lumex {

NewTextRowDialogData WarehouseDialogHelper::CreateWarehouseDialogData(const WarehouseDialogPreData& data,
                                                                      const WarehouseServices& services) {
  NewTextRowDialogData dialog;
  dialog.DialogAssetKey = WarehouseConstants::WAREHOUSE_UPGRADE_POPUP_KEY;
  dialog.HeaderText = services.Text(WarehouseConstants::TEXT_UPGRADE_TITLE);
  dialog.ButtonKey = WarehouseConstants::WAREHOUSE_BUTTON_KEY;
  dialog.ConfirmLabelText = services.Text(WarehouseConstants::TEXT_UPGRADE);
  // The action and the button state pass through unchanged, so what confirming does is decided by
  // whoever fills the data.
  dialog.OnConfirmAction = data.OnConfirmAction;
  dialog.ConfirmButtonState = data.ConfirmButtonState;
  dialog.LeftTitleText = services.Text(WarehouseConstants::TEXT_REQUIEREMENTS);
  dialog.LeftTextRowData = GetLeftSideTextData(data, services);
  dialog.RightTitleText = services.Text(WarehouseConstants::TEXT_UPGRADE_TITLE);
  dialog.RightTextRowData = GetRightSideTextData(data, services);
  return dialog;
}

std::vector<TextRowData> WarehouseDialogHelper::GetLeftSideTextData(const WarehouseDialogPreData& data,
                                                                    const WarehouseServices& services) {
  std::vector<TextRowData> rows;
  // A requirement of 0 means none and gets no row. The comparison is strict: with a requirement of
  // 5, a player at level 4 sees the error style and one at level 5 the default.
  if (data.PlayerLevelRequirement != 0) {
    rows.push_back({.TextLeft = services.Text(WarehouseConstants::TEXT_PLAYER_LEVEL),
                    .TextRight = fmt::format("{}", data.PlayerLevelRequirement),
                    .ColorStateTextRight = services.PlayerLevel() < data.PlayerLevelRequirement
                                               ? TextStyleStates::Error
                                               : TextStyleStates::PrimaryDefault});
  }
  for (const auto& [iconKey, entry] : data.CurrencyRequirements) {
    // The warehouse names a price by its icon alone.
    rows.push_back(UpgradeRows::Price(iconKey, std::string(), entry.Amount, services.CanPay({entry})));
  }
  return rows;
}

std::vector<TextRowData> WarehouseDialogHelper::GetRightSideTextData(const WarehouseDialogPreData& data,
                                                                     const WarehouseServices& services) {
  return {
      UpgradeRows::Gain(fmt::format("{}{}", services.Text(WarehouseConstants::TEXT_LEVEL), data.CurrentWarehouseLevel),
                        std::to_string(data.NextWarehouseLevel)),
      UpgradeRows::Gain(fmt::format("{}{}", services.Text(WarehouseConstants::TEXT_CAPACITY), data.CurrentCapacity),
                        std::to_string(data.NextCapacity), WarehouseConstants::CAPACITY_ICON_DARK)};
}

}  // namespace Tavrin::Lumex
