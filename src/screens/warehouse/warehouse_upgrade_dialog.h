// The warehouse's upgrade dialog: the requirements to the left, the gains to the right.
#pragma once

#include "screens/warehouse/warehouse_services.h"

namespace Tavrin::Lumex {

// The inputs of the upgrade dialog.
struct WarehouseDialogPreData {
  std::int32_t PlayerLevelRequirement = 0;
  // One entry per price entry of the next level, in the price's order, under its currency's icon key.
  std::vector<std::pair<std::string, CurrencyTransactionDefinition>> CurrencyRequirements;
  std::int32_t CurrentCapacity = 0;
  std::int32_t NextCapacity = 0;
  std::int32_t CurrentWarehouseLevel = 0;
  std::int32_t NextWarehouseLevel = 0;
  UIButtonState ConfirmButtonState = UIButtonState::Default;
  std::function<void()> OnConfirmAction;
};

namespace WarehouseDialogHelper {
NewTextRowDialogData CreateWarehouseDialogData(const WarehouseDialogPreData& data, const WarehouseServices& services);
// The requirements: the player level, when one is needed, then each price entry.
std::vector<TextRowData> GetLeftSideTextData(const WarehouseDialogPreData& data, const WarehouseServices& services);
// The gains: the level and the room.
std::vector<TextRowData> GetRightSideTextData(const WarehouseDialogPreData& data, const WarehouseServices& services);
}  // namespace WarehouseDialogHelper

// Both states take input: a player who cannot upgrade still reaches the dialog, and from it the shop.
inline UIButtonState GetButtonState(bool canUpgrade) {
  return canUpgrade ? UIButtonState::Default : UIButtonState::DisabledWithInteraction;
}

}  // namespace Tavrin::Lumex
