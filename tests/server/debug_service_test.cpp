/*
 * Runs the cheats' service directly on the server side, without the client. The fixture adds a
 * silo site and two trains with a sell price to DeliveryWorld, and the tests call the service with
 * a context or a session. They then read the balances, the booked warehouse room, the statistics
 * and the repositories that the service works on. Grants of resources must book room and payments
 * must free it, and a refusal must leave both as they were.
 */
#include "server/debug/debug_service.h"

#include <limits>

#include <gmock/gmock.h>

#include "debug_world.h"
#include "delivery_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::FixedRow;
using Testing::Gold;
using Testing::RewardOf;
constexpr Id SiloDefinition = 740;
constexpr Id OtherTrain = 201;

// The player of DeliveryWorld (60 coal booked in a warehouse of 100, 10 gems) with the cheats, and a silo of three
// stages on map 21 paying 1, 2 and 3 gold, which becomes nothing but a finished site.
class DebugServiceTest : public testing::Test, public Testing::DeliveryWorld {
 protected:
  DebugServiceTest() {
    ConstructionDefinition silo;
    silo.Id = SiloDefinition;
    silo.Name = "Silo";
    // The stages ask for 10, 20 and 30 coal and pay 1, 2 and 3 gold, so the gold balance shows
    // which stages were paid.
    for (std::int32_t stage = 1; stage <= 3; ++stage) {
      silo.TaskDefinitions.push_back({.Name = "Stage",
                                      .Amount = 10 * stage,
                                      .CurrencyDefinitionId = Coal,
                                      .Reward = RewardOf({FixedRow(Gold, stage)})});
    }
    world.definitions.Put(silo);
    Testing::PutSellingTrain(world.definitions, Testing::TrainDefinitionId, 7);
    Testing::PutSellingTrain(world.definitions, OtherTrain, 7);
    SpawnDefinition spawn;
    spawn.Id = 560;
    spawn.Name = "Silo_1";
    spawn.Selection = SiloDefinition;
    world.definitions.Put(spawn);
    // One spawn gives one site. The silo and its spawn are put into the definitions first, and
    // at(0) throws if no site was made.
    siteId = cheats.creator.Create({&spawn}, 21, 11).at(0);
  }

  // Makes a new context for each call, so that changes gathered by one transaction do not reach
  // the next.
  ProceedCurrencyTransactionResult Proceed(Id currency, std::int32_t amount, bool payment) {
    Context context = world.NewContext();
    return debug.ProceedCurrencyTransaction(context,
                                            {.IsPayment = payment, .Transaction = MakeTransaction(currency, amount)});
  }
  // A statistic that was never counted has no record and reads as 0.
  std::int64_t StatisticValue(Id statistic) const {
    const auto record = world.statistics.GetUserStatistic(1, statistic);
    return record ? record->Value : 0;
  }
  // Goes through RunAction with an encoded request, the way in that the settings service offers to
  // its callers, instead of writing the record.
  void SetBonus(std::int32_t bonus) {
    world.settings.RunAction(DebugSettingsActions::SetWarehouseCapacityBonus, world.session,
                             EncodeModel(SetWarehouseCapacityBonusRequest{.WarehouseCapacityBonus = bonus}));
  }

  Testing::DebugWorld cheats{world, levels, experience, rewards, random};
  // These references point into cheats, so cheats has to be declared before them.
  DebugService& debug = cheats.debug;
  ConstructionRepository& constructions = cheats.constructions;
  Id siteId = 0;
};

TEST_F(DebugServiceTest, AResourceGrantNeedsRoomAndBooksIt) {
  struct Case {
    std::int32_t bonus;
    std::int32_t amount;
    std::string error;
    std::int64_t reserved;
  };
  // The cases build on each other in one world. With 60 of 100 booked, 10,000 does not fit and 40
  // fills the rest. A grant of 0 passes with a full warehouse, and with the bonus 10,000 more
  // brings the booking to 10,100.
  for (const Case& each : {Case{0, 10'000, "Not Enough Capacity", 60}, Case{0, 40, "", 100}, Case{0, 0, "", 100},
                           Case{100'000'000, 10'000, "", 10'100}}) {
    SetBonus(each.bonus);
    const std::int32_t before = world.Balance(Coal);
    EXPECT_EQ(Proceed(Coal, each.amount, false).Error, each.error) << each.amount;
    EXPECT_EQ(world.TheWarehouse().ReservedCapacity, each.reserved) << each.amount;
    // The balance moves by the whole amount or, on a refusal, not at all.
    EXPECT_EQ(world.Balance(Coal), before + (each.error.empty() ? each.amount : 0));
  }
}

TEST_F(DebugServiceTest, APaymentTakesTheBalanceAndFreesTheResourcesRoomButNeverBelowNothing) {
  EXPECT_FALSE(Proceed(Coal, 20, true).HasError());
  EXPECT_EQ(world.Balance(Coal), 40);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 40);

  // Books less room than the 40 coal held. Taking 40 off 5 would give -35, and the booking has to
  // stop at 0.
  world.TheWarehouse().ReservedCapacity = 5;
  EXPECT_FALSE(Proceed(Coal, 40, true).HasError());
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 0);

  // The player has no gold, so even a payment of 1 is refused here; the service does not cut it to
  // the balance.
  EXPECT_EQ(Proceed(Gold, 1, true).Error, NotEnoughCurrency);
  EXPECT_EQ(Proceed(999, 1, false).Error, "Currency definition not found");
  EXPECT_EQ(world.Balance(Gold), 0);
}

