#include "world/trains/train_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log.h"

namespace Tavrin::Lumex {

float TrainStationRailRoute::StandingDistance() const {
  if (StartingSpline == nullptr) {
    return 0;
  }
  return RailRoute.StartOf(*StartingSpline) + StartingPoint * StartingSpline->Length();
}

bool TrainBinding::HasAssignmentEnded(DateTime now) {
  if (AssignmentTimer > now) {
    return false;
  }
  IsTimeRunning = false;
  return true;
}

std::vector<WagonBehaviour*> TrainBinding::GetAllWagons() const {
  std::vector<WagonBehaviour*> all;
  if (Models.Tender != nullptr) {
    all.push_back(Models.Tender);
  }
  all.insert(all.end(), Models.WagonPrefabs.begin(), Models.WagonPrefabs.end());
  all.insert(all.end(), Models.InvisibleWagonPrefabs.begin(), Models.InvisibleWagonPrefabs.end());
  return all;
}

void TrainBinding::UpdateRoute(TrainStationRailRoute& rail, const Route* toDestination) {
  StartingRoute = &rail;
  OnUpdateRoute = nullptr;
  Engine().AssignRoute(toDestination != nullptr ? JoinRoutes(rail.RailRoute, *toDestination) : rail.RailRoute, 0.5f);
}

TrainManager::TrainManager(MapRails& rails, Crossroads* crossroads, const IClock& clock, ITrainSpawner& spawner,
                           TrainFacts facts, std::uint64_t seed)
    : rails(rails), crossroads(crossroads), clock(clock), spawner(spawner), facts(std::move(facts)), rng(seed) {
  BuildRails();
}

// The models go with their scene.
TrainManager::~TrainManager() = default;

void TrainManager::BuildRails() {
  for (const DepotRail& depotRail : rails.DepotRails()) {
    const Route* route = rails.Routes().RouteAt(depotRail.RouteIndex);
    if (route == nullptr || !depotRail.StartingSpline) {
      continue;
    }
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
  for (const auto& [id, rail] : railRoutes) {
    slots.push_back(id);
  }
  return slots;
}

int TrainManager::DefaultRailId() const {
  const std::vector<int> slots = DepotSlots();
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
    if (slot != defaultRail && railRoutes.contains(slot)) {
      active.push_back(slot);
    }
  }
  return active;
}

std::vector<TrainBinding*> TrainManager::OnRails() {
  std::vector<TrainBinding*> all;
  for (auto& [id, binding] : onStationRails) {
    all.push_back(binding.get());
  }
  for (auto& binding : onDefaultRail) {
    all.push_back(binding.get());
  }
  return all;
}

TrainBinding* TrainManager::GetBinding(Id trainId) {
  for (TrainBinding* binding : OnRails()) {
    if (binding->TrainModel.Id == trainId) {
      return binding;
    }
  }
  return nullptr;
}

TrainBinding* TrainManager::FindByLocomotive(const Locomotive& locomotive) {
  for (TrainBinding* binding : OnRails()) {
    if (&binding->Engine() == &locomotive) {
      return binding;
    }
  }
  return nullptr;
}

bool TrainManager::IsInDefaultRail(const TrainBinding& binding) const {
  return std::ranges::any_of(onDefaultRail, [&](const auto& held) { return held.get() == &binding; });
}

bool TrainManager::IsBlockingRail(const TrainBinding& binding, const TrainStationRailRoute& rail) const {
  return binding.EndingRoute == &rail || (binding.StartingRoute == &rail && binding.State != TrainState::EnRoute);
}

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
  if (rail == nullptr || rail->RailId == DefaultRailId()) {
    return;
  }
  rail->StopTrigger->Behaviour = behaviour;
  rail->StopTrigger->HasNextRoute = behaviour == StationBehaviour::LeaveAfterTime;
}

