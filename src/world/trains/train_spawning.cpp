// The trains' models set on the map's rails and taken off them: at the map's start, resumed on their trips, for the
// train that waits its turn, and when a train leaves the player's roster.
#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {

// Makes the models, sets them standing on the rail and hands the new binding to the caller, who
// must store it in one of the manager's lists. On failure the binding is null and the message
// gives the reason; on success the message is filled too, so test the binding and not the text.
TrainManager::Spawned TrainManager::SpawnTrain(const Train& train, int railId) {
  const auto found = railRoutes.find(railId);
  if (found == railRoutes.end()) {
    return {nullptr, fmt::format("SpawnTrain Error: railRoutes missing railId {}", railId)};
  }
  TrainStationRailRoute& rail = found->second;
  if (rail.StartingSpline == nullptr) {
    return {nullptr, "SpawnTrain Error: trainStationRailRoute is null"};
  }
  std::optional<TrainModels> models = spawner.SpawnTrainOnTrainStation(train, rail);
  if (!models || models->Locomotive == nullptr) {
    return {nullptr, "SpawnTrain Error: trainBinding is null"};
  }
  auto binding = std::make_unique<TrainBinding>();
  binding->TrainModel = train;
  binding->StartingRoute = &rail;
  binding->Models = std::move(*models);
  binding->State = TrainState::Spawning;
  // The models must be in the binding by now, as the volume is spread over the cars found there.
  // Without this the new train would not start at the player's volume.
  SetVolume(*binding, TrainVolume(sfxPlayer));
  Locomotive& engine = binding->Engine();
  engine.AssignRoute(rail.RailRoute, 0);
  engine.PlaceAt(rail.StandingShare());
  engine.ListOn(*rail.StartingSpline);
  engine.TopSpeed = static_cast<float>(facts.StarLevel(train).Speed);
  engine.AutomaticBrakes = false;
  engine.AtRouteEnd = FollowerBehaviour::Loop;
  engine.CanHitStartingStopStation = true;
  engine.IsInitialised = true;
  KeepToTheLine(engine);
  binding->HasHitStartingStopStation = false;
  // This leaves the default rail's trigger as it is, since the callee passes that rail over. On a
  // station rail the train stands until the behaviour is changed.
  SetStationRailStopBehaviour(&rail, StationBehaviour::StopForever);
  AttachAdjuster(*binding);
  return {std::move(binding), "SpawnTrain Success"};
}

void TrainManager::ResumeTrips(const std::vector<TrainBinding*>& placed, const std::vector<Train>& unplaced,
                               DateTime now) {
  for (TrainBinding* binding : placed) {
    // No route means no trip is running, and the train stays standing on its rail.
    if (const Route* route = RouteOfRunningTrip(binding->TrainModel, now)) {
      Dispatch(*binding, binding->TrainModel, *route, false);
      if (binding->Adjuster != nullptr) {
        binding->Adjuster->AdjustTrain();
      }
    }
  }
  for (const Train& train : unplaced) {
    if (const Route* route = RouteOfRunningTrip(train, now)) {
      // Only queued here: SpawnWaitingTrain takes the entries from the front, one at a time, as
      // the default rail clears. The flag tells it to adjust the train to its trip's progress.
      waitingSpawns.push_back({.TrainModel = train, .ToDestination = *route, .ResumesTrip = true});
    }
  }
}

void TrainManager::SpawnTrainsOnRails(const std::vector<Train>& trains, Id mapId) {
  const DateTime now = clock.UtcNow();
  const std::vector<Train> candidates = TrainsForStationRails(trains, mapId, now);
  const std::vector<int> freeRails = FreeStationRails();
  // Candidates and free rails are matched by index, so the order of both lists decides which train
  // gets which rail.
  const std::vector<TrainBinding*> placed = PlaceOnStationRails(candidates, freeRails, now);
  if (TrainStationRailRoute* defaultRail = GetDefaultRoute()) {
    // The default rail is for passing through: its trigger sends trains on, while a station rail
    // is set to StopForever when a train is put on it.
    defaultRail->StopTrigger->HasNextRoute = true;
    defaultRail->StopTrigger->Behaviour = StationBehaviour::LeaveAfterTime;
  }
  HookStopTriggers();
  // Trips that went on while the game was closed: the trains set out again from where their timers say they are.
  const std::size_t pairs = std::min(candidates.size(), freeRails.size());
  // With five candidates and three free rails, pairs is 3, and the last two, those with the least
  // cargo, are handed over as unplaced.
  ResumeTrips(placed, std::vector<Train>(candidates.begin() + static_cast<std::ptrdiff_t>(pairs), candidates.end()),
              now);
}

