// The player's trains as models on the map's rails: they stand on the depot's station rails, run out to their
// destinations when a trip begins, come back to a free station rail or are put away on the default rail when it
// ends, go home at once when a trip is sped up, and make room when every station rail is taken. The trip itself is the
// assignment's; the models only follow its timer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/types/ref.h"
#include "engine/rail/rail_behaviours.h"
#include "engine/scene/behaviour.h"
#include "framework/navigation/event_builder.h"
#include "kernel/log/analytics_event.h"
#include "model/train/train.h"
#include "world/rails/crossroads.h"
#include "world/rails/map_rails.h"
#include "world/rails/train_position.h"
#include "world/trains/train_sounds.h"
#include "world/trains/train_tracker.h"

namespace Tavrin::Lumex {

enum class TrainState : std::int32_t {
  Spawning = 0,
  StandingInStationFirstTime = 1,
  StandingInStation = 2,
  EnRoute = 3,
};

// One rail of the depot, as trains are sent from and onto it; its id is the depot slot's index.
struct TrainStationRailRoute {
  int RailId = 0;
  Route RailRoute;
  Spline* StartingSpline = nullptr;
  float StartingPoint = 0.6f;
  StationStopTrigger* StopTrigger = nullptr;

  // How far into the rail's route a train of the rail stands: at the starting point of its starting spline.
  float StandingDistance() const;
  // The same as a share of the route, as a locomotive is placed.
  float StandingShare() const { return StandingDistance() / std::max(RailRoute.Length(), 1.0f); }
};

// The models of one train on the rails.
struct TrainModels {
  Ref<SceneObject> Object;
  LocomotiveBehaviour* Locomotive = nullptr;
  WagonBehaviour* Tender = nullptr;
  std::vector<WagonBehaviour*> WagonPrefabs;
  std::vector<WagonBehaviour*> InvisibleWagonPrefabs;
  // On the locomotive's object; none for a silent train.
  LocomotiveSounds* Sounds = nullptr;
};

// Makes and removes the models of a train.
class ITrainSpawner {
 public:
  virtual ~ITrainSpawner() = default;
  // The train's models standing at the rail's starting point, or none when they cannot be made.
  virtual std::optional<TrainModels> SpawnTrainOnTrainStation(const Train& train,
                                                              const TrainStationRailRoute& rail) = 0;
  virtual void DespawnTrain(TrainModels& models) = 0;
  // Gives the train the visible wagons of its present star level.
  virtual void UpdateWagonCount(TrainModels& models, const Train& train) = 0;
};

struct TrainBinding {
  Train TrainModel;
  TrainStationRailRoute* StartingRoute = nullptr;
  TrainStationRailRoute* EndingRoute = nullptr;
  TrainModels Models;
  // On the locomotive's object: places the train where its trip's timer says after a suspend.
  TrainPositionAdjuster* Adjuster = nullptr;
  // Stops the train short of another one ahead of it.
  TrainTracker Tracker;
  DateTime AssignmentTimer;
  bool IsTimeRunning = false;
  DateTime FinishedInStationTime = DateTime::MaxValue();
  TrainState State = TrainState::Spawning;
  bool HasHitStartingStopStation = false;
  std::function<void()> OnRouteEnd;
  std::function<void()> OnAssignNextRoute;
  std::function<void()> OnUpdateRoute;

  // The trip the model keeps time with: it reaches its destination, leaves it and is home again when the trip's
  // timer says, whatever the train's own speed and the waits on its way.
  struct TripPace {
    AssignmentTimerData Timer;
    TripLegs Legs;
    // The places of the trip along the route it runs; unset until it has set out.
    std::optional<TripCourse> Course;
    float AccelerationRate = 0;
    float BrakingDeceleration = 0;
  };
  std::optional<TripPace> Pace;

  Locomotive& Engine() const { return Models.Locomotive->Engine; }

  // True once the timer has run out, which also disarms it.
  bool HasAssignmentEnded(DateTime now);
  void SetTimer(DateTime at) {
    IsTimeRunning = true;
    AssignmentTimer = at;
  }
  std::vector<WagonBehaviour*> GetAllWagons() const;
  // Makes the rail the train's own, and gives it the rail's route, followed by the one to its destination if any.
  void UpdateRoute(TrainStationRailRoute& rail, const Route* toDestination);
};

// A train that was to run on the map got no model; the message says why.
struct SpawnTrainIssueEvent : Kestro::AnalyticsEventOf<SpawnTrainIssueEvent> {
  static constexpr const char* Name = "SpawnTrainIssueEvent";

