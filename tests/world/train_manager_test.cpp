#include "world/trains/train_manager.h"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/paths.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "engine/world/smoke_plume.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/audio_manager.h"
#include "support/reported_errors.h"
#include "world/interaction/tappable_object.h"
#include "world/map/destination_world.h"
#include "world/trains/train_follow_events.h"
#include "world/trains/train_sounds.h"
#include "world/trains/train_spawner.h"

namespace Tavrin::Lumex {
namespace {

// A depot of three slots: slot 0 is the default rail, slots 1 and 2 are station rails.
constexpr std::string_view DepotMap = R"({
  "Name": "Test",
  "Track": [
    {"Name": "DepotSlot1", "Points": [[-80, 0], [-70, -4], [-50, -4], [-40, 0]]},
    {"Name": "DepotSlot2", "Points": [[-80, 0], [-70, 0], [-50, 0], [-40, 0]]},
    {"Name": "DepotSlot3", "Points": [[-80, 0], [-70, 4], [-50, 4], [-40, 0]]},
    {"Name": "Main", "Points": [[-40, 0], [0, 0], [40, 0], [60, 0]]},
    {"Name": "DepotReturn", "Points": [[-20, 0], [-45, -20], [-80, -25], [-100, -12], [-90, 0], [-80, 0]]}
  ],
  "Spawns": [{"Name": "Mine_Coal_1", "At": [72, 0]}]
})";

const DateTime Start = DateTime::FromDate(2027, 1, 4, 12);
constexpr Id MineId = 7;
constexpr Id MapId = 1;

// Makes a locomotive and one wagon for each train, and counts what it made and removed.
struct CountingSpawner final : ITrainSpawner {
  Scene* scene = nullptr;
  int spawned = 0;
  int despawned = 0;
  bool fails = false;
  // Gives each locomotive a running sound and a horn, and each wagon all its voices.
  std::shared_ptr<AudioClip> sound;

  std::optional<TrainModels> SpawnTrainOnTrainStation(const Train& train, const TrainStationRailRoute&) override {
    if (fails) {
      return std::nullopt;
    }
    ++spawned;
    SceneObject& object = scene->CreateObject("Train" + std::to_string(train.Id));
    TrainModels models;
    models.Object = object;
    models.Locomotive = &object.AddBehaviour<LocomotiveBehaviour>();
    models.WagonPrefabs.push_back(&scene->CreateObject("Wagon").AddBehaviour<WagonBehaviour>());
    models.Locomotive->Engine.AddWagon(models.WagonPrefabs.back()->Car);
    if (sound) {
      models.Sounds = &AddLocomotiveSounds(object, {.Running = sound, .Horn = sound}, false);
      auto& wagon = models.WagonPrefabs.back()->Object().AddBehaviour<WagonSounds>();
      wagon.Wheels = std::make_unique<CarVoice>(1.0f);
      wagon.Brakes = std::make_unique<CarVoice>(0.5f);
      wagon.WagonConnection = std::make_unique<CarVoice>(0.25f);
    }
    return models;
  }
  void DespawnTrain(TrainModels& models) override {
    ++despawned;
    for (WagonBehaviour* wagon : models.WagonPrefabs) {
      wagon->Object().Destroy();
    }
    models.Object->Destroy();
  }
  void UpdateWagonCount(TrainModels&, const Train&) override {}
};

Train MakeTrain(Id id, DateTime stop = DateTime::MinValue(), Id assignmentMap = MapId) {
  Train train{.Id = id, .MapId = assignmentMap, .StarLevel = static_cast<std::int32_t>(id)};
  if (stop != DateTime::MinValue()) {
    train.AssigneeData = AssigneeData{.DestinationType = "Mine",
                                      .DestinationId = MineId,
                                      .TimerData = {.StartJourneyTime = Start, .StopJourneyTime = stop}};
  }
  return train;
}

struct Depot {
  MapRails rails{ReadMapDescription(DepotMap, "test.json")};
  ManualClock clock{Start};
  FrameLoop loop;
  CountingSpawner spawner;
  // The star level stands for the cargo, so that a larger id carries more.
  TrainFacts facts{[](const Train& train) { return StarLevelDefinition{.Speed = 20, .Cargo = train.StarLevel}; },
                   [](const Train& train) { return train.MapId; },
                   [](const Train& train) -> std::optional<RouteDestination> {
                     if (!train.AssigneeData) {
                       return std::nullopt;
                     }
                     return RouteDestination{.Kind = "Mine", .DefinitionId = train.AssigneeData->DestinationId};
                   }};
  TrainManager* manager = nullptr;

  Depot() {
    rails.BindDestinations(
        std::vector<SpawnDefinition>{{.Id = 1, .Name = "Mine_Coal_1", .Type = "Mine", .Selection = MineId}});
    spawner.scene = &loop.ActiveScene();
    manager =
        &loop.ActiveScene().CreateObject("Trains").AddBehaviour<TrainManager>(rails, nullptr, clock, spawner, facts, 1);
  }

  void Run(double seconds) {
    for (double passed = 0; passed < seconds; passed += 0.1) {
      clock.Advance(TimeSpan::FromSeconds(0.1));
      loop.RunFrame(TimeSpan::FromSeconds(0.1));
    }
  }
  void RunUntil(DateTime until) {
    while (clock.UtcNow() < until) {
      clock.Advance(TimeSpan::FromSeconds(0.1));
      loop.RunFrame(TimeSpan::FromSeconds(0.1));
    }
  }
  int StartingRail(Id trainId) { return manager->GetBinding(trainId)->StartingRoute->RailId; }
};

