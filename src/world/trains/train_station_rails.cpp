// The train manager's rails at the depot: the station rails that its slots give, which of them a train stands on,
// and the room made on them for a train that comes home.
#include <algorithm>

#include <fmt/format.h>

#include "kernel/log/log.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {

float TrainStationRailRoute::StandingDistance() const {
  if (StartingSpline == nullptr) {
    return 0;
  }
  // StartingPoint is a share of the spline's length, not a distance: on a spline that begins 40
  // along the route and is 20 long, a point of 0.5 gives 40 + 0.5 * 20 = 50.
  return RailRoute.StartOf(*StartingSpline) + StartingPoint * StartingSpline->Length();
}

void TrainManager::BuildRails() {
  for (const DepotRail& depotRail : rails.DepotRails()) {
    const Route* route = rails.Routes().RouteAt(depotRail.RouteIndex);
    if (route == nullptr || !depotRail.StartingSpline) {
      // A slot skipped here has no entry in railRoutes, which is how GetActiveRails and SpawnTrain
      // know that it has no rail.
      continue;
    }
    // Bindings keep pointers to these entries as their starting and ending routes, so an entry
    // must stay in place while a train refers to it.
    TrainStationRailRoute& rail = railRoutes[depotRail.SlotIndex];
    rail.RailId = depotRail.SlotIndex;
    rail.RailRoute = *route;
    rail.StartingSpline = depotRail.StartingSpline.get();
    rail.StartingPoint = depotRail.StartingPoint;
    rail.StopTrigger = &depotRail.StartingSpline->AddStopTrigger(depotRail.StartingPoint);
  }
}

std::vector<int> TrainManager::DepotSlots() const {
  if (facts.DepotSlots) {
    return facts.DepotSlots();
  }
  std::vector<int> slots;
  // When no source of slots is set, the rails that were laid count as the slots.
  for (const auto& [id, rail] : railRoutes) {
    slots.push_back(id);
  }
  return slots;
}

int TrainManager::DefaultRailId() const {
  const std::vector<int> slots = DepotSlots();
  // The lowest slot is the default rail: slots 3, 1 and 2 give 1. With no slots the result is the
  // largest 32-bit integer, an id far beyond ordinary slots, so the lookup in GetDefaultRoute
  // comes out empty and is reported.
  return slots.empty() ? std::numeric_limits<std::int32_t>::max() : std::ranges::min(slots);
}

TrainStationRailRoute* TrainManager::GetDefaultRoute() {
  const auto found = railRoutes.find(DefaultRailId());
  if (found == railRoutes.end()) {
    Log::Error(fmt::format("Rail with id {} doesn't exist", DefaultRailId()));
    return nullptr;
  }
  return &found->second;
}

std::vector<int> TrainManager::GetActiveRails() const {
  const int defaultRail = DefaultRailId();
  std::vector<int> active;
  // A slot beyond the rails that the map lays keeps its train in the shed.
  for (const int slot : DepotSlots()) {
    // The default rail is left out because trains only pass through it, so the sizes and choices
    // built on this list concern standing places alone.
    if (slot != defaultRail && railRoutes.contains(slot)) {
      active.push_back(slot);
    }
  }
  return active;
}

bool TrainManager::IsInDefaultRail(const TrainBinding& binding) const {
  return std::ranges::any_of(onDefaultRail, [&](const auto& held) { return held.get() == &binding; });
}

bool TrainManager::IsBlockingRail(const TrainBinding& binding, const TrainStationRailRoute& rail) const {
  // A train bound for the rail holds it before it arrives. The train that started there holds it
  // only until it is EnRoute; after that the rail counts as empty, although StartingRoute still
  // points to it.
  return binding.EndingRoute == &rail || (binding.StartingRoute == &rail && binding.State != TrainState::EnRoute);
}

// Takes the first unblocked rail in the order of the depot's slots. Null means that all are held,
// or that there are none besides the default.
TrainStationRailRoute* TrainManager::TryGetEmptyActiveRail() {
  for (const int id : GetActiveRails()) {
    TrainStationRailRoute& rail = railRoutes.at(id);
    const bool blocked =
        std::ranges::any_of(onStationRails, [&](const auto& held) { return IsBlockingRail(*held.second, rail); });
    if (!blocked) {
      return &rail;
    }
  }
  return nullptr;
}

void TrainManager::SetStationRailStopBehaviour(TrainStationRailRoute* rail, StationBehaviour behaviour) {
  // The default rail's trigger is set up in SpawnTrainsOnRails to let trains leave. Changing it
  // here to StopForever would hold the trains that pass through.
  if (rail == nullptr || rail->RailId == DefaultRailId()) {
    return;
  }
  rail->StopTrigger->Behaviour = behaviour;
  // The two trigger fields must agree, so the flag is derived from the behaviour: true for
  // LeaveAfterTime and false for StopForever.
  rail->StopTrigger->HasNextRoute = behaviour == StationBehaviour::LeaveAfterTime;
}

