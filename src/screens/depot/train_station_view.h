// The depot screen's events and view: a row of tabs, one per map of the active continent, over the cards of the
// selected map's trains, with the currency bar and the close button.
#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe.hpp>

#include "model/map/continent.h"
#include "screens/depot/train_card.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

// A tab press: the map whose trains to show.
struct SelectRegionTabEvent {
  std::shared_ptr<const Map> SelectedMap;
};

// The slot counter's press: the next slot of the active map's depot is offered for its price.
struct BuyTrainSlotEvent {};

// A card press, and the open data of the train detail screen.
struct TrainDetailOpenEvent {
  std::int64_t TrainDefinitionId = 0;
  std::int64_t MapDefinitionId = 0;
};

// One map's tab: its name and number, and a mark when one of its trains can be upgraded or evolved.
class TrainStationTabPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "TrainStationTab_DioramaNumber";

  Ref<Label> text;
  Ref<UIButton> btn;
  Ref<Animator> animator;
  Ref<Label> dioramaNumberText;
  Ref<Animator> notification;

  // The map the tab shows.
  std::shared_ptr<const Map> TabMap;

  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(TrainStationTabPoolable, (), (text, btn, animator, dioramaNumberText, notification))

class TrainStationView : public GameView {
 public:
  Ref<UIButton> CloseButton;
  Ref<SceneObject> InUseCardContainer;
  Ref<CurrencyInteractiveWidgetController> CurrencyWidgetController;
  Ref<SceneObject> TabContainer;
  // The active map's depot slots and the button that buys the next.
  Ref<TrainDispatcherWidget> SlotCounter;
};
BOOST_DESCRIBE_STRUCT(TrainStationView, (),
                      (CloseButton, InUseCardContainer, CurrencyWidgetController, TabContainer, SlotCounter))

}  // namespace Tavrin::Lumex
