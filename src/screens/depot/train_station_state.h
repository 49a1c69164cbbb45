// The depot: for one map of the active continent at a time, a card for each train the player owns there, and after
// them one card for each of the map's trains still to be won. A tab per map switches between maps; a card opens the
// train's detail screen. The screen fills the window: the map is not drawn while it is open.
#pragma once

#include "screens/depot/train_station_view_controller.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

class TrainStationState : public DisplayableOf<TrainStationViewController> {
 public:
  TrainStationState(ViewVortexManager& manager, DepotScreenServices services);

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnFocusGained(TransitionInfoPtr /*info*/) override { return Open(); }

 private:
  Task<> Open();
  void OnClose(const ScreenCloseEvent& event);
  void OnTrainDetailOpen(const TrainDetailOpenEvent& event);
  Task<> OnSelectRegionTab(SelectRegionTabEvent event);
  void OnOpenShop(const ShopScreenOpenEvent& event);
  // Offers the next depot slot for its price, and buys it when the player confirms.
  void OnBuyTrainSlot(const BuyTrainSlotEvent& event);
  Task<> BuyTrainSlot();

  DepotScreenServices services;
};

}  // namespace Tavrin::Lumex
