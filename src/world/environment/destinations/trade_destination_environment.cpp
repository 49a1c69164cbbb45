/*
 * Sets trade destinations down on the map and keeps their pins in step with the trains sent to
 * them. LoadAll and Load both resolve a spawn point and pass it to LoadTradeDestination, which
 * gathers the price icons before it places anything. Update looks each destination up in the cache
 * again, so a change in its lock or trips shows on the next pass. The player's stock matters to
 * the pin only when no train is out.
 */
#include "world/environment/destinations/trade_destination_environment.h"

#include <algorithm>

namespace Tavrin::Lumex {

void TradeDestinationEnvironmentSubSystem::LoadAll(Id mapId) {
  for (const TradeDestination& destination : tradeDestinations.OnMap(mapId)) {
    if (const SpawnDefinition* spawn = FindSpawnOf(definitions, destination.SpawnInfo)) {
      LoadTradeDestination(*spawn, destination);
    }
  }
}

void TradeDestinationEnvironmentSubSystem::Load(Id id) {
  const TradeDestination* destination = tradeDestinations.Find(id);
  if (destination == nullptr) {
    Log::Error(fmt::format("TradeDestination with id {} does not exist", id));
    return;
  }
  if (const SpawnDefinition* spawn = FindSpawnOf(definitions, destination->SpawnInfo)) {
    LoadTradeDestination(*spawn, *destination);
  }
}

void TradeDestinationEnvironmentSubSystem::LoadTradeDestination(const SpawnDefinition& spawn,
                                                                const TradeDestination& destination) {
  const TradeDestinationDefinition* definition =
      FindDefinitionOf<TradeDestinationDefinition>(definitions, destination.DefinitionId, "trade destination");
  if (definition == nullptr) {
    return;
  }
  // The pin shows what a trade costs; a price in a currency the content lacks keeps the post off the map.
  std::vector<std::string> icons;
  for (const CurrencyTransactionDefinition& line : definition->Trade.TradePrice) {
    const CurrencyDefinition* currency = definitions.Find(line.CurrencyDefinitionId);
    if (currency == nullptr) {
      Log::Error(fmt::format("Could not find currency definition with id: {}", line.CurrencyDefinitionId.DefinitionId));
      return;
    }
    // Icons follow the order of the price lines, one for each, so a price in two currencies gives
    // two icons.
    icons.push_back(currency->Asset2DKey.Asset2DKey);
  }
  Place(destination.Id, {TradeDestination::DestinationType, destination.Id}, spawn, definition->Asset3DKey,
        definition->Name,
        {.AssetKey = std::string(AssetKey),
         .ImageKey = definition->Asset2DKeyDefinitionPinPoint.Asset2DKey,
         .Recipes = std::move(icons)});
}

std::unique_ptr<APinState> TradeDestinationEnvironmentSubSystem::GetMapPinState(const TradeDestination& destination) {
  if (!destination.Unlocked) {
    return std::make_unique<LockedPinState>();
  }
  const Assignments& trips = destination.Assignment;
  const DateTime now = context.Clock->UtcNow();
  if (!trips.empty()) {
    // One ended trip is enough, and it wins over those under way: with trips ending at 10:00 and
    // 10:30, the pin at 10:05 asks for collection instead of counting down 25 minutes.
    if (std::ranges::any_of(trips, [now](const auto& trip) { return trip.second.HasAssignmentEnded(now); })) {
      return std::make_unique<CollectPinState>();
    }
    // The map holds at least one trip here and none has ended, so there is a running one to show.
    const Assignment& shown = FirstToArrive(trips);
    return std::make_unique<TimerPinState>(TripOf(shown), *context.Clock);
  }
  const TradeDestinationDefinition* definition =
      FindDefinitionOf<TradeDestinationDefinition>(definitions, destination.DefinitionId, "trade destination");
  // Without a definition there is no price to compare with the stock, so the pin keeps its default
  // look.
  if (definition == nullptr) {
    return std::make_unique<DefaultPinState>();
  }
  if (stock.HasEnough(definition->Trade.TradePrice).HasError()) {
    return std::make_unique<HidePinState>();
  }
  return std::make_unique<DefaultPinState>();
}

void TradeDestinationEnvironmentSubSystem::Update() {
  OfferPinStates([this](Id key, SpawnPointComponent& point) -> std::unique_ptr<APinState> {
    const TradeDestination* destination = tradeDestinations.Find(key);
    if (destination == nullptr) {
      return nullptr;
    }
    // The count takes in ended trips that still wait to be collected, and is set to 0 when none
    // are out.
    point.MapPinController().UpdateAssignmentWidget(static_cast<int>(destination->Assignment.size()));
    return GetMapPinState(*destination);
  });
}

}  // namespace Tavrin::Lumex
