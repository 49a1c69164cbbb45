// The warehouse, resource generators and refineries on the map: which pin each shows, and what a tap on it does.
#include <gmock/gmock.h>

#include "client/currency/currency_cache.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "world/environment/destinations/refinery_environment.h"
#include "world/environment/destinations/resource_generator_environment.h"
#include "world/environment/destinations/warehouse_environment.h"

namespace Tavrin::Lumex {
namespace {

// A fixed moment that the times in these tests are counted from, so that no result depends on the
// real clock.
const DateTime Now = DateTime::FromDate(2027, 1, 4, 10);
constexpr Id Coins = 10;
constexpr Id Coal = 20;

// Asks for the kind of pin, not its contents. A null state counts as not shown, because the cast
// then gives null.
template <typename State>
bool Shows(const std::unique_ptr<APinState>& state) {
  return dynamic_cast<const State*>(state.get()) != nullptr;
}

// A continent with a warehouse that holds 500 and a few coins, and a map with a spawn point in a zone that opens.
struct StorageMap {
  StorageMap() {
    // The spawn id 5 ties things together: the records below name it in SpawnInfo, and its name
    // "Spot" is the key the anchor is registered under.
    definitions.Put(SpawnDefinition{.Id = 5, .Name = "Spot", .MiniZoneName = "North"});
    definitions.Put(CurrencyDefinition{
        .Id = Coal, .Name = "Coal", .Asset2DKey = {.Asset2DKey = "Icon_Rsc_Coal"}, .Type = CurrencyType::Resource});
    // 300 coins lie between the two upgrade prices tried below: enough for 200, too few for 400.
    balances.Replace({Currency{.Id = 1, .Amount = 300, .CurrencyDefinitionId = Coins}});
    stock.TheWarehouse() = std::make_shared<Warehouse>(
        Warehouse{.Id = 2, .DefinitionId = 7, .Level = 1, .ResourceCapacity = 500, .SpawnInfo = {5}});
    // The flag is read at each call, so a test can close the zone after its subsystem has been set
    // up.
    validator.IsMiniZoneUnlocked = [this](std::string_view) { return zoneUnlocked; };
    SceneObject& anchor = loop.ActiveScene().CreateObject("Spot");
    // Registered by hand, so the point can be found without running a frame.
    spawnPoints.RegisterSpawnPoint("Spot", anchor.AddBehaviour<SpawnPointComponent>());
    bus.AddListener(*this, &StorageMap::OnWarehouse);
    bus.AddListener(*this, &StorageMap::OnGenerator);
  }

  // The callbacks hold the address of this map, so it has to outlive any subsystem made from the
  // context. They read the flags live, which lets a test start and stop a drag between taps.
  EnvironmentContext Context() {
    return {.SpawnPoints = &spawnPoints,
            .Validator = &validator,
            .Clock = &clock,
            .IsDragging = [this] { return dragging; },
            .IsZooming = [] { return false; },
            .SetCameraTarget = [this](SpawnPointComponent&) { ++focused; },
            .PinScreenPosition = [](const SpawnPointComponent&) { return glm::vec2(300, 200); }};
  }

  void OnWarehouse(const WarehouseScreenOpenEvent& event) { warehouses.push_back(event.Id); }
  void OnGenerator(const PinResourceGeneratorCollectEvent& event) { generators.push_back(event); }

