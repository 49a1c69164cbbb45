/*
 * Sends trains to trade destinations, claims their rewards, and unlocks and deletes destinations,
 * on an in-memory server whose clock the tests move by hand. The fixture's creator and service
 * share one destination repository, so what the creator places is what the service finds. Requests
 * go through small helpers that make a new context per call, and a trip can be claimed only after
 * Arrive has moved the clock past its end. Refusals are checked by their error and, where state
 * matters, by comparing a JSON snapshot taken before the request with one taken after it.
 */
#include <gmock/gmock.h>

#include "server/trade/trade_destination_creator.h"
#include "server/trade/trade_destination_service.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
constexpr Id CoalBuyer = 901;
constexpr Id CoalSeller = 902;

// 2 coal a step for 3 gold and 1.5 gems; unlocked.
TradeDestinationDefinition CoalBuyerDefinition() {
  TradeDestinationDefinition definition;
  definition.Id = CoalBuyer;
  definition.Name = "CoalBuyer";
  definition.Trade.TradePrice = {MakeTransaction(Coal, 2)};
  definition.Trade.TradeReward = MakeTransaction(Gold, 3);
  definition.Trade.TradeReward.StatisticDefinitionIds = {41};
  // 1500 is 1.5 gems a step, so an odd number of steps ends on half a gem and shows the rounding:
  // 25 steps earn 37.5, granted as 38.
  definition.Trade.CurrencyReward = MakeTransaction(Gems, 1500);
  return definition;
}

// 1 gold a step for 2 coal, a resource; bought for 40 gold.
TradeDestinationDefinition CoalSellerDefinition() {
  TradeDestinationDefinition definition;
  definition.Id = CoalSeller;
  definition.Name = "CoalSeller";
  definition.Trade.TradePrice = {MakeTransaction(Gold, 1)};
  // Here the reward is the resource, not the price, so the cargo limits the steps through the coal
  // brought home: 50 / 2 = 25, although 100 gold would pay for 100 steps.
  definition.Trade.TradeReward = MakeTransaction(Coal, 2);
  definition.UnlockPrice = {MakeTransaction(Gold, 40)};
  return definition;
}

// The small server with a coal buyer and a locked coal seller on map 21; the player holds 60 coal, booked in the
// warehouse of 100, and 100 gold. Trains carry 50.
class TradeServiceTest : public testing::Test {
 protected:
  TradeServiceTest() {
    world.definitions.Put(CoalBuyerDefinition());
    world.definitions.Put(CoalSellerDefinition());
    destinations.Load();
    const SpawnDefinition buyer{.Id = 610, .Type = "TradeDestination", .Selection = CoalBuyer};
    const SpawnDefinition seller{.Id = 611, .Type = "TradeDestination", .Selection = CoalSeller};
    // This spawn stands between the two trade spawns in the list below. It must be skipped without
    // leaving a gap in the returned ids, or created.at(1) would not be the seller.
    const SpawnDefinition other{.Id = 612, .Type = "Mine", .Selection = 999};
    const std::vector<Id> created = creator.Create({&buyer, &other, &seller}, 21);
    buyerId = created.at(0);
    sellerId = created.at(1);
    world.SetBalance(Coal, 60);
    world.SetBalance(Gold, 100);
    world.SetBalance(Gems, 0);
    // A balance and the booked room are separate values. A test that changes one of them has to
    // decide about the other as well.
    world.TheWarehouse().ReservedCapacity = 60;
    world.analytics.Names.clear();
  }

  TradeDestination& Destination(Id id) { return *destinations.Get(id); }
  Id TrainId(int index) const { return world.trainIds.at(static_cast<std::size_t>(index)); }

  TradeDestinationCreateAssignmentResult Send(int train, Id destination) {
    // The context is made at the moment of the call, so a test can change world.session between
    // two calls and the next request follows it.
    Context context = world.NewContext();
    return service.CreateAssignment(context, {.TrainId = TrainId(train), .TradeDestinationId = destination});
  }
  TradeDestinationClaimAssignmentResult Claim(int train) {
    Context context = world.NewContext();
    return service.ClaimAssignment(context, {.TrainId = TrainId(train)});
  }
  TradeDestinationClaimAllAssignmentsResult ClaimAll(Id destination) {
    Context context = world.NewContext();
    return service.ClaimAllAssignments(context, {.TradeDestinationId = destination});
  }
  TradeDestinationUnlockResult Unlock(Id destination) {
    Context context = world.NewContext();
    return service.Unlock(context, {.TradeDestinationId = destination});
  }
  // Eleven seconds outlast a trip in this world: a train sent before the call can be claimed after
  // it, one sent after the call is still away.
  void Arrive() { world.clock.Advance(TimeSpan::FromSeconds(11)); }