const Route* TrainManager::GetRandomRoute(const std::string& kind, Id id) {
  const std::vector<int>* routes = rails.Routes().DestinationRoutes(kind, id);
  if (routes == nullptr || routes->empty()) {
    return nullptr;
  }
  std::uniform_int_distribution<std::size_t> pick(0, routes->size() - 1);
  return rails.Routes().RouteAt((*routes)[pick(rng)]);
}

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
  SetStationRailStopBehaviour(&rail, StationBehaviour::StopForever);
  AttachAdjuster(*binding);
  return {std::move(binding), "SpawnTrain Success"};
}

void TrainManager::UseCrossroads(Crossroads& points) {
  crossroads = &points;
  for (TrainBinding* binding : OnRails()) {
    KeepToTheLine(binding->Engine());
  }
}

void TrainManager::KeepToTheLine(Locomotive& engine) {
  engine.LineRule = [this](Locomotive& locomotive) { return LineRule(locomotive); };
}

namespace {

TrackedTrain Tracked(const Locomotive& engine) {
  TrackedTrain tracked;
  tracked.Cars.push_back({engine.Placement(), engine.Length()});
  for (const Wagon* wagon : engine.Wagons()) {
    tracked.Cars.push_back({wagon->Placement, wagon->Length});
  }
  return tracked;
}

}  // namespace

bool TrainManager::LineRule(Locomotive& engine) {
  if (TrainBinding* binding = FindByLocomotive(engine)) {
    const TrackedTrain own = Tracked(engine);
    std::vector<TrackedTrain> others;
    for (const TrainBinding* other : OnRails()) {
      const Locomotive& theirs = other->Engine();
      if (other == binding || theirs.CurrentRoute().IsEmpty()) {
        continue;
      }
      TrackedTrain& tracked = others.emplace_back(Tracked(theirs));
      // The train with the smaller id goes first.
      tracked.GivesWay = binding->TrainModel.Id < other->TrainModel.Id && TrainTracker::Sees(theirs, own);
    }
    if (binding->Tracker.Sense(engine, others)) {
      if (crossroads != nullptr) {
        crossroads->GiveUpAhead(engine);
      }
      return true;
    }
  }
  return crossroads != nullptr && crossroads->Rule(engine);
}

void TrainManager::AttachAdjuster(TrainBinding& binding) {
  if (!binding.Models.Object) {
    return;
  }
  TrainPositionAdjuster& adjuster = binding.Models.Object->AddBehaviour<TrainPositionAdjuster>();
  adjuster.Clock = &clock;
  // The trip ended while the game was away: the train is home.
  adjuster.RemoveLocomotiveAction = [this, trainId = binding.TrainModel.Id] {
    if (TrainBinding* found = GetBinding(trainId)) {
      TeleportTrainV2(found->TrainModel);
    }
  };
  binding.Adjuster = &adjuster;
}

const Route* TrainManager::RouteOfRunningTrip(const Train& train, DateTime now) {
  if (!train.AssigneeData || train.AssigneeData->HasAssignmentEnded(now) || !facts.Destination) {
    return nullptr;
  }
  const std::optional<RouteDestination> destination = facts.Destination(train);
  if (!destination) {
    return nullptr;
  }
  const Route* route = GetRandomRoute(destination->Kind, destination->DefinitionId);
  if (route == nullptr) {
    Log::Debug(fmt::format("Route is missing for {}", destination->DefinitionId));
  }
  return route;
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
  for (std::size_t i = 0; i < trains.size() && i < freeRails.size(); ++i) {
    const Train& train = trains[i];
    Spawned spawned = SpawnTrain(train, freeRails[i]);
    if (!spawned.Binding) {
      Log::Error(spawned.Message);
      continue;
    }
    spawned.Binding->FinishedInStationTime = now;
    spawned.Binding->State = TrainState::StandingInStationFirstTime;
    placed.push_back(spawned.Binding.get());
    onStationRails.emplace_back(train.Id, std::move(spawned.Binding));
  }
  return placed;
}

