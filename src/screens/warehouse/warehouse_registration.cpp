/*
 * Enters the warehouse behaviours in the scene's type table and the two states in navigation, the
 * detail state as a window.
 */
#include "screens/warehouse/warehouse_registration.h"

#include "screens/warehouse/resource_detail.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void AddWarehouseScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<WarehouseResourceWidget, WarehouseInventoryWidget, ResourceDetailView>(types);
  // The names listed here are fields that the warehouse code tests for null before use.
  types.Add<WarehouseInfoWidget>("WarehouseInfoWidget", {"upgradeButtonTextStyleChanger", "maxLevelInfoButton"});
  types.Add<WarehouseView>("WarehouseView", {"currencyWidgetController"});
}

void RegisterWarehouseScreens(ViewVortexManager& navigation) {
  navigation.RegisterDisplayable<WarehouseState>();
  navigation.RegisterDisplayable<ResourceDetailState>({.DisplayableType = DisplayableType::Window});
}

}  // namespace Tavrin::Lumex