  // Everything a refusal must leave as it was.
  std::string Snapshot() {
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    return all + ToJson(destinations.GetAll()) + ToJson(world.TheWarehouse()) + ToJson(world.trains.GetAll()) +
           ToJson(world.statistics.GetAll());
  }

  // Members are built in the order they are declared: the repository needs the table, and the
  // creator and the service need the world and the repository. Moving one above what it uses would
  // hand it an object that is not built yet.
  Testing::ServerWorld world;
  std::shared_ptr<Testing::MemoryTable> table = std::make_shared<Testing::MemoryTable>("TradeDestinationsTable");
  TradeDestinationRepository destinations{table};
  TradeDestinationCreator creator{destinations, world.trains, world.dispatchers, world.definitions, world.analytics};
  TradeDestinationService service{{world.DeliveryParts(), destinations}};
  Id buyerId = 0;
  Id sellerId = 0;
};

TEST_F(TradeServiceTest, TheCreatorPlacesOneDestinationPerTradeSpawnAndSavesOnce) {
  // Two destinations but one save: both are added before the table is written.
  EXPECT_EQ(table->Saves, 1);
  EXPECT_TRUE(Destination(buyerId).Unlocked);
  EXPECT_FALSE(Destination(sellerId).Unlocked) << "an unlock price keeps it locked";
  EXPECT_EQ(Destination(buyerId).SpawnInfo.SpawnDefinitionSelection.DefinitionId, 610);
  EXPECT_EQ(Destination(sellerId).MapId, 21);
  // A copy, so changing its active map below leaves the world's own session on map 21.
  Session session = world.session;
  EXPECT_EQ(service.LoadTradeDestinations(session, {}).TradeDestinations.size(), 2U);
  session.ActiveMapId = 22;
  EXPECT_TRUE(service.LoadTradeDestinations(session, {}).TradeDestinations.empty());
}

TEST_F(TradeServiceTest, ASendPaysEveryStepTheTrainCarriesAndFreesTheRoomOfTheResourcesPaid) {
  const TradeDestinationCreateAssignmentResult sent = Send(0, buyerId);
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  // The steps are the smaller of what the cargo carries and what the balance pays: 50 / 2 = 25
  // against 60 / 2 = 30. So 50 coal leave the balance and 50 units leave the booked room.
  EXPECT_EQ(sent.Multiplier, 25) << "cargo 50 over 2 coal a step";
  EXPECT_EQ(world.Balance(Coal), 10);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 10) << "gold and gems take no room";
  const Assignment& trip = Destination(buyerId).Assignment.at(TrainId(0));
  EXPECT_EQ(trip, sent.Assignment);
  ASSERT_EQ(trip.RewardTable.Rewards.size(), 2U);
  EXPECT_EQ(trip.RewardTable.Rewards[0].Amount, 75);
  EXPECT_EQ(trip.RewardTable.Rewards[1].Amount, 38) << "37.5 gems rounded up";
  EXPECT_TRUE(trip.IsClaimable);
  const Train& train = world.TrainAt(0);
  // The trip is recorded on both sides: the destination keeps the assignment under the train's id,
  // and the train keeps the destination's type and id. A claim names only the train, so it has to
  // find the destination through this data.
  ASSERT_TRUE(train.AssigneeData);
  EXPECT_EQ(train.AssigneeData->DestinationType, "TradeDestination");
  EXPECT_EQ(train.AssigneeData->DestinationId, buyerId);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 5).Value, 1);
  EXPECT_THAT(world.analytics.Names, testing::Contains("CreateTradeDestinationAssignment"));

  // The balance left pays for 5 steps only.
  const TradeDestinationCreateAssignmentResult second = Send(1, buyerId);
  // 10 coal / 2 = 5 steps, although the cargo would take 25. A train may leave partly loaded, to a
  // destination that already has one on its way, and may use up the balance to zero.
  ASSERT_FALSE(second.HasError()) << second.Error;
  EXPECT_EQ(second.Multiplier, 5);
  EXPECT_EQ(world.Balance(Coal), 0);
}

