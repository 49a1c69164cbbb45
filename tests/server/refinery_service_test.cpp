/*
 * Drives the refinery service and its creator against an in-memory server world, from spawning a
 * smelter to deleting it. Helpers in the fixture send one request each, and the tests then read
 * balances, warehouse bookings, trains and dispatchers straight from the shared world. Coal leaves
 * the stock when a train departs, lands in the refinery's store, is used up by a production and
 * comes back to the stock as steel. Time moves when a test advances the world's clock, so a trip
 * or a run must be aged, or sped up, before it can be claimed.
 */
#include "server/refinery/refinery_service.h"

#include <utility>

#include <gmock/gmock.h>

#include "server/refinery/refinery_creator.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
constexpr Id Iron = 5;
constexpr Id Steel = 7;
constexpr Id SmelterDefinition = 700;

RefineryDefinition Smelter() {
  RefineryDefinition definition;
  definition.Id = SmelterDefinition;
  definition.Name = "Smelter";
  definition.StatisticDefinitionIds = {41};
  // Iron asks 0 a run, so coal alone decides whether a run may start, yet iron still gets its own
  // entry in the store.
  definition.RecipeSlotDefinitions = {{.CurrencyDefinitionSelection = Coal, .Amount = 20, .Capacity = 40},
                                      {.CurrencyDefinitionSelection = Iron, .Amount = 0, .Capacity = 10}};
  definition.ResultSlotDefinition = {.CurrencyDefinitionSelection = Steel, .Amount = 5, .Capacity = 100};
  // The row of a level carries the price of reaching it: 70 gold buys level 2, which halves the
  // run to 1800 seconds. The table ends there, so a level 2 smelter has nothing to upgrade to.
  definition.LevelDefinitions = {
      {.Level = 1, .ProductionTime = 3600},
      {.Level = 2, .ProductionTime = 1800, .CurrencyTransactionDefinitions = {MakeTransaction(Gold, 70)}}};
  // A row without a price is open from the start. The other two are sold in list order, 60 gold
  // for both.
  definition.ProductionSlotBuyDefinitions = {{.SlotIndex = 0},
                                             {.SlotIndex = 1, .PriceDefinitions = {MakeTransaction(Gold, 30)}},
                                             {.SlotIndex = 2, .PriceDefinitions = {MakeTransaction(Gold, 30)}}};
  return definition;
}

// The type ties the currency to the warehouse: paying out 7 steel also books 7 units of room.
CurrencyDefinition Resource(Id id, std::string name) {
  CurrencyDefinition definition;
  definition.Id = id;
  definition.Name = std::move(name);
  definition.Type = CurrencyType::Resource;
  return definition;
}

// The small server with a smelter on map 21 that takes 20 coal a run and makes 5 steel; the player holds 60 coal,
// booked in the warehouse.
class RefineryServiceTest : public testing::Test {
 protected:
  // The definitions go in before the spawn, because the creator answers null for a selection it
  // can't find and the result is dereferenced here to get the id.
  RefineryServiceTest() {
    world.definitions.Put(Smelter());
    world.definitions.Put(Resource(Iron, "Iron"));
    world.definitions.Put(Resource(Steel, "Steel"));
    refineries.Load();
    SpawnDefinition spawn;
    spawn.Id = 510;
    spawn.Type = "Refinery";
    spawn.Selection = SmelterDefinition;
    refineryId = creator.Create(spawn, 21, 11)->Id;
    world.SetBalance(Coal, 60);
    world.SetBalance(Gold, 100);
    // Must agree with the coal balance, since a delivery lowers both by its load: 40 coal sent
    // leaves 20 in each.
    world.TheWarehouse().ReservedCapacity = 60;
    // Drops the names recorded during setup, so a later check sees what the test itself caused.
    world.analytics.Names.clear();
  }

  // Looks the refinery up anew through refineryId, so it must not be called while that id names no
  // refinery, as after a deletion.
  Refinery& TheRefinery() { return *refineries.Get(refineryId); }
  // An index out of range throws from at() and fails the test; a negative one becomes a huge
  // unsigned value and throws as well.
  Id TrainId(int index) const { return world.trainIds.at(static_cast<std::size_t>(index)); }

