// The top bar of a destination screen: how full the warehouse is, and the player's balances of the currencies the
// screen names, each on its own counter. The screen names them when it opens and refreshes them after each action.
#pragma once

#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/id.h"
#include "base/ref.h"
#include "base/task.h"
#include "engine/scene/behaviour.h"
#include "widgets/destination_services.h"
#include "widgets/value_widgets.h"

namespace Tavrin::Lumex {

class DestinationTopBar : public Behaviour {
 public:
  Ref<CurrencyWidget> warehouseWidget;
  // As many counters as a screen may name currencies; those not named hide.
  std::vector<Ref<CurrencyWidget>> currencyWidgets;

  Task<> Show(DestinationServices services, std::vector<Id> currencies);
  Task<> Refresh();
  void Clear();
  // Where a currency's counter stands, for fly-outs; the warehouse counter for a resource without its own.
  glm::vec2 PositionOf(Id currencyId) const;

 private:
  DestinationServices services;
  std::vector<Id> shown;
};
BOOST_DESCRIBE_STRUCT(DestinationTopBar, (), (warehouseWidget, currencyWidgets))

}  // namespace Tavrin::Lumex