TEST_F(TradeServiceTest, ATradeThatBringsResourcesBooksTheirRoomAndIsRefusedWhenTheyDoNotFit) {
  const std::string before = Snapshot();
  // 25 steps of 2 coal: 50 more units beside the 60 booked do not fit in 100.
  const TradeDestinationCreateAssignmentResult full = Send(0, sellerId);
  EXPECT_EQ(full.Error, "This map with id:21 have full warehouse capacity");
  EXPECT_EQ(Snapshot(), before) << "neither the trip nor the payment is kept";
  EXPECT_FALSE(world.TrainAt(0).AssigneeData);

  // Now 40 + 50 = 90 fits. The balance stays at 60 coal, which is why the claim ends with 110 coal
  // beside 90 booked units.
  world.TheWarehouse().ReservedCapacity = 40;
  const TradeDestinationCreateAssignmentResult sent = Send(0, sellerId);
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_EQ(sent.Multiplier, 25) << "a locked destination still takes trains";
  EXPECT_EQ(world.Balance(Gold), 75);
  // Room is booked at the send, not at arrival, so trains still away already count against the
  // warehouse.
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 90);

  // The claim grants what was booked without booking it again.
  Arrive();
  const TradeDestinationClaimAssignmentResult claimed = Claim(0);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(world.Balance(Coal), 110);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 90);
}

TEST_F(TradeServiceTest, RefusedSendsChangeNothing) {
  ASSERT_FALSE(Send(0, buyerId).HasError());
  // One coal does not pay a single step of 2, so this must be an error and not a trip of zero
  // steps.
  world.SetBalance(Coal, 1);
  const std::string before = Snapshot();
  struct Case {
    int Train;
    Id Destination;
    std::string Error;
  };
  // The cases share one state: train 0 is away and 1 coal is left. That works only while each
  // refusal leaves the state alone, so a case that changes it makes the later ones fail too.
  for (const Case& test : std::vector<Case>{
           {1, 999, "TradeDestination with id 999 was not found"},
           {0, buyerId, fmt::format("Train with id {} is already assigned", TrainId(0))},
           {1, buyerId, "user doesn't have enough currency with definition id: 3"},
       }) {
    EXPECT_EQ(Send(test.Train, test.Destination).Error, test.Error);
    EXPECT_EQ(Snapshot(), before) << test.Error;
  }
  // 999 is no index into the world's trains, so Send cannot express this case and the request is
  // built by hand.
  Context context = world.NewContext();
  EXPECT_EQ(service.CreateAssignment(context, {.TrainId = 999, .TradeDestinationId = buyerId}).Error,
            "Train with id 999 cant be found");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TradeServiceTest, AClaimWaitsForTheTripAndPaysItsRewardOnce) {
  ASSERT_FALSE(Send(0, buyerId).HasError());
  const std::string before = Snapshot();
  EXPECT_EQ(Claim(0).Error, fmt::format("Destination with id {} is still assigned", buyerId));
  EXPECT_EQ(Claim(1).Error, fmt::format("Train with id {} could not find assignee data", TrainId(1)));
  EXPECT_EQ(Snapshot(), before);

  Arrive();
  const TradeDestinationClaimAssignmentResult claimed = Claim(0);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(world.Balance(Gold), 175);
  EXPECT_EQ(world.Balance(Gems), 38);
  EXPECT_EQ(claimed.TrainId, TrainId(0));
  EXPECT_TRUE(Destination(buyerId).Assignment.empty());
  EXPECT_TRUE(world.TrainAt(0).IsAvailable(world.clock.UtcNow()));
  EXPECT_THAT(world.analytics.Names, testing::Contains("ClaimTradeDestinationAssignment"));
  // The first claim cleared the train's assignee data, so a repeat is answered like the claim of a
  // train that was never sent.
  EXPECT_EQ(Claim(0).Error, fmt::format("Train with id {} could not find assignee data", TrainId(0)));
}

TEST_F(TradeServiceTest, AClaimOfATrainOnAnotherKindOfTripIsRefusedBeforeAnyChange) {
  Context context = world.NewContext();
  ASSERT_FALSE(world.mineService.CreateAssignment(context, {.TrainId = TrainId(0), .MineId = world.mineId}).HasError());
  // A trade destination with the mine's id must not pay for the mine's trip.
  world.TrainAt(0).AssigneeData->DestinationId = buyerId;
  // The trip's time is over, so the refusal cannot come from the clock. The id alone would lead to
  // the coal buyer; the destination type stored beside it has to decide.
  Arrive();
  const std::string before = Snapshot();
  EXPECT_EQ(Claim(0).Error, fmt::format("Train with id {} is not on a trade", TrainId(0)));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TradeServiceTest, ClaimAllTakesTheFinishedTripsAndLeavesTheOthers) {
  // Three full loads take 3 × 50 = 150 coal. The fixture's 60 would leave 5 steps for the second
  // train and nothing for the third.
  world.SetBalance(Coal, 200);
  world.TheWarehouse().ReservedCapacity = 0;
  ASSERT_FALSE(Send(0, buyerId).HasError());
  ASSERT_FALSE(Send(1, buyerId).HasError());
  Arrive();
  // Sent after the clock moved, so this trip is unfinished when the other two are claimed.
  ASSERT_FALSE(Send(2, buyerId).HasError());
  const TradeDestinationClaimAllAssignmentsResult claimed = ClaimAll(buyerId);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  ASSERT_EQ(claimed.Trains.size(), 2U);
  EXPECT_EQ(claimed.Trains[0]->Id, TrainId(0));
  EXPECT_EQ(claimed.RewardTable.Rewards.size(), 4U) << "the rows of both trips, unmerged";
  // 100 + 2 × 75; the third train's 75 are not paid yet.
  EXPECT_EQ(world.Balance(Gold), 250);
  EXPECT_EQ(Destination(buyerId).Assignment.size(), 1U);
  EXPECT_TRUE(Destination(buyerId).Assignment.contains(TrainId(2)));
  EXPECT_EQ(ClaimAll(999).Error, "TradeDestination with id 999 was not found");
}