// A balance holds a 32-bit amount: a grant beyond it is refused, and neither the balance nor its received statistic
// moves.
TEST_F(DebugServiceTest, AGrantABalanceCannotHoldIsRefusedAndCountsNothing) {
  constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
  // A grant of the full 32-bit range fits an empty balance. After it neither the same amount again
  // nor a single coin does.
  EXPECT_FALSE(Proceed(Gold, Most, false).HasError());
  EXPECT_EQ(Proceed(Gold, Most, false).Error, CurrencyBalanceFull);
  EXPECT_EQ(Proceed(Gold, 1, false).Error, CurrencyBalanceFull);
  EXPECT_EQ(world.Balance(Gold), Most);
  // The received statistic equals the one accepted grant, so the two refused ones were not
  // counted.
  EXPECT_EQ(StatisticValue(30), Most);
}

TEST_F(DebugServiceTest, AFakeTransactionLeavesTheBalanceAndCountsBothWays) {
  world.SetBalance(Gold, 5);
  Context context = world.NewContext();
  // A payment of 100 with 5 gold held succeeds because nothing is taken. Both statistics, 30 for
  // received and 31 for paid, rise by 100 although the request is marked as a payment.
  EXPECT_FALSE(
      debug.ProceedFakeCurrencyTransaction(context, {.IsPayment = true, .Transaction = MakeTransaction(Gold, 100)})
          .HasError());
  EXPECT_EQ(world.Balance(Gold), 5);
  EXPECT_EQ(StatisticValue(30), 100);
  EXPECT_EQ(StatisticValue(31), 100);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 60);
}

TEST_F(DebugServiceTest, ExperienceAnswersTheLevelRecordAfterTheGrant) {
  const ProceedExperienceResult answer = debug.ProceedFakeExperience(world.session, {.ExperienceAmount = 25});
  // Stops the test before an empty level record would be dereferenced.
  ASSERT_TRUE(answer.PlayerLevel);
  EXPECT_EQ(answer.PlayerLevel->Experience, 25);
  EXPECT_EQ(levels.GetPlayerLevelByUserId(1)->Experience, 25);
}

TEST_F(DebugServiceTest, UnlockAllCompletesASiteInOneStepPayingOnlyItsLastStage) {
  Context context = world.NewContext();
  const UnlockAllResult first = debug.UnlockAll(context, {});
  ASSERT_EQ(first.ConstructionResults.size(), 1);
  EXPECT_FALSE(first.ConstructionResults[0].HasError()) << first.ConstructionResults[0].Error;
  // Index -1 marks a site with no task left.
  EXPECT_EQ(constructions.Get(siteId)->CurrentConstructionTask.DefinitionIndex, -1);
  // The third stage's 3 gold alone; paying all stages would have given 1 + 2 + 3 = 6.
  EXPECT_EQ(world.Balance(Gold), 3);

  Context again = world.NewContext();
  // A finished site is passed over, so a second run answers with no results and pays nothing.
  EXPECT_TRUE(debug.UnlockAll(again, {}).ConstructionResults.empty());
  EXPECT_EQ(world.Balance(Gold), 3);
}

TEST_F(DebugServiceTest, AnOwnedTrainIsConvertedIntoItsSellPriceAndANewOneJoinsTheActiveMap) {
  const std::size_t owned = world.trains.GetAll().size();
  Context context = world.NewContext();
  const AddTrainResult duplicate = debug.AddTrain(context, {.TrainDefinition = Testing::TrainDefinitionId});
  ASSERT_EQ(duplicate.TrainReceiveResults.size(), 1);
  EXPECT_EQ(duplicate.TrainReceiveResults[0].TrainReceiveType, TrainReceiveType::Convert);
  EXPECT_EQ(world.trains.GetAll().size(), owned);
  // The duplicate leaves the number of trains alone and pays its price of 7 into an empty gold
  // balance.
  EXPECT_EQ(world.Balance(Gold), 7);

  const AddTrainResult fresh = debug.AddTrain(context, {.TrainDefinition = OtherTrain});
  ASSERT_EQ(fresh.TrainReceiveResults.size(), 1);
  // Must stop on a mismatch, because the next lines dereference the train of the result.
  ASSERT_EQ(fresh.TrainReceiveResults[0].TrainReceiveType, TrainReceiveType::Receive);
  EXPECT_EQ(fresh.TrainReceiveResults[0].Train->MapId, 21);
  EXPECT_EQ(fresh.TrainReceiveResults[0].Train->StarLevel, 1);
  EXPECT_EQ(world.trains.GetAll().size(), owned + 1);

  EXPECT_THAT(debug.AddTrain(context, {.TrainDefinition = 999}).Error, testing::HasSubstr("not found"));
  EXPECT_EQ(world.trains.GetAll().size(), owned + 1);
}

TEST_F(DebugServiceTest, AnOwnedTrainWhoseSellPriceTheBalanceCannotHoldIsRefused) {
  // With the balance at its maximum the 7 gold cannot be added, so the conversion fails as a whole
  // instead of losing the price.
  world.SetBalance(Gold, std::numeric_limits<std::int32_t>::max());
  Context context = world.NewContext();
  const AddTrainResult refused = debug.AddTrain(context, {.TrainDefinition = Testing::TrainDefinitionId});
  EXPECT_EQ(refused.Error, CurrencyBalanceFull) << "nothing is answered as converted";
  EXPECT_TRUE(refused.TrainReceiveResults.empty());
  EXPECT_EQ(world.Balance(Gold), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace Tavrin::Lumex
