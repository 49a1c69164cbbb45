/*
 * Exercises the construction service on in-memory tables: trains carry coal to a site, stages are
 * completed, the finished site becomes its outcome, and videos pay bonuses or shorten trips. The
 * fixture prepares one site, and small helpers wrap each request in a new context. Tests mostly
 * write progress straight into the stored site instead of playing every trip. Several refusals are
 * checked by comparing Snapshot() before and after, because a refused request must leave those
 * tables as they were.
 */
#include "server/construction/construction_service.h"

#include <gmock/gmock.h>

#include "delivery_world.h"
#include "server/construction/construction_creator.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::CoalMineDefinition;
using Testing::FixedRow;
using Testing::Gems;
using Testing::Gold;
using Testing::RewardOf;
constexpr Id BarnDefinition = 720;
constexpr Id StationDefinition = 730;

// The reward is paid when the stage completes, while the bonus is claimed separately through
// Bonus(). Both are empty when left out, as in the barn's second stage, where the tests expect
// success without a reward.
ConstructionTaskDefinition Stage(std::int32_t amount, std::optional<RewardTableDefinition> reward = {},
                                 std::optional<RewardTableDefinition> bonus = {}) {
  return {.Name = "Stage",
          .Amount = amount,
          .CurrencyDefinitionId = Coal,
          .Reward = std::move(reward),
          .VideoAdReward = std::move(bonus),
          .OnRailsTime = 4,
          .SumTime = 10};
}

// A barn on map 21 of two stages, 100 coal paying 30 gold and then 20 coal, that becomes a coal mine, or opens the
// mini-zone "Farm" of the zone "Valley". The player holds 60 coal and 10 gems.
class ConstructionServiceTest : public testing::Test, public Testing::DeliveryWorld {
 protected:
  // The order matters: the barn definition is stored before the creator runs, because the creator
  // skips spawn points whose selection has no definition. The repositories are loaded before rows
  // are added to them.
  ConstructionServiceTest() {
    ConstructionDefinition barn;
    barn.Id = BarnDefinition;
    barn.Name = "Barn";
    barn.TaskDefinitions = {Stage(100, RewardOf({FixedRow(Gold, 30)}), RewardOf({FixedRow(Gems, 2)})), Stage(20)};
    barn.CompletedDefinition = {.Type = "Mine", .DefinitionId = CoalMineDefinition};
    // The statistic that must read 1 once the last stage has been completed.
    barn.OnCompletedStatistic = 44;
    world.definitions.Put(barn);
    QuestStationDefinition station;
    station.Id = StationDefinition;
    world.definitions.Put(station);

    MapDefinition valley;
    valley.Id = 1;
    valley.ZoneDefinitions = {{.Name = "Valley", .MiniZoneDefinitions = {{.Name = "Farm"}}}};
    world.definitions.Put(valley);
    maps.Load();
    Map map;
    map.UserId = 1;
    map.Definition = 1;
    map.Zones = {{.Name = "Valley", .MiniZones = {{.Name = "Farm"}}}};
    // Mini-zones are opened on the session's active map, so the id given by the repository is kept
    // here. Without it the zone outcome would have no map to work on.
    world.session.ActiveMapId = maps.Add(std::make_shared<Map>(map))->Id;

    constructions.Load();
    stations.Load();
    factories.Load();
    refineries.Load();
    generators.Load();
    SpawnDefinition spawn;
    spawn.Id = 550;
    spawn.Name = "Barn_1";
    spawn.Selection = BarnDefinition;
    world.definitions.Put(spawn);
    // at(0) throws when the creator makes nothing, so a broken set-up stops here instead of
    // running the tests with site id 0.
    siteId = creator.Create({&spawn}, 21, 11).at(0);
    // Drops the events recorded during set-up, so that an event name found later was produced by
    // the test itself.
    world.analytics.Names.clear();
  }