TEST_F(TradeServiceTest, UnlockingPaysOnceAndRefusesWhatItCannotDo) {
  world.SetBalance(Gold, 30);
  std::string before = Snapshot();
  EXPECT_FALSE(Unlock(sellerId).Error.empty());
  EXPECT_EQ(Snapshot(), before);
  world.SetBalance(Gold, 50);
  ASSERT_FALSE(Unlock(sellerId).HasError());
  EXPECT_TRUE(Destination(sellerId).Unlocked);
  EXPECT_EQ(world.Balance(Gold), 10);
  EXPECT_THAT(world.analytics.Names, testing::Contains("UnlockTradeDestination"));
  before = Snapshot();
  // The 10 gold left would not pay 40 again, yet the answer names the unlocked state: that check
  // comes before the price.
  EXPECT_EQ(Unlock(sellerId).Error, fmt::format("TradeDestination with id {} is already unlocked", sellerId));
  EXPECT_EQ(Unlock(999).Error, "TradeDestination with id 999 was not found");
  EXPECT_EQ(Snapshot(), before);
}

// A request that names a destination of a map the player is not on, or another player's train, finds neither and
// changes nothing.
TEST_F(TradeServiceTest, AnotherMapsDestinationOrAnotherPlayersTrainIsNotFound) {
  // Each request below would succeed for the right map and player: the 10 coal left pay 5 steps,
  // train 0's trip is over and 100 gold cover the unlock. The refusals therefore come from the
  // lookup alone.
  ASSERT_FALSE(Send(0, buyerId).HasError());
  Arrive();
  const std::string before = Snapshot();
  const Id home = world.session.ActiveMapId;
  world.session.ActiveMapId = home + 1;
  EXPECT_EQ(Send(1, buyerId).Error, TradeTexts::DestinationNotFound(buyerId));
  EXPECT_EQ(ClaimAll(buyerId).Error, TradeTexts::DestinationNotFound(buyerId));
  EXPECT_EQ(Unlock(sellerId).Error, TradeTexts::DestinationNotFound(sellerId));

  world.session.ActiveMapId = home;
  world.session.UserId += 1;
  EXPECT_EQ(Send(1, buyerId).Error, TrainCantBeFound(TrainId(1)));
  EXPECT_EQ(Claim(0).Error, TrainCantBeFound(TrainId(0)));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TradeServiceTest, DeleteReleasesTheTrainsAndRemovesTheActiveMapsDestinations) {
  ASSERT_FALSE(Send(0, buyerId).HasError());
  ASSERT_FALSE(Send(1, buyerId).HasError());
  // Both trains are still away; Delete does not wait for their trips but frees them at once.
  ASSERT_FALSE(creator.Delete(world.session).HasError());
  EXPECT_TRUE(destinations.GetAll().empty());
  EXPECT_TRUE(world.TrainAt(0).IsAvailable(world.clock.UtcNow()));
  EXPECT_TRUE(world.TrainAt(1).IsAvailable(world.clock.UtcNow()));
  EXPECT_THAT(world.analytics.Names, testing::Contains("DeleteTradeDestination"));
  EXPECT_EQ(creator.Delete(world.session).Error, "Trade Destinations under map Id 21 was not found");
}

TEST_F(TradeServiceTest, DeleteKeepsADestinationWhoseTrainIsGoneAndSaysSo) {
  ASSERT_FALSE(Send(0, buyerId).HasError());
  world.trains.Remove(TrainId(0));
  const Result deleted = creator.Delete(world.session);
  // One destination that fails does not stop the rest: the buyer stays, the seller goes, and the
  // error carries the id of the one kept. An error from Delete thus does not mean that nothing was
  // removed.
  EXPECT_THAT(deleted.Error, testing::HasSubstr(std::to_string(buyerId)));
  EXPECT_NE(destinations.Get(buyerId), nullptr);
  EXPECT_EQ(destinations.Get(sellerId), nullptr);
}

}  // namespace
}  // namespace Tavrin::Lumex