void TrainManager::ResumeTrips(const std::vector<TrainBinding*>& placed, const std::vector<Train>& unplaced,
                               DateTime now) {
  for (TrainBinding* binding : placed) {
    if (const Route* route = RouteOfRunningTrip(binding->TrainModel, now)) {
      Dispatch(*binding, binding->TrainModel, *route, false);
      if (binding->Adjuster != nullptr) {
        binding->Adjuster->AdjustTrain();
      }
    }
  }
  for (const Train& train : unplaced) {
    if (const Route* route = RouteOfRunningTrip(train, now)) {
      waitingSpawns.push_back({.TrainModel = train, .ToDestination = *route, .ResumesTrip = true});
    }
  }
}

void TrainManager::SpawnTrainsOnRails(const std::vector<Train>& trains, Id mapId) {
  const DateTime now = clock.UtcNow();
  const std::vector<Train> candidates = TrainsForStationRails(trains, mapId, now);
  const std::vector<int> freeRails = FreeStationRails();
  const std::vector<TrainBinding*> placed = PlaceOnStationRails(candidates, freeRails, now);
  if (TrainStationRailRoute* defaultRail = GetDefaultRoute()) {
    defaultRail->StopTrigger->HasNextRoute = true;
    defaultRail->StopTrigger->Behaviour = StationBehaviour::LeaveAfterTime;
  }
  HookStopTriggers();
  // Trips that went on while the game was closed: the trains set out again from where their timers say they are.
  const std::size_t pairs = std::min(candidates.size(), freeRails.size());
  ResumeTrips(placed, std::vector<Train>(candidates.begin() + static_cast<std::ptrdiff_t>(pairs), candidates.end()),
              now);
}

void TrainManager::HookStopTriggers() {
  hooks.clear();
  for (auto& [id, rail] : railRoutes) {
    StationStopTrigger& trigger = *rail.StopTrigger;
    hooks.push_back(trigger.UpdateRoute.Subscribe([this](Locomotive& locomotive) {
      TrainBinding* binding = FindByLocomotive(locomotive);
      if (binding != nullptr && locomotive.CanHitStartingStopStation && binding->OnUpdateRoute) {
        const auto action = binding->OnUpdateRoute;
        action();
      }
    }));
    hooks.push_back(trigger.RouteEnded.Subscribe([this](Locomotive& locomotive) {
      TrainBinding* binding = FindByLocomotive(locomotive);
      if (binding != nullptr && locomotive.CanHitStartingStopStation && binding->OnRouteEnd) {
        const auto action = binding->OnRouteEnd;
        action();
        // The action may have put the train away.
        if (TrainBinding* still = FindByLocomotive(locomotive)) {
          still->OnRouteEnd = nullptr;
        }
      }
    }));
    hooks.push_back(trigger.AssignNextRoute.Subscribe([this](Locomotive& locomotive) {
      TrainBinding* binding = FindByLocomotive(locomotive);
      if (binding == nullptr || !locomotive.CanHitStartingStopStation) {
        return;
      }
      if (binding->OnAssignNextRoute) {
        const auto action = binding->OnAssignNextRoute;
        action();
        binding->OnAssignNextRoute = nullptr;
      }
      binding->HasHitStartingStopStation = true;
      locomotive.CanHitStartingStopStation = false;
    }));
  }
}

void TrainManager::SendTrainToDestination(const Train& train, const std::string& destinationKind,
                                          Id destinationDefinitionId) {
  const Route* found = GetRandomRoute(destinationKind, destinationDefinitionId);
  if (found == nullptr) {
    Log::Debug(fmt::format("Route is missing for {}", destinationDefinitionId));
    return;
  }
  TrainBinding* binding = GetBinding(train.Id);
  if (binding == nullptr) {
    // Made on the default rail once it is clear, one train at a time.
    waitingSpawns.push_back({train, *found});
    return;
  }
  Dispatch(*binding, train, *found, false);
}

