// Building sites on the map: their pin's look, which pin each shows as trains deliver its stage, and its stage set
// when it is placed.
#include "world/environment/destinations/construction_environment.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

// Runs the construction subsystem against site records, definitions, a hand-moved clock and an
// event bus, all held in one SiteMap. The subsystem reads them through pointers and callbacks, so
// a test changes a record, a flag or the clock, calls Update and then looks at the pin's state.
// LoadAll comes first, as it places the pins that Update and the taps work on. What the subsystem
// sends out is caught in two lists: stages set on anchors and screens opened.
const DateTime Now = DateTime::FromDate(2027, 1, 4, 10);
constexpr Id Coal = 20;

TEST(ConstructionEnvironment, ChoosesThePinByWhatTheSiteBecomes) {
  const auto key = [](std::string type, bool main = false) {
    ConstructionDefinition definition{.MainConstructionType = main};
    definition.CompletedDefinition.Type = std::move(type);
    return std::string(ConstructionEnvironmentSubSystem::GetAssetKey(definition));
  };
  // The flag outranks the type: the same QuestStation without it gets the contract pin below.
  EXPECT_EQ(key("QuestStation", true), "Pin_Simple_Quest_Main") << "a main site, whatever it becomes";
  EXPECT_EQ(key("Zone"), "Pin_Simple_Quest_Main");
  EXPECT_EQ(key("Mine"), "Pin_Simple_Quest_Side");
  EXPECT_EQ(key("Refinery"), "Pin_Simple_Quest_Side");
  EXPECT_EQ(key("ResourceGenerator"), "Pin_Simple_Quest_Side");
  EXPECT_EQ(key("Factory"), "Pin_Simple_Quest_Main");
  EXPECT_EQ(key("QuestStation"), "Pin_Simple_Quest_Contract");
  EXPECT_EQ(key("Landmark"), "Pin_Simple_Quest_Contract");
}

// A map with two sites on one spawn point's zone: one under way, one finished.
struct SiteMap {
  SiteMap() {
    // A site finds its anchor in steps: SpawnInfo 5 leads to this definition, whose name is the
    // one the anchor is registered under below.
    definitions.Put(SpawnDefinition{.Id = 5, .Name = "Site_1", .MiniZoneName = "North"});
    definitions.Put(CurrencyDefinition{
        .Id = Coal, .Name = "Coal", .Asset2DKey = {.Asset2DKey = "Icon_Rsc_Coal"}, .Type = CurrencyType::Resource});
    ConstructionDefinition shaft{.Id = 80, .Name = "Shaft"};
    shaft.CompletedDefinition.Type = "Mine";
    // DefinitionIndex counts these from zero, so site 3 at index 1 is on the stage that needs 40
    // and has 10 of it.
    shaft.TaskDefinitions = {{.Amount = 20, .CurrencyDefinitionId = Coal},
                             {.Amount = 40, .CurrencyDefinitionId = Coal}};
    definitions.Put(shaft);
    sites.insert_or_assign(3, Construction{.Id = 3,
                                           .DefinitionId = 80,
                                           .MapId = 1,
                                           .CurrentConstructionTask = {.CurrentProgress = 10, .DefinitionIndex = 1},
                                           .SpawnInfo = {5}});
    sites.insert_or_assign(4, Construction{.Id = 4, .DefinitionId = 80, .MapId = 1, .IsCompleted = true});
    // Reads the flag at each call, so a test can lock the zone after loading. The callbacks
    // capture this, so a SiteMap must stay where it was built.
    validator.IsMiniZoneUnlocked = [this](std::string_view) { return zoneUnlocked; };
    SceneObject& anchor = loop.ActiveScene().CreateObject("Site_1");
    spawnPoints.RegisterSpawnPoint("Site_1", anchor.AddBehaviour<SpawnPointComponent>());
    bus.AddListener(*this, &SiteMap::OnOpen);
  }

  // The result points into this SiteMap and must not outlive it; the tests declare it after the
  // map, so it is destroyed first.
  ConstructionEnvironmentSubSystem Subsystem() {
    return ConstructionEnvironmentSubSystem(
        {.SpawnPoints = &spawnPoints,
         .Validator = &validator,
         .Clock = &clock,
         .IsDragging = [] { return false; },
         .IsZooming = [] { return false; }},
        {.OnMap =
             [this](Id mapId) {
               // These are copies, so progress the subsystem books can reach the sites only
               // through Find.
               std::vector<Construction> onMap;
               for (const auto& [id, site] : sites) {
                 if (site.MapId == mapId) {
                   onMap.push_back(site);
                 }
               }
               return onMap;
             },
         .Find = [this](Id id) { return sites.Find(id); }},
        definitions, [this](const Construction&) { return visited; },
        [this](const std::string& key, int stage) { stages.emplace_back(key, stage); });
  }
  // The live record: an edit made through it is what the next Update sees.
  Construction& Site() { return sites.at(3); }

  void OnOpen(const ConstructionScreenOpenEvent& event) { opened.push_back(event.Id); }

  // Members are built in the order they stand: the loop must come before spawnPoints, which takes
  // its scene, and mainThread before the bus.
  FrameLoop loop;
  ManualClock clock{Now};
  DefinitionSet definitions;
  OrderedMap<Id, Construction> sites;
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  DestinationDependencyValidator validator;
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  bool zoneUnlocked = true;
  bool visited = true;
  std::vector<std::pair<std::string, int>> stages;
  std::vector<Id> opened;
};

