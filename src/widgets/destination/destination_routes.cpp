#include "widgets/destination/destination_routes.h"

#include "framework/navigation/view_vortex_manager.h"

namespace Tavrin::Lumex {

void ADestinationRoutes::AddRouteListeners(EventBuilder& events) {
  events.AddListener(*this, &ADestinationRoutes::OnWarehouseOpenEvent);
  events.AddListener(*this, &ADestinationRoutes::OnOpenShopWindow);
  events.AddListener(*this, &ADestinationRoutes::OpenResourceDestination);
}

void ADestinationRoutes::OnOpenShopWindow(const ShopScreenOpenEvent& event) {
  ShowIfRegistered(ScreenNames::Shop, ShopScreenArguments{event.ScreenType, event.DefinitionName});
}

void ADestinationRoutes::OnWarehouseOpenEvent(const WarehouseScreenOpenEvent& event) {
  ShowIfRegistered(WarehouseScreenOpenEvent::Screen, event);
}

void ADestinationRoutes::OpenResourceDestination(const OpenResourceDestinationEvent& event) {
  std::visit(
      [this]<typename T>(const T& open) {
        if constexpr (!std::is_same_v<T, std::monostate>) {
          ShowIfRegistered(T::Screen, open);
        }
      },
      event.DestinationOpenEvent);
}

void ADestinationRoutes::ShowIfRegistered(const std::string& screen, std::any data) {
  if (Navigation().IsRegistered(screen)) {
    ShowDisplayable(screen, std::move(data));
  }
}

}  // namespace Tavrin::Lumex