  std::int64_t TrainId = 0;
  std::string ErrorMessage;

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    return Kestro::InternalAnalyticsEvent{.Category = "Lumex", .Subcategory = "SpawnTrainIssue", .Action = Name};
  }
};
BOOST_DESCRIBE_STRUCT(SpawnTrainIssueEvent, (Kestro::AAnalyticsEvent), (TrainId, ErrorMessage))

// The destination of a trip as its routes are bound: by its definition's kind and id.
struct RouteDestination {
  std::string Kind;
  Id DefinitionId = 0;
};

// What the manager needs to know of a train beyond its record.
struct TrainFacts {
  // The top speed and cargo of the train's present star level.
  std::function<StarLevelDefinition(const Train&)> StarLevel;
  // The map of the train's running trip; 0 when it has none.
  std::function<Id(const Train&)> AssignmentMapId;
  // The destination of the train's running trip; none when it has none or the destination is not on this map.
  std::function<std::optional<RouteDestination>(const Train&)> Destination;
  // The slot indexes of the map's depot, in slot order; without it every rail of the map is a slot.
  std::function<std::vector<int>()> DepotSlots;
  // Reports a train that got no model to the game's analytics, when there are any.
  std::function<void(const SpawnTrainIssueEvent&)> SendSpawnTrainIssue;
};

class TrainManager : public Behaviour {
 public:
  TrainManager(MapRails& rails, Crossroads* crossroads, const IClock& clock, ITrainSpawner& spawner, TrainFacts facts,
               std::uint64_t seed);
  ~TrainManager() override;

  // Seconds a train must have stood on its station rail before it may be sent back to the depot.
  int WaitInStationSeconds = 5;
  // Seconds between two send-backs.
  int DelayBetweenSendingBack = 0;
  // A train sent out without a model is made on the default rail this long after the rail is clear.
  static constexpr TimeSpan SpawnDelay = TimeSpan::FromMilliseconds(1500);

  // The map's crossroads, which its trains cross one at a time from now on; they are laid once the map is built.
  void UseCrossroads(Crossroads& points);
  const Crossroads* UsedCrossroads() const { return crossroads; }
  // Takes every train model off the map and forgets the rails.
  void Clear();
  // Places the trains of this map's depot on free station rails, those with the largest cargo first. A train whose
  // trip is under way goes on with it from where its timer says it is; one that found no free rail is made on the
  // default rail for it.
  void SpawnTrainsOnRails(const std::vector<Train>& trains, Id mapId);
  // Runs the train's model out along a route to the destination of its new trip. A train without a model is made on
  // the default rail first, once that is clear.
  void SendTrainToDestination(const Train& train, const std::string& destinationKind, Id destinationDefinitionId);
  // The trip was sped up: the model goes home at once.
  void TeleportTrainV2(const Train& train);
  void DespawnTrain(Id trainId);
  // The train's star level changed: its model pulls that level's wagons.
  void UpdateTrainWagonCount(const Train& train);

  // The player's sound-effects player, whose volume the trains' sounds follow from the next frame on; without one
  // they keep the volume they have.
  void UseSoundEffects(const Audio::AudioPlayer* effects);
  float CurrentVolume() const { return currentVolume; }

  // The main map's event bus, which a tap on a train's model reports to.
  void RegisterTrainFollowInfo(EventBuilder& events) { registeredEventBuilder = &events; }
  EventBuilder* GetRegisteredEventBuilder() const { return registeredEventBuilder; }

  TrainBinding* GetBinding(Id trainId);
  // The station-rail bindings in rail order, then the default-rail ones.
  std::vector<TrainBinding*> OnRails();
  const std::map<int, TrainStationRailRoute>& RailRoutes() const { return railRoutes; }
  // The smallest slot index of the depot; the largest 32-bit number when it has no slots.
  int DefaultRailId() const;
  TrainStationRailRoute* GetDefaultRoute();
  // The depot's slots other than the default one, in slot order, that have a rail on the map.
  std::vector<int> GetActiveRails() const;
  int GetActiveRailsCount() const { return static_cast<int>(GetActiveRails().size()); }

