// The screens that every destination screen and the factory lead to: the warehouse and the shop from their top-bar
// counters, and the producer of a missing resource. A screen that this game does not have opens nothing.
#pragma once

#include <any>
#include <string>

#include "framework/navigation/displayable.h"
#include "widgets/events/screen_events.h"
#include "widgets/events/screen_names.h"

namespace Tavrin::Lumex {

class ADestinationRoutes : public Displayable {
 public:
  using Displayable::Displayable;

 protected:
  // Listens for the shop, warehouse and resource-producer events.
  void AddRouteListeners(EventBuilder& events);

  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  void OnWarehouseOpenEvent(const WarehouseScreenOpenEvent& event);
  // Shows the screen that the carried open event names, with that event; an empty one does nothing.
  void OpenResourceDestination(const OpenResourceDestinationEvent& event);
  void ShowIfRegistered(const std::string& screen, std::any data);
};

}  // namespace Tavrin::Lumex
