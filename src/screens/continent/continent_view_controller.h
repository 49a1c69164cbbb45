// The continent screen's view controller: it wires the top bar, the close and factory buttons and the dispatcher
// widget on entry, loads the continent's picture, the map cards and the destination panel for the map picked, and
// hands the map back to the player's taps when the screen goes.
#pragma once

#include <functional>
#include <string>

#include <boost/describe.hpp>

#include "client/factory/factory_api.h"
#include "client/map/continent_api.h"
#include "client/mine/mine_api.h"
#include "client/refinery/refinery_api.h"
#include "client/train/train_dispatcher_api.h"
#include "client/user/user_api.h"
#include "screens/continent/continent_view.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"

namespace Tavrin::Lumex {

// What the continent screen works with; unset members are taken from the common locator.
struct ContinentScreenServices {
  DestinationServices Common;
  ContinentApi* Continent = nullptr;
  MineApi* Mines = nullptr;
  RefineryApi* Refineries = nullptr;
  FactoryApi* Factory = nullptr;
  TrainDispatcherApi* Dispatchers = nullptr;
  UserApi* Users = nullptr;

  std::int64_t PlayerLevel() const { return Common.PlayerLevel ? Common.PlayerLevel() : 0; }
  ContinentWidgetServices Widgets() const {
    return {.Mines = Mines,
            .Refineries = Refineries,
            .Definitions = Common.Definitions,
            .Clock = Common.Clock,
            .Pool = Common.Pool};
  }
};
BOOST_DESCRIBE_STRUCT(ContinentScreenServices, (), (Common, Continent, Mines, Refineries, Factory, Dispatchers, Users))

class ContinentViewController final : public ViewController<ContinentView> {
 public:
  explicit ContinentViewController(ContinentScreenServices* services) : services(services) {}
  ~ContinentViewController() override { EndLifetime(); }

  // Refreshes the dispatcher widget and the top bar.
  Task<> UpdateWidgets();
  Task<> LoadContinentMap(Map map, ContinentDefinition continent);
  Task<> LoadDestinationWidget(Map map);
  // Scrolls the map list to its top.
  void SetVerticalLayoutGroupPosition();

  ContinentView& TheView() const { return *View(); }

 protected:
  std::string OnGetViewKey() const override { return "ContinentMapView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  // Presses the open card's open button, which selects the map shown.
  void OnBackButton() override;

 private:
  void RefreshDispatcherWidget();

  ContinentScreenServices* services;
};

}  // namespace Tavrin::Lumex
