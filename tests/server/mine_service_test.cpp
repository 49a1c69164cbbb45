/*
 * Exercises the mine's whole cycle on the server: sending trains, claiming their cargo singly or
 * together, speeding trips up, unlocking, upgrading, replenishing and deleting. A send takes
 * resource from the mine, books room in the warehouse and occupies a dispatcher; a claim turns the
 * cargo into balance and frees the train and the dispatcher. The tests edit the shared world's
 * rows directly to set up a case, then call the service. Refused actions are compared through a
 * snapshot of that world, since they must leave it untouched.
 */
#include "server/mine/mine_service.h"

#include <functional>
#include <limits>

#include <gmock/gmock.h>

#include "support/reported_errors.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;

constexpr Id MinesUpgraded = 10;

// GoogleTest makes a new fixture for each test, so the world, its clock and its rows start afresh
// and tests may edit them freely.
class MineServiceTest : public testing::Test {
 protected:
  // Takes a position in `world.trainIds`, not an id. The context is made anew for each call, after
  // any change a test has made to the session, so the same helper also serves the tests that act
  // as another player.
  MineCreateAssignmentResult Send(int train) {
    Context context = world.NewContext();
    return world.mineService.CreateAssignment(context, {.TrainId = world.trainIds.at(train), .MineId = world.mineId});
  }
  // Without flags this is a plain claim, which needs the trip to be over. `speedup` ends a running
  // trip for gems, and `video` together with it pays by a watched video instead.
  MineClaimAssignmentResult Claim(int train, bool speedup = false, bool video = false) {
    Context context = world.NewContext();
    return world.mineService.ClaimAssignment(
        context, {.TrainId = world.trainIds.at(train), .Speedup = speedup, .IsVideoAd = video});
  }
  // Everything a refusal must leave as it was.
  std::string Snapshot() {
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    // Statistics are left out, so a test that cares about them adds them to this text itself.
    return all + ToJson(world.TheMine()) + ToJson(world.TheWarehouse()) + ToJson(world.trains.GetAll()) +
           ToJson(world.centers.GetAll());
  }

  Testing::ServerWorld world;
};

TEST_F(MineServiceTest, ANewMineStandsFullAndUncounted) {
  const Mine& mine = world.TheMine();
  EXPECT_EQ(mine.LastAmount, 60);
  // The least date marks a mine whose production has not been counted yet; it is not the time of
  // creation.
  EXPECT_EQ(mine.LastIncrementation, DateTime::MinValue());
  EXPECT_FALSE(mine.Unlocked);
  EXPECT_EQ(mine.SpawnInfo.SpawnDefinitionSelection.DefinitionId, 500);
}

TEST_F(MineServiceTest, ASendTakesTheLeastOfStockCargoAndRoomAndBooksIt) {
  // Three limits compete: the mine holds 60, a train carries 50, and a warehouse of 100 with 70
  // booked has room for 30. The least, 30, is sent, which leaves 30 in the mine and fills the
  // warehouse's ledger to 100.
  world.TheWarehouse().ReservedCapacity = 70;
  const MineCreateAssignmentResult sent = Send(0);
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_EQ(sent.Assignment->RewardTable.Rewards.at(0).Amount, 30);
  EXPECT_EQ(sent.LastAmount, 30);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 100);
  EXPECT_EQ(sent.BattlePassReward, MakeTransaction(BattlePassPointsCurrencyId, 15));
  EXPECT_EQ(world.Balance(BattlePassPointsCurrencyId), 15);
  EXPECT_EQ(sent.DispatcherAssignmentRequest.DisptacherDefinitionIndex, 0);
  // The answer names dispatcher 0, and the same position in the centre now holds the train, so the
  // client can book the same one.
  EXPECT_EQ(world.centers.GetAll().at(0)->ObtainedDispatchers[0].TrainId, world.trainIds[0]);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 5).Value, 1);
  EXPECT_THAT(world.analytics.Names, testing::Contains("CreateMineAssignment"));
}

