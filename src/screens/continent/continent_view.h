// The continent screen's view: the picture of the continent with its pins, the list of map cards, the destination
// panel of the picked map, and the top bar with the currencies, the warehouse, the dispatchers and the factory.
#pragma once

#include <map>
#include <string>

#include <boost/describe.hpp>

#include "framework/navigation/displayable.h"
#include "screens/continent/map_cards.h"
#include "screens/continent/map_destination_widget.h"
#include "widgets/controls/train_dispatcher_widget.h"
#include "widgets/top_bar/currency_widgets_manager.h"
#include "widgets/top_bar/warehouse_widget.h"

namespace Tavrin::Lumex {

class ContinentView : public GameView {
 public:
  Ref<UIButton> closeScreenBtn;
  // The continent's picture is spawned under it.
  Ref<SceneObject> worldMapContainer;
  // The column of map cards.
  Ref<SceneObject> mapContinentWidgetContainer;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<WarehouseWidgetController> warehouseWidgetController;
  Ref<MapDestinationWidget> mapDestinationWidget;
  Ref<UIButton> factoryBtn;
  Ref<TrainDispatcherExpandableWidget> trainDispatcherWidget;
  Ref<ScrollView> rect;

  // The picture of the continent named by that key, from the pool unless it is the one shown.
  Task<ContinentComponent*> LoadContinentComponent(std::string assetKey);
  // The map's card, made once per map name and loaded again on every call.
  Task<MapContinentWidget*> LoadContinentWidgets(MapDefinition definition, EventBuilder* events,
                                                 ContinentMapPinState state, const ITextsApi* texts);
  // The first card that is open; null when none is.
  MapContinentWidget* GetCurrentlyOpenMapWidget() const;

  void Initialize(Pooling::PoolManager& pool) { poolManager = &pool; }
  const std::map<std::string, Ref<MapContinentWidget>, std::less<>>& MapContinentWidgets() const {
    return mapContinentWidgets;
  }
  ContinentComponent* CurrentContinent() const { return currentContinentComponent.Get(); }

  // While true the map list is laid out again every frame, so that it follows the cards' size animations.
  bool UpdateLayout = false;

  void Update() override;

 private:
  Pooling::PoolManager* poolManager = nullptr;
  std::map<std::string, Ref<MapContinentWidget>, std::less<>> mapContinentWidgets;
  Ref<ContinentComponent> currentContinentComponent;
  std::string currentContinentAssetKey;
};
BOOST_DESCRIBE_STRUCT(ContinentView, (),
                      (closeScreenBtn, worldMapContainer, mapContinentWidgetContainer, currencyWidgetController,
                       warehouseWidgetController, mapDestinationWidget, factoryBtn, trainDispatcherWidget, rect))

}  // namespace Tavrin::Lumex