  // The context is made from the world at the moment of the call, so a test that changes the
  // session has to do so before it calls the helper.
  RefineryCreateAssignmentResult Deliver(int train, Id currency = Coal) {
    Context context = world.NewContext();
    return service.CreateSendAssignment(
        context, {.TrainId = TrainId(train), .CurrencyDefinitionId = currency, .RefineryId = refineryId});
  }
  // A pick-up names no currency: the load is the steel lying in the refinery's store.
  RefineryCreateAssignmentResult PickUp(int train) {
    Context context = world.NewContext();
    return service.CreateFetchAssignment(context, {.TrainId = TrainId(train), .RefineryId = refineryId});
  }
  RefineryStartProductionResult Start(std::int64_t slot) {
    Context context = world.NewContext();
    return service.StartProduction(context, {.RefineryId = refineryId, .RefinerySlotIndex = slot});
  }
  RefineryFinishProductionResult Finish(std::int64_t slot) {
    Context context = world.NewContext();
    return service.FinishProduction(context, {.RefineryId = refineryId, .SlotIndex = slot});
  }
  // Makes the run claimable but pays nothing out; the steel still takes a Finish. Without a video
  // the time left is paid in gems.
  RefineryFinishProductionResult SpeedUp(std::int32_t slot, bool video = false) {
    Context context = world.NewContext();
    return service.SpeedUpProduction(context, {.RefineryId = refineryId, .SlotIndex = slot, .IsVideo = video});
  }
  // Eleven seconds outlast a trip in this world, while a trip asked about right after departure is
  // still under way.
  void Arrive() { world.clock.Advance(TimeSpan::FromSeconds(11)); }

  // Everything a refusal must leave as it was.
  std::string Snapshot() {
    // The text leaves out the analytics names, the user statistics and the clock, so those need
    // checks of their own. It has to be taken again after a change the test makes on purpose.
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    return all + ToJson(refineries.GetAll()) + ToJson(world.TheWarehouse()) + ToJson(world.trains.GetAll()) +
           ToJson(world.centers.GetAll());
  }

  // Members are built in the order they are declared: the creator and the service are handed the
  // repository and parts of the world, so both must stand above them.
  Testing::ServerWorld world;
  RefineryRepository refineries{std::make_shared<Testing::MemoryTable>("RefinerysTable")};
  RefineryCreator creator{refineries, world.trains, world.dispatchers, world.definitions, world.analytics};
  RefineryService service{{world.DeliveryParts(), refineries}};
  Id refineryId = 0;
};

TEST_F(RefineryServiceTest, ANewRefineryHasAnEmptyStoreAndItsSlotsInBuyRowOrder) {
  const Refinery& refinery = TheRefinery();
  EXPECT_EQ(refinery.Level, 1);
  // Both recipe currencies and the result have an entry from the start, even at 0, which lets
  // other tests reach them with at().
  EXPECT_EQ(refinery.CurrencyAmounts, (OrderedMap<Id, std::int32_t>{{Coal, 0}, {Iron, 0}, {Steel, 0}}));
  ASSERT_EQ(refinery.ProductionSlots.size(), 3U);
  EXPECT_TRUE(refinery.ProductionSlots[0].Unlocked);
  EXPECT_FALSE(refinery.ProductionSlots[1].Unlocked);
  EXPECT_EQ(refinery.ProductionSlots[2].SlotIndex, 2);
  EXPECT_EQ(refinery.SpawnInfo.SpawnDefinitionSelection.DefinitionId, 510);

  SpawnDefinition unknown;
  unknown.Selection = 999;
  SpawnDefinition known;
  known.Selection = SmelterDefinition;
  EXPECT_EQ(creator.Create(unknown, 21, 11), nullptr);
  // A list skips what it can't resolve instead of failing as a whole: three spawns go in and two
  // refineries come out, the repeated spawn giving one each time.
  EXPECT_EQ(creator.Create({&known, &unknown, &known}, 21, 11).size(), 2U);
}