TEST_F(MineServiceTest, ASendGoesWhenThePointsBalanceIsFullAndSaysItEarnedNone) {
  // One more point would overflow the 32-bit balance. The points are a side gain, so the send goes
  // through without them and the answer says 0.
  constexpr std::int32_t Full = std::numeric_limits<std::int32_t>::max();
  world.SetBalance(BattlePassPointsCurrencyId, Full);
  const Tavrin::Testing::ReportedErrors errors;
  const MineCreateAssignmentResult sent = Send(0);
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_TRUE(sent.Assignment);
  EXPECT_EQ(sent.BattlePassReward.Amount, 0) << "so that the client adds none";
  EXPECT_EQ(world.Balance(BattlePassPointsCurrencyId), Full);
}

TEST_F(MineServiceTest, RefusalsOfASendChangeNothing) {
  // This send gives the last two refusals their setting: it occupies dispatcher 0 and leaves train
  // 0 assigned.
  ASSERT_FALSE(Send(0).HasError());

  // One refusal after another on the same world, each compared with the state just before it.
  world.TheWarehouse().ReservedCapacity = 100;
  std::string before = Snapshot();
  EXPECT_EQ(Send(1).Error, "This map with id:21 have full warehouse capacity");
  EXPECT_EQ(Snapshot(), before);

  // The room is given back so that the next refusal comes from the empty mine and not from the
  // full warehouse again.
  world.TheWarehouse().ReservedCapacity = 0;
  world.TheMine().LastAmount = 0;
  world.clock.Advance(TimeSpan::FromSeconds(5));
  before = Snapshot();
  EXPECT_EQ(Send(1).Error, "UI/Toasts/Mine/NotEnoughResource");
  EXPECT_EQ(Snapshot(), before);

  world.TheMine().LastAmount = 10;
  // Train 0 already holds the first dispatcher, and train 2 is put on the second by hand. Its trip
  // ends at the greatest date, so no clock in the test can reach the end and free it.
  world.centers.GetAll().at(0)->ObtainedDispatchers[1].TrainId = world.trainIds[2];
  world.TrainAt(2).AssigneeData =
      AssigneeData{.IsClaimable = true, .TimerData = {.StopJourneyTime = DateTime::MaxValue()}};
  before = Snapshot();
  EXPECT_THAT(Send(1).Error, testing::StartsWith("No free dispatchers left in dispatching center with id"));
  EXPECT_EQ(Snapshot(), before);

  before = Snapshot();
  // The dispatchers are still all taken here, yet the answer names the train's own assignment, so
  // that reason goes before the lack of a dispatcher.
  EXPECT_EQ(Send(0).Error, "Train with id " + std::to_string(world.trainIds[0]) + " is already assigned");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MineServiceTest, AClaimGrantsTheBookedCargoWithoutTouchingTheLedger) {
  ASSERT_FALSE(Send(0).HasError());
  EXPECT_THAT(Claim(0).Error, testing::StartsWith("Destination with id"));

  world.clock.Advance(TimeSpan::FromSeconds(10));
  // The room was booked when the train left, so the claim raises the balance by 50 without booking
  // again. Adding it here as well would count the cargo twice.
  const std::int32_t reserved = world.TheWarehouse().ReservedCapacity;
  const MineClaimAssignmentResult claimed = Claim(0);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(world.Balance(Coal), 50);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, reserved);
  EXPECT_FALSE(world.TrainAt(0).AssigneeData);
  EXPECT_TRUE(world.TheMine().Assignment.empty());
  // A plain claim answers the default price, meaning that nothing was charged for speed.
  EXPECT_EQ(claimed.SpeedupPrice, SpeedupResult());
  EXPECT_TRUE(world.centers.GetAll().at(0)->ObtainedDispatchers[0].IsAvailable());
  EXPECT_EQ(Claim(0).Error, "Rocket already finished assignment");
}