// Places at most one waiting train per call and relies on being called again: the first call that
// finds the rail clear notes the time, and a later one acts on it.
void TrainManager::SpawnWaitingTrain(DateTime now) {
  TrainStationRailRoute* defaultRail = waitingSpawns.empty() ? nullptr : GetDefaultRoute();
  if (defaultRail == nullptr || !defaultRail->StartingSpline->Followers().empty()) {
    // An occupied rail or an empty queue starts the wait afresh, so the rail has to be seen clear
    // for the whole of SpawnDelay without a break.
    defaultRailClearSince.reset();
    return;
  }
  if (!defaultRailClearSince) {
    defaultRailClearSince = now;
  }
  if (now - *defaultRailClearSince < SpawnDelay) {
    return;
  }
  defaultRailClearSince.reset();
  // The entry leaves the queue before it is checked. One that is out of date or fails to spawn is
  // thus dropped and cannot hold up those behind it. This local copy must outlive the reference to
  // its train below.
  const WaitingSpawn waiting = std::move(waitingSpawns.front());
  waitingSpawns.pop_front();
  const Train& train = waiting.TrainModel;
  // Another request placed the train meanwhile, or its trip is over, collected or not: no second model, and none
  // that would run a trip that has ended.
  if (GetBinding(train.Id) != nullptr || !train.HasActiveAssignment(now) ||
      train.AssigneeData->HasAssignmentEnded(now)) {
    return;
  }
  {
    Spawned spawned = SpawnTrain(train, DefaultRailId());
    if (!spawned.Binding) {
      Log::Error(fmt::format(
          "For some unknown reason trainBinding is still null after SpawnTrain. Skip sending train. TrainId: {} | {}",
          train.Id, spawned.Message));
      if (facts.SendSpawnTrainIssue) {
        SpawnTrainIssueEvent issue;
        issue.TrainId = train.Id;
        issue.ErrorMessage = spawned.Message;
        facts.SendSpawnTrainIssue(issue);
      }
      return;
    }
    onDefaultRail.push_back(std::move(spawned.Binding));
  }
  // Read back from the list, which owns the binding now; the pointer in spawned is empty after the
  // move.
  TrainBinding& binding = *onDefaultRail.back();
  // A resumed trip ends where it began, on the default rail: the train set out from no station rail.
  Dispatch(binding, train, waiting.ToDestination, !waiting.ResumesTrip);
  if (waiting.ResumesTrip && binding.Adjuster != nullptr) {
    binding.Adjuster->AdjustTrain();
  }
}

// Does its work on the engine first, because DespawnTrain takes the models down. The binding
// itself goes to the retired list, so the caller's reference is still good on return.
void TrainManager::ResetRouteThenDespawn(TrainBinding& binding) {
  if (binding.EndingRoute != nullptr) {
    binding.Engine().AssignRoute(binding.EndingRoute->RailRoute, 0.5f);
    binding.Engine().UnlistFrom(*binding.EndingRoute->StartingSpline);
  }
  DespawnTrain(binding.TrainModel.Id);
}

// Moves the binding out of whichever list holds it, station rails first, and passes ownership to
// the caller. Null means that the train is on neither. The pointer is moved before the erase,
// which would otherwise destroy the binding with its entry.
std::unique_ptr<TrainBinding> TrainManager::Take(Id trainId) {
  std::unique_ptr<TrainBinding> taken;
  const auto station = std::ranges::find_if(onStationRails, [&](const auto& held) { return held.first == trainId; });
  if (station != onStationRails.end()) {
    taken = std::move(station->second);
    onStationRails.erase(station);
    return taken;
  }
  const auto onDefault =
      std::ranges::find_if(onDefaultRail, [&](const auto& held) { return held->TrainModel.Id == trainId; });
  if (onDefault != onDefaultRail.end()) {
    taken = std::move(*onDefault);
    onDefaultRail.erase(onDefault);
  }
  return taken;
}

void TrainManager::Remove(TrainBinding& binding) {
  // The engine leaves the rails while it still exists; the next call destroys it and clears the
  // models.
  UnAssignFromRails(binding.Engine());
  spawner.DespawnTrain(binding.Models);
}

void TrainManager::DespawnTrain(Id trainId) {
  // A negative id stands for no train and is passed over without an error, unlike an id that is
  // not on the rails.
  if (trainId < 0) {
    return;
  }
  std::unique_ptr<TrainBinding> binding = Take(trainId);
  if (!binding) {
    Log::Error(fmt::format("Trying to despawn train with id {}, but it is not on rails!", trainId));
    return;
  }
  Remove(*binding);
  // Kept until the stop trigger that may have led here has finished with it.
  retired.push_back(std::move(binding));
}

void TrainManager::UpdateTrainWagonCount(const Train& train) {
  TrainBinding* binding = GetBinding(train.Id);
  if (binding == nullptr) {
    Log::Error(fmt::format("Trying to update train with id {}, but it is not on rails!", train.Id));
    return;
  }
  binding->TrainModel = train;
  spawner.UpdateWagonCount(binding->Models, train);
  for (WagonBehaviour* wagon : binding->Models.WagonPrefabs) {
    // Done after the count is brought up to date, so that wagons just added are switched on as
    // well.
    wagon->Object().SetActive(true);
  }
}

}  // namespace Tavrin::Lumex
