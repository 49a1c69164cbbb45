// Registers the trade destination with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/map/continent.h"
#include "model/trade/trade_destination.h"

namespace Tavrin::Lumex {

void RegisterTradeDestinationModel(auto& model) {
  model.Add(DefinitionKind<TradeDestinationDefinition>{.DataKey = "TradeDestinationDefinitions", .Place = 8});
  model.Add(PlacedKind{.Type = TradeDestination::DestinationType,
                       .TakesTrains = true,
                       .SpawnSelects = typeid(TradeDestinationDefinition),
                       .MiniZoneSpawns = &MiniZoneDefinition::TradeDestinations});
}

}  // namespace Tavrin::Lumex
