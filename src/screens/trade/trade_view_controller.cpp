/*
 * Empties the trade card before the base class carries out the rest of the leave, and hands a new
 * card's view model to the widget, finishing once the widget has taken it.
 */
#include "screens/trade/trade_view_controller.h"

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {

TradeDestinationViewController::~TradeDestinationViewController() {
  EndLifetime();
}

Task<> TradeDestinationViewController::OnTransitionOut(TransitionInfoPtr info) {
  View()->tradeDestinationWidget->Clear();
  co_await ADestinationViewController::OnTransitionOut(std::move(info));
}

Task<> TradeDestinationViewController::SetTradeDestinationCard(TradeDestinationCardViewModel model) {
  co_await View()->tradeDestinationWidget->SetData(std::move(model));
}

}  // namespace Tavrin::Lumex