TEST_F(RefineryServiceTest, ADeliveryCarriesTheLeastOfCargoRoomAndBalanceOutOfStockAndWarehouse) {
  const RefineryCreateAssignmentResult sent = Deliver(0);
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  const Assignment& trip = TheRefinery().Assignment.at(TrainId(0));
  // The room is 40 in an empty coal row and the balance is 60, so the room decides and 40 are
  // loaded.
  EXPECT_EQ(trip.RewardTable.Rewards.at(0).Amount, 40);
  EXPECT_FALSE(trip.IsClaimable);
  EXPECT_EQ(TheRefinery().SendAssignments, std::vector<Id>{TrainId(0)});
  EXPECT_EQ(world.Balance(Coal), 20);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 20);
  // The points follow the load: 20 for these 40 coal, none for the empty trip below.
  EXPECT_EQ(sent.BattlePassReward, MakeTransaction(BattlePassPointsCurrencyId, 20));
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 5).Value, 1);
  EXPECT_THAT(world.analytics.Names, testing::Contains("CreateRefineryAssignment"));

  // The recipe row is full with what is coming: the next train leaves empty.
  const RefineryCreateAssignmentResult empty = Deliver(1);
  ASSERT_FALSE(empty.HasError()) << empty.Error;
  // Capacity 40 less 0 stored less 40 under way leaves 0. An empty load is still a trip and not an
  // error, even with 20 coal left in stock.
  EXPECT_EQ(TheRefinery().Assignment.at(TrainId(1)).RewardTable.Rewards.at(0).Amount, 0);
  EXPECT_EQ(empty.BattlePassReward.Amount, 0);
  EXPECT_EQ(world.Balance(Coal), 20);
}

TEST_F(RefineryServiceTest, ArrivedDeliveriesLandOnceAndFeedAProductionThatPaysIntoStockAndWarehouse) {
  ASSERT_FALSE(Deliver(0).HasError());
  Arrive();
  // Starting first lands the deliveries that have arrived and then takes the recipe: 0 + 40 - 20
  // leaves 20. Without the landing the store would hold no coal and the start would be refused.
  const RefineryStartProductionResult started = Start(0);
  ASSERT_FALSE(started.HasError()) << started.Error;
  EXPECT_EQ(TheRefinery().CurrencyAmounts.at(Coal), 20);
  EXPECT_TRUE(TheRefinery().SendAssignments.empty());
  EXPECT_EQ(started.Production.FinishTime - started.Production.StartTime, TimeSpan::FromSeconds(3600));

  EXPECT_EQ(Finish(0).Error, "Refinery slot with index 0 is not claimable");
  // Moves the clock exactly to the finish time, which already counts as claimable.
  world.clock.Advance(TimeSpan::FromSeconds(3600));
  // The slot's extra amount is added to the 5 of the result row, giving 7, and is cleared by the
  // finish so that the next run doesn't pay it again.
  TheRefinery().ProductionSlots[0].AdditionalProdution = 2;
  const RefineryFinishProductionResult finished = Finish(0);
  ASSERT_FALSE(finished.HasError()) << finished.Error;
  EXPECT_EQ(finished.ProductionReward.Amount, 7);
  EXPECT_EQ(finished.ProductionReward.Cause, MakeCause("refinery_production", "Smelter"));
  EXPECT_EQ(world.Balance(Steel), 7);
  // 60 booked at the start, less 40 sent out, plus 7 steel paid in.
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 27);
  EXPECT_FALSE(TheRefinery().ProductionSlots[0].IsActive);
  EXPECT_EQ(TheRefinery().ProductionSlots[0].AdditionalProdution, 0);
  // The payout goes straight to the player's stock and doesn't pass through the refinery's own
  // steel, which is what a pick-up would load.
  EXPECT_EQ(TheRefinery().CurrencyAmounts.at(Steel), 0);
}

TEST_F(RefineryServiceTest, RefusedProductionsChangeNothing) {
  // One short of the 20 a run takes.
  TheRefinery().CurrencyAmounts.at(Coal) = 19;
  std::string before = Snapshot();
  EXPECT_EQ(Start(0).Error, fmt::format("Refinery with id {} don't have enough 3", refineryId));
  EXPECT_EQ(Snapshot(), before);

  // After the first run takes 20 there are 40 left, so the refusals that follow come from the
  // state of the slots and not from a lack of coal.
  TheRefinery().CurrencyAmounts.at(Coal) = 60;
  ASSERT_FALSE(Start(0).HasError());
  // The successful start changed the refinery, so the old text can no longer serve for comparison.
  before = Snapshot();
  EXPECT_EQ(Start(0).Error, "Refinery slot with index 0 is already producing");
  EXPECT_EQ(Start(1).Error, "Refinery slot with index 1 is locked");
  EXPECT_EQ(Start(7).Error, fmt::format("Refinery with id {} don't have slot with id 7", refineryId));
  EXPECT_EQ(SpeedUp(1).Error, "Refinery slot with index 1 is not producing");
  EXPECT_EQ(Snapshot(), before);

  // A full warehouse keeps the run claimable.
  world.clock.Advance(TimeSpan::FromSeconds(3600));
  // 96 + 5 is 101, one more than the warehouse holds.
  world.TheWarehouse().ReservedCapacity = 96;
  before = Snapshot();
  EXPECT_EQ(Finish(0).Error, "Warehouse doesn't have enough capacity");
  EXPECT_EQ(Snapshot(), before);
  // 95 + 5 fills the warehouse exactly, which is allowed. The same run pays out now, because the
  // refused finish left the slot as it was.
  world.TheWarehouse().ReservedCapacity = 95;
  EXPECT_FALSE(Finish(0).HasError());
}

