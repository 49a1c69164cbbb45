/*
 * Stands a map's mines at their spawn points and keeps their pin states up to date. Loading looks
 * up both definitions of a mine, sets its model down through Place, then makes the spawn point
 * findable by the mine and tells the validator of the destination. Update later walks the placed
 * destinations, settles each mine and derives its pin state from the result.
 */
#include "world/environment/mine_environment.h"

#include <algorithm>

namespace Tavrin::Lumex {

void MineEnvironmentSubSystem::LoadAll(Id mapId) {
  for (const Mine& mine : mines.All()) {
    if (mine.MapId == mapId) {
      LoadMine(mine);
    }
  }
}

void MineEnvironmentSubSystem::Load(Id id) {
  if (const Mine* mine = mines.Find(id)) {
    LoadMine(*mine);
  }
}

void MineEnvironmentSubSystem::LoadMine(const Mine& mine) {
  const SpawnDefinition* spawn = definitions.Find(mine.SpawnInfo.SpawnDefinitionSelection);
  if (spawn == nullptr) {
    Log::Error(fmt::format("Could not find spawn definition with id: {}",
                           mine.SpawnInfo.SpawnDefinitionSelection.DefinitionId));
    return;
  }
  const MineDefinition* definition = definitions.Find(mine.Definition);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find mine definition with id: {}", mine.Definition.DefinitionId));
    return;
  }
  if (!Place(mine.Id, *spawn, definition->Asset3DKey)) {
    return;
  }
  // Must follow Place: at throws when destinations holds no entry for the mine.
  context.SpawnPoints->RegisterEntityWithSpawnPoint(Mine::DestinationType, mine.Id,
                                                    *destinations.at(mine.Id).SpawnPoint);
  context.Validator->AddDestination(std::string(Mine::DestinationType), definition->Id);
}

// The cases are tested in order of precedence, so a mine that is both unavailable and locked
// reports Hidden. Current and Max are filled in before the first return and accompany every state,
// while Start and Stop are set for Timer only.
PinState MineEnvironmentSubSystem::GetMapPinState(const Mine& mine, const MineLevelDefinition& level, bool available,
                                                  DateTime now) {
  PinState state{.Current = mine.LastAmount, .Max = level.ResourceCapacity};
  if (!available) {
    state.Shows = PinState::Kind::Hidden;
    return state;
  }
  if (!mine.Unlocked) {
    state.Shows = PinState::Kind::Locked;
    return state;
  }
  const Assignments& trips = mine.Assignment;
  if (trips.empty()) {
    state.Shows = PinState::Kind::Default;
    return state;
  }
  if (std::ranges::any_of(trips, [now](const auto& trip) { return trip.second.HasAssignmentEnded(now); })) {
    state.Shows = PinState::Kind::Collect;
    return state;
  }
  // The first to arrive; of two arriving together, the later in the table.
  const Assignment* shown = nullptr;
  // With stop times 30, 20 and 20 the loop moves from the first trip to the second and ends on the
  // third.
  for (const auto& [trainId, trip] : trips) {
    if (shown == nullptr || trip.TimerData.StopJourneyTime <= shown->TimerData.StopJourneyTime) {
      shown = &trip;
    }
  }
  state.Shows = PinState::Kind::Timer;
  state.Start = shown->TimerData.StartJourneyTime;
  state.Stop = shown->TimerData.StopJourneyTime;
  return state;
}

void MineEnvironmentSubSystem::Update() {
  const DateTime now = context.Clock->UtcNow();
  for (auto& [id, placed] : destinations) {
    Mine* mine = mines.Find(id);
    const MineDefinition* definition = mine != nullptr ? definitions.Find(mine->Definition) : nullptr;
    const MineLevelDefinition* level = definition != nullptr ? definition->LevelRow(mine->Level) : nullptr;
    // A destination skipped here keeps the pin state it had.
    if (level == nullptr || !placed.SpawnPoint) {
      continue;
    }
    // Comes before the pin state is worked out, so that the pin reflects the amount and trips that
    // settling leaves.
    SettleMine(*mine, *level, now);
    const SpawnDefinition* spawn = placed.SpawnPoint->SpawnDefinition;
    const bool available = spawn != nullptr && context.Validator->IsDestinationAvailable(*spawn);
    placed.Pin.State = GetMapPinState(*mine, *level, available, now);
    placed.Pin.Assignments = static_cast<int>(mine->Assignment.size());
  }
}

}  // namespace Tavrin::Lumex