// A trip to the mine of 12 s each way and 4 s at the mine, begun at `start`.
constexpr float OnRails = 12;
constexpr float AtMine = 4;
constexpr float WholeTrip = 2 * OnRails + AtMine;

Train OnTrip(Id id, DateTime start) {
  Train train = MakeTrain(id);
  train.AssigneeData = AssigneeData{.DestinationType = "Mine",
                                    .DestinationId = MineId,
                                    .TimerData = {.StartJourneyTime = start,
                                                  .StopJourneyTime = start + TimeSpan::FromSeconds(WholeTrip),
                                                  .OnRailsTime = OnRails,
                                                  .StopDestinationTime = AtMine}};
  return train;
}

// Where a train of that rail stands, and where the trip's legs begin, along the rail's route followed by the mine's.
struct Stretches {
  float Standing;
  float AtMine;
  float LeavingMine;
  float Home;
  float Circuit;

  Stretches(const TrainStationRailRoute& rail, const TripLegs& legs)
      : Standing(rail.RailRoute.StartOf(*rail.StartingSpline) + rail.StartingPoint * rail.StartingSpline->Length()),
        AtMine(rail.RailRoute.Length() + legs.Out),
        LeavingMine(AtMine + legs.Loop),
        Home(LeavingMine + legs.Back + Standing),
        Circuit(LeavingMine + legs.Back) {}
};

TEST(TrainManager, PlacesTheTrainsWithTheLargestCargoOnTheStationRails) {
  Depot depot;
  EXPECT_EQ(depot.manager->DefaultRailId(), 0);
  EXPECT_EQ(depot.manager->GetActiveRails(), (std::vector<int>{1, 2}));

  // Train 9 is out on another map, and trains 7 and 8 belong to other maps' depots; of the others, 4 and 3 carry
  // most, and train 1 of no map carries least.
  Train elsewhere = MakeTrain(8);
  elsewhere.MapId = MapId + 1;
  Train independent = MakeTrain(1);
  independent.MapId = IndependentMapId;
  depot.manager->SpawnTrainsOnRails(
      {MakeTrain(2), elsewhere, MakeTrain(4), MakeTrain(9, Start + TimeSpan::FromHours(1), 5), MakeTrain(3),
       MakeTrain(7, DateTime::MinValue(), MapId + 2), independent},
      MapId);
  ASSERT_NE(depot.manager->GetBinding(4), nullptr);
  ASSERT_NE(depot.manager->GetBinding(3), nullptr);
  EXPECT_EQ(depot.StartingRail(4), 1);
  EXPECT_EQ(depot.StartingRail(3), 2);
  for (const Id away : {1, 2, 7, 8, 9}) {
    EXPECT_EQ(depot.manager->GetBinding(away), nullptr) << away;
  }
  EXPECT_EQ(depot.manager->GetBinding(4)->State, TrainState::StandingInStationFirstTime);

  // A second load places nothing twice.
  depot.manager->SpawnTrainsOnRails({MakeTrain(4), MakeTrain(3)}, MapId);
  EXPECT_EQ(depot.spawner.spawned, 2);
}

