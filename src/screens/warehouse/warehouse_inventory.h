// The warehouse screen's inventory: one pooled widget per resource the player holds, and per currency the screen lists
// besides, whose info button opens the resource's detail window.
#pragma once

#include "screens/warehouse/warehouse_services.h"

namespace Tavrin::Lumex {

class WarehouseResourceWidget : public Pooling::Poolable {
 public:
  Ref<Label> resourceAmount;
  Ref<Label> resourceName;
  Ref<UIButton> infoButton;
  Ref<UIIconStrokeGroup> strokeGroup;

  Task<> UpdateWidget(std::string currencyName, std::string asset2DKey, std::int32_t currencyAmount, bool canBeSold);
  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(WarehouseResourceWidget, (), (resourceAmount, resourceName, infoButton, strokeGroup))

class WarehouseInventoryWidget : public Behaviour {
 public:
  // Currencies, not resources, that the list shows as well.
  std::vector<Id> currenciesInInventoryIds;
  Ref<SceneObject> resourcesContainer;

  void Init(EventBuilder& events, WarehouseServices services);
  // One widget per held resource and listed currency, in balance order.
  Task<> ShowResourceWidgets();
  // An amount of 0 removes the widget.
  Task<> ShowResourceWidgetAsync(std::int32_t amount, CurrencyDefinition definition);
  bool HasWidgets() const { return !resourceWidgets.empty(); }
  void ClearResourceWidgets();
  WarehouseResourceWidget* WidgetOf(Id currencyDefinitionId) const;
  std::size_t WidgetCount() const { return resourceWidgets.size(); }

 private:
  EventBuilder* eventBuilder = nullptr;
  WarehouseServices services;
  std::shared_ptr<Pooling::PoolManager> poolManager;
  std::map<Id, Ref<WarehouseResourceWidget>> resourceWidgets;
};
BOOST_DESCRIBE_STRUCT(WarehouseInventoryWidget, (), (currenciesInInventoryIds, resourcesContainer))

}  // namespace Tavrin::Lumex