  FrameLoop loop;
  ManualClock clock{Now};
  DefinitionSet definitions;
  CurrencyCache balances;
  // The stock is built from the balances and definitions, as the bus below is from its threading,
  // so each must stay declared after what it uses.
  ClientStock stock{balances, definitions};
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  DestinationDependencyValidator validator;
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  bool zoneUnlocked = true;
  bool dragging = false;
  // Counts how often a tap asked for the camera to move.
  int focused = 0;
  std::vector<Id> warehouses;
  std::vector<PinResourceGeneratorCollectEvent> generators;
};

TEST(WarehouseEnvironment, ShowsTheUpgradeWhileTheNextLevelIsWithinReach) {
  StorageMap map;
  const Price price{MakeTransaction(Coins, 200)};
  // Level 2 asks for player level 8 and 200 coins. Each check below spoils one condition at a
  // time, so that a default pin has a single cause.
  WarehouseDefinition definition{
      .Id = 7,
      .Name = "Warehouse",
      .WarehouseLevelDefinitions = {{.Level = 1}, {.PlayerLevelRequirement = 8, .Level = 2, .UpgradePrice = price}}};
  const Warehouse& warehouse = *map.stock.TheWarehouse();
  EXPECT_TRUE(Shows<DefaultWarehousePinState>(
      WarehouseEnvironmentSubSystem::GetMapPinState(warehouse, definition, 7, map.stock)))
      << "the price is there, the player's level is not";
  EXPECT_TRUE(Shows<UpgradeWarehousePinState>(
      WarehouseEnvironmentSubSystem::GetMapPinState(warehouse, definition, 8, map.stock)));
  definition.WarehouseLevelDefinitions[1].UpgradePrice = {MakeTransaction(Coins, 400)};
  EXPECT_TRUE(Shows<DefaultWarehousePinState>(
      WarehouseEnvironmentSubSystem::GetMapPinState(warehouse, definition, 8, map.stock)));
  // Only level 1 is left, so there is nothing to upgrade to. Player level 30 makes sure that the
  // level is not what holds it back.
  definition.WarehouseLevelDefinitions.pop_back();
  EXPECT_TRUE(Shows<DefaultWarehousePinState>(
      WarehouseEnvironmentSubSystem::GetMapPinState(warehouse, definition, 30, map.stock)))
      << "the last level";

  // Placed whatever the map, and opened by the definition's id.
  map.definitions.Put(definition);
  WarehouseEnvironmentSubSystem subsystem(map.Context(), map.stock, map.definitions, [] { return 1; });
  subsystem.LoadAll(99);
  // Two ids are in play: the locator knows the destination by the warehouse's own id, 2, while the
  // subsystem's table and the tap event use the definition's id, 7.
  EXPECT_EQ(map.spawnPoints.GetSpawnPointByEntity(WarehouseEnvironmentSubSystem::DestinationType, 2),
            subsystem.Destinations().at(7).SpawnPoint.Get())
      << "found on the map by the warehouse's own id";
  subsystem.RegisterEvents(map.bus, false);
  subsystem.Update();
  subsystem.TapPin(7);
  EXPECT_THAT(map.warehouses, testing::ElementsAre(7));
  EXPECT_EQ(map.focused, 1);
}

TEST(ResourceGeneratorEnvironment, ShowsItsPinOnlyWhileFullAndTheWarehouseTakesItAll) {
  StorageMap map;
  // Ten units every 60 seconds fill a capacity of 100 in 600 seconds.
  map.definitions.Put(ResourceGeneratorDefinition{.Id = 30,
                                                  .Name = "Colliery",
                                                  .CurrencyDefinitionId = Coal,
                                                  .ResourceCapacity = 100,
                                                  .ProductionInSeconds = 60,
                                                  .ProductionAmount = 10});
  ResourceGeneratorCache cache(map.stock, map.definitions);
  // Claimed 590 seconds ago, it has made 590 / 60 * 10, a little over 98 units. The map id 1 is
  // the one loaded below, and its destination is kept under the generator's own id, 4.
  cache.Replace({std::make_shared<ResourceGenerator>(ResourceGenerator{
      .Id = 4, .DefinitionId = 30, .MapId = 1, .LastClaimed = Now - TimeSpan::FromSeconds(590), .SpawnInfo = {5}})});
  ResourceGeneratorEnvironmentSubSystem subsystem(map.Context(), cache, map.definitions);
  subsystem.LoadAll(1);
  subsystem.RegisterEvents(map.bus, false);
  // The pin is fetched anew each time, because an update may put another state in its place and
  // leave an older pointer dangling.
  const auto shown = [&] { return subsystem.Destinations().at(4).PinState(); };

  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr) << "98 of 100 is not full";
  subsystem.TapPin(4);
  subsystem.TapModel(4);
  EXPECT_TRUE(map.generators.empty()) << "a hidden generator collects nothing";

  // Ten more seconds make the full 600, and so exactly 100 units.
  map.clock.Advance(TimeSpan::FromSeconds(10));
  subsystem.Update();
  const auto* full = dynamic_cast<const CollectPinNoCheckmarkState*>(shown());
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->ResourceAmount, 100);
  map.dragging = true;
  subsystem.TapPin(4);
  EXPECT_TRUE(map.generators.empty()) << "a tap while dragging does nothing";
  map.dragging = false;
  subsystem.TapPin(4);
  subsystem.TapModel(4);
  // One event from the pin and one from the model; the tap made during the drag was dropped and
  // not saved up.
  ASSERT_EQ(map.generators.size(), 2u);
  EXPECT_EQ(map.generators[0].Id, 4);
  EXPECT_EQ(map.generators[0].StartingPosition, glm::vec2(300, 200));
  EXPECT_EQ(map.focused, 0) << "collecting leaves the camera alone";

  // Full, but the warehouse has room for 40 only; or out of reach.
  map.stock.TheWarehouse()->ReservedCapacity = 460;
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr);
  // The room is given back first, so that only the closed zone can hide the pin.
  map.stock.TheWarehouse()->ReservedCapacity = 0;
  map.zoneUnlocked = false;
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr);
}

