/*
 * Checks which pin a mine shows, how taps on its pin and model become events, and how the
 * environment component paces, hides and drops what stands on the map. The pin's choice is tested
 * alone against a fixed clock. The taps run a real subsystem over one fixture's caches, spawn
 * points, validator and bus, and the test changes that shared state between calls. Order counts
 * there: the map is loaded, events are registered, and Update must run before a changed mine shows
 * in its pin. The component is tested through a frame loop stepped by hand.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "client/currency/currency_cache.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/environment_manager.h"

namespace Tavrin::Lumex {
namespace {

// The trips and the mine clocks are set from this fixed 10:00, so no result hangs on the time of
// the run.
const DateTime Now = DateTime::FromDate(2027, 1, 4, 10);

// The journey starts ten minutes before Now, so a small negative argument gives a trip that is
// already over: Trip(4, -1) runs from 09:50 to 09:59. The id serves as the train's id too.
Assignment Trip(Id trainId, int arrivesInMinutes) {
  return {.Id = trainId,
          .TrainId = trainId,
          .TimerData = {.StartJourneyTime = Now - TimeSpan::FromMinutes(10),
                        .StopJourneyTime = Now + TimeSpan::FromMinutes(arrivesInMinutes)}};
}

TEST(MineEnvironment, ChoosesThePinOfAMine) {
  const MineLevelDefinition level{.ResourceCapacity = 80};
  const ManualClock clock(Now);
  Mine mine{.Id = 3, .Unlocked = true, .LastAmount = 25};
  // Reads the mine by reference, so each change below is seen by the next call. The caller owns
  // the returned state; a bare shows(...).get() is good only until the end of its own statement,
  // which is why states looked at more than once are kept in variables.
  const auto shows = [&](bool available) {
    return MineEnvironmentSubSystem::GetMapPinState(mine, level, available, clock);
  };

  const auto stock = shows(true);
  const auto* idle = dynamic_cast<const DefaultMinePinState*>(stock.get());
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->CurrentAmount(), 25);
  EXPECT_EQ(idle->MaxAmount(), 80);
  EXPECT_NE(dynamic_cast<const HidePinState*>(shows(false).get()), nullptr)
      << "a mine out of reach hides before anything else";

  // Two trains on their way, arriving at 10:05 and 10:02: the pin counts down to the first.
  mine.Assignment.insert_or_assign(1, Trip(1, 5));
  mine.Assignment.insert_or_assign(2, Trip(2, 2));
  const auto shown = shows(true);
  const auto* timer = dynamic_cast<const TimerMinePinState*>(shown.get());
  ASSERT_NE(timer, nullptr);
  // The earliest stop time wins, though that trip was inserted second.
  EXPECT_EQ(timer->EndTime(), Now + TimeSpan::FromMinutes(2));
  EXPECT_FALSE(timer->IsCollectState());

  // One has arrived: there is something to collect.
  mine.Assignment.insert_or_assign(4, Trip(4, -1));
  // One arrived train is enough: trips 1 and 2 are still on their way, yet collecting goes before
  // the countdown.
  EXPECT_NE(dynamic_cast<const CollectMinePinState*>(shows(true).get()), nullptr);
  EXPECT_TRUE(shows(true)->IsCollectState());

  // The arrived trip stays in place, so this shows that a locked mine stays locked whatever waits
  // in it.
  mine.Unlocked = false;
  EXPECT_NE(dynamic_cast<const LockedPinState*>(shows(true).get()), nullptr);
}

// A map with one mine on its spawn point, the screens' event bus and what the taps fired.
struct MineMap {
  // Members are built in this order and torn down in reverse. The stock takes the balances and
  // definitions, the mines take the stock, and the bus takes its thread, so each must stand below
  // what it uses. The subsystem comes last and so goes first, while all that its context points to
  // still lives.
  FrameLoop loop;
  ManualClock clock{Now};
  DefinitionSet definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  TrainCache trains;
  MineCache mines{stock, trains, definitions};
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  DestinationDependencyValidator validator;
  bool zoneUnlocked = true;
  bool dragging = false;
  int focused = 0;
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  std::vector<Id> opened;
  std::vector<PinMineCollectEvent> collected;
  std::unique_ptr<MineEnvironmentSubSystem> subsystem;

  void OnOpen(const MineScreenOpenEvent& event) { opened.push_back(event.Id); }
  void OnCollect(const PinMineCollectEvent& event) { collected.push_back(event); }

  // The callbacks, the context and the listeners hold the address of this object, so a MineMap
  // must stay where it was built and must not be copied or moved.
  MineMap() {
    // The spawn definition joins the two sides: mine 3 selects spawn 5, whose name is that of the
    // anchor registered below.
    definitions.Put(SpawnDefinition{.Id = 5, .Name = "Mine_Coal_1", .Type = "Mine", .MiniZoneName = "North"});
    definitions.Put(MineDefinition{.Id = 8, .Levels = {{.Level = 1, .ResourceCapacity = 80}}, .Name = "Coal"});
    // Mine 4 is on map 2, so that loading map 1 has something to leave out.
    mines.Replace({std::make_shared<Mine>(Mine{.Id = 3,
                                               .Unlocked = true,
                                               .Definition = 8,
                                               .MapId = 1,
                                               .SpawnInfo = {.SpawnDefinitionSelection = 5},
                                               .LastIncrementation = Now,
                                               .LastAmount = 20}),
                   std::make_shared<Mine>(Mine{.Id = 4, .Definition = 8, .MapId = 2})});
    // Read anew at each question, so a test closes the zone by clearing the flag. A zone of
    // another name stays closed either way.
    validator.IsMiniZoneUnlocked = [this](std::string_view zone) { return zone == "North" && zoneUnlocked; };
    SceneObject& anchor = loop.ActiveScene().CreateObject("Mine_Coal_1");
    spawnPoints.RegisterSpawnPoint("Mine_Coal_1", anchor.AddBehaviour<SpawnPointComponent>());
    subsystem = std::make_unique<MineEnvironmentSubSystem>(
        EnvironmentContext{.SpawnPoints = &spawnPoints,
                           .Validator = &validator,
                           .Clock = &clock,
                           .IsDragging = [this] { return dragging; },
                           .IsZooming = [] { return false; },
                           .SetCameraTarget = [this](SpawnPointComponent&) { ++focused; },
                           .PinScreenPosition = [](const SpawnPointComponent&) { return glm::vec2(300, 200); }},
        mines, definitions);
    bus.AddListener(*this, &MineMap::OnOpen);
    bus.AddListener(*this, &MineMap::OnCollect);
  }
};

TEST(MineEnvironment, PlacesTheMapsMinesAndTurnsTapsIntoTheirEvents) {
  MineMap map;
  map.subsystem->LoadAll(1);
  ASSERT_EQ(map.subsystem->Destinations().size(), 1u) << "only the mines of the loaded map";
  // The validator knows the mine by its definition, 8, while the destinations are keyed by the
  // mine's own id, 3.
  EXPECT_TRUE(map.validator.DestinationsByDefinitionId.at("Mine").contains(8));
  EXPECT_EQ(map.spawnPoints.GetSpawnPointByEntity("Mine", 3), map.subsystem->Destinations().at(3).SpawnPoint.Get());
  map.subsystem->RegisterEvents(map.bus, false);

  // The stock grows with the clock; 20 s is two steps of 10.
  map.clock.Advance(TimeSpan::FromSeconds(20));
  map.subsystem->Update();
  const auto* stock = dynamic_cast<const IMinePinState*>(map.subsystem->Destinations().at(3).PinState());
  ASSERT_NE(stock, nullptr);
  // The mine starts at 20 and gains 10 at each of the two steps, which stays under its capacity of
  // 80.
  EXPECT_EQ(stock->CurrentAmount(), 40);

  map.dragging = true;
  map.subsystem->TapPin(3);
  EXPECT_TRUE(map.opened.empty()) << "a tap while dragging does nothing";
  map.dragging = false;
  map.subsystem->TapPin(3);
  EXPECT_EQ(map.opened, std::vector<Id>{3});
  EXPECT_EQ(map.focused, 1);

  // A train has arrived: the pin collects from its point on the screen and leaves the camera alone; the model opens.
  map.mines.Find(3)->Assignment.insert_or_assign(1, Trip(1, -1));
  // The trip went straight into the cached mine; the pin turns to collecting only with this pass.
  map.subsystem->Update();
  map.subsystem->TapPin(3);
  ASSERT_EQ(map.collected.size(), 1u);
  EXPECT_EQ(map.collected[0].Id, 3);
  EXPECT_EQ(map.collected[0].StartingPosition, glm::vec2(300, 200));
  EXPECT_EQ(map.focused, 1);
  map.subsystem->TapModel(3);
  // The model opens the screen even while the pin would collect: one opening from the earlier pin
  // tap and one from this.
  EXPECT_EQ(map.opened.size(), 2u);

  // Out of reach, the model takes no taps and the pin hides; a screen that takes taps on the map takes none here.
  map.zoneUnlocked = false;
  map.subsystem->Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(map.subsystem->Destinations().at(3).PinState()), nullptr);
  map.subsystem->TapModel(3);
  // The zone is open again before the next registration, so a closed zone is not what stops the
  // model's tap after it. The counts below cover all three taps since the last opening.
  map.zoneUnlocked = true;
  map.subsystem->RegisterEvents(map.bus, true);
  map.subsystem->TapModel(3);
  map.subsystem->TapPin(3);
  EXPECT_EQ(map.opened.size(), 2u);
  EXPECT_EQ(map.collected.size(), 1u);

  map.subsystem->Load(3);
  EXPECT_EQ(map.subsystem->Destinations().size(), 1u) << "a mine placed already is not placed twice";
  map.subsystem->Unload();
  EXPECT_TRUE(map.subsystem->Destinations().empty());
  // A pass over a map with nothing on it must be harmless.
  map.subsystem->Update();

  // A mine placed while a screen hides the map's pins comes with its pin hidden, and shows with the others.
  map.subsystem->Hide();
  map.subsystem->Load(3);
  EXPECT_TRUE(map.subsystem->Destinations().at(3).Pin()->IsHiddenByOwner());
  map.subsystem->Show();
  EXPECT_FALSE(map.subsystem->Destinations().at(3).Pin()->IsHiddenByOwner());
}

// Counts its passes, failing on each when asked.
struct CountingSubSystem final : IEnvironmentSubSystem {
  int passes = 0;
  bool fails = false;
  void LoadAll(Id) override {}
  void RegisterEvents(EventBuilder&, bool) override {}
  void Unload() override {}
  void Update() override {
    // Counted before the throw, so that a failing kind's passes can be compared with those of a
    // sound one.
    ++passes;
    if (fails) {
      throw std::runtime_error("broken pin");
    }
  }
  void Hide() override {}
  void Show() override {}
  void Remove(Id) override {}
  void Load(Id) override {}
};

TEST(EnvironmentManager, PassesOverItsKindsEveryTenthOfASecondAndGoesOnAfterAFailure) {
  FrameLoop loop;
  SpawnPointLocator spawnPoints(loop.ActiveScene());
  DestinationDependencyValidator validator;
  auto& environment =
      loop.ActiveScene().CreateObject("Environment").AddBehaviour<EnvironmentComponent>(spawnPoints, validator);
  auto broken = std::make_unique<CountingSubSystem>();
  auto sound = std::make_unique<CountingSubSystem>();
  // Taken before the pointers are moved: the component then owns the objects, but they stay at the
  // same address, so the counts can still be read.
  CountingSubSystem& first = *broken;
  CountingSubSystem& second = *sound;
  first.fails = true;
  // The failing kind is first both in order of adding and by name, so a failure that ended the
  // pass in either order would leave the second kind without its count.
  environment.AddSubSystem("Mine", std::move(broken));
  environment.AddSubSystem("Warehouse", std::move(sound));

  // A pass every 0.1 s makes five in 0.55 s. The sixth is due at 0.6 s, half a step away, so
  // rounding in the frame times cannot change the count.
  for (int frame = 0; frame < 33; ++frame) {
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  }
  EXPECT_EQ(first.passes, 5) << "0.55 s at 60 frames a second";
  EXPECT_EQ(second.passes, first.passes) << "a kind that fails stops neither the others nor later passes";
  EXPECT_THROW(environment.AddDestination("Castle", 1), std::out_of_range);
}

TEST(EnvironmentManager, HidesLockedPinsWithTheDestinationsAndDropsThemWithTheMap) {
  FrameLoop loop;
  SpawnPointLocator spawnPoints(loop.ActiveScene());
  DestinationDependencyValidator validator;
  auto& environment =
      loop.ActiveScene().CreateObject("Environment").AddBehaviour<EnvironmentComponent>(spawnPoints, validator);
  environment.UnloadEnvironment();
  EXPECT_FALSE(environment.IsLoaded()) << "unloading before any load does nothing";

  environment.LoadEnvironment(1);
  SceneObject& before = loop.ActiveScene().CreateObject("Locked_Pin");
  environment.RegisterLockedPin(before);
  environment.HideEnvironmentSubsystem();
  EXPECT_FALSE(before.ActiveSelf());
  SceneObject& whileHidden = loop.ActiveScene().CreateObject("Locked_Pin");
  environment.RegisterLockedPin(whileHidden);
  EXPECT_FALSE(whileHidden.ActiveSelf()) << "a pin placed while the pins are hidden starts hidden";
  environment.ShowEnvironmentSubsystem();
  EXPECT_TRUE(whileHidden.ActiveSelf());

  validator.AddDestination("Mine", 8);
  // A weak handle that turns false once its object is gone, so it can be asked after the unload.
  const Ref<SceneObject> shown = whileHidden;
  // One pin is destroyed before the map is unloaded, so the unload meets a registered pin that no
  // longer exists. A frame runs after each removal, before the results are read.
  before.Destroy();
  loop.RunFrame(TimeSpan::FromSeconds(0.1));
  environment.UnloadEnvironment();
  loop.RunFrame(TimeSpan::FromSeconds(0.1));
  EXPECT_EQ(environment.LockedPinCount(), 0u);
  EXPECT_FALSE(shown) << "the locked pins of the unloaded map go with it";
  EXPECT_TRUE(validator.DestinationsByDefinitionId.empty());
}

}  // namespace
}  // namespace Tavrin::Lumex
