// Quest stations on the map: which pin each shows as trains deliver its task, and what a tap on it does.
#include "world/environment/destinations/quest_station_environment.h"

#include <gmock/gmock.h>

#include "client/currency/currency_cache.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

// The fixture's clock starts here and moves only when a test advances it, so arrival times can be
// compared exactly.
const DateTime Now = DateTime::FromDate(2027, 1, 4, 10);
constexpr Id Coal = 20;

// Builds a journey that left a minute before Now, so it is already under way. The train id doubles
// as the assignment id, and the cargo is the amount of a single reward row: Trip(1, 30, 5) brings
// 30 units five minutes after Now.
Assignment Trip(Id trainId, std::int32_t units, int arrivesInMinutes) {
  Assignment trip{.Id = trainId, .TrainId = trainId};
  trip.RewardTable.Rewards.push_back(RewardRow{.Amount = units});
  trip.TimerData.StartJourneyTime = Now - TimeSpan::FromMinutes(1);
  trip.TimerData.StopJourneyTime = Now + TimeSpan::FromMinutes(arrivesInMinutes);
  return trip;
}

// A map with one station whose task asks for 100 units of coal, in a zone that opens.
struct StationMap {
  // The definitions hang together by id and name: station 70 asks for currency 20, and spawn
  // definition 5 carries the name "Spot" under which the anchor is registered below. Changing one
  // side alone breaks the link.
  StationMap() {
    definitions.Put(SpawnDefinition{.Id = 5, .Name = "Spot", .MiniZoneName = "North"});
    definitions.Put(CurrencyDefinition{
        .Id = Coal, .Name = "Coal", .Asset2DKey = {.Asset2DKey = "Icon_Rsc_Coal"}, .Type = CurrencyType::Resource});
    definitions.Put(
        QuestStationDefinition{.Id = 70,
                               .Asset3DKey = "QuestStation",
                               .Name = "Foreman",
                               .Small2DAssetKey = "Icon_Quests",
                               .TaskDefinitions = {{.Name = "Coal", .CurrencyDefinitionId = Coal, .Amount = 100}}});
    // Reads the flag at each call, so a test can lock or unlock the zone between updates. The
    // lambda captures this, so the fixture has to stay where it was built.
    validator.IsMiniZoneUnlocked = [this](std::string_view) { return zoneUnlocked; };
    SceneObject& anchor = loop.ActiveScene().CreateObject("Spot");
    spawnPoints.RegisterSpawnPoint("Spot", anchor.AddBehaviour<SpawnPointComponent>());
    bus.AddListener(*this, &StationMap::OnOpen);
  }

  // Hands out pointers and lambdas that refer back to this fixture, so it must outlive the
  // subsystem; the tests declare the map first for that reason.
  EnvironmentContext Context() {
    return {.SpawnPoints = &spawnPoints,
            .Validator = &validator,
            .Clock = &clock,
            .IsDragging = [] { return false; },
            .IsZooming = [] { return false; },
            .SetCameraTarget = [this](SpawnPointComponent&) { ++focused; }};
  }

  void Store(QuestStation station) { stations.Replace({std::make_shared<QuestStation>(std::move(station))}); }
  // Gives the cached station itself, not a copy, so a test's edits are what the subsystem sees
  // next. Store has to come first, with a station whose id is 3.
  QuestStation& Station() { return *stations.Find(3); }

  void OnOpen(const QuestStationScreenOpenEvent& event) { opened.push_back(event.Id); }

  FrameLoop loop;
  ManualClock clock{Now};
  DefinitionSet definitions;
  // Order matters from here on: stock is built from balances and definitions, and stations from
  // stock, trains and definitions.
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  TrainCache trains;
  QuestStationCache stations{stock, trains, definitions};
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  DestinationDependencyValidator validator;
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  bool zoneUnlocked = true;
  bool visited = true;
  int focused = 0;
  std::vector<Id> opened;
};

// Progress counts towards the 100 units of definition 70. Map 1 and spawn 5 are what LoadAll(1)
// and the registered anchor rely on.
QuestStation Station(std::int32_t progress) {
  return {.Id = 3,
          .DefinitionId = 70,
          .MapId = 1,
          .CurrentQuestTask = CurrentQuestTask{.CurrentProgress = progress},
          .SpawnInfo = {5}};
}