TEST_F(MineServiceTest, APaidSpeedUpChargesTheTimeLeftAndAShortBalanceChangesNothing) {
  ASSERT_FALSE(Send(0).HasError());
  const std::string before = Snapshot();
  // There are no gems yet, so the price cannot be paid, and the train has to stay on its trip with
  // its cargo.
  EXPECT_EQ(Claim(0, true).Error, "UI/Toasts/Currency/NotEnough");
  EXPECT_EQ(Snapshot(), before);

  world.SetBalance(Gems, 10);
  const MineClaimAssignmentResult claimed = Claim(0, true);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  // The remaining time costs 1 gem, taken from the 10.
  EXPECT_EQ(claimed.SpeedupPrice.Amount, 1);
  EXPECT_EQ(world.Balance(Gems), 9);
  EXPECT_EQ(world.Balance(Coal), 50);
}

TEST_F(MineServiceTest, ASpeedUpAfterTheTripIsOverIsFree) {
  ASSERT_FALSE(Send(0).HasError());
  // Two hours are far past the end of the trip, so there is no time left to charge for. The claim
  // succeeds with no gems at all, although it asked for a speed-up.
  world.clock.Advance(TimeSpan::FromHours(2));
  const MineClaimAssignmentResult claimed = Claim(0, true);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.SpeedupPrice.Amount, 0);
  EXPECT_EQ(world.Balance(Gems), 0);
}

TEST_F(MineServiceTest, AVideoSpeedUpCountsTheVideoAndPaysNothing) {
  ASSERT_FALSE(Send(0).HasError());
  ASSERT_FALSE(Claim(0, true, true).HasError());
  // Statistic 17 counts the watched video. The gem balance was 0 and stays so, which shows that no
  // price was asked.
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 17).Value, 1);
  EXPECT_EQ(world.Balance(Gems), 0);
}

TEST_F(MineServiceTest, AClaimChecksTheKindOfTheTripsDestination) {
  ASSERT_FALSE(Send(0).HasError());
  // The trip is turned into one to a refinery, and the gems are there so that a short balance
  // cannot be the reason for the refusal.
  world.TrainAt(0).AssigneeData->DestinationType = "Refinery";
  world.SetBalance(Gems, 10);
  const std::string before = Snapshot();
  EXPECT_THAT(Claim(0, true).Error, testing::HasSubstr("is not on a trip to a mine"));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MineServiceTest, ClaimAllAtAMineJoinsTheFinishedTrips) {
  ASSERT_FALSE(Send(0).HasError());
  // The first train took 50 of the 60, so the stock is filled up again to let the second carry a
  // full 50 as well.
  world.TheMine().LastAmount = 60;
  ASSERT_FALSE(Send(1).HasError());
  world.clock.Advance(TimeSpan::FromSeconds(10));
  Context context = world.NewContext();
  const MineClaimAllAssignmentsResult claimed =
      world.mineService.ClaimAllAssignments(context, {.MineId = world.mineId});
  ASSERT_FALSE(claimed.HasError());
  // The two cargoes stay apart as two rewards of 50 and are not summed into one entry.
  EXPECT_EQ(claimed.RewardTable.Rewards.size(), 2);
  EXPECT_EQ(claimed.Trains.size(), 2);
  EXPECT_EQ(world.Balance(Coal), 50 + 50);
  EXPECT_EQ(world.centers.GetAll().at(0)->OccupiedDispatchers(), 0);
}

TEST_F(MineServiceTest, ClaimAllTrainsAnswersEachTrainApart) {
  ASSERT_FALSE(Send(0).HasError());
  world.clock.Advance(TimeSpan::FromSeconds(10));
  Context context = world.NewContext();
  // The batch mixes a finished train, an unknown id and a train that was not sent. The answer as a
  // whole has no error; each result stands at its id's place in the request, and the two failures
  // do not stop the first train's cargo from being paid.
  const MineClaimAllTrainsAssignmentResult claimed =
      world.mineService.ClaimAllTrainsAssignments(context, {.TrainIds = {world.trainIds[0], 999, world.trainIds[1]}});
  EXPECT_FALSE(claimed.HasError());
  ASSERT_EQ(claimed.TrainResults.size(), 3);
  EXPECT_FALSE(claimed.TrainResults[0].HasError());
  EXPECT_EQ(claimed.TrainResults[1].Error, "Train with id 999 cant be found");
  EXPECT_THAT(claimed.TrainResults[2].Error, testing::HasSubstr("could not find assignee data"));
  EXPECT_EQ(world.Balance(Coal), 50);
}