// The rails follow the depot's slots: its smallest slot is the default rail, and a slot that the map lays no rail
// for keeps its train in the shed.
TEST(TrainManager, TakesItsRailsFromTheDepotsSlots) {
  Depot depot;
  std::vector<int> slots{2, 1};
  TrainFacts facts = depot.facts;
  facts.DepotSlots = [&slots] { return slots; };
  TrainManager& manager = depot.loop.ActiveScene()
                              .CreateObject("SlotTrains")
                              .AddBehaviour<TrainManager>(depot.rails, nullptr, depot.clock, depot.spawner, facts, 1);
  EXPECT_EQ(manager.DefaultRailId(), 1);
  EXPECT_EQ(manager.GetActiveRails(), (std::vector<int>{2}));

  slots = {0, 1, 2, 3, 4};
  EXPECT_EQ(manager.DefaultRailId(), 0);
  EXPECT_EQ(manager.GetActiveRails(), (std::vector<int>{1, 2})) << "slots 3 and 4 have no rail";
  manager.SpawnTrainsOnRails({MakeTrain(2), MakeTrain(4), MakeTrain(3)}, MapId);
  EXPECT_EQ(depot.spawner.spawned, 2) << "two rails for the trains of four station slots";
  manager.Clear();

  slots = {0};
  EXPECT_TRUE(manager.GetActiveRails().empty()) << "a depot of one slot has no station rail";
  slots.clear();
  EXPECT_EQ(manager.DefaultRailId(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(manager.GetDefaultRoute(), nullptr);
  EXPECT_TRUE(manager.GetActiveRails().empty());
}

TEST(TrainManager, ATrainSentFromTheDefaultRailTakesAFreeStationRailAndStandsThereAfterItsTrip) {
  Depot depot;
  depot.manager->SpawnTrainsOnRails({}, MapId);
  const Train train = MakeTrain(5, Start + TimeSpan::FromSeconds(60));
  depot.manager->SendTrainToDestination(train, "Mine", MineId);
  EXPECT_EQ(depot.manager->GetBinding(5), nullptr) << "the model is made once the default rail has been clear a while";
  depot.Run(1.6);
  TrainBinding* binding = depot.manager->GetBinding(5);
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->State, TrainState::EnRoute);
  EXPECT_EQ(binding->EndingRoute->RailId, 1);
  EXPECT_TRUE(binding->Engine().EnginesOn);

  depot.Run(120);
  binding = depot.manager->GetBinding(5);
  ASSERT_NE(binding, nullptr) << "a train on a station rail stays on the map";
  EXPECT_EQ(binding->State, TrainState::StandingInStation);
  EXPECT_EQ(binding->StartingRoute->RailId, 1);
  EXPECT_NEAR(binding->Engine().CurrentSpeed(), 0, 1e-3);
  EXPECT_FALSE(binding->IsTimeRunning);
}

// The pin and the train list count down the trip's times; the model on the map must keep to them too, though its
// own speed would take it there late and its spawn waited for the default rail.
TEST(TrainManager, ATrainReachesItsDestinationLeavesItAndIsHomeAtTheTripsTimes) {
  Depot depot;
  depot.manager->SpawnTrainsOnRails({}, MapId);
  const TripLegs* legs = depot.rails.LegsTo("Mine_Coal_1");
  ASSERT_NE(legs, nullptr);
  struct Case {
    float onRails;
    float atMine;
  };
  // Short trips, and an hour's way out or an hour's stay, which the train's slowest steady pace would still overrun.
  for (const Case trip : {Case{5, 4}, Case{12, 2}, Case{3600, 4}, Case{12, 3600}}) {
    SCOPED_TRACE(trip.onRails);
    const DateTime start = depot.clock.UtcNow();
    Train train = MakeTrain(5);
    const float whole = 2 * trip.onRails + trip.atMine;
    train.AssigneeData = AssigneeData{.DestinationType = "Mine",
                                      .DestinationId = MineId,
                                      .TimerData = {.StartJourneyTime = start,
                                                    .StopJourneyTime = start + TimeSpan::FromSeconds(whole),
                                                    .OnRailsTime = trip.onRails,
                                                    .StopDestinationTime = trip.atMine}};
    depot.manager->SendTrainToDestination(train, "Mine", MineId);
    const auto after = [&](double seconds) { return start + TimeSpan::FromSeconds(seconds); };
    depot.RunUntil(after(trip.onRails));
    TrainBinding* binding = depot.manager->GetBinding(5);
    ASSERT_NE(binding, nullptr);
    const float from = binding->StartingRoute->RailRoute.Length();
    EXPECT_NEAR(binding->Engine().DistanceOnRoute(), from + legs->Out, 5) << "at the mine when the way out is over";
    depot.RunUntil(after(trip.onRails + trip.atMine));
    EXPECT_NEAR(binding->Engine().DistanceOnRoute(), from + legs->Out + legs->Loop, 5) << "leaving the mine";
    depot.RunUntil(after(whole - 0.1));
    EXPECT_EQ(binding->State, TrainState::EnRoute) << "not home before the trip is over";
    depot.RunUntil(after(whole + 1));
    binding = depot.manager->GetBinding(5);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->State, TrainState::StandingInStation) << "home when the trip is over";
    EXPECT_NEAR(binding->Engine().CurrentSpeed(), 0, 1e-3);
    EXPECT_NEAR(binding->Engine().TopSpeed, 20, 1e-3) << "its own speed once home";
  }
}

// The game was closed while the train was out: at the next start it stands where its trip's timer says, not on its
// rail, and goes on from there to be at the mine, leave it and be home at the trip's times.
TEST(TrainManager, ATrainWhoseTripWentOnWhileTheGameWasClosedGoesOnFromWhereItsTimerSays) {
  const TripLegs legs = *Depot().rails.LegsTo("Mine_Coal_1");
  const struct Case {
    const char* Name;
    double Elapsed;
    // Where along its route it is put, as a share of each stretch.
    float Expected(const Stretches& at) const {
      if (Elapsed <= OnRails) {
        return at.Standing + (at.AtMine - at.Standing) * static_cast<float>(Elapsed / OnRails);
      }
      if (Elapsed <= OnRails + AtMine) {
        return at.AtMine + (at.LeavingMine - at.AtMine) * static_cast<float>((Elapsed - OnRails) / AtMine);
      }
      const auto home = static_cast<float>((Elapsed - OnRails - AtMine) / OnRails);
      return std::fmod(at.LeavingMine + (at.Home - at.LeavingMine) * home, at.Circuit);
    }
  } cases[] = {{"on the way out", 5}, {"at the mine", 14}, {"on the way home", 22}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    Depot depot;
    const DateTime start = Start - TimeSpan::FromSeconds(test.Elapsed);
    const auto after = [&](double seconds) { return start + TimeSpan::FromSeconds(seconds); };
    depot.manager->SpawnTrainsOnRails({OnTrip(4, start)}, MapId);
    TrainBinding* binding = depot.manager->GetBinding(4);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->State, TrainState::EnRoute);
    const Stretches at(*binding->StartingRoute, legs);
    EXPECT_NEAR(binding->Engine().DistanceOnRoute(), test.Expected(at), 0.5f);

    if (test.Elapsed < OnRails) {
      depot.RunUntil(after(OnRails));
      EXPECT_NEAR(binding->Engine().DistanceOnRoute(), at.AtMine, 5) << "at the mine when the way out is over";
    }
    if (test.Elapsed < OnRails + AtMine) {
      depot.RunUntil(after(OnRails + AtMine));
      EXPECT_NEAR(binding->Engine().DistanceOnRoute(), at.LeavingMine, 5) << "leaving the mine";
    }
    depot.RunUntil(after(WholeTrip - 0.1));
    EXPECT_EQ(binding->State, TrainState::EnRoute) << "not home before the trip is over";
    depot.RunUntil(after(WholeTrip + 1));
    binding = depot.manager->GetBinding(4);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->State, TrainState::StandingInStation) << "home when the trip is over";
    EXPECT_EQ(binding->StartingRoute->RailId, 1);
    EXPECT_NEAR(binding->Engine().DistanceOnRoute(), at.Standing, 1);
    EXPECT_NEAR(binding->Engine().CurrentSpeed(), 0, 1e-3);
    EXPECT_NEAR(binding->Engine().TopSpeed, 20, 1e-3) << "its own speed once home";
  }
}

