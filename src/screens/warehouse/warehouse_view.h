// The warehouse screen's prefab: the close button, the info widget, the top bar's currencies and the inventory.
#pragma once

#include "screens/warehouse/warehouse_info_widget.h"
#include "screens/warehouse/warehouse_inventory.h"

namespace Tavrin::Lumex {

class WarehouseView : public GameView {
 public:
  Ref<UIButton> closeButton;
  Ref<WarehouseInfoWidget> infoWidget;
  // The screen's top-bar currencies.
  Ref<WidgetController> currencyWidgetController;
  // Shown while the inventory holds no widget.
  Ref<SceneObject> generalInfo;
  Ref<WarehouseInventoryWidget> warehouseInventoryWidget;
};
BOOST_DESCRIBE_STRUCT(WarehouseView, (),
                      (closeButton, infoWidget, currencyWidgetController, generalInfo, warehouseInventoryWidget))

}  // namespace Tavrin::Lumex