  // Gives access to the stored object itself, so a test changes the site's state by assigning
  // through this reference or through TaskState().
  Construction& Site() { return *constructions.Get(siteId); }
  CurrentConstructionTask& TaskState() { return Site().CurrentConstructionTask; }
  // Replaces the definition under the same id and leaves the site alone. This is enough to change
  // the outcome of an existing site, because the definition is looked up again when the site
  // completes.
  void Becomes(ConstructionCompletedDefinition completed) {
    ConstructionDefinition barn = *world.definitions.Find<ConstructionDefinition>(BarnDefinition);
    barn.CompletedDefinition = std::move(completed);
    world.definitions.Put(barn);
  }

  // Site 0 stands for the fixture's own site, so this helper cannot send a request with id 0. Any
  // other value is passed on unchanged, as with 999 for an unknown site.
  ConstructionCreateAssignmentResult Send(int train, Id site = 0) {
    Context context = world.NewContext();
    return service.CreateAssignment(context, {.TrainId = TrainId(train), .ConstructionId = site ? site : siteId});
  }
  ConstructionCompleteResult Complete() {
    Context context = world.NewContext();
    return service.CompleteConstruction(context, {.ConstructionId = siteId});
  }
  ConstructionSpeedupAssignmentResult SpeedUp(int train, bool video) {
    Context context = world.NewContext();
    return service.Speedup(context, {.TrainId = TrainId(train), .SeenVideo = video});
  }
  ConstructionBonusRewardResult Bonus(std::int32_t stage) {
    Context context = world.NewContext();
    return service.ClaimBonusRewardForConstruction(context, {.ConstructionId = siteId, .TaskDefinitionIndex = stage});
  }

  // Joins the state of the listed tables into one string, so a single comparison covers balances,
  // sites, warehouse, trains, dispatching centers, statistics, maps and mines. Stations,
  // refineries, generators and factories are not included, so equal snapshots say nothing about
  // them.
  std::string Snapshot() {
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    return all + ToJson(constructions.GetAll()) + ToJson(world.TheWarehouse()) + ToJson(world.trains.GetAll()) +
           ToJson(world.centers.GetAll()) + ToJson(world.statistics.GetAll()) + ToJson(maps.GetAll()) +
           ToJson(world.mines.GetAll());
  }

  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapTable")};
  ZoneUnlocker zones{maps, world.definitions};
  FactoryRepository factories{std::make_shared<Testing::MemoryTable>("FactoryTable")};
  FactoryCreator factoryCreator{factories, world.definitions};
  ConstructionRepository constructions{std::make_shared<Testing::MemoryTable>("ConstructionsTable")};
  QuestStationRepository stations{std::make_shared<Testing::MemoryTable>("QuestStationsTable")};
  QuestStationCreator stationCreator{stations, world.definitions};
  RefineryRepository refineries{std::make_shared<Testing::MemoryTable>("RefinerysTable")};
  RefineryCreator refineryCreator{refineries, world.trains, world.dispatchers, world.definitions, world.analytics};
  ResourceGeneratorRepository generators{std::make_shared<Testing::MemoryTable>("ResourceGeneratorsTable")};
  ResourceGeneratorCreator generatorCreator{generators, world.definitions, world.analytics, world.clock};
  ConstructionCreator creator{constructions, world.definitions};
  // The inner braces hold the makers of the possible outcomes, with zones serving the "Zone" type.
  // Repositories and creators are declared above this member because it is built from them.
  ConstructionService service{
      {constructions,
       deliveries,
       rewards,
       experience,
       levels,
       {world.minesCreator, refineryCreator, stationCreator, generatorCreator, factoryCreator, zones}}};
  Id siteId = 0;
};