TEST(TrainManager, ATrainWhoseTripIsOverOrThatFindsNoFreeRailAtTheStartKeepsItsPlace) {
  Depot depot;
  // Train 2 is back from its trip, not yet collected: it stands on its rail. Train 1 is half way out, and the
  // trains that carry more have taken both station rails, so it is made on the default rail and put on its way.
  Train back = OnTrip(2, Start - TimeSpan::FromSeconds(WholeTrip + 30));
  back.AssigneeData->IsClaimable = true;
  const DateTime start = Start - TimeSpan::FromSeconds(4);
  depot.manager->SpawnTrainsOnRails({back, OnTrip(1, start), MakeTrain(3)}, MapId);
  TrainBinding* standing = depot.manager->GetBinding(2);
  ASSERT_NE(standing, nullptr);
  EXPECT_EQ(standing->State, TrainState::StandingInStationFirstTime);
  EXPECT_EQ(depot.manager->GetBinding(1), nullptr);

  depot.Run(1.6);
  TrainBinding* binding = depot.manager->GetBinding(1);
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->State, TrainState::EnRoute);
  const Stretches at(*binding->StartingRoute, *depot.rails.LegsTo("Mine_Coal_1"));
  EXPECT_GT(binding->Engine().DistanceOnRoute(), at.Standing + (at.AtMine - at.Standing) * 0.4f)
      << "not where the default rail's trains stand, but a half of the way out on";
  depot.RunUntil(start + TimeSpan::FromSeconds(OnRails));
  EXPECT_NEAR(binding->Engine().DistanceOnRoute(), at.AtMine, 5);
  depot.RunUntil(start + TimeSpan::FromSeconds(WholeTrip + 2));
  EXPECT_EQ(depot.manager->GetBinding(1), nullptr) << "put away on the default rail when its trip is over";
  EXPECT_EQ(depot.spawner.despawned, 1);
  EXPECT_EQ(standing->State, TrainState::StandingInStationFirstTime);
}

// No frames run while the game is suspended. When it comes back, the train is where its timer says at once, rather
// than dashing after its trip, and a trip that ended meanwhile finds the train home.
TEST(TrainManager, AfterASuspendATrainStandsWhereItsTimerSaysAtOnce) {
  Depot depot;
  depot.manager->SpawnTrainsOnRails({MakeTrain(4)}, MapId);
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  depot.manager->SendTrainToDestination(OnTrip(4, Start), "Mine", MineId);
  TrainBinding* binding = depot.manager->GetBinding(4);
  ASSERT_NE(binding, nullptr);
  const Stretches at(*binding->StartingRoute, *depot.rails.LegsTo("Mine_Coal_1"));
  depot.Run(3);

  depot.loop.SetPaused(true);
  depot.clock.Advance(TimeSpan::FromSeconds(11));
  depot.loop.SetPaused(false);
  EXPECT_NEAR(binding->Engine().DistanceOnRoute(), at.AtMine + (at.LeavingMine - at.AtMine) / 2, 1)
      << "half way round the mine's loop, 2 s into its 4 s there";
  depot.Run(0.5);
  EXPECT_LT(binding->Engine().TopSpeed, 40) << "at the pace of its loop, not catching up";

  depot.loop.SetPaused(true);
  depot.clock.Advance(TimeSpan::FromSeconds(60));
  depot.loop.SetPaused(false);
  depot.Run(0.2);
  EXPECT_EQ(binding->State, TrainState::StandingInStation) << "home, the trip having ended while it was away";
  EXPECT_NEAR(binding->Engine().DistanceOnRoute(), at.Standing, 1);
  EXPECT_NEAR(binding->Engine().TopSpeed, 20, 1e-3);
}

// On a shipped map two trains sent to the same mine a second apart share its track: they cross its crossroads one
// at a time and still keep to their trips' times.
TEST(TrainManager, TrainsOutToOneMineOfAShippedMapCrossItsCrossroadsInTurnAndAreHomeOnTime) {
  MapRails rails(LoadMapDescription(ContentFolder() / "world" / "colorado.json"));
  rails.BindDestinations(
      std::vector<SpawnDefinition>{{.Id = 1, .Name = "Mine_Coal_1", .Type = "Mine", .Selection = MineId}});
  Crossroads points(rails.Routes());
  Depot depot;
  TrainManager& manager = depot.loop.ActiveScene()
                              .CreateObject("ColoradoTrains")
                              .AddBehaviour<TrainManager>(rails, &points, depot.clock, depot.spawner, depot.facts, 1);
  manager.SpawnTrainsOnRails({MakeTrain(4), MakeTrain(3)}, MapId);
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.05));
  std::set<const Locomotive*> waited;
  const auto run = [&](double seconds) {
    for (double passed = 0; passed < seconds; passed += 0.05) {
      depot.clock.Advance(TimeSpan::FromSeconds(0.05));
      depot.loop.RunFrame(TimeSpan::FromSeconds(0.05));
      points.Update();
      for (const auto& checker : points.Checkers()) {
        waited.insert(checker->Waiting().begin(), checker->Waiting().end());
      }
    }
  };
  manager.SendTrainToDestination(OnTrip(4, Start), "Mine", MineId);
  run(1);
  manager.SendTrainToDestination(OnTrip(3, depot.clock.UtcNow()), "Mine", MineId);
  run(WholeTrip - 0.5);
  EXPECT_EQ(manager.GetBinding(4)->State, TrainState::EnRoute) << "not home before its trip is over";
  run(1);
  EXPECT_EQ(manager.GetBinding(4)->State, TrainState::StandingInStation);
  EXPECT_EQ(manager.GetBinding(3)->State, TrainState::EnRoute);
  run(1);
  EXPECT_EQ(manager.GetBinding(3)->State, TrainState::StandingInStation);
  EXPECT_FALSE(waited.empty()) << "the trains met at a crossroad, and one waited for the other";
  for (const auto& checker : points.Checkers()) {
    EXPECT_EQ(checker->Holder(), nullptr) << checker->Name;
  }
}

