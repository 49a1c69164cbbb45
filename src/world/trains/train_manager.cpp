/*
 * Keeps one binding for each train model and moves it between the station rails and the default
 * rail as trips begin and end. Dispatch prepares a trip, SendTrain starts it at once or leaves it
 * for a stop trigger, and Depart sets the locomotive moving. What happens later on the way is
 * stored in the binding's callbacks, which the stop triggers run. Update drives the rest each
 * frame: waiting spawns, sounds, trips and room on the station rails. Bindings point into
 * railRoutes, so those entries must outlive them.
 */
#include "world/trains/train_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

// A timer equal to now counts as run out. AssignmentTimer itself is kept, so later calls go on
// answering true until SetTimer moves it forward.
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

// Clears OnUpdateRoute before it reads toDestination, which may point into the very callback being
// cleared. The caller must therefore run a copy of that callback, as HookStopTriggers does.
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

// The answer is a snapshot of pointers, so a caller can walk it while bindings change lists. The
// bindings are held by unique_ptr, and moving one from list to list does not change its address.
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
  // Asked by every train in every frame: the lists are walked where they lie.
  for (auto& [id, binding] : onStationRails) {
    if (&binding->Engine() == &locomotive) {
      return binding.get();
    }
  }
  for (auto& binding : onDefaultRail) {
    if (&binding->Engine() == &locomotive) {
      return binding.get();
    }
  }
  return nullptr;
}

const Route* TrainManager::GetRandomRoute(const std::string& kind, Id id) {
  const std::vector<int>* routes = rails.Routes().DestinationRoutes(kind, id);
  // Must come before the draw: the distribution includes its upper bound, and size() - 1 would
  // wrap round to a huge number for an empty list.
  if (routes == nullptr || routes->empty()) {
    return nullptr;
  }
  std::uniform_int_distribution<std::size_t> pick(0, routes->size() - 1);
  return rails.Routes().RouteAt((*routes)[pick(rng)]);
}

void TrainManager::UseCrossroads(Crossroads& points) {
  crossroads = &points;
  for (TrainBinding* binding : OnRails()) {
    KeepToTheLine(binding->Engine());
  }
}