TEST(ConstructionEnvironment, PlacesTheUnfinishedSitesAtTheirStage) {
  SiteMap map;
  ConstructionEnvironmentSubSystem subsystem = map.Subsystem();
  subsystem.LoadAll(1);
  EXPECT_EQ(subsystem.Destinations().size(), 1U) << "the finished site is not placed";
  EXPECT_NE(subsystem.Destinations().Find(3), nullptr);
  // The stage is the task's zero-based index, here 1 of 0 and 1.
  EXPECT_THAT(map.stages, testing::ElementsAre(std::pair<std::string, int>("Site_1", 1)));
  // Keyed by the definition's id, 80, not by the site's own id, 3.
  EXPECT_TRUE(map.validator.DestinationsByDefinitionId.at("Construction").contains(80));

  // The bus given here carries the open event to OnOpen, so this has to come before the first tap.
  subsystem.RegisterEvents(map.bus, false);
  subsystem.Update();
  subsystem.TapPin(3);
  EXPECT_THAT(map.opened, testing::ElementsAre(3));
  // No Update runs between the lock and the tap, so the tap itself has to check the zone.
  map.zoneUnlocked = false;
  subsystem.TapModel(3);
  EXPECT_EQ(map.opened.size(), 1U) << "a site out of reach ignores taps on its model";
}

// A finished site that became nothing else stays as it was built, at its last stage and without a pin; one that
// became a mine makes way for it.
TEST(ConstructionEnvironment, AFinishedLandmarkStaysAtItsLastStageWithoutAPin) {
  SiteMap map;
  map.definitions.Put(SpawnDefinition{.Id = 6, .Name = "Station_1", .MiniZoneName = "North"});
  ConstructionDefinition station{.Id = 81, .Name = "GrandStation"};
  station.CompletedDefinition.Type = "Landmark";
  station.TaskDefinitions = {{.Amount = 20, .CurrencyDefinitionId = Coal},
                             {.Amount = 30, .CurrencyDefinitionId = Coal},
                             {.Amount = 40, .CurrencyDefinitionId = Coal}};
  map.definitions.Put(station);
  map.sites.insert_or_assign(
      7, Construction{.Id = 7, .DefinitionId = 81, .MapId = 1, .IsCompleted = true, .SpawnInfo = {6}});
  // With a spawn point of its own, site 4 is left out of the stages because it became a mine, not
  // for want of an anchor.
  map.sites.at(4).SpawnInfo = {5};
  map.spawnPoints.RegisterSpawnPoint(
      "Station_1", map.loop.ActiveScene().CreateObject("Station_1").AddBehaviour<SpawnPointComponent>());

  ConstructionEnvironmentSubSystem subsystem = map.Subsystem();
  subsystem.LoadAll(1);
  // The landmark's 3 is its number of tasks, one past the last index, 2: all three stages are
  // built.
  EXPECT_THAT(map.stages, testing::ElementsAre(std::pair<std::string, int>("Site_1", 1),
                                               std::pair<std::string, int>("Station_1", 3)))
      << "the finished mine's site sets no stage";
  EXPECT_EQ(subsystem.Destinations().Find(7), nullptr) << "no pin, no taps";
  EXPECT_EQ(subsystem.Destinations().size(), 1U);
}

TEST(ConstructionEnvironment, FollowsTheStageFromNewThroughTrainsToItsReward) {
  SiteMap map;
  ConstructionEnvironmentSubSystem subsystem = map.Subsystem();
  subsystem.LoadAll(1);
  // Looks the site up afresh each time and returns the state's address, which the end of the test
  // compares.
  const auto shown = [&] { return subsystem.Destinations().at(3).PinState(); };

  map.visited = false;
  Assignment trip{.Id = 1, .TrainId = 1};
  trip.RewardTable.Rewards.push_back(RewardRow{.Amount = 30});
  trip.TimerData.StartJourneyTime = Now;
  trip.TimerData.StopJourneyTime = Now + TimeSpan::FromMinutes(5);
  map.Site().Assignment.insert_or_assign(1, trip);
  map.Site().CurrentConstructionTask.IncomingAmount = 30;
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const NewUnlockPinState*>(shown()), nullptr) << "never opened, even with a train out";
  map.visited = true;
  // The train is still out, so the hidden pin has to win over the timer as well.
  map.zoneUnlocked = false;
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const HidePinState*>(shown()), nullptr);
  map.zoneUnlocked = true;

  subsystem.Update();
  const auto* timer = dynamic_cast<const TimerPinState*>(shown());
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->IsLastTrain()) << "10 + 30 of 40";
  EXPECT_EQ(timer->EndTime(), Now + TimeSpan::FromMinutes(5));

  // Lands exactly on StopJourneyTime, which already counts as arrived.
  map.clock.Advance(TimeSpan::FromMinutes(5));
  subsystem.Update();
  EXPECT_NE(dynamic_cast<const CollectConstructionPinState*>(shown()), nullptr);
  EXPECT_EQ(map.Site().CurrentConstructionTask.CurrentProgress, 40) << "the arrived train is booked";
  // Booking a train also removes it, so a later Update can't add its 30 again.
  EXPECT_TRUE(map.Site().Assignment.empty());

  // The next stage, with nothing out: its progress, whose numbers follow the record.
  map.Site().CurrentConstructionTask = {.CurrentProgress = 5, .DefinitionIndex = 1};
  subsystem.Update();
  const auto* progress = dynamic_cast<const InProgressConstructionPinState*>(shown());
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->Current(), 5);
  map.Site().CurrentConstructionTask.CurrentProgress = 25;
  subsystem.Update();
  // The same address means Update left the state in place, and the 25 below is read through the
  // pointer taken when it showed 5.
  EXPECT_EQ(shown(), progress) << "the state is not entered again";
  EXPECT_EQ(progress->Current(), 25);
  EXPECT_EQ(progress->Max(), 40);
}

}  // namespace
}  // namespace Tavrin::Lumex