// The nearest that any car of one train comes to any car of another, centre to centre, on the ground.
float NearestCars(TrainBinding& one, TrainBinding& other) {
  const auto cars = [](TrainBinding& binding) {
    std::vector<glm::vec3> at{binding.Engine().Placement().Position};
    for (const Wagon* wagon : binding.Engine().Wagons()) {
      at.push_back(wagon->Placement.Position);
    }
    return at;
  };
  float nearest = std::numeric_limits<float>::max();
  for (const glm::vec3 a : cars(one)) {
    for (const glm::vec3 b : cars(other)) {
      nearest = std::min(nearest, glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)));
    }
  }
  return nearest;
}

// Two trains sent to one mine moments apart keep the same times, so their pace would run the second into the first.
TEST(TrainManager, TrainsSentToOneMineMomentsApartNeverRunIntoOneAnother) {
  for (const double apart : {0.1, 0.5, 1.0}) {
    MapRails rails(LoadMapDescription(ContentFolder() / "world" / "colorado.json"));
    rails.BindDestinations(
        std::vector<SpawnDefinition>{{.Id = 1, .Name = "Mine_Coal_1", .Type = "Mine", .Selection = MineId}});
    Crossroads points(rails.Routes());
    Depot depot;
    TrainManager& manager = depot.loop.ActiveScene()
                                .CreateObject("ColoradoTrains")
                                .AddBehaviour<TrainManager>(rails, &points, depot.clock, depot.spawner, depot.facts, 1);
    manager.SpawnTrainsOnRails({MakeTrain(4), MakeTrain(3)}, MapId);
    depot.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    float nearest = std::numeric_limits<float>::max();
    const auto run = [&](double seconds) {
      for (double passed = 0; passed < seconds; passed += 1.0 / 60) {
        depot.clock.Advance(TimeSpan::FromSeconds(1.0 / 60));
        depot.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
        points.Update();
        nearest = std::min(nearest, NearestCars(*manager.GetBinding(3), *manager.GetBinding(4)));
      }
    };
    manager.SendTrainToDestination(OnTrip(4, depot.clock.UtcNow()), "Mine", MineId);
    run(apart);
    manager.SendTrainToDestination(OnTrip(3, depot.clock.UtcNow()), "Mine", MineId);
    run(WholeTrip + 2);
    // Cars are 4.2 long or more and about 2.5 wide: on one track, cars that touch have their centres 4.2 apart, and
    // the two sides of the mine's loop pass 3.5 apart.
    EXPECT_GT(nearest, 3.0f) << apart << " s apart";
    EXPECT_EQ(manager.GetBinding(4)->State, TrainState::StandingInStation) << apart << " s apart";
    EXPECT_EQ(manager.GetBinding(3)->State, TrainState::StandingInStation) << apart << " s apart";
    manager.Clear();
    for (const auto& checker : points.Checkers()) {
      EXPECT_EQ(checker->Holder(), nullptr) << checker->Name;
    }
  }
}

TEST(TrainManager, ATripThatIsOverBeforeItsModelIsMadeMakesNone) {
  Depot depot;
  depot.manager->SpawnTrainsOnRails({}, MapId);
  depot.clock.Advance(TimeSpan::FromHours(1));
  depot.manager->SendTrainToDestination(MakeTrain(5, Start + TimeSpan::FromSeconds(60)), "Mine", MineId);
  depot.Run(2);
  EXPECT_EQ(depot.manager->GetBinding(5), nullptr);
  EXPECT_EQ(depot.spawner.spawned, 0);

  // Nor does a trip that is over but not yet collected, nor one that was sped up before the default rail was clear.
  Train spedUp = MakeTrain(8, depot.clock.UtcNow() + TimeSpan::FromSeconds(60));
  depot.manager->SendTrainToDestination(spedUp, "Mine", MineId);
  spedUp.AssigneeData->TimerData.StopJourneyTime = depot.clock.UtcNow();
  depot.manager->TeleportTrainV2(spedUp);
  Train collectable = MakeTrain(7, depot.clock.UtcNow() + TimeSpan::FromSeconds(1));
  collectable.AssigneeData->IsClaimable = true;
  depot.manager->SendTrainToDestination(collectable, "Mine", MineId);
  depot.Run(6);
  EXPECT_EQ(depot.manager->GetBinding(7), nullptr);
  EXPECT_EQ(depot.manager->GetBinding(8), nullptr);
  EXPECT_EQ(depot.spawner.spawned, 0);

  // Nor does a destination without a route move anything.
  depot.manager->SendTrainToDestination(MakeTrain(6, Start + TimeSpan::FromHours(2)), "Mine", 99);
  depot.Run(2);
  EXPECT_EQ(depot.manager->GetBinding(6), nullptr);
}