// A grant is all or nothing: a cargo that the balance cannot hold leaves the train at the mine and changes nothing.
TEST_F(MineServiceTest, EveryClaimOfACargoTheBalanceCannotHoldIsRefusedAndChangesNothing) {
  // Each entry runs one way of claiming and gives its error as text, so the loop below can hold
  // all three to the same rule.
  const std::vector<std::pair<std::string, std::function<std::string()>>> claims{
      {"one train", [&] { return Claim(0).Error; }},
      {"all at the mine",
       [&] {
         Context context = world.NewContext();
         return world.mineService.ClaimAllAssignments(context, {.MineId = world.mineId}).Error;
       }},
      {"each train apart", [&] {
         Context context = world.NewContext();
         // This action reports failure inside the train's own result, while the answer as a whole
         // stays without an error. The check for an empty list keeps the index valid.
         const auto claimed = world.mineService.ClaimAllTrainsAssignments(context, {.TrainIds = {world.trainIds[0]}});
         EXPECT_FALSE(claimed.HasError());
         return claimed.TrainResults.empty() ? std::string() : claimed.TrainResults[0].Error;
       }}};
  ASSERT_FALSE(Send(0).HasError());
  world.clock.Advance(TimeSpan::FromSeconds(10));
  // There is room for 10 more coal, but the cargo is 50. Paying out the 10 that fit would lose the
  // rest, so the whole claim has to fail.
  world.SetBalance(Coal, std::numeric_limits<std::int32_t>::max() - 10);
  const std::string before = Snapshot();
  const Tavrin::Testing::ReportedErrors errors;
  // All three ways run on the same train one after another, which works just because each refusal
  // leaves it where it was.
  for (const auto& [name, claim] : claims) {
    EXPECT_EQ(claim(), CurrencyBalanceFull) << name;
    EXPECT_EQ(Snapshot(), before) << name;
  }
}

