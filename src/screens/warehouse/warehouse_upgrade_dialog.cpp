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
  if (data.PlayerLevelRequirement != 0) {
    rows.push_back({.TextLeft = services.Text(WarehouseConstants::TEXT_PLAYER_LEVEL),
                    .TextRight = fmt::format("{}", data.PlayerLevelRequirement),
                    .ColorStateTextRight = services.PlayerLevel() < data.PlayerLevelRequirement
                                               ? TextStyleStates::Error
                                               : TextStyleStates::PrimaryDefault});
  }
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
  return {
      {.TextLeft = fmt::format("{}{} > ", services.Text(WarehouseConstants::TEXT_LEVEL), data.CurrentWarehouseLevel),
       .TextRight = fmt::format("<b>{}</b>", data.NextWarehouseLevel),
       .ColorStateTextRight = TextStyleStates::Success},
      {.IconKey = WarehouseConstants::CAPACITY_ICON_DARK,
       .TextLeft = fmt::format("{}{} > ", services.Text(WarehouseConstants::TEXT_CAPACITY), data.CurrentCapacity),
       .TextRight = fmt::format("<b>{}</b>", data.NextCapacity),
       .ColorStateTextRight = TextStyleStates::Success}};
}

}  // namespace Tavrin::Lumex