void TrainManager::SpawnWaitingTrain(DateTime now) {
  TrainStationRailRoute* defaultRail = waitingSpawns.empty() ? nullptr : GetDefaultRoute();
  if (defaultRail == nullptr || !defaultRail->StartingSpline->Followers().empty()) {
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
  TrainBinding& binding = *onDefaultRail.back();
  // A resumed trip ends where it began, on the default rail: the train set out from no station rail.
  Dispatch(binding, train, waiting.ToDestination, !waiting.ResumesTrip);
  if (waiting.ResumesTrip && binding.Adjuster != nullptr) {
    binding.Adjuster->AdjustTrain();
  }
}

void TrainManager::Dispatch(TrainBinding& bound, const Train& train, const Route& route, bool justSpawned) {
  TrainBinding* binding = &bound;
  binding->TrainModel = train;
  EndPace(*binding);
  if (train.AssigneeData) {
    binding->SetTimer(train.AssigneeData->TimerData.StopJourneyTime);
    if (const TripLegs* legs = rails.LegsTo(route.Name)) {
      binding->Pace = TrainBinding::TripPace{.Timer = train.AssigneeData->TimerData, .Legs = *legs};
    }
  }
  if (binding->State == TrainState::EnRoute) {
    if (!IsInDefaultRail(*binding) || binding->StartingRoute == GetDefaultRoute() ||
        binding->HasHitStartingStopStation) {
      SendTrain(*binding, route);
    } else {
      binding->OnAssignNextRoute = [this, binding, route] { SendTrain(*binding, route); };
    }
    return;
  }
  TrainStationRailRoute* empty = justSpawned ? TryGetEmptyActiveRail() : nullptr;
  if (empty == nullptr) {
    binding->EndingRoute = binding->StartingRoute;
    SendTrain(*binding, route);
    return;
  }
  const auto held = std::ranges::find_if(onDefaultRail, [&](const auto& each) { return each.get() == binding; });
  onStationRails.emplace_back(train.Id, std::move(*held));
  onDefaultRail.erase(held);
  binding->EndingRoute = empty;
  binding->OnUpdateRoute = [binding, empty, route] {
    binding->OnUpdateRoute = [binding, empty, route] { binding->UpdateRoute(*empty, &route); };
  };
  SendTrain(*binding, JoinRoutes(route, empty->RailRoute));
  SetStationRailStopBehaviour(empty, StationBehaviour::LeaveAfterTime);
}

void TrainManager::Depart(TrainBinding& binding, const Route& route) {
  Locomotive& engine = binding.Engine();
  const bool standing = engine.StoppedAt() != nullptr;
  engine.AssignRoute(JoinRoutes(binding.StartingRoute->RailRoute, route), 0);
  // A train held at its rail's stop is let go where it stands.
  if (standing && engine.CurrentRoute().Length() > 0) {
    engine.PlaceAt(engine.DistanceOnRoute() / engine.CurrentRoute().Length());
  }
  engine.EnginesOn = true;
  engine.Acceleration = 1;
  engine.Brake = 0;
  if (binding.Models.Sounds != nullptr) {
    binding.Models.Sounds->SoundDeparture();
  }
  if (binding.Pace && !binding.Pace->Course) {
    const float wayOut = binding.StartingRoute->RailRoute.Length();
    const TripLegs& legs = binding.Pace->Legs;
    const float home = binding.EndingRoute != nullptr ? binding.EndingRoute->StandingDistance() : 0.0f;
    binding.Pace->Course = TripCourse{.Standing = engine.DistanceOnRoute(),
                                      .WayOut = wayOut,
                                      .Legs = legs,
                                      .Home = wayOut + legs.Out + legs.Loop + legs.Back + home};
    binding.Pace->AccelerationRate = engine.AccelerationRate;
    binding.Pace->BrakingDeceleration = engine.BrakingDeceleration;
    if (binding.Adjuster != nullptr) {
      binding.Adjuster->Timer = binding.Pace->Timer;
      binding.Adjuster->Course = *binding.Pace->Course;
    }
  }
}

namespace {

// A paced train does not run away when it has fallen far behind.
constexpr float FastestPace = 250;
constexpr float PacedBrakingDistance = 10;
// The least time the pace counts with, which a train that is late or due is given to reach where it should be.
constexpr double MinimumPacedSeconds = 0.1;
// Home a little after the trip's end, never before it.
const TimeSpan HomeAfterTheEnd = TimeSpan::FromSeconds(0.3);

}  // namespace

void TrainManager::EndPace(TrainBinding& binding) {
  if (binding.Adjuster != nullptr) {
    binding.Adjuster->Timer.reset();
  }
  if (binding.Pace && binding.Pace->Course) {
    binding.Engine().TopSpeed = static_cast<float>(facts.StarLevel(binding.TrainModel).Speed);
    binding.Engine().AccelerationRate = binding.Pace->AccelerationRate;
    binding.Engine().BrakingDeceleration = binding.Pace->BrakingDeceleration;
  }
  binding.Pace.reset();
}

// Each stretch of the trip's timetable gets the speed that brings the train to the stretch's end at its time: out for
// OnRailsTime, round the destination's loop while it stays there, and back onto its rail just after the trip's end,
// when its rail's stop holds it for good; a train that came in before would only go round once more.
void TrainManager::PaceTrip(TrainBinding& binding, DateTime now) {
  std::optional<TrainBinding::TripPace>& pace = binding.Pace;
  if (!pace || !pace->Course) {
    return;
  }
  Locomotive& engine = binding.Engine();
  const AssignmentTimerData& timer = pace->Timer;
  const TripCourse& course = *pace->Course;
  const DateTime left = timer.StartJourneyTime + TimeSpan::FromSeconds(timer.OnRailsTime) +
                        TimeSpan::FromSeconds(timer.StopDestinationTime);
  // Home: the rest is the train's own.
  if (binding.State != TrainState::EnRoute || (now >= left && engine.StoppedAt() != nullptr)) {
    EndPace(binding);
    return;
  }
  const TripStretch stretch = StretchAt(timer, now, course);
  float at = engine.DistanceOnRoute();
  DateTime by = stretch.To;
  if (now >= left) {
    by = timer.StopJourneyTime + HomeAfterTheEnd;
    if (at < course.WayOut) {
      // Past the end of its route and round onto the start of its rail again.
      at += engine.CurrentRoute().Length();
    }
  }
  const double seconds = std::max((by - now).TotalSeconds(), MinimumPacedSeconds);
  // Never quite stopped on open track, unless the timetable is slower still, so that a train ahead of it does not
  // overrun it; and not home before the trip's end, which would send it round once more. Once the stretch's time is
  // up the train goes on to its end, however near it is.
  float slowest = std::min(SlowestPace, stretch.Pace());
  if (seconds <= MinimumPacedSeconds) {
    slowest = SlowestPace;
  } else if (now >= left) {
    slowest = 0;
  }
  const float wanted = std::clamp(static_cast<float>((stretch.End - at) / seconds), slowest, FastestPace);
  engine.TopSpeed = wanted;
  // It must be able to take up the pace within a frame or two, and not see the stop at home from afar and brake
  // for it long before the last stretch.
  engine.AccelerationRate = std::max(pace->AccelerationRate, 4 * wanted);
  engine.BrakingDeceleration = std::max(pace->BrakingDeceleration, wanted * wanted / (2 * PacedBrakingDistance));
}

void TrainManager::SendTrain(TrainBinding& binding, Route route) {
  binding.FinishedInStationTime = DateTime::MaxValue();
  binding.Engine().TopSpeed = static_cast<float>(facts.StarLevel(binding.TrainModel).Speed);
  if (binding.State != TrainState::EnRoute) {
    binding.State = TrainState::EnRoute;
    Depart(binding, route);
    return;
  }
  SetStationRailStopBehaviour(binding.EndingRoute, StationBehaviour::LeaveAfterTime);
  TrainBinding* held = &binding;
  binding.OnAssignNextRoute = [this, held, route] {
    if (held->HasAssignmentEnded(clock.UtcNow())) {
      return;
    }
    SetStationRailStopBehaviour(held->EndingRoute, StationBehaviour::LeaveAfterTime);
    held->State = TrainState::EnRoute;
    Depart(*held, route);
  };
}

void TrainManager::SendTrainToDepot(TrainBinding& binding) {
  const Route* found = rails.Routes().RouteAt(rails.RouteTo(MapRails::DepotRoute));
  TrainStationRailRoute* defaultRail = GetDefaultRoute();
  if (found == nullptr || defaultRail == nullptr) {
    Log::Debug(fmt::format("Route is missing for {}", MapRails::DepotRoute));
    return;
  }
  const Route route = *found;
  binding.EndingRoute = defaultRail;
  EndPace(binding);
  TrainBinding* held = &binding;
  auto update = [held, defaultRail, route] { held->UpdateRoute(*defaultRail, &route); };
  if (binding.State == TrainState::StandingInStationFirstTime) {
    binding.OnUpdateRoute = [held, update] { held->OnUpdateRoute = update; };
  } else {
    binding.OnUpdateRoute = update;
  }
  binding.SetTimer(clock.UtcNow() + TimeSpan::FromSeconds(10));
  SendTrain(binding, JoinRoutes(route, defaultRail->RailRoute));
}

void TrainManager::TeleportTrainV2(const Train& train) {
  TrainBinding* binding = GetBinding(train.Id);
  if (binding == nullptr) {
    // Sped up before its model was made: it has no trip left to run.
    std::erase_if(waitingSpawns, [&](const WaitingSpawn& waiting) { return waiting.TrainModel.Id == train.Id; });
    return;
  }
  const DateTime now = clock.UtcNow();
  binding->TrainModel = train;
  EndPace(*binding);
  if (!train.HasActiveAssignment(now)) {
    binding->SetTimer(now);
  }
  TrainStationRailRoute* home = binding->EndingRoute;
  if (home == nullptr) {
    return;
  }
  SetStationRailStopBehaviour(home, StationBehaviour::StopForever);
  Locomotive& engine = binding->Engine();
  const auto& others = home->StartingSpline->Followers();
  if (std::ranges::any_of(others, [&](const Locomotive* other) { return other != &engine; })) {
    DespawnTrain(train.Id);
    return;
  }
  UnAssignFromRails(engine);
  binding->UpdateRoute(*home, nullptr);
  engine.PlaceAt(home->StandingShare());
  engine.ListOn(*home->StartingSpline);
  engine.CanHitStartingStopStation = true;
}

void TrainManager::UnAssignFromRails(Locomotive& locomotive) {
  locomotive.Unassign();
  locomotive.UnlistEverywhere();
  if (crossroads != nullptr) {
    crossroads->Release(locomotive);
  }
}

void TrainManager::ResetRouteThenDespawn(TrainBinding& binding) {
  if (binding.EndingRoute != nullptr) {
    binding.Engine().AssignRoute(binding.EndingRoute->RailRoute, 0.5f);
    binding.Engine().UnlistFrom(*binding.EndingRoute->StartingSpline);
  }
  DespawnTrain(binding.TrainModel.Id);
}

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
  UnAssignFromRails(binding.Engine());
  spawner.DespawnTrain(binding.Models);
}