// A request that names another continent's mine, or another player's train, finds neither and changes nothing.
TEST_F(MineServiceTest, AnotherContinentsMineOrAnotherPlayersTrainIsNotFound) {
  // The trip is finished and there is money for each price, so the refusals below can come only
  // from who asks and from where.
  ASSERT_FALSE(Send(0).HasError());
  world.clock.Advance(TimeSpan::FromSeconds(10));
  world.SetBalance(Gold, 1000);
  world.SetBalance(Gems, 10);
  const std::string before = Snapshot();
  const Id mineId = world.mineId;

  const Id home = world.session.ActiveContinentId;
  world.session.ActiveContinentId = home + 1;
  // The context is made after the session has moved to the other continent, so it belongs to the
  // place the requests come from.
  Context elsewhere = world.NewContext();
  EXPECT_EQ(Send(1).Error, MineTexts::MineNotFound(mineId));
  EXPECT_EQ(Claim(0).Error, MineTexts::MineNotFound(mineId));
  EXPECT_EQ(world.mineService.ClaimAllAssignments(elsewhere, {.MineId = mineId}).Error,
            MineTexts::MineNotFound(mineId));
  EXPECT_TRUE(world.mineService.ClaimAllTrainsAssignments(elsewhere, {.TrainIds = {world.trainIds[0]}}).HasError())
      << "the player has no dispatching centre there either";
  EXPECT_EQ(world.mineService.Unlock(elsewhere, {.MineId = mineId}).Error, "UI/Toasts/Mine/NotFound");
  EXPECT_EQ(world.mineService.Upgrade(elsewhere, {.MineId = mineId}).Error, "UI/Toasts/Mine/NotFound");
  EXPECT_EQ(world.mineService.Replenish(elsewhere, {.MineId = mineId, .IsVideo = true}).Error,
            "UI/Toasts/Mine/NotFound");
  EXPECT_EQ(Snapshot(), before);

  // Back on the home continent, so that from here on the player is the one thing that differs and
  // the train, not the mine, is what cannot be found.
  world.session.ActiveContinentId = home;
  world.session.UserId += 1;
  Context stranger = world.NewContext();
  EXPECT_EQ(Send(1).Error, TrainCantBeFound(world.trainIds[1]));
  EXPECT_EQ(Claim(0, true).Error, TrainCantBeFound(world.trainIds[0]));
  const auto strangers = world.mineService.ClaimAllTrainsAssignments(stranger, {.TrainIds = {world.trainIds[0]}});
  ASSERT_EQ(strangers.TrainResults.size(), 1U);
  EXPECT_EQ(strangers.TrainResults[0].Error, TrainCantBeFound(world.trainIds[0]));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MineServiceTest, UnlockUpgradeAndReplenishPayTheirPrices) {
  Context context = world.NewContext();
  EXPECT_EQ(world.mineService.Unlock(context, {.MineId = world.mineId}).Error, "UI/Toasts/Currency/NotEnough");
  world.SetBalance(Gold, 1000);
  EXPECT_FALSE(world.mineService.Unlock(context, {.MineId = world.mineId}).HasError());
  EXPECT_EQ(world.mineService.Unlock(context, {.MineId = world.mineId}).Error, "UI/Toasts/Mine/AlreadyUnlocked");
  EXPECT_EQ(world.mineService.Unlock(context, {.MineId = 999}).Error, "UI/Toasts/Mine/NotFound");

  const MineUpgradeResult upgraded = world.mineService.Upgrade(context, {.MineId = world.mineId});
  ASSERT_FALSE(upgraded.HasError());
  EXPECT_EQ(upgraded.Level, 2);
  // The unlock and the first upgrade take 250 together, and 750 gold is left. The refused second
  // unlock and the one of an unknown mine have cost nothing.
  EXPECT_EQ(world.Balance(Gold), 1000 - 50 - 200);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, MinesUpgraded).Value, 1);
  ASSERT_FALSE(world.mineService.Upgrade(context, {.MineId = world.mineId}).HasError());
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, MinesUpgraded).Value, 2);
  // The second upgrade brought the mine to level 3, its last. The statistics are added to the
  // snapshot because a refused upgrade must not be counted either.
  const std::string before = Snapshot() + ToJson(world.statistics.GetAll());
  EXPECT_EQ(world.mineService.Upgrade(context, {.MineId = world.mineId}).Error, "UI/Toasts/Mine/AlreadyUnlocked");
  EXPECT_EQ(Snapshot() + ToJson(world.statistics.GetAll()), before);

  world.TheMine().LastAmount = 10;
  EXPECT_EQ(world.mineService.Replenish(context, {.MineId = world.mineId}).Error, "UI/Toasts/Currency/NotEnough");
  const MineReplenishResult replenished =
      world.mineService.Replenish(context, {.MineId = world.mineId, .IsVideo = true});
  ASSERT_FALSE(replenished.HasError());
  // The replenishment adds 30 to the stored 10; it does not fill the mine to its capacity.
  EXPECT_EQ(replenished.Mine->LastAmount, 40);

  // A full mine, whether full when stored or by what it made since, gains nothing: neither way of paying is taken.
  world.SetBalance(Gems, 100);
  const MineLevelDefinition& level = *world.definitions.Find(world.TheMine().Definition)->LevelRow(3);
  // In the first case the stored amount is already the capacity. In the second it is one short,
  // but the mine has been producing for an hour, so the service has to count that in before it
  // decides. Checking the stored amount alone would charge for nothing gained.
  for (const auto& [stored, since] : {std::pair{level.ResourceCapacity, 0}, {level.ResourceCapacity - 1, 3600}}) {
    world.TheMine().LastAmount = stored;
    world.TheMine().LastIncrementation = world.clock.UtcNow() - TimeSpan::FromSeconds(since);
    const std::string full = Snapshot();
    for (const bool video : {false, true}) {
      EXPECT_EQ(world.mineService.Replenish(context, {.MineId = world.mineId, .IsVideo = video}).Error,
                MineTexts::AlreadyFull);
    }
    EXPECT_EQ(Snapshot(), full);
  }
}