TEST_F(ConstructionServiceTest, ASendCarriesTheLeastOfWhatIsMissingItsCargoAndTheBalance) {
  // With 40 of 100 delivered, 60 are missing, but the balance is only 30, so the train takes 30.
  // The reserved capacity is set to the same 30, so its fall to 0 shows that departing coal also
  // gives back its warehouse space.
  TaskState().CurrentProgress = 40;
  world.SetBalance(Coal, 30);
  world.TheWarehouse().ReservedCapacity = 30;
  const ConstructionCreateAssignmentResult sent = Send(0);
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_EQ(sent.CurrencyChange, 30);
  EXPECT_EQ(sent.BattlePassReward, MakeTransaction(BattlePassPointsCurrencyId, 30));
  EXPECT_EQ(TaskState().IncomingAmount, 30);
  EXPECT_EQ(world.Balance(Coal), 0);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 0);
  EXPECT_EQ(world.TrainAt(0).AssigneeData->DestinationType, "Construction");
  EXPECT_THAT(world.analytics.Names, testing::Contains("CreateConstructionAssignment"));

  // 40 delivered and 30 incoming of 100, with nothing left to carry: the train leaves empty.
  const ConstructionCreateAssignmentResult empty = Send(1);
  ASSERT_FALSE(empty.HasError()) << empty.Error;
  EXPECT_EQ(empty.CurrencyChange, 0);

  // 40 delivered plus 100 incoming already covers the 100 needed, so another train is refused. The
  // snapshot is taken after this change, so that only the two refused sends could alter it.
  TaskState().IncomingAmount = 100;
  const std::string before = Snapshot();
  EXPECT_EQ(Send(2).Error, "construction will be completed after train end route");
  EXPECT_EQ(Send(2, 999).Error, "Construction with id 999 was not found");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ConstructionServiceTest, StagesCompleteInTurnAndTheLastTurnsTheSiteIntoItsDestination) {
  // One short of 100 is not enough. The train sent next carries just the missing 1 coal, and after
  // its arrival the stage can be completed.
  TaskState().CurrentProgress = 99;
  EXPECT_EQ(Complete().Error, fmt::format("Construction with id {} doesnt have completed quest yet", siteId));
  ASSERT_FALSE(Send(0).HasError());
  Arrive();
  // Read after the arrival, so the difference checked below is the stage's 30 gold and nothing
  // earned by the trip.
  const std::int32_t gold = world.Balance(Gold);
  const ConstructionCompleteResult first = Complete();
  ASSERT_FALSE(first.HasError()) << first.Error;
  EXPECT_EQ(first.NewConstructionStageIndex, 1);
  // Comparing with a fresh task at index 1 also proves that delivered and incoming amounts went
  // back to zero: the 100 coal of the first stage do not count towards the second.
  EXPECT_EQ(TaskState(), (CurrentConstructionTask{.DefinitionIndex = 1}));
  EXPECT_FALSE(first.CreatedType);
  EXPECT_EQ(world.Balance(Gold), gold + 30);
  ASSERT_TRUE(first.Reward && first.PlayerLevel);

  TaskState().CurrentProgress = 20;
  const std::size_t mines = world.mines.GetAll().size();
  const ConstructionCompleteResult last = Complete();
  ASSERT_FALSE(last.HasError()) << last.Error;
  // No stage follows, which the result reports as -1.
  EXPECT_EQ(last.NewConstructionStageIndex, -1);
  EXPECT_EQ(last.CreatedType, "Mine");
  ASSERT_TRUE(last.CreatedMineDestination);
  // The mine takes over the spawn point of the site, 550, which the fixture gave to the barn.
  EXPECT_EQ(last.CreatedMineDestination->SpawnInfo.SpawnDefinitionSelection.DefinitionId, 550);
  EXPECT_EQ(world.mines.GetAll().size(), mines + 1);
  EXPECT_FALSE(last.Reward);
  EXPECT_TRUE(Site().IsCompleted);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 44).Value, 1);
  EXPECT_EQ(Complete().Error, fmt::format("Construction with id {} is already completed", siteId));
  EXPECT_EQ(Send(1).Error, fmt::format("Construction with id {} is already completed", siteId));
}