std::vector<Train> TrainManager::TrainsForStationRails(const std::vector<Train>& trains, Id mapId, DateTime now) {
  std::vector<Train> candidates;
  for (const Train& train : trains) {
    // A train of another map's depot stands there, and one out on another map's trip is away.
    const bool elsewhere = (train.MapId != mapId && !train.IsIndependent()) ||
                           (train.HasActiveAssignment(now) && facts.AssignmentMapId(train) != mapId);
    const bool placed = std::ranges::any_of(onStationRails, [&](const auto& held) { return held.first == train.Id; });
    if (!elsewhere && !placed) {
      candidates.push_back(train);
    }
  }
  // Largest cargo first; equal cargo keeps the depot's order.
  std::vector<std::pair<std::int32_t, std::size_t>> byCargo;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // Cargo is negated so that an ascending sort puts the largest first, and the index settles
    // ties. Cargo of 20, 50 and 20 gives (-20, 0), (-50, 1) and (-20, 2), which sort to the order
    // 1, 0, 2.
    byCargo.emplace_back(-facts.StarLevel(candidates[i]).Cargo, i);
  }
  std::ranges::sort(byCargo);
  std::vector<Train> ordered;
  for (const auto& [cargo, index] : byCargo) {
    ordered.push_back(candidates[index]);
  }
  return ordered;
}

std::vector<int> TrainManager::FreeStationRails() {
  std::vector<int> freeRails;
  for (const int id : GetActiveRails()) {
    // Looks only at where trains started, whatever their state, so a train out on its trip still
    // keeps its rail here. IsBlockingRail is the test that lets such a rail go.
    const bool taken = std::ranges::any_of(
        onStationRails, [&](const auto& held) { return held.second->StartingRoute == &railRoutes.at(id); });
    if (!taken) {
      freeRails.push_back(id);
    }
  }
  return freeRails;
}

std::vector<TrainBinding*> TrainManager::PlaceOnStationRails(const std::vector<Train>& trains,
                                                             const std::vector<int>& freeRails, DateTime now) {
  std::vector<TrainBinding*> placed;
  // Ends with the shorter list. A train that fails to spawn leaves its rail unused in this pass,
  // and later trains keep the rails paired with them.
  for (std::size_t i = 0; i < trains.size() && i < freeRails.size(); ++i) {
    const Train& train = trains[i];
    Spawned spawned = SpawnTrain(train, freeRails[i]);
    if (!spawned.Binding) {
      Log::Error(spawned.Message);
      continue;
    }
    spawned.Binding->FinishedInStationTime = now;
    spawned.Binding->State = TrainState::StandingInStationFirstTime;
    // The plain pointer is taken before ownership moves to the list. It stays valid as the list
    // grows, because only the unique_ptr moves and not the binding it points to.
    placed.push_back(spawned.Binding.get());
    onStationRails.emplace_back(train.Id, std::move(spawned.Binding));
  }
  return placed;
}

// Gives the train that has stood longest, provided it has stood for more than
// WaitInStationSeconds, and end() otherwise. The iterator is good only until onStationRails next
// changes.
TrainManager::StationRailBindings::iterator TrainManager::LongestStandingTrain(DateTime now) {
  std::vector<std::size_t> standing;
  for (std::size_t i = 0; i < onStationRails.size(); ++i) {
    // A finishing time at or after now does not count as standing.
    if (onStationRails[i].second->FinishedInStationTime < now) {
      standing.push_back(i);
    }
  }
  std::ranges::sort(standing, [&](std::size_t a, std::size_t b) {
    const DateTime first = onStationRails[a].second->FinishedInStationTime;
    const DateTime second = onStationRails[b].second->FinishedInStationTime;
    // Oldest first, with equal times in list order, so the first train to pass the check below is
    // the longest standing one.
    return first != second ? first < second : a < b;
  });
  for (const std::size_t i : standing) {
    if (onStationRails[i].second->FinishedInStationTime + TimeSpan::FromSeconds(WaitInStationSeconds) < now) {
      return onStationRails.begin() + static_cast<std::ptrdiff_t>(i);
    }
  }
  return onStationRails.end();
}

void TrainManager::MakeRoomOnStationRails(DateTime now) {
  // Room is made only when there are at least as many trains as active rails: two trains on three
  // rails leave things as they are. The check for an empty list covers a depot with no active
  // rails, where 0 < 0 is false.
  if (onStationRails.size() < GetActiveRails().size() || onStationRails.empty()) {
    return;
  }
  // Sending back is spaced out; when exactly the delay has passed, the call still waits.
  if (trainLastSentBackTime + TimeSpan::FromSeconds(DelayBetweenSendingBack) >= now) {
    return;
  }
  const auto longest = LongestStandingTrain(now);
  if (longest == onStationRails.end()) {
    return;
  }
  // Noted only once a train has been found, so a call that finds none does not put off the next
  // attempt.
  trainLastSentBackTime = now;
  // Moved out before the erase, which would otherwise destroy the binding. The train joins the
  // default rail's list before it is sent, so IsInDefaultRail already holds for it when
  // SendTrainToDepot runs.
  std::unique_ptr<TrainBinding> binding = std::move(longest->second);
  onStationRails.erase(longest);
  onDefaultRail.push_back(std::move(binding));
  SendTrainToDepot(*onDefaultRail.back());
}

}  // namespace Tavrin::Lumex