TEST_F(MineServiceTest, APricePaidInResourcesFreesItsRoom) {
  // A changed copy is put back under the same id, so the service reads the new price from there
  // on. It mixes a stored resource with a plain currency.
  MineDefinition definition = *world.definitions.Find<MineDefinition>(Testing::CoalMineDefinition);
  definition.ReplenishPrice = {MakeTransaction(Coal, 20), MakeTransaction(Gold, 5)};
  world.definitions.Put(definition);
  world.SetBalance(Coal, 30);
  world.SetBalance(Gold, 5);
  world.TheWarehouse().ReservedCapacity = 30;
  world.TheMine().LastAmount = 10;
  Context context = world.NewContext();
  ASSERT_FALSE(world.mineService.Replenish(context, {.MineId = world.mineId}).HasError());
  // Paying 20 coal takes 20 off the 30 booked. The 5 gold is paid too but takes up no warehouse
  // room, so 10 remains and not 5.
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 10);
}

TEST_F(MineServiceTest, ActionsAreReachedByTheirIds) {
  // The request goes in as an encoded body under its action id, the way a client's would, and the
  // answer's body has to be decoded again. This covers the table of actions and the encoding,
  // which the direct calls pass by.
  const ActionAnswer answer = world.mineService.RunAction(
      MineActions::LoadMines, world.session, EncodeModel(LoadMinesRequest(), CommunicationMessageFormat::Json));
  EXPECT_FALSE(answer.Refusal);
  const auto loaded = FromJson<LoadMinesResult>(DecodeJsonPayload(answer.Body));
  ASSERT_EQ(loaded.Mines.size(), 1);
  EXPECT_EQ(loaded.Mines[0]->Id, world.mineId);
}

TEST_F(MineServiceTest, DeletingAMapsMinesReleasesTheirTrainsAndDispatchers) {
  ASSERT_FALSE(Send(0).HasError());
  ASSERT_FALSE(Send(1).HasError());
  EXPECT_FALSE(world.minesCreator.Delete(world.session).HasError());
  EXPECT_TRUE(world.mines.GetAll().empty());
  EXPECT_FALSE(world.TrainAt(0).AssigneeData);
  // The ended trip is not dropped but moves to `PreviousAssigneeData`.
  EXPECT_TRUE(world.TrainAt(1).PreviousAssigneeData);
  for (const auto& dispatcher : world.centers.GetAll().at(0)->ObtainedDispatchers) {
    // The value -1 marks a dispatcher without a train. Both that were on trips have to get it
    // back, or they would stay occupied by a mine that is gone.
    EXPECT_EQ(dispatcher.TrainId, -1);
  }
  EXPECT_THAT(world.analytics.Names, testing::Contains("DeleteMine"));
  EXPECT_EQ(world.minesCreator.Delete(world.session).Error, "Mines under map Id 21 was not found");
}

TEST_F(MineServiceTest, AMineWhoseTrainIsMissingIsKeptAndNamed) {
  ASSERT_FALSE(Send(0).HasError());
  // The mine still lists the trip, but its train has no row any more and cannot be released. The
  // mine is therefore kept and named in the error, and no deletion is reported to analytics.
  world.trains.Remove(world.trainIds[0]);
  EXPECT_EQ(world.minesCreator.Delete(world.session).Error,
            "Mines " + std::to_string(world.mineId) + " keep trains that cant be found");
  EXPECT_EQ(world.mines.GetAll().size(), 1);
  EXPECT_THAT(world.analytics.Names, testing::Not(testing::Contains("DeleteMine")));
}

}  // namespace
}  // namespace Tavrin::Lumex