 protected:
  void Update() override;

 private:
  std::vector<int> DepotSlots() const;
  struct Spawned {
    std::unique_ptr<TrainBinding> Binding;
    std::string Message;
  };

  struct WaitingSpawn {
    Train TrainModel;
    Route ToDestination;
    // The trip was under way when the map was loaded: the train is put where its timer says.
    bool ResumesTrip = false;
  };

  using StationRailBindings = std::vector<std::pair<Id, std::unique_ptr<TrainBinding>>>;

  Spawned SpawnTrain(const Train& train, int railId);
  // The trains that may stand on this map's station rails and have no rail yet, those with the largest cargo first.
  std::vector<Train> TrainsForStationRails(const std::vector<Train>& trains, Id mapId, DateTime now);
  std::vector<int> FreeStationRails();
  // Pairs the trains with the free rails in order; answers those that were placed.
  std::vector<TrainBinding*> PlaceOnStationRails(const std::vector<Train>& trains, const std::vector<int>& freeRails,
                                                 DateTime now);
  // Sets out again the trains whose trips went on while the game was closed; those without a rail wait for the
  // default rail.
  void ResumeTrips(const std::vector<TrainBinding*>& placed, const std::vector<Train>& unplaced, DateTime now);
  void SpawnWaitingTrain(DateTime now);
  void Dispatch(TrainBinding& binding, const Train& train, const Route& route, bool justSpawned);
  const Route* RouteOfRunningTrip(const Train& train, DateTime now);
  void AttachAdjuster(TrainBinding& binding);
  // The rule the locomotive keeps each frame: short of a train ahead, then the crossroads.
  void KeepToTheLine(Locomotive& engine);
  bool LineRule(Locomotive& engine);
  void BuildRails();
  void HookStopTriggers();
  void SetStationRailStopBehaviour(TrainStationRailRoute* rail, StationBehaviour behaviour);
  TrainStationRailRoute* TryGetEmptyActiveRail();
  bool IsBlockingRail(const TrainBinding& binding, const TrainStationRailRoute& rail) const;
  void SendTrain(TrainBinding& binding, Route route);
  void Depart(TrainBinding& binding, const Route& route);
  void PaceTrip(TrainBinding& binding, DateTime now);
  // One frame of a train's trip: its pace, and the arrival it is armed for once the trip's timer has run out.
  void FollowTrip(TrainBinding& binding, DateTime now);
  void Arrive(TrainBinding& binding);
  // Gives the train a changed sound-effects volume, and starts or stops its running sound.
  void UpdateSounds(TrainBinding& binding, bool volumeChanged);
  // When every station rail is taken, sends the train that has stood longest back to the depot, now and then.
  void MakeRoomOnStationRails(DateTime now);
  StationRailBindings::iterator LongestStandingTrain(DateTime now);
  // Gives the train its own speed back.
  void EndPace(TrainBinding& binding);
  void SendTrainToDepot(TrainBinding& binding);
  void UnAssignFromRails(Locomotive& locomotive);
  void ResetRouteThenDespawn(TrainBinding& binding);
  const Route* GetRandomRoute(const std::string& kind, Id id);
  TrainBinding* FindByLocomotive(const Locomotive& locomotive);
  bool IsInDefaultRail(const TrainBinding& binding) const;
  std::unique_ptr<TrainBinding> Take(Id trainId);
  void Remove(TrainBinding& binding);

  MapRails& rails;
  Crossroads* crossroads;
  const IClock& clock;
  ITrainSpawner& spawner;
  TrainFacts facts;
  std::mt19937_64 rng;
  DateTime trainLastSentBackTime = DateTime::MinValue();
  std::map<int, TrainStationRailRoute> railRoutes;
  StationRailBindings onStationRails;
  std::vector<std::unique_ptr<TrainBinding>> onDefaultRail;
  std::vector<Subscription> hooks;
  EventBuilder* registeredEventBuilder = nullptr;
  const Audio::AudioPlayer* sfxPlayer = nullptr;
  // The volume last given to the trains' sounds.
  float currentVolume = 0;
  std::deque<WaitingSpawn> waitingSpawns;
  std::optional<DateTime> defaultRailClearSince;
  // Bindings taken off the rails this frame, freed at the next.
  std::vector<std::unique_ptr<TrainBinding>> retired;
};

}  // namespace Tavrin::Lumex
