// The one registry of the top-bar lists on screen. A screen registers its view's lists when it comes in, refreshes
// them after anything that changes balances, and clears and unregisters them when it goes; currency fly-to effects ask
// it where a currency's counter stands. It also keeps the amounts last shown, which every list counts from.
//
//   manager.RegisterWidgetController(*view.currencyWidgetController, Events());
//   co_await manager.Refresh();
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "base/async/task.h"
#include "base/types/ordered_map.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

class CurrencyWidgetsManager {
 public:
  explicit CurrencyWidgetsManager(TopBarServices services = {}) : services(std::move(services)) {}

  // Keyed by the list's object name; a second list of a registered name is not kept, and both get the bus.
  void RegisterWidgetController(WidgetController& controller, EventBuilder& events);
  void UnregisterWidgetController(WidgetController& controller);
  // Updates every registered list, all together.
  Task<> Refresh(Count count = Count::AfterLanding);
  // Empties every registered list; they stay registered.
  void Clear();
  // Where a fly-to of the currency ends: its counter in the interactive currency list, else the warehouse for a
  // resource it lists, else the interactive list showing it for a moment; none without an interactive list first.
  Task<std::optional<glm::vec2>> GetWidgetPosition(CurrencyDefinition definition);
  WidgetController* GetController(const std::string& name) const;

  const TopBarServices& Services() const { return services; }

 private:
  WidgetController* FirstOfType(CurrencyType type) const;

  TopBarServices services;
  OrderedMap<std::string, Ref<WidgetController>> controllers;
  ShownAmounts lastAnimatedValues;
};

}  // namespace Tavrin::Lumex