void TrainManager::DespawnTrain(Id trainId) {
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
    wagon->Object().SetActive(true);
  }
}

void TrainManager::Clear() {
  try {
    for (TrainBinding* binding : OnRails()) {
      Remove(*binding);
    }
  } catch (...) {
    Log::Error(std::current_exception(), "Clearing the trains failed");
  }
  hooks.clear();
  onStationRails.clear();
  onDefaultRail.clear();
  waitingSpawns.clear();
  defaultRailClearSince.reset();
  retired.clear();
  railRoutes.clear();
}

// The arrival action: the train has come to its rail's stop after its trip's end.
void TrainManager::Arrive(TrainBinding& binding) {
  binding.State = TrainState::StandingInStation;
  if (!binding.HasAssignmentEnded(clock.UtcNow())) {
    return;
  }
  if (IsInDefaultRail(binding)) {
    binding.Engine().UnlistEverywhere();
    ResetRouteThenDespawn(binding);
    return;
  }
  Locomotive& locomotive = binding.Engine();
  for (Spline* spline : std::vector<Spline*>(locomotive.ListedOn())) {
    const auto& own = binding.StartingRoute->RailRoute.Splines;
    if (std::ranges::none_of(own, [&](const auto& mine) { return mine.get() == spline; })) {
      locomotive.UnlistFrom(*spline);
    }
  }
  binding.FinishedInStationTime = clock.UtcNow();
}