TEST_F(ConstructionServiceTest, EachKindOfOutcomeIsMadeAtTheSitesSpawnPoint) {
  RefineryDefinition smelter;
  smelter.Id = 740;
  world.definitions.Put(smelter);
  world.definitions.Put(ResourceGeneratorDefinition{.Id = 750, .CurrencyDefinitionId = Gold});
  world.definitions.Put(FactoryDefinition{.Id = 780});
  // Pairs an outcome with a check that the result field belonging to that outcome was filled.
  struct Case {
    ConstructionCompletedDefinition Completed;
    std::function<bool(const ConstructionCompleteResult&)> Made;
  };
  // The first four types each fill their own result field. "Landmark" matches no maker: completion
  // still succeeds, but no created type is reported.
  const std::vector<Case> cases = {
      {{.Type = "Refinery", .DefinitionId = 740},
       [](const ConstructionCompleteResult& done) { return done.CreatedRefineryDestination != nullptr; }},
      {{.Type = "QuestStation", .DefinitionId = StationDefinition},
       [](const ConstructionCompleteResult& done) { return done.CreatedQuestStation != nullptr; }},
      {{.Type = "ResourceGenerator", .DefinitionId = 750},
       [](const ConstructionCompleteResult& done) { return done.CreatedResourceGenerator != nullptr; }},
      {{.Type = "Factory", .DefinitionId = 780},
       [](const ConstructionCompleteResult& done) { return done.CreatedFactory != nullptr; }},
      {{.Type = "Landmark"}, [](const ConstructionCompleteResult& done) { return !done.CreatedType; }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Completed.Type);
    Becomes(each.Completed);
    // The same site is used for each case. Without this reset the second case would be refused as
    // already completed, and with 20 of 20 at index 1 a single Complete() finishes the site.
    Site().IsCompleted = false;
    TaskState() = {.CurrentProgress = 20, .DefinitionIndex = 1};
    const ConstructionCompleteResult done = Complete();
    ASSERT_FALSE(done.HasError()) << done.Error;
    EXPECT_TRUE(each.Made(done));
  }
}

TEST_F(ConstructionServiceTest, AZoneSiteChangesNothingWhenItsMiniZoneCannotOpen) {
  TaskState() = {.CurrentProgress = 20, .DefinitionIndex = 1};
  // The zone "Valley" exists but has no mini-zone "Orchard". The snapshot contains the site as
  // well as the map, so the failure must come before the site is marked as completed.
  Becomes({.Type = "Zone", .ZoneName = "Valley", .MiniZoneName = "Orchard"});
  const std::string before = Snapshot();
  EXPECT_EQ(Complete().Error,
            fmt::format("Construction with id {} cant unlock mini zone name: Valley, miniZone name: Orchard", siteId));
  EXPECT_EQ(Snapshot(), before);

  Becomes({.Type = "Zone", .ZoneName = "Valley", .MiniZoneName = "Farm"});
  // The site was not touched since the refusal, so this also shows that a failed completion can be
  // repeated once the definition names a mini-zone that can open.
  const ConstructionCompleteResult opened = Complete();
  ASSERT_FALSE(opened.HasError()) << opened.Error;
  EXPECT_EQ(opened.CreatedType, "Zone");
  EXPECT_TRUE(Site().IsCompleted);
  EXPECT_TRUE(FindMiniZone(*maps.Get(world.session.ActiveMapId), "Valley", "Farm")->IsUnlocked);
}

TEST_F(ConstructionServiceTest, AStageRewardTheWarehouseCannotTakeKeepsTheStage) {
  ConstructionDefinition barn = *world.definitions.Find<ConstructionDefinition>(BarnDefinition);
  // The reward is changed from gold to 50 coal because coal takes up warehouse space. With 100
  // reserved below, those 50 no longer fit.
  barn.TaskDefinitions[0].Reward = RewardOf({FixedRow(Coal, 50)});
  world.definitions.Put(barn);
  TaskState().CurrentProgress = 100;
  world.TheWarehouse().ReservedCapacity = 100;
  const std::string before = Snapshot();
  EXPECT_EQ(Complete().Error, "Not enough space in warehouse");
  // The stage keeps its full progress and no part of the reward is paid, so completion can be
  // tried again when there is room.
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ConstructionServiceTest, TheBonusPaysOnlyForCompletedStages) {
  EXPECT_EQ(Bonus(0).Error, fmt::format("Construction with id {} has not completed stage 0 yet", siteId));
  EXPECT_EQ(Bonus(5).Error, fmt::format("Construction with id {} has no stage with index 5", siteId));
  // A stage counts as completed once the site's index has moved past it. No index follows the last
  // stage, so the flag IsCompleted, set further down, does that job there.
  TaskState().DefinitionIndex = 1;
  const ConstructionBonusRewardResult paid = Bonus(0);
  ASSERT_FALSE(paid.HasError()) << paid.Error;
  ASSERT_TRUE(paid.Reward);
  // The starting 10 gems plus the bonus of 2.
  EXPECT_EQ(world.Balance(Gems), 12);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 1);

  // The last stage has no video reward: success without a reward, and no video counted.
  Site().IsCompleted = true;
  const ConstructionBonusRewardResult none = Bonus(1);
  ASSERT_FALSE(none.HasError()) << none.Error;
  EXPECT_FALSE(none.Reward);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 1);
}