TEST_F(RefineryServiceTest, ASpeedUpPaysForTheTimeLeftOrAVideoAndMakesTheRunClaimable) {
  // Enough for two runs of 20, one to be sped up with gems and one with a video.
  TheRefinery().CurrencyAmounts.at(Coal) = 40;
  TheRefinery().ProductionSlots[1].Unlocked = true;
  ASSERT_FALSE(Start(0).HasError());
  ASSERT_FALSE(Start(1).HasError());
  // 3500 of 3600 seconds have passed, so 100 are left to pay for.
  world.clock.Advance(TimeSpan::FromSeconds(3500));
  EXPECT_EQ(SpeedUp(0).Error, "UI/Toasts/Currency/NotEnough");

  world.SetBalance(Gems, 10);
  const RefineryFinishProductionResult paid = SpeedUp(0);
  ASSERT_FALSE(paid.HasError()) << paid.Error;
  // The 100 seconds left cost 4 gems, which takes the balance from 10 to 6. The earlier refusal
  // for lack of gems had taken nothing off the time.
  EXPECT_EQ(paid.SpeedupPrice, (SpeedupResult{.CurrencyDefinitionId = Gems, .Amount = 4}));
  EXPECT_EQ(paid.TimeSpeedUp, 100);
  EXPECT_EQ(world.Balance(Gems), 6);
  // The clock has not moved since the payment, so the speed-up itself brought the end of the run
  // forward.
  EXPECT_TRUE(TheRefinery().ProductionSlots[0].IsClaimable(world.clock.UtcNow()));

  // A video replaces the price, so the result carries an empty one and the gems stay at 6, while
  // the count of watched ads goes up.
  const RefineryFinishProductionResult video = SpeedUp(1, true);
  ASSERT_FALSE(video.HasError()) << video.Error;
  EXPECT_EQ(video.SpeedupPrice, SpeedupResult());
  EXPECT_EQ(world.Balance(Gems), 6);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 1);

  // Already claimable: nothing left to pay, and never a payout.
  const RefineryFinishProductionResult again = SpeedUp(0);
  ASSERT_FALSE(again.HasError()) << again.Error;
  EXPECT_EQ(again.SpeedupPrice.Amount, 0);
  EXPECT_EQ(world.Balance(Gems), 6);
}