TEST(QuestStationEnvironment, FollowsTheTaskFromNewThroughTrainsToTheReward) {
  StationMap map;
  QuestStation station = Station(60);
  station.Assignment.insert_or_assign(1, Trip(1, 30, 5));
  // Set by hand to match the cargo under way: 30 for one train, and 50 once the second joins.
  station.CurrentQuestTask->IncomingAmount = 30;
  map.Store(station);
  QuestStationEnvironmentSubSystem subsystem(map.Context(), map.stations, map.definitions,
                                             [&map](const QuestStation&) { return map.visited; });
  subsystem.LoadAll(1);
  ASSERT_EQ(subsystem.Destinations().size(), 1U);
  // shown reads the state the destination got from the last Update, while state asks for a fresh
  // one without any Update. The caller owns the fresh one, so a pointer cast from it lasts only as
  // long as its unique_ptr holds it.
  const auto shown = [&] { return subsystem.Destinations().at(3).PinState(); };
  const auto state = [&] { return subsystem.GetMapPinState(map.Station(), true); };

  // The train is out during all these checks, so they prove precedence: a locked zone hides the
  // pin, and an unvisited station shows as new even with a delivery coming.
  map.zoneUnlocked = false;
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr) << "out of reach comes before anything else";
  map.zoneUnlocked = true;
  map.visited = false;
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const NewUnlockPinState*>(shown()), nullptr) << "never opened, whatever its trains do";
  map.visited = true;

  std::unique_ptr<APinState> one = state();
  auto* timer = dynamic_cast<TimerPinState*>(one.get());
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->IsLastTrain()) << "60 + 30 of 100";

  // The second train brings 20 units at 20 minutes, which lifts the expected total from 90 to 110
  // and so past the 100 needed.
  map.Station().Assignment.insert_or_assign(2, Trip(2, 20, 20));
  map.Station().CurrentQuestTask->IncomingAmount = 50;
  std::unique_ptr<APinState> both = state();
  timer = dynamic_cast<TimerPinState*>(both.get());
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->EndTime(), Now + TimeSpan::FromMinutes(5)) << "the first to arrive";
  EXPECT_TRUE(timer->IsLastTrain()) << "60 + 50 of 100";

  map.clock.Advance(TimeSpan::FromMinutes(6));
  // No Update runs between the clock and this call, so asking for the state is itself what books
  // the first train: 60 + 30 gives 90 and its assignment goes. The assignment also frees the
  // previous state, so timer must be cast again.
  both = state();
  timer = dynamic_cast<TimerPinState*>(both.get());
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->EndTime(), Now + TimeSpan::FromMinutes(20)) << "the arrived train is booked, the next is shown";
  EXPECT_EQ(map.Station().CurrentQuestTask->CurrentProgress, 90);
  EXPECT_EQ(map.Station().Assignment.size(), 1U);

  // Now 21 minutes on, past the second arrival. 90 + 20 gives 110, so progress is not capped at
  // the 100 asked for.
  map.clock.Advance(TimeSpan::FromMinutes(15));
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const CollectQuestPinState*>(shown()), nullptr);
  EXPECT_EQ(map.Station().CurrentQuestTask->CurrentProgress, 110);
  EXPECT_TRUE(map.Station().Assignment.empty());
}

TEST(QuestStationEnvironment, ShowsTheTaskUnderWayWithItsNumbersWhileNoTrainIsOut) {
  StationMap map;
  map.Store(Station(10));
  // Built without the visited callback, and the station is still not treated as new.
  QuestStationEnvironmentSubSystem subsystem(map.Context(), map.stations, map.definitions);
  subsystem.LoadAll(1);
  subsystem.Update();
  const auto* progress = dynamic_cast<const InProgressQuestStationPinState*>(subsystem.Destinations().at(3).PinState());
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Current(), 10);
  EXPECT_EQ(progress->Max(), 100);

  // The pointer taken at 10 must survive the next Update, since the state object is kept and reads
  // 40 through it.
  map.Station().CurrentQuestTask->CurrentProgress = 40;
  subsystem.Update();
  EXPECT_EQ(subsystem.Destinations().at(3).PinState(), progress) << "the state stays and its numbers follow";
  EXPECT_EQ(progress->Current(), 40);
}

TEST(QuestStationEnvironment, HidesThePinOfAStationWithNoTaskLeft) {
  StationMap map;
  QuestStation station = Station(0);
  // Having no task, rather than a finished one waiting for its reward, is what leads to the hidden
  // pin here.
  station.CurrentQuestTask.reset();
  station.IsCompleted = true;
  map.Store(station);
  QuestStationEnvironmentSubSystem subsystem(map.Context(), map.stations, map.definitions);
  subsystem.LoadAll(1);
  ASSERT_EQ(subsystem.Destinations().size(), 1U) << "the station still stands";
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(subsystem.Destinations().at(3).PinState()), nullptr);

  subsystem.RegisterEvents(map.bus, false);
  // The tap goes to the model because the pin is hidden. It both opens the screen and moves the
  // camera target once.
  subsystem.TapModel(3);
  EXPECT_THAT(map.opened, testing::ElementsAre(3)) << "its screen still opens";
  EXPECT_EQ(map.focused, 1);
}

TEST(QuestStationEnvironment, OpensTheStationFromItsPinAndRecordsItForDependants) {
  StationMap map;
  map.Store(Station(0));
  QuestStationEnvironmentSubSystem subsystem(map.Context(), map.stations, map.definitions);
  // The station is on map 1, so loading map 2 creates nothing; the same subsystem then loads map
  // 1.
  subsystem.LoadAll(2);
  EXPECT_TRUE(subsystem.Destinations().empty()) << "another map's station";
  subsystem.LoadAll(1);
  // Recorded under the asset key with the definition id 70, not the station id 3.
  EXPECT_TRUE(map.validator.DestinationsByDefinitionId.at("QuestStation").contains(70));
  subsystem.RegisterEvents(map.bus, false);
  subsystem.Update();
  subsystem.TapPin(3);
  EXPECT_THAT(map.opened, testing::ElementsAre(3));
  // Registering again with true turns taps off, so the count stays at the one opening from the
  // first tap.
  subsystem.RegisterEvents(map.bus, true);
  subsystem.TapPin(3);
  EXPECT_EQ(map.opened.size(), 1U) << "a screen that takes taps on the map takes none on destinations";
}

}  // namespace
}  // namespace Tavrin::Lumex