TEST(TrainManager, ReportsATrainThatGotNoModelToTheAnalytics) {
  Depot depot;
  std::vector<SpawnTrainIssueEvent> issues;
  TrainFacts facts = depot.facts;
  facts.SendSpawnTrainIssue = [&issues](const SpawnTrainIssueEvent& issue) { issues.push_back(issue); };
  TrainManager& manager = depot.loop.ActiveScene()
                              .CreateObject("FailingTrains")
                              .AddBehaviour<TrainManager>(depot.rails, nullptr, depot.clock, depot.spawner, facts, 1);
  manager.SpawnTrainsOnRails({}, MapId);
  depot.spawner.fails = true;
  manager.SendTrainToDestination(MakeTrain(5, Start + TimeSpan::FromHours(1)), "Mine", MineId);
  depot.Run(2);
  EXPECT_EQ(manager.GetBinding(5), nullptr);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].TrainId, 5);
  EXPECT_EQ(issues[0].ErrorMessage, "SpawnTrain Error: trainBinding is null");
  const auto record = issues[0].ToInternalEvent();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Subcategory, "SpawnTrainIssue");
  EXPECT_EQ(record->Action, "SpawnTrainIssueEvent");
}

TEST(TrainManager, ASpedUpTrainGoesHomeAtOnceOrIsRemovedWhenAnotherStandsThere) {
  Depot depot;
  // Train 4 keeps rail 1 throughout.
  depot.manager->WaitInStationSeconds = 1000;
  depot.manager->SpawnTrainsOnRails({MakeTrain(4)}, MapId);
  // Train 5 takes rail 2, the last free one; train 6 has none left and runs from and back to the default rail.
  // Sent twice before its model is made, train 6 still gets one model.
  depot.manager->SendTrainToDestination(MakeTrain(5, Start + TimeSpan::FromHours(1)), "Mine", MineId);
  depot.manager->SendTrainToDestination(MakeTrain(6, Start + TimeSpan::FromHours(1)), "Mine", MineId);
  depot.manager->SendTrainToDestination(MakeTrain(6, Start + TimeSpan::FromHours(1)), "Mine", MineId);
  const auto runUntilMade = [&](Id trainId) {
    for (int step = 0; step < 300 && depot.manager->GetBinding(trainId) == nullptr; ++step) {
      depot.Run(0.1);
    }
    return depot.manager->GetBinding(trainId);
  };
  ASSERT_NE(runUntilMade(5), nullptr);
  EXPECT_EQ(depot.manager->GetBinding(5)->EndingRoute->RailId, 2);
  EXPECT_EQ(depot.manager->GetBinding(6), nullptr) << "one train at a time on the default rail";
  ASSERT_NE(runUntilMade(6), nullptr);
  EXPECT_EQ(depot.manager->GetBinding(6)->EndingRoute->RailId, 0);
  depot.Run(10);
  EXPECT_EQ(depot.spawner.spawned, 3);

  depot.manager->TeleportTrainV2(MakeTrain(5));
  TrainBinding* five = depot.manager->GetBinding(5);
  ASSERT_NE(five, nullptr) << "rail 2 is free, so the train goes there at once";
  EXPECT_EQ(five->StartingRoute->RailId, 2);
  EXPECT_NEAR(five->Engine().Placement().Position.z, 4, 1.0f);

  // Train 7 is made on the default rail, where train 6 is to end: speeding 6 up then removes its model.
  depot.manager->SendTrainToDestination(MakeTrain(7, Start + TimeSpan::FromHours(1)), "Mine", MineId);
  ASSERT_NE(runUntilMade(7), nullptr);
  depot.manager->TeleportTrainV2(MakeTrain(6));
  EXPECT_EQ(depot.manager->GetBinding(6), nullptr);
  EXPECT_EQ(depot.spawner.despawned, 1);

  depot.manager->DespawnTrain(42);
  EXPECT_EQ(depot.spawner.despawned, 1) << "a train that is not on the rails is left alone";
}

TEST(TrainManager, SendsTheLongestStandingTrainBackWhenEveryStationRailIsTaken) {
  Depot depot;
  depot.manager->WaitInStationSeconds = 5;
  depot.manager->DelayBetweenSendingBack = 3;
  depot.manager->SpawnTrainsOnRails({MakeTrain(4), MakeTrain(3)}, MapId);
  depot.clock.Advance(TimeSpan::FromSeconds(1));
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  EXPECT_EQ(depot.manager->GetBinding(4)->State, TrainState::StandingInStationFirstTime) << "not stood long enough";

  depot.clock.Advance(TimeSpan::FromSeconds(5));
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  const int sent = (depot.manager->GetBinding(4)->State == TrainState::EnRoute) +
                   (depot.manager->GetBinding(3)->State == TrainState::EnRoute);
  EXPECT_EQ(sent, 1) << "one train a frame at most";
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  EXPECT_EQ(depot.manager->GetBinding(3)->State, TrainState::StandingInStationFirstTime)
      << "the next waits for the delay between send-backs";

  // The sent train drives round onto the default rail and is put away there.
  depot.Run(60);
  EXPECT_EQ(depot.manager->GetBinding(4), nullptr);
  EXPECT_EQ(depot.spawner.despawned, 1);
}

// Every voice of a train's models, with the share of the train's volume it is heard at.
std::vector<CarVoice*> Voices(const TrainBinding& binding) {
  std::vector<CarVoice*> voices = GetAudioSources(*binding.Models.Locomotive->Object().Get<LocomotiveSounds>());
  for (WagonBehaviour* wagon : binding.Models.WagonPrefabs) {
    const auto more = GetAudioSources(*wagon->Object().Get<WagonSounds>());
    voices.insert(voices.end(), more.begin(), more.end());
  }
  return voices;
}

