#include "screens/warehouse/warehouse_registration.h"

#include "screens/warehouse/resource_detail.h"

namespace Tavrin::Lumex {

void AddWarehouseScreenBehaviours(BehaviourTypes& types) {
  types.Add<WarehouseResourceWidget>("WarehouseResourceWidget");
  types.Add<WarehouseInventoryWidget>("WarehouseInventoryWidget");
  types.Add<WarehouseInfoWidget>("WarehouseInfoWidget", {"upgradeButtonTextStyleChanger", "maxLevelInfoButton"});
  types.Add<WarehouseView>("WarehouseView", {"currencyWidgetController"});
  types.Add<ResourceDetailView>("ResourceDetailView");
}

void RegisterWarehouseScreens(ViewVortexManager& navigation) {
  navigation.RegisterDisplayable<WarehouseState>();
  navigation.RegisterDisplayable<ResourceDetailState>({.DisplayableType = DisplayableType::Window});
}

}  // namespace Tavrin::Lumex
