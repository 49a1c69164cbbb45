// The screens that every destination screen and the factory lead to: the warehouse and the shop from their top-bar
// counters, and the producer of a missing resource. A screen that this game does not have opens nothing.
#pragma once

#include "framework/navigation/displayable.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

class ADestinationRoutes : public Displayable {
 public:
  using Displayable::Displayable;

 protected:
  // Listens for the shop, warehouse and resource-producer events.
  void AddRouteListeners(EventBuilder& events);

  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  void OnWarehouseOpenEvent(const WarehouseScreenOpenEvent& event);
  // Shows the screen of the producer, with its open event.
  void OpenResourceDestination(const OpenResourceDestinationEvent& event);
};

}  // namespace Tavrin::Lumex
