/*
 * Turns three screen events into openings, each handed to ShowIfRegistered. Nothing is heard until
 * AddRouteListeners has run, which ADestinationState does in its OnEventRegister.
 */
#include "widgets/destination/destination_routes.h"

#include "framework/navigation/view_vortex_manager.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

void ADestinationRoutes::AddRouteListeners(EventBuilder& events) {
  events.AddListeners(*this, &ADestinationRoutes::OnWarehouseOpenEvent, &ADestinationRoutes::OnOpenShopWindow,
                      &ADestinationRoutes::OpenResourceDestination);
}

void ADestinationRoutes::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ShopOpening(event));
}

void ADestinationRoutes::OnWarehouseOpenEvent(const WarehouseScreenOpenEvent& event) {
  ShowIfRegistered(OpeningOf(event));
}

void ADestinationRoutes::OpenResourceDestination(const OpenResourceDestinationEvent& event) {
  // The event already carries its destination, so unlike the other two handlers this one builds no
  // opening.
  ShowIfRegistered(event.Destination);
}

}  // namespace Tavrin::Lumex
