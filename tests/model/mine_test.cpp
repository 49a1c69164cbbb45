/*
 * Checks mine production and the things built on it: instant replenishing, onboarding times, cargo
 * size, the stored record, messages and analytics slots. Stock is not ticked; it is worked out
 * from LastAmount and LastIncrementation whenever a mine is settled, so those two fields have to
 * move together. Row and MineHolding supply the level and the starting state for the production
 * tests.
 */
#include "model/mine/mine.h"

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "model/mine/mine_analytics.h"
#include "model/mine/mine_messages.h"
#include "model/train/train.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {
namespace {

const DateTime Noon = DateTime::FromDate(2027, 1, 4, 12);

// One step is 10 units every 10 seconds, so units and seconds match in the figures below; an
// instant replenish adds 30.
MineLevelDefinition Row(std::int32_t capacity = 100) {
  MineLevelDefinition row;
  row.ResourceReplenishTime = 10;
  row.ResourceReplenishAmount = 10;
  row.ResourceCapacity = capacity;
  row.ResourceInstantReplenishAmount = 30;
  return row;
}

Mine MineHolding(std::int32_t amount, DateTime countedUntil = Noon) {
  Mine mine;
  mine.LastAmount = amount;
  mine.LastIncrementation = countedUntil;
  return mine;
}

TEST(MineProduction, SettlesWholeStepsAndCarriesThePartialOne) {
  struct Case {
    std::string name;
    std::int32_t stock;
    double elapsedSeconds;
    std::int32_t settledStock;
    double clockAdvancedSeconds;
  };
  // In 25 s two steps finish: 20 units are added and the clock moves 20 s, leaving 5 s to count
  // next time. Moving it the full 25 s would lose that remainder. From 95, one step would reach
  // 105 and is cut to 100. A stock of 150 drops to 100 only once a whole step has passed; after 5
  // s neither stock nor clock changes.
  const std::vector<Case> cases{
      {"two whole steps of 25 s", 0, 25, 20, 20},
      {"less than a step", 0, 9.9, 0, 0},
      {"a clock standing before the count", 0, -30, 0, 0},
      {"filled up: the clock restarts now", 95, 10, 100, 10},
      {"far beyond the capacity", 0, 1e9, 100, 1e9},
      {"over-filled stock is clamped by a whole step", 150, 10, 100, 10},
      {"over-filled stock is kept without one", 150, 5, 150, 0},
  };
  for (const Case& each : cases) {
    Mine mine = MineHolding(each.stock);
    SettleMine(mine, Row(), Noon + TimeSpan::FromSeconds(each.elapsedSeconds));
    EXPECT_EQ(mine.LastAmount, each.settledStock) << each.name;
    EXPECT_EQ(mine.LastIncrementation, Noon + TimeSpan::FromSeconds(each.clockAdvancedSeconds)) << each.name;
  }
}

TEST(MineProduction, ANeverCountedMineStartsCountingAtItsFirstSettlement) {
  Mine mine;
  mine.LastAmount = 40;
  // LastIncrementation is still at its default here. The first settlement only sets the clock, so
  // the time before it yields nothing and the 40 units stay as they are.
  SettleMine(mine, Row(), Noon);
  EXPECT_EQ(mine.LastAmount, 40);
  EXPECT_EQ(mine.LastIncrementation, Noon);
}

TEST(MineProduction, TellsHowFarTheCurrentStepHasRun) {
  const Mine mine = MineHolding(0);
  // The remainder of 25 s over a 10 s step is 5 s. On an exact multiple such as 20 s a new step
  // has just begun, so the answer is zero and not a full step.
  EXPECT_EQ(StepProgress(mine, Row(), Noon + TimeSpan::FromSeconds(25)), TimeSpan::FromSeconds(5));
  EXPECT_EQ(StepProgress(mine, Row(), Noon + TimeSpan::FromSeconds(20)), TimeSpan::Zero());
}

TEST(MineReplenish, SettlesBeforeItAdds) {
  // 40 s of production, 40 units, are owed: they come first, and then the replenish.
  Mine mine = MineHolding(0);
  // 0 + 40 produced + 30 replenished = 70, and the clock ends at the time of the call, so the same
  // 40 s can't be paid again.
  ReplenishMine(mine, Row(), Noon + TimeSpan::FromSeconds(40));
  EXPECT_EQ(mine.LastAmount, 70);
  EXPECT_EQ(mine.LastIncrementation, Noon + TimeSpan::FromSeconds(40));

  // No time has passed, so only the replenish acts: 90 + 30 is capped at 100.
  mine = MineHolding(90);
  ReplenishMine(mine, Row(), Noon);
  EXPECT_EQ(mine.LastAmount, 100);

  // Never lowers what the player sees.
  mine = MineHolding(150);
  // At noon no step is complete, so the settlement inside leaves 150 alone, and the capacity cap
  // must not pull it down either.
  ReplenishMine(mine, Row(), Noon);
  EXPECT_EQ(mine.LastAmount, 150);
}

TEST(MineOnboarding, TakesTheLastRowReached) {
  MineDefinition definition;
  // The rows are out of order on purpose and step 5 stands twice, so neither sorting nor unique
  // steps can be assumed.
  definition.OnboardingTimes = {{.OnRailsTime = 1, .SumTime = 3, .StepId = 10},
                                {.OnRailsTime = 2, .SumTime = 5, .StepId = 5},
                                {.OnRailsTime = 9, .SumTime = 9, .StepId = 5}};
  struct Case {
    Id step;
    float onRails;
    float sum;
  };
  // The row with the highest StepId not above the given step wins, and the first one on a tie:
  // step 7 takes 2 and 5, not 9 and 9. Step 3 reaches no row, so the mine keeps its defaults of 4
  // and 10.
  for (const Case& each : std::vector<Case>{{3, 4, 10}, {7, 2, 5}, {10, 1, 3}, {99, 1, 3}}) {
    Mine mine;
    ApplyOnboardingTimes(mine, definition, each.step);
    EXPECT_EQ(mine.OnRailsTime, each.onRails) << each.step;
    EXPECT_EQ(mine.SumTime, each.sum) << each.step;
  }
}

TEST(MineCargo, IsTheLeastOfStockCargoAndRoom) {
  StarLevelDefinition train;
  train.Cargo = 50;
  Warehouse warehouse;
  warehouse.ResourceCapacity = 100;

  EXPECT_EQ(MineCargo(MineHolding(40), train, warehouse, 0), 40);
  // Room is capacity less what is reserved: 100 - 70 = 30, which is below both the stock of 200
  // and the train's 50. The last argument widens the room, so with 1000 the train becomes the
  // limit. With 120 reserved the room would be -20, and the cargo stops at 0.
  warehouse.ReservedCapacity = 70;
  EXPECT_EQ(MineCargo(MineHolding(200), train, warehouse, 0), 30);
  EXPECT_EQ(MineCargo(MineHolding(200), train, warehouse, 1000), 50);
  warehouse.ReservedCapacity = 120;
  EXPECT_EQ(MineCargo(MineHolding(200), train, warehouse, 0), 0);
}

TEST(MineCargo, EarnsHalfInBattlePassPointsRoundingHalvesToEven) {
  // Halves go to the even neighbour: 5 gives 2.5 and then 2, while 7 gives 3.5 and then 4.
  // Rounding halves up would turn 5 into 3 and 25 into 13.
  for (const auto& [cargo, points] :
       std::vector<std::pair<int, int>>{{12, 6}, {5, 2}, {7, 4}, {1, 0}, {25, 12}, {27, 14}}) {
    EXPECT_EQ(BattlePassPointsFor(cargo), points) << cargo;
  }
}

TEST(MineRecord, StoresItsMembersByName) {
  Mine mine = MineHolding(30);
  mine.Id = 2;
  mine.Definition = 12;
  const std::string json = ToJson(mine);
  // The whole text is compared, so member order, the nested DefinitionId objects and defaults such
  // as Level 1 are all part of the stored form. Reading it back must give an equal mine.
  EXPECT_EQ(
      json,
      R"({"Id":2,"Level":1,"Unlocked":false,"Definition":{"DefinitionId":12},"MapId":0,"ContinentId":0,)"
      R"("SpawnInfo":{"SpawnDefinitionSelection":{"DefinitionId":0}},"LastIncrementation":"2027-01-04T12:00:00Z",)"
      R"("LastAmount":30,"Assignment":{},"OnRailsTime":4.0,"SumTime":10.0})");
  EXPECT_EQ(FromJson<Mine>(json), mine);
}

TEST(MineDefinition, ReadsAuthoredDefaults) {
  // Only a level number is given, so every other value checked here comes from the defaults that
  // reading leaves in place.
  const auto definition = FromJson<MineDefinition>(R"({"Levels":[{"Level":2}]})");
  EXPECT_EQ(definition.AdWatchStatistic.DefinitionId, 17);
  EXPECT_EQ(definition.ReplenishScreenThreshold, 50);
  ASSERT_NE(definition.LevelRow(2), nullptr);
  EXPECT_EQ(definition.LevelRow(2)->BuyPrice, MakeTransaction(10, 10));
  EXPECT_EQ(definition.LevelRow(1), nullptr);
}

TEST(MineMessages, SpellTheDispatcherIndexAsTheWireDoes) {
  MineCreateAssignmentResult result;
  result.DispatcherAssignmentRequest = {.DisptacherDefinitionIndex = 2, .TrainId = 9};
  // The key is matched letter for letter, so renaming it in the JSON breaks this expectation.
  EXPECT_THAT(ToJson(result), testing::HasSubstr(R"({"DisptacherDefinitionIndex":2,"TrainId":9})"));
  EXPECT_THAT(ToJson(MineClaimAssignmentResult("no")), testing::StartsWith(R"({"Error":"no","ContextData":[])"));
}

TEST(MineAnalytics, FillsTheCoreLogSlots) {
  ReplenishMineAnalyticsEvent replenish;
  replenish.MineId = 1;
  replenish.MineDefinitionId = 2;
  replenish.MineLevel = 3;
  replenish.MineName = "Coal";
  replenish.IsVideo = true;
  replenish.SessionId = "S";
  const Kestro::InternalAnalyticsEvent logged = *replenish.ToInternalEvent();
  EXPECT_EQ(std::tie(logged.Category, logged.Subcategory, logged.Action),
            std::make_tuple("Lumex", "MineGroup", "ReplenishMine"));
  // The ids and the level fill V1 to V3 in that order and V4 stays 0. The flag goes out as the
  // text "true" in S2, and the session in S4.
  EXPECT_EQ(std::tie(logged.V1, logged.V2, logged.V3, logged.V4), std::make_tuple(1, 2, 3, 0));
  EXPECT_EQ(std::tie(logged.S1, logged.S2, logged.S3, logged.S4), std::make_tuple("Coal", "true", "", "S"));

  UnlockMineAnalyticsEvent unlock;
  unlock.SessionId = "S";
  // Unlike the replenish event, this one leaves S4 empty even though a session was set.
  EXPECT_EQ(unlock.ToInternalEvent()->S4, "");
  ClaimMineAssignmentAnalyticsEvent claim;
  claim.TrainDefinitionId = 4;
  EXPECT_EQ(claim.EventName(), "ClaimMineAssignment");
  EXPECT_EQ(claim.ToInternalEvent()->V4, 4);
}

}  // namespace
}  // namespace Tavrin::Lumex