// A claim or a speed-up of a slot names the refinery before the slot, and a refusal changes nothing.
TEST_F(RefineryServiceTest, AClaimOrSpeedUpOfASlotIsRefusedForAMissingRefineryFirstThenForAMissingSlot) {
  const std::string before = Snapshot();
  EXPECT_EQ(Finish(9).Error, "Refinery slot with index 9 was not found");
  EXPECT_EQ(SpeedUp(9).Error, "Refinery slot with index 9 was not found");
  // The helpers read refineryId, so swapping it points them at a refinery that doesn't exist. Slot
  // 9 is missing too, so the message tells which of the two is looked up first.
  const Id real = std::exchange(refineryId, 999);
  EXPECT_EQ(Finish(9).Error, "Refinery with id 999 was not found");
  EXPECT_EQ(SpeedUp(9).Error, "Refinery with id 999 was not found");
  refineryId = real;
  EXPECT_EQ(SpeedUp(0).Error, "Refinery slot with index 0 is not producing") << "a slot that stands idle";
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(RefineryServiceTest, SlotsAreBoughtInListOrderAndLevelsUpToTheLastRow) {
  Context context = world.NewContext();
  const RefineryBuyProductionSlotResult bought = service.BuyProductionSlot(context, {.RefineryId = refineryId});
  ASSERT_FALSE(bought.HasError()) << bought.Error;
  // Slot 0 was open already, so the first one for sale is slot 1.
  EXPECT_EQ(bought.UnlockedSlotId, 1);
  EXPECT_EQ(bought.UnlockPrice, MakeTransaction(Gold, 30));
  EXPECT_FALSE(service.BuyProductionSlot(context, {.RefineryId = refineryId}).HasError());
  // 40 gold would still cover a price of 30: the refusal comes from having no locked slot left,
  // not from the balance.
  EXPECT_EQ(service.BuyProductionSlot(context, {.RefineryId = refineryId}).Error,
            fmt::format("Refinery with id {} has no free slots", refineryId));
  EXPECT_EQ(world.Balance(Gold), 40);

  EXPECT_EQ(service.UpgradeRefinery(context, {.RefineryId = refineryId}).Error, "UI/Toasts/Currency/NotEnough");
  world.SetBalance(Gold, 70);
  EXPECT_FALSE(service.UpgradeRefinery(context, {.RefineryId = refineryId}).HasError());
  EXPECT_EQ(TheRefinery().Level, 2);
  // The gold is down to 0 by now, yet the message is about the missing level, so the end of the
  // table is noticed before any price is.
  EXPECT_EQ(service.UpgradeRefinery(context, {.RefineryId = refineryId}).Error,
            "UI/Toasts/LevelUp/NextLevelDoesNotExist");
  EXPECT_EQ(world.Balance(Gold), 0);
}

TEST_F(RefineryServiceTest, APickUpBooksItsLoadAndIsClaimedAfterArrivalOrEarly) {
  TheRefinery().CurrencyAmounts.at(Steel) = 30;
  ASSERT_FALSE(PickUp(0).HasError());
  EXPECT_EQ(TheRefinery().CurrencyAmounts.at(Steel), 0);
  // The room is booked at departure, 60 + 30, so the load is sure of its place when the train
  // comes back.
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 90);
  EXPECT_EQ(world.Balance(BattlePassPointsCurrencyId), 30);

  Context context = world.NewContext();
  std::string before = Snapshot();
  EXPECT_EQ(service.ClaimFetchAssignment(context, {.TrainId = TrainId(0)}).Error,
            fmt::format("Destination with id {} is still assigned", refineryId));
  // Train 0 is on a pick-up, so claiming it as a delivery is refused, and neither the speed-up nor
  // the video gets past that.
  EXPECT_EQ(service.ClaimSendAssignment(context, {.TrainId = TrainId(0), .Speedup = true, .SeenVideo = true}).Error,
            fmt::format("Train with id {} is not delivering to a refinery", TrainId(0)));
  EXPECT_EQ(Snapshot(), before);

  Arrive();
  const RefineryClaimFetchAssignmentResult claimed = service.ClaimFetchAssignment(context, {.TrainId = TrainId(0)});
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(world.Balance(Steel), 30);
  // Still 90: the claim adds the steel to the balance but must not book its room a second time.
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 90);
  EXPECT_TRUE(TheRefinery().Assignment.empty());
  EXPECT_TRUE(TheRefinery().FetchAssignments.empty());
  EXPECT_FALSE(world.TrainAt(0).AssigneeData);
  // -1 marks a dispatcher without a train, so the claim has freed both the train and its
  // dispatcher.
  EXPECT_EQ(world.centers.GetAll().at(0)->ObtainedDispatchers[0].TrainId, -1);

  // With no room left a pick-up is refused before it departs, even though the refinery's steel
  // store is empty here.
  world.TheWarehouse().ReservedCapacity = 100;
  EXPECT_EQ(PickUp(1).Error, "This map with id:21 have full warehouse capacity");
}

TEST_F(RefineryServiceTest, ADeliveryClaimedEarlyLandsAtOnce) {
  ASSERT_FALSE(Deliver(0).HasError());
  Context context = world.NewContext();
  EXPECT_EQ(service.ClaimSendAssignment(context, {.TrainId = TrainId(0)}).Error,
            fmt::format("Destination with id {} is still assigned", refineryId));
  const RefineryClaimSendAssignmentResult claimed =
      service.ClaimSendAssignment(context, {.TrainId = TrainId(0), .Speedup = true, .SeenVideo = true});
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  // The whole load of 40 is in the store without a production being started, the other way in
  // which deliveries land.
  EXPECT_EQ(TheRefinery().CurrencyAmounts.at(Coal), 40);
  EXPECT_TRUE(TheRefinery().SendAssignments.empty());
  EXPECT_EQ(claimed.SpeedupPrice, SpeedupResult());
  // The trip is gone after the first claim, so a second one can't land the load again or charge
  // for a speed-up.
  EXPECT_EQ(service.ClaimSendAssignment(context, {.TrainId = TrainId(0), .Speedup = true}).Error,
            "Rocket already finished assignment");
}

