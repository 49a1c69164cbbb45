// The screen of one trade post. From it the player sends idle trains loaded with what the trade asks, collects the
// trains that are back with what it gives, and buys the post while it is locked. Every rule is the trade service's;
// the screen calls the trade client API and redraws.
#pragma once

#include <any>
#include <memory>
#include <optional>

#include "engine/scene/behaviour_types.h"
#include "screens/trade/trade_view_controller.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/train_list/train_scroll_sub_state_controller.h"
#include "world/environment/destinations/trade_destination_environment.h"

namespace Tavrin::Lumex {

namespace TradeScreenTexts {
inline constexpr const char* TrainsHeader = "UI/States/Destination/TrainsHeader/Trade";
inline constexpr const char* UnlockButtonSuffix = "_UnlockButton";
}  // namespace TradeScreenTexts

class TradeDestinationState final : public ADestinationState<TradeDestinationViewController> {
 public:
  static constexpr const char* Trigger = "TradeDestinationScreen";

  TradeDestinationState(ViewVortexManager& manager, TradeScreenServices services);
  ~TradeDestinationState() override;

  void OnTimerTick() override;

  // The destination shown, once an entry has finished; null before.
  const TradeDestination* Shown() const;

 protected:
  Task<> Open(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnTrainCollect(const TrainWidgetOnCollectEvent& event) override;
  // Trade trips are not sped up: their cards offer no speed-up.
  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& /*event*/) override {}

 private:
  Task<> SendTrain(TrainWidgetSendEvent event) override;
  Task<> CollectTrain(TripEnd end);
  Task<> OnUnlockTradeDestinationClick();
  Task<> Tick();
  void ShowToast(const std::string& error, ToastType type) const;
  TripAnalytics Trip() const;

  TradeScreenServices services;
  Id destinationId = 0;
  std::optional<TradeDestinationDefinition> definition;
  bool ticking = false;
};

// Registers "TradeDestinationState", which opens with a TradeDestinationScreenOpenEvent. What the services leave unset
// each new screen takes from the common locator.
void RegisterTradeDestinationScreen(ViewVortexManager& navigation, TradeScreenServices services = {});
void AddTradeDestinationScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