TEST_F(ConstructionServiceTest, ASpeedUpEndsTheTripNowForItsPriceOrAVideo) {
  // The first train takes all 5 coal and the second leaves empty, so both are travelling but only
  // one has cargo.
  world.SetBalance(Coal, 5);
  ASSERT_FALSE(Send(0).HasError());
  ASSERT_FALSE(Send(1).HasError());
  const std::string before = Snapshot();
  // The gems are removed only for the refusals and put back to 10 before the comparison, because
  // the snapshot taken above includes the balances.
  world.SetBalance(Gems, 0);
  EXPECT_EQ(SpeedUp(0, false).Error, "UI/Toasts/Currency/NotEnough");
  // Train 2 was never sent. Having no active trip gives the same error as a trip that has ended,
  // and the unchanged snapshot shows that no video was counted.
  EXPECT_EQ(SpeedUp(2, true).Error, "Rocket already completed its task");
  world.SetBalance(Gems, 10);
  EXPECT_EQ(Snapshot(), before);

  const ConstructionSpeedupAssignmentResult paid = SpeedUp(0, false);
  ASSERT_FALSE(paid.HasError()) << paid.Error;
  EXPECT_EQ(paid.SpeedupPrice, (SpeedupResult{.CurrencyDefinitionId = Gems, .Amount = 1}));
  EXPECT_EQ(world.Balance(Gems), 9);
  // The clock has not moved, yet the 5 coal already count as delivered: the paid speed-up ended
  // the trip at the current time.
  EXPECT_EQ(GetCurrentTaskProgress(Site(), world.clock.UtcNow()), 5);
  EXPECT_EQ(SpeedUp(0, false).Error, "Rocket already completed its task");

  // The stage completes while the second train travels: its speed-up ends only its own trip.
  TaskState().CurrentProgress = 100;
  ASSERT_FALSE(Complete().HasError());
  const ConstructionSpeedupAssignmentResult video = SpeedUp(1, true);
  ASSERT_FALSE(video.HasError()) << video.Error;
  // A video replaces the price, so the result holds the empty default. The statistic below reads
  // 1, since the paid speed-up and the refused video request did not count.
  EXPECT_EQ(video.SpeedupPrice, SpeedupResult());
  EXPECT_FALSE(world.TrainAt(1).HasActiveAssignment(world.clock.UtcNow()));
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 1);
}

TEST_F(ConstructionServiceTest, TheCreatorSkipsUnknownDefinitionsAndDeletesAMapsSites) {
  SpawnDefinition known;
  known.Id = 551;
  known.Selection = BarnDefinition;
  SpawnDefinition unknown;
  unknown.Selection = 999;
  // Three spawn points give two sites: the one selecting 999 is skipped without an error, and the
  // repeated one is made twice. The ids returned are those of the sites made, so their positions
  // need not match the input.
  const std::vector<Id> made = creator.Create({&known, &unknown, &known}, 22, 11);
  ASSERT_EQ(made.size(), 2U);
  EXPECT_EQ(constructions.Get(made[1])->CurrentConstructionTask, CurrentConstructionTask{});
  EXPECT_TRUE(creator.Create({}, 22, 11).empty());
  EXPECT_FALSE(creator.Delete(22).HasError());
  // The first call removed both sites of map 22, so nothing is left and the second one fails. The
  // fixture's site on map 21 must survive.
  EXPECT_EQ(creator.Delete(22).Error, "construction Stations under map Id 22 was not found");
  EXPECT_EQ(constructions.GetByMapId(21).size(), 1U);
}

}  // namespace
}  // namespace Tavrin::Lumex
