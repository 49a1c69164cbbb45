/*
 * Places a mine's building and pin from its definition, and on each update settles the mine's
 * record before choosing the pin's state from its stock and trips.
 */
#include "world/environment/destinations/mine_environment.h"

#include <algorithm>

namespace Tavrin::Lumex {

void MineEnvironmentSubSystem::LoadRecord(const Mine& mine, const SpawnDefinition& spawn) {
  const MineDefinition* definition = FindDefinitionOf(definitions, mine.Definition, "mine");
  if (definition == nullptr) {
    return;
  }
  // Place returns null when it set nothing down, and such a mine is not reported to the validator.
  if (Place(mine.Id, {Mine::DestinationType, mine.Id}, spawn, definition->Asset3DKey, definition->Name,
            {.AssetKey = std::string(AssetKey), .ImageKey = definition->Asset2DKeyDefinitionPinPoint.Asset2DKey}) !=
      nullptr) {
    context.Validator->AddDestination(std::string(Mine::DestinationType), definition->Id);
  }
}

std::unique_ptr<APinState> MineEnvironmentSubSystem::GetMapPinState(const Mine& mine, const MineLevelDefinition& level,
                                                                    bool available, const IClock& clock) {
  if (!available) {
    return std::make_unique<HidePinState>();
  }
  if (!mine.Unlocked) {
    return std::make_unique<LockedPinState>();
  }
  const Assignments& trips = mine.Assignment;
  const std::int32_t stock = mine.LastAmount;
  const std::int32_t capacity = level.ResourceCapacity;
  if (trips.empty()) {
    return std::make_unique<DefaultMinePinState>(stock, capacity);
  }
  const DateTime now = clock.UtcNow();
  // One arrived train is enough: with arrivals at 10:00 and 12:00, the pin offers to collect at
  // 11:00.
  if (std::ranges::any_of(trips, [now](const auto& trip) { return trip.second.HasAssignmentEnded(now); })) {
    return std::make_unique<CollectMinePinState>(stock, capacity);
  }
  // At this point there is at least one trip and none has ended.
  const Assignment& shown = FirstToArrive(trips);
  return std::make_unique<TimerMinePinState>(stock, capacity, TripOf(shown), clock);
}

void MineEnvironmentSubSystem::Update() {
  const DateTime now = context.Clock->UtcNow();
  OfferPinStates([&](Id id, SpawnPointComponent& point) -> std::unique_ptr<APinState> {
    Mine* mine = cache.Find(id);
    const MineDefinition* definition = mine != nullptr ? definitions.Find(mine->Definition) : nullptr;
    const MineLevelDefinition* level = definition != nullptr ? definition->LevelRow(mine->Level) : nullptr;
    // A missing mine, definition or level row all end in a null `level`, so this one test covers
    // the three.
    if (level == nullptr) {
      return nullptr;
    }
    // Settling takes the mine by a mutable reference, so it comes before the train count and the
    // pin state, which read the same record.
    SettleMine(*mine, *level, now);
    point.MapPinController().UpdateAssignmentWidget(static_cast<int>(mine->Assignment.size()));
    return GetMapPinState(*mine, *level, IsAvailable(point), *context.Clock);
  });
}

}  // namespace Tavrin::Lumex