TEST(RefineryEnvironment, CountsDownToTheLastTrainAndShowsWhatItHoldsAndDoes) {
  const ManualClock clock(Now);
  const RefineryDefinition definition{
      .RecipeSlotDefinitions = {{.CurrencyDefinitionSelection = Coal, .Amount = 10, .Capacity = 40}}};
  Refinery refinery{.Id = 3};
  refinery.CurrencyAmounts.insert_or_assign(Coal, 12);
  // A negative number of minutes makes a trip that has already arrived. Each trip set out half an
  // hour ago, so even those have a start before their end.
  const auto trip = [](Id train, int arrivesInMinutes) {
    return Assignment{.Id = train,
                      .TrainId = train,
                      .TimerData = {.StartJourneyTime = Now - TimeSpan::FromMinutes(30),
                                    .StopJourneyTime = Now + TimeSpan::FromMinutes(arrivesInMinutes)}};
  };
  // Chooses the pin afresh from the refinery as it stands at each call, and gives null if it is
  // not a timer pin.
  const auto state = [&] {
    auto chosen = RefineryEnvironmentSubSystem::GetMapPinState(refinery, definition, true, clock);
    return std::unique_ptr<TimerRefineryPinState>(dynamic_cast<TimerRefineryPinState*>(chosen.release()));
  };

  auto idle = state();
  ASSERT_NE(idle, nullptr);
  // With no trains at all the answer is the same as when all have arrived: nothing is left to
  // count down to.
  EXPECT_TRUE(idle->IsLastTrain());
  // For the one recipe slot: 10 needed, 40 at most, 12 held, with nothing finished or in
  // production.
  EXPECT_EQ(idle->Data(), RefineryPinStateData({10}, {40}, {12}, false, false));

  refinery.Assignment.insert_or_assign(1, trip(1, 5));
  refinery.Assignment.insert_or_assign(2, trip(2, 20));
  EXPECT_EQ(state()->EndTime(), Now + TimeSpan::FromMinutes(20)) << "the last train, not the first";
  // Replaces the first trip with one that ended five minutes ago; the countdown stays with the
  // second train.
  refinery.Assignment.insert_or_assign(1, trip(1, -5));
  EXPECT_EQ(state()->EndTime(), Now + TimeSpan::FromMinutes(20));
  refinery.Assignment.insert_or_assign(2, trip(2, -1));
  EXPECT_TRUE(state()->IsLastTrain()) << "every train has arrived";

  // One slot ended a minute ago and the other has nine minutes to go, so the refinery is finished
  // and producing at once; neither flag rules out the other.
  refinery.ProductionSlots = {{.SlotIndex = 0, .FinishTime = Now - TimeSpan::FromMinutes(1), .IsActive = true},
                              {.SlotIndex = 1, .FinishTime = Now + TimeSpan::FromMinutes(9), .IsActive = true}};
  const RefineryPinStateData data = RefineryEnvironmentSubSystem::GetPinStateData(refinery, definition, Now);
  EXPECT_TRUE(data.IsFinished());
  EXPECT_TRUE(data.IsProducing());
  // With false as the third argument the pin is hidden, although there is a finished product to
  // show.
  EXPECT_TRUE(Shows<HidePinState>(RefineryEnvironmentSubSystem::GetMapPinState(refinery, definition, false, clock)));
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

// Two destinations, the first of which fails to choose its pin.
struct FailingKind final : AEnvironmentSubSystem<WarehouseScreenOpenEvent, WarehouseScreenOpenEvent> {
  using AEnvironmentSubSystem::AEnvironmentSubSystem;
  void LoadAll(Id) override {
    Place(1, {}, first, "", "First", {});
    Place(2, {}, second, "", "Second", {});
  }
  void Load(Id) override {}
  void Update() override {
    // The exception is thrown while the pin is being chosen for key 1, so it has to be caught for
    // each destination by itself if key 2 is to get its pin.
    OfferPinStates([](Id key, SpawnPointComponent&) -> std::unique_ptr<APinState> {
      if (key == 1) {
        throw std::runtime_error("a broken record");
      }
      return std::make_unique<LockedPinState>();
    });
  }
  // Members rather than locals of LoadAll, so the definitions last as long as the subsystem they
  // are placed in.
  SpawnDefinition first{.Id = 1, .Name = "One"};
  SpawnDefinition second{.Id = 2, .Name = "Two"};
};

TEST(EnvironmentSubSystem, ADestinationWhosePinFailsLeavesTheOthersAndLaterPassesAlone) {
  StorageMap map;
  FailingKind kind(map.Context());
  kind.LoadAll(1);
  kind.Update();
  // The second pass meets the same failure again and must get through it as the first did.
  kind.Update();
  // The failed destination stays in the table without a pin, so whoever reads PinState has to
  // expect null.
  EXPECT_EQ(kind.Destinations().at(1).PinState(), nullptr);
  EXPECT_NE(dynamic_cast<const LockedPinState*>(kind.Destinations().at(2).PinState()), nullptr);
}

}  // namespace
}  // namespace Tavrin::Lumex