void ExpectHeardAt(TrainManager& manager, float volume, std::string_view when) {
  const auto bindings = manager.OnRails();
  ASSERT_EQ(bindings.size(), 3u);
  for (const TrainBinding* binding : bindings) {
    const auto voices = Voices(*binding);
    ASSERT_EQ(voices.size(), 5u) << "wheels and horn of the locomotive, three voices of the wagon";
    for (const CarVoice* voice : voices) {
      EXPECT_FLOAT_EQ(voice->Source.Volume(), volume * voice->Share) << when << ", train " << binding->TrainModel.Id;
    }
  }
}

TEST(TrainManager, EveryTrainIsHeardAtThePlayersEffectsVolumeFromItsSpawnAndWithinAFrameOfAChange) {
  Depot depot;
  depot.spawner.sound = std::make_shared<AudioClip>("Sfx_TrainLoop", std::vector<std::int16_t>(2205), 1, 22050);
  Preferences preferences;
  Audio::SfxPlayer effects(preferences);
  effects.SetVolume(0.7f);
  depot.manager->UseSoundEffects(&effects);

  // Two trains on the station rails, and a third made on the default rail for its trip.
  depot.manager->SpawnTrainsOnRails({MakeTrain(2), MakeTrain(3)}, MapId);
  depot.manager->SendTrainToDestination(MakeTrain(5, Start + TimeSpan::FromSeconds(60)), "Mine", MineId);
  depot.Run(1.6);
  ExpectHeardAt(*depot.manager, 0.7f, "spawned");

  effects.SetVolume(0.4f);
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  ExpectHeardAt(*depot.manager, 0.4f, "changed");

  effects.SetEnabled(false);
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  ExpectHeardAt(*depot.manager, 0, "switched off");

  effects.SetEnabled(true);
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  ExpectHeardAt(*depot.manager, 0.4f, "switched on again");

  // Switched off, a train made now is silent from the start.
  effects.SetEnabled(false);
  depot.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  depot.manager->DespawnTrain(2);
  depot.manager->SpawnTrainsOnRails({MakeTrain(2), MakeTrain(3)}, MapId);
  ExpectHeardAt(*depot.manager, 0, "respawned while off");
}

TEST(TrainManager, ATrainRollsWithItsRunningSoundAndIsSilentWhileItStands) {
  Depot depot;
  depot.spawner.sound = std::make_shared<AudioClip>("Sfx_TrainLoop", std::vector<std::int16_t>(2205), 1, 22050);
  depot.manager->SpawnTrainsOnRails({MakeTrain(2)}, MapId);
  TrainBinding* standing = depot.manager->GetBinding(2);
  ASSERT_NE(standing, nullptr);
  depot.Run(1);
  const LocomotiveSounds& sounds = *standing->Models.Sounds;
  EXPECT_FALSE(sounds.Wheels->Source.IsPlaying()) << "a train on its rail is silent";

  depot.manager->SendTrainToDestination(OnTrip(2, depot.clock.UtcNow()), "Mine", MineId);
  depot.Run(3);
  EXPECT_GT(standing->Engine().CurrentSpeed(), 0.5f);
  EXPECT_TRUE(sounds.Wheels->Source.IsPlaying());
  EXPECT_TRUE(sounds.Wheels->Source.IsLooping());
  EXPECT_EQ(sounds.Wheels->Source.Clip(), depot.spawner.sound);

  depot.Run(WholeTrip + 10);
  ASSERT_EQ(standing->State, TrainState::StandingInStation);
  EXPECT_FALSE(sounds.Wheels->Source.IsPlaying()) << "home again, it falls silent";
}

TEST(TrainSpawner, MakesTheEngineItsTenderAndTheWagonsOfItsStarLevelWithSmoke) {
  FrameLoop loop;
  ModelLibrary library;
  library.AddFile("test.model",
                  "model Engine\n  box #333333 2 3 6\n  mark smoke at 0 3 2\nmodel Tender\n  box #333333 2 2 3\n"
                  "model Wagon\n  box #884422 2 2 4\n");
  UndrawnStage stage;
  WorldModels models(library, stage);
  DefinitionSet definitions;
  definitions.Put(
      StarLevelChartDefinition{.Id = 2, .StarLevels = {{.Level = 1, .WagonCount = 2}, {.Level = 2, .WagonCount = 4}}});
  definitions.Put(TrainDefinition{.Id = 6,
                                  .StarLevelChartDefinitionId = 2,
                                  .TenderAssetKey = "Tender",
                                  .WagonAssetKey = "Wagon",
                                  .Model3DAssetKey = "Engine"});
  ModelTrainSpawner spawner(loop.ActiveScene(), library, models, definitions);
  std::optional<TrainModels> silent =
      spawner.SpawnTrainOnTrainStation(Train{.Id = 3, .StarLevel = 1, .Definition = 6}, {});
  ASSERT_TRUE(silent);
  EXPECT_EQ(silent->Sounds, nullptr) << "silent without clips";
  spawner.DespawnTrain(*silent);
  const auto horn = std::make_shared<AudioClip>("Sfx_Horn", std::vector<std::int16_t>(10), 1, 22050);
  const auto whistle = std::make_shared<AudioClip>("Sfx_Whistle", std::vector<std::int16_t>(10), 1, 22050);
  spawner.UseSounds({.Running = horn, .Horn = horn, .Whistle = whistle});

  std::optional<TrainModels> train =
      spawner.SpawnTrainOnTrainStation(Train{.Id = 1, .StarLevel = 2, .Definition = 6}, {});
  ASSERT_TRUE(train);
  ASSERT_NE(train->Sounds, nullptr);
  EXPECT_EQ(train->Sounds->DepartureClip, whistle) << "an engine with a tender whistles";
  EXPECT_NE(train->Tender, nullptr);
  EXPECT_EQ(train->WagonPrefabs.size(), 4u);
  EXPECT_EQ(train->Locomotive->Engine.Wagons().size(), 5u) << "the tender and the wagons follow the engine";
  EXPECT_NE(train->Object->Get<SmokePlume>(), nullptr);
  {
    Testing::ReportedErrors errors;
    EXPECT_EQ(spawner.WagonCount(Train{.StarLevel = 9, .Definition = 6}), 1) << "an unknown level pulls one wagon";
    EXPECT_THAT(errors.Take(),
                testing::ElementsAre(testing::HasSubstr("Cannot find star level definition for level 9")));
  }
  spawner.UpdateWagonCount(*train, Train{.Id = 1, .StarLevel = 1, .Definition = 6});
  EXPECT_EQ(train->WagonPrefabs.size(), 2u);
  EXPECT_EQ(train->Locomotive->Engine.Wagons().size(), 3u) << "the wagons that go are uncoupled";

  Testing::ReportedErrors errors;
  EXPECT_FALSE(spawner.SpawnTrainOnTrainStation(Train{.Id = 2, .Definition = 99}, {}));
  spawner.DespawnTrain(*train);
  loop.RunFrame(TimeSpan::FromSeconds(0.1));
  EXPECT_EQ(loop.ActiveScene().Roots().size(), 0u);
}