// A request that names another continent's refinery, or another player's train, finds neither and changes nothing.
TEST_F(RefineryServiceTest, AnotherContinentsRefineryOrAnotherPlayersTrainIsNotFound) {
  // Puts train 0 on the way, so that the claims below have a real trip to go after.
  ASSERT_FALSE(Deliver(0).HasError());
  const std::string before = Snapshot();
  const Id home = world.session.ActiveContinentId;
  world.session.ActiveContinentId = home + 1;
  const std::string missing = RefineryTexts::RefineryNotFound(refineryId);
  EXPECT_EQ(Deliver(1).Error, missing);
  EXPECT_EQ(PickUp(1).Error, missing);
  EXPECT_EQ(Start(0).Error, missing);
  EXPECT_TRUE(Finish(0).HasError()) << "another continent's warehouse is not the player's either";
  EXPECT_EQ(SpeedUp(0).Error, missing);
  // Made after the session moved to the other continent, for the requests that have no helper.
  Context elsewhere = world.NewContext();
  EXPECT_EQ(service.BuyProductionSlot(elsewhere, {.RefineryId = refineryId}).Error, missing);
  EXPECT_EQ(service.UpgradeRefinery(elsewhere, {.RefineryId = refineryId}).Error, missing);
  EXPECT_EQ(service.ClaimSendAssignment(elsewhere, {.TrainId = TrainId(0), .Speedup = true}).Error, missing);

  // The continent goes back first, so that the user is what differs now and the refusal names the
  // train, not the refinery.
  world.session.ActiveContinentId = home;
  world.session.UserId += 1;
  Context stranger = world.NewContext();
  EXPECT_EQ(service.ClaimSendAssignment(stranger, {.TrainId = TrainId(0), .Speedup = true}).Error,
            TrainCantBeFound(TrainId(0)));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(RefineryServiceTest, DeletingAMapsRefineriesReleasesTheirTrainsAndDispatchers) {
  // One train is out with a delivery and another with a pick-up, so the deletion has to release
  // both kinds of trip before either has arrived.
  ASSERT_FALSE(Deliver(0).HasError());
  TheRefinery().CurrencyAmounts.at(Steel) = 5;
  ASSERT_FALSE(PickUp(1).HasError());
  EXPECT_FALSE(creator.Delete(world.session).HasError());
  EXPECT_TRUE(refineries.GetAll().empty());
  EXPECT_FALSE(world.TrainAt(0).AssigneeData);
  EXPECT_TRUE(world.TrainAt(1).PreviousAssigneeData);
  for (const auto& dispatcher : world.centers.GetAll().at(0)->ObtainedDispatchers) {
    EXPECT_EQ(dispatcher.TrainId, -1);
  }
  EXPECT_THAT(world.analytics.Names, testing::Contains("DeleteRefinery"));
  EXPECT_EQ(creator.Delete(world.session).Error, "Refineries under map Id 21 was not found");
}

TEST_F(RefineryServiceTest, ARefineryWhoseTrainIsMissingIsKeptWithItsTripAndNamed) {
  ASSERT_FALSE(Deliver(0).HasError());
  // The refinery still lists the train, but the train itself is gone and can't be released.
  world.trains.Remove(TrainId(0));
  EXPECT_EQ(creator.Delete(world.session).Error,
            fmt::format("Refineries {} keep trains that cant be found", refineryId));
  // An ASSERT, because the next line dereferences the refinery and must not run if it was deleted
  // after all.
  ASSERT_EQ(refineries.GetAll().size(), 1);
  EXPECT_THAT(TheRefinery().SendAssignments, testing::ElementsAre(TrainId(0)));
  EXPECT_THAT(world.analytics.Names, testing::Not(testing::Contains("DeleteRefinery")));
}

}  // namespace
}  // namespace Tavrin::Lumex
