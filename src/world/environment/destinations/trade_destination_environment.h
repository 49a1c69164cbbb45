// The map's trade destinations: each on its spawn point, its pin showing the goods the trade costs and whether the
// post is locked, a train waits to be collected, one is on its way, or the player cannot pay a trade yet; a tap opens
// the post or, while a train waits, collects it.
#pragma once

#include "client/trade/trade_destination_cache.h"
#include "client/warehouse/client_stock.h"
#include "model/common/definition_set.h"
#include "model/trade/trade_destination.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

// Opens the trade destination screen for the destination of `Id`.
using TradeDestinationScreenOpenEvent = ScreenOpenEvent<"TradeDestinationState">;
namespace ScreenNames {
inline constexpr auto TradeDestination = TradeDestinationScreenOpenEvent::Screen;
}  // namespace ScreenNames

// Sent while a trade destination's pin shows a train waiting to be collected.
using PinTradeDestinationCollectEvent = PinCollectEvent<TradeDestination>;

class TradeDestinationEnvironmentSubSystem final
    : public AEnvironmentSubSystem<TradeDestinationScreenOpenEvent, PinTradeDestinationCollectEvent> {
 public:
  static constexpr std::string_view AssetKey = "Pin_Simple_Destination";

  TradeDestinationEnvironmentSubSystem(EnvironmentContext context, TradeDestinationCache& destinations,
                                       ClientStock& stock, const DefinitionSet& definitions)
      : AEnvironmentSubSystem(std::move(context)),
        tradeDestinations(destinations),
        stock(stock),
        definitions(definitions) {}

  void LoadAll(Id mapId) override;
  void Load(Id id) override;
  void Update() override;

  // Locked, a train to collect, the first train on its way, or, with none out, hidden while the player cannot pay.
  // The spawn definition's availability is not asked: only taps on the model wait for it.
  std::unique_ptr<APinState> GetMapPinState(const TradeDestination& destination);

 private:
  void LoadTradeDestination(const SpawnDefinition& spawn, const TradeDestination& destination);

  TradeDestinationCache& tradeDestinations;
  ClientStock& stock;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