// A tap on any car of a train asks, on the bus the map registered, for that train to be followed.
TEST(TrainSpawner, EveryCarOfATrainTakesATapThatAsksToFollowIt) {
  Depot depot;
  ModelLibrary library;
  library.AddFile("test.model",
                  "model Engine\n  box #333333 2 3 6\nmodel Tender\n  box #333333 2 2 3\n"
                  "model Wagon\n  box #884422 2 2 4\n");
  UndrawnStage stage;
  WorldModels models(library, stage);
  DefinitionSet definitions;
  definitions.Put(StarLevelChartDefinition{.Id = 2, .StarLevels = {{.Level = 1, .WagonCount = 2}}});
  TrainDefinition sorrel{.Id = 6,
                         .StarLevelChartDefinitionId = 2,
                         .TenderAssetKey = "Tender",
                         .WagonAssetKey = "Wagon",
                         .Model3DAssetKey = "Engine"};
  sorrel.Name = "Trains/Sorrel";
  definitions.Put(sorrel);
  ModelTrainSpawner spawner(depot.loop.ActiveScene(), library, models, definitions);
  auto& manager = depot.loop.ActiveScene()
                      .CreateObject("ModelTrains")
                      .AddBehaviour<TrainManager>(depot.rails, nullptr, depot.clock, spawner, depot.facts, 1);
  spawner.ReportTapsTo(manager);
  manager.SpawnTrainsOnRails({Train{.Id = 1, .MapId = MapId, .StarLevel = 1, .Definition = 6}}, MapId);
  TrainBinding* binding = manager.GetBinding(1);
  ASSERT_NE(binding, nullptr);

  std::vector<SceneObject*> cars{&*binding->Models.Object, &binding->Models.Tender->Object()};
  for (WagonBehaviour* wagon : binding->Models.WagonPrefabs) {
    cars.push_back(&wagon->Object());
  }
  std::vector<std::string> keys;
  for (SceneObject* car : cars) {
    EXPECT_NE(car->Get<Collider>(), nullptr) << car->Name();
    ASSERT_NE(car->Get<TappableObjectComponent>(), nullptr) << car->Name();
    keys.push_back(car->Get<TappableObjectComponent>()->Key());
  }
  EXPECT_THAT(keys, testing::ElementsAre("Trains/Sorrel_TrainTappable", "Trains/Sorrel_TrainTappable_tender",
                                         "Trains/Sorrel_TrainTappable_waggon0", "Trains/Sorrel_TrainTappable_waggon1"));

  // Before the map registers its bus a tap asks nothing; after, each car's tap asks for the same train.
  struct Opened {
    void On(const TrainFollowInfoOpenEvent& event) { Trains.push_back(event.TrainModel ? event.TrainModel->Id : -1); }
    std::vector<Id> Trains;
  } opened;
  DispatcherThreading mainThread;
  EventBuilder bus(mainThread);
  bus.AddListener(opened, &Opened::On);
  cars.front()->Get<TappableObjectComponent>()->OnPointerClick();
  manager.RegisterTrainFollowInfo(bus);
  for (SceneObject* car : cars) {
    car->Get<TappableObjectComponent>()->OnPointerClick();
  }
  EXPECT_THAT(opened.Trains, testing::ElementsAre(1, 1, 1, 1));
}

// A train raised while it stands on no rail (one a chest has just given) is left to take its wagons when it is placed,
// without a word; one on its rail is rebuilt at once.
TEST(MapDestinationWorld, RaisesTheWagonsOfATrainOnItsRailAndSaysNothingOfOneThatStandsOnNone) {
  Depot depot;
  depot.manager->SpawnTrainsOnRails({MakeTrain(1)}, MapId);
  const DefinitionSet definitions;
  MapDestinationWorld world(depot.manager, nullptr, nullptr, definitions);
  Testing::ReportedErrors errors;
  world.UpdateWagons(MakeTrain(4));
  Train raised = MakeTrain(1);
  raised.StarLevel = 3;
  world.UpdateWagons(raised);
  EXPECT_THAT(errors.Take(), testing::IsEmpty());
  ASSERT_NE(depot.manager->GetBinding(1), nullptr);
  EXPECT_EQ(depot.manager->GetBinding(1)->TrainModel.StarLevel, 3);
}

}  // namespace
}  // namespace Tavrin::Lumex