void TrainManager::KeepToTheLine(Locomotive& engine) {
  // The rule holds no binding. It looks the train up each time it runs, so it still works after
  // the binding has changed lists or has been taken away.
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

// First looks for trains ahead, then asks the crossroads. A locomotive without a binding is ruled
// by the crossroads alone, and without crossroads nothing holds it.
bool TrainManager::LineRule(Locomotive& engine) {
  if (TrainBinding* binding = FindByLocomotive(engine)) {
    // The stretch ahead is worked out once and asked about each train on the rails.
    const TrainSensor sensor(engine);
    // A train out of the sensor is passed over whether it gives way or not: only those in it are asked.
    std::vector<TrackedTrain> others;
    for (const TrainBinding* other : OnRails()) {
      const Locomotive& theirs = other->Engine();
      if (other == binding || theirs.CurrentRoute().IsEmpty()) {
        continue;
      }
      TrackedTrain tracked = Tracked(theirs);
      if (!sensor.Sees(tracked)) {
        continue;
      }
      // The train with the smaller id goes first.
      tracked.GivesWay = binding->TrainModel.Id < other->TrainModel.Id && TrainTracker::Sees(theirs, Tracked(engine));
      others.push_back(std::move(tracked));
    }
    // A train held behind another gives up the crossroads ahead of it and does not ask for them in
    // this frame.
    if (binding->Tracker.Sense(engine, sensor, others)) {
      if (crossroads != nullptr) {
        crossroads->GiveUpAhead(engine);
      }
      return true;
    }
  }
  return crossroads != nullptr && crossroads->Rule(engine);
}

// The adjuster gets its clock here but no trip. Until Depart fills in its Timer, AdjustTrain
// returns without doing anything.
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

// Answers null for a train without a running trip, without a known destination or without a route
// to it. The route is drawn at random on each call, so two calls for the same trip may answer
// differently.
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

// All three events act only while the locomotive's CanHitStartingStopStation is set.
// AssignNextRoute clears it, so one pass of a stop is handled once, and later events are ignored
// until AdjustTrain or TeleportTrainV2 sets it again.
void TrainManager::HookStopTriggers() {
  hooks.clear();
  for (auto& [id, rail] : railRoutes) {
    StationStopTrigger& trigger = *rail.StopTrigger;
    hooks.push_back(trigger.UpdateRoute.Subscribe([this](Locomotive& locomotive) {
      TrainBinding* binding = FindByLocomotive(locomotive);
      if (binding != nullptr && locomotive.CanHitStartingStopStation && binding->OnUpdateRoute) {
        // Runs a copy, because the action replaces or clears OnUpdateRoute. Called in place, it
        // would destroy itself, and the route it holds, while still running.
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

// Stores the trip on the binding, then chooses how the train sets out. With justSpawned set, the
// binding must be on the default rail, as it is looked up there and moved to a station rail if one
// is free.
void TrainManager::Dispatch(TrainBinding& bound, const Train& train, const Route& route, bool justSpawned) {
  TrainBinding* binding = &bound;
  binding->TrainModel = train;
  // The previous trip's pace has to end before the new one is stored below.
  EndPace(*binding);
  if (train.AssigneeData) {
    binding->SetTimer(train.AssigneeData->TimerData.StopJourneyTime);
    // Without known legs to the destination no pace is set, and the trip is not tied to the
    // timetable.
    if (const TripLegs* legs = rails.LegsTo(route.Name)) {
      binding->Pace = TrainBinding::TripPace{.Timer = train.AssigneeData->TimerData, .Legs = *legs};
    }
  }
  if (binding->State == TrainState::EnRoute) {
    // A running train takes the trip straight away unless it is on the default rail, started from
    // another rail and has yet to hit its starting stop. In that case the trip waits for the next
    // AssignNextRoute event.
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
    // With no other rail to go to, the train comes home to the one it leaves.
    binding->EndingRoute = binding->StartingRoute;
    SendTrain(*binding, route);
    return;
  }
  const auto held = std::ranges::find_if(onDefaultRail, [&](const auto& each) { return each.get() == binding; });
  // The binding changes owner but not address, so the pointer held here and in the callbacks stays
  // good.
  onStationRails.emplace_back(train.Id, std::move(*held));
  onDefaultRail.erase(held);
  binding->EndingRoute = empty;
  // Takes two UpdateRoute events: the first just arms the second, and the second makes the station
  // rail the train's own. Taking the rail at the first event would replace the route one event too
  // early.
  binding->OnUpdateRoute = [binding, empty, route] {
    binding->OnUpdateRoute = [binding, empty, route] { binding->UpdateRoute(*empty, &route); };
  };
  SendTrain(*binding, JoinRoutes(route, empty->RailRoute));
  SetStationRailStopBehaviour(empty, StationBehaviour::LeaveAfterTime);
}

// Joins the starting rail's route with the given one and gets the engine going. StartingRoute must
// be set, and EndingRoute should already be the rail to come home to, because the course is
// measured from both.
void TrainManager::Depart(TrainBinding& binding, const Route& route) {
  Locomotive& engine = binding.Engine();
  const bool standing = engine.StoppedAt() != nullptr;
  engine.AssignRoute(JoinRoutes(binding.StartingRoute->RailRoute, route), 0);
  // A train held at its rail's stop is let go where it stands.
  if (standing && engine.CurrentRoute().Length() > 0) {
    // Puts the train back at the distance it already has, written as a share: 30 along a route of
    // 120 is 0.25.
    engine.PlaceAt(engine.DistanceOnRoute() / engine.CurrentRoute().Length());
  }
  engine.EnginesOn = true;
  engine.Acceleration = 1;
  engine.Brake = 0;
  if (binding.Models.Sounds != nullptr) {
    binding.Models.Sounds->SoundDeparture();
  }
  // The course is worked out once for a trip, so a second departure on the same trip keeps the
  // first one's places.
  if (binding.Pace && !binding.Pace->Course) {
    const float wayOut = binding.StartingRoute->RailRoute.Length();
    const TripLegs& legs = binding.Pace->Legs;
    const float home = binding.EndingRoute != nullptr ? binding.EndingRoute->StandingDistance() : 0.0f;
    // For a rail of 40, legs of 100, 20 and 90, and a standing distance of 10, Home is 260. If the
    // route is 250 long because the train returns to the rail it left, that is 10 past its end,
    // which wraps to the same standing place.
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

// Sets a standing train off at once. One that is already running keeps its present route, and its
// departure is stored for the next AssignNextRoute event. The route is taken by value because the
// stored action outlives the call.
void TrainManager::SendTrain(TrainBinding& binding, Route route) {
  // The largest time marks a train that is not standing in a station; Arrive puts in the real one.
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
    // Once the timer has run out there is no trip left to depart on.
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
  // Copied because the callback below uses it long after this call has returned.
  const Route route = *found;
  binding.EndingRoute = defaultRail;
  EndPace(binding);
  TrainBinding* held = &binding;
  auto update = [held, defaultRail, route] { held->UpdateRoute(*defaultRail, &route); };
  // A train that has not moved since it was placed lets one UpdateRoute event pass before it
  // changes rails. The state has to be read here, since SendTrain sets it to EnRoute.
  if (binding.State == TrainState::StandingInStationFirstTime) {
    binding.OnUpdateRoute = [held, update] { held->OnUpdateRoute = update; };
  } else {
    binding.OnUpdateRoute = update;
  }
  // This run has no trip behind it, so it gets a short timer of its own. Arrive puts the train
  // away only once that has run out.
  binding.SetTimer(clock.UtcNow() + TimeSpan::FromSeconds(10));
  SendTrain(binding, JoinRoutes(route, defaultRail->RailRoute));
}

// Stops the present trip and stands the train on the rail it was to come home to. If another
// locomotive is listed on that rail's starting spline, the model is removed instead, so that two
// trains do not stand in one place.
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
    // A timer set to now has already run out, so the next check finds the trip ended.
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
  // The order matters: the old route and listings go first, then the home rail's route is
  // assigned, and only then can the train be placed, as its place is a share of that route.
  UnAssignFromRails(engine);
  binding->UpdateRoute(*home, nullptr);
  engine.PlaceAt(home->StandingShare());
  engine.ListOn(*home->StartingSpline);
  // Lets the home rail's stop trigger act on the train again; with the flag off, its events would
  // be ignored.
  engine.CanHitStartingStopStation = true;
}

void TrainManager::UnAssignFromRails(Locomotive& locomotive) {
  locomotive.Unassign();
  locomotive.UnlistEverywhere();
  // Trains cross one at a time, so a train lifted off the rails must not go on holding a crossing.
  if (crossroads != nullptr) {
    crossroads->Release(locomotive);
  }
}

void TrainManager::Clear() {
  // A failure while removing one train is logged, and the lists below are still emptied.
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
  // Goes last, after the bindings that point into it.
  railRoutes.clear();
}

// The arrival action: the train has come to its rail's stop after its trip's end.
void TrainManager::Arrive(TrainBinding& binding) {
  binding.State = TrainState::StandingInStation;
  // The train counts as standing even if its timer still runs, but it is neither put away nor
  // given a finishing time yet.
  if (!binding.HasAssignmentEnded(clock.UtcNow())) {
    return;
  }
  if (IsInDefaultRail(binding)) {
    binding.Engine().UnlistEverywhere();
    ResetRouteThenDespawn(binding);
    return;
  }
  Locomotive& locomotive = binding.Engine();
  // Walks a copy, since UnlistFrom changes the list it reads. The train stays listed on its own
  // rail's splines and leaves the others, where it would still count as present.
  for (Spline* spline : std::vector<Spline*>(locomotive.ListedOn())) {
    const auto& own = binding.StartingRoute->RailRoute.Splines;
    if (std::ranges::none_of(own, [&](const auto& mine) { return mine.get() == spline; })) {
      locomotive.UnlistFrom(*spline);
    }
  }
  // The time its stay on the station rail is counted from.
  binding.FinishedInStationTime = clock.UtcNow();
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
    // A train still being placed stays silent whatever its speed.
    binding.Models.Sounds->SetRunning(binding.State != TrainState::Spawning &&
                                      binding.Engine().CurrentSpeed() > RollingSpeed);
  }
}

void TrainManager::Update() {
  // Frees the bindings put away in the last frame before this one collects any pointers, so code
  // that was still using a binding when it was removed could finish with it.
  retired.clear();
  const DateTime now = clock.UtcNow();
  SpawnWaitingTrain(now);
  const float volume = TrainVolume(sfxPlayer);
  const bool volumeChanged = sfxPlayer != nullptr && volume != currentVolume;
  // Set before the loop, because UpdateSounds hands out currentVolume. Without a player the old
  // volume stays.
  currentVolume = volumeChanged ? volume : currentVolume;
  for (TrainBinding* binding : OnRails()) {
    // Every train takes a new volume, those still being placed too.
    UpdateSounds(*binding, volumeChanged);
    if (binding->State != TrainState::Spawning) {
      FollowTrip(*binding, now);
    }
  }
  // Runs after the trips have been followed, so that it works with the states the trains have
  // reached in this frame.
  MakeRoomOnStationRails(now);
}

}  // namespace Tavrin::Lumex