void TrainManager::FollowTrip(TrainBinding& binding, DateTime now) {
  Locomotive& engine = binding.Engine();
  const auto listedOn = [&](const TrainStationRailRoute* rail) {
    return rail != nullptr && std::ranges::find(engine.ListedOn(), rail->StartingSpline) != engine.ListedOn().end();
  };
  // Off its rails, so the stop of the rail it comes home to holds it again.
  if (!listedOn(binding.StartingRoute) && !listedOn(binding.EndingRoute)) {
    engine.CanHitStartingStopStation = true;
  }
  PaceTrip(binding, now);
  if (binding.IsTimeRunning && binding.EndingRoute != nullptr && binding.HasAssignmentEnded(now)) {
    SetStationRailStopBehaviour(binding.EndingRoute, StationBehaviour::StopForever);
    TrainBinding* held = &binding;
    binding.OnRouteEnd = [this, held] { Arrive(*held); };
  }
}

TrainManager::StationRailBindings::iterator TrainManager::LongestStandingTrain(DateTime now) {
  std::vector<std::size_t> standing;
  for (std::size_t i = 0; i < onStationRails.size(); ++i) {
    if (onStationRails[i].second->FinishedInStationTime < now) {
      standing.push_back(i);
    }
  }
  std::ranges::sort(standing, [&](std::size_t a, std::size_t b) {
    const DateTime first = onStationRails[a].second->FinishedInStationTime;
    const DateTime second = onStationRails[b].second->FinishedInStationTime;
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
  if (onStationRails.size() < GetActiveRails().size() || onStationRails.empty()) {
    return;
  }
  if (trainLastSentBackTime + TimeSpan::FromSeconds(DelayBetweenSendingBack) >= now) {
    return;
  }
  const auto longest = LongestStandingTrain(now);
  if (longest == onStationRails.end()) {
    return;
  }
  trainLastSentBackTime = now;
  std::unique_ptr<TrainBinding> binding = std::move(longest->second);
  onStationRails.erase(longest);
  onDefaultRail.push_back(std::move(binding));
  SendTrainToDepot(*onDefaultRail.back());
}

void TrainManager::UseSoundEffects(const Audio::AudioPlayer* effects) {
  sfxPlayer = effects;
  currentVolume = TrainVolume(effects);
}

void TrainManager::UpdateSounds(TrainBinding& binding, bool volumeChanged) {
  // A train counts as rolling above a walking pace, so that creeping to a stop does not flicker its sound.
  constexpr float RollingSpeed = 0.5f;
  if (volumeChanged) {
    SetVolume(binding, currentVolume);
  }
  if (binding.Models.Sounds != nullptr) {
    binding.Models.Sounds->SetRunning(binding.State != TrainState::Spawning &&
                                      binding.Engine().CurrentSpeed() > RollingSpeed);
  }
}

void TrainManager::Update() {
  retired.clear();
  const DateTime now = clock.UtcNow();
  SpawnWaitingTrain(now);
  const float volume = TrainVolume(sfxPlayer);
  const bool volumeChanged = sfxPlayer != nullptr && volume != currentVolume;
  currentVolume = volumeChanged ? volume : currentVolume;
  for (TrainBinding* binding : OnRails()) {
    // Every train takes a new volume, those still being placed too.
    UpdateSounds(*binding, volumeChanged);
    if (binding->State != TrainState::Spawning) {
      FollowTrip(*binding, now);
    }
  }
  MakeRoomOnStationRails(now);
}

}  // namespace Tavrin::Lumex
