/*
 * Creates depots, sells trains, buys slots and moves trains between them, first on the server's
 * service and then through the client's API. The server tests share one context per test and read
 * the depot from its repository. The client tests register the same kind of service with the
 * dispatcher, so API calls reach it as requests. The client's depot is a copy that changes only
 * when it is loaded or set, so those tests load again after each purchase before they read the new
 * level.
 */
#include <limits>

#include <gmock/gmock.h>

#include "client/depot/train_station_api.h"
#include "model/train/train_analytics.h"
#include "server/depot/train_station_service.h"
#include "support/client_world.h"
#include "support/reported_errors.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gold;

class TrainStationTest : public testing::Test {
 protected:
  TrainStationTest() {
    // The world's trains and both starting kinds share status 310, so a train at star level 1
    // sells for 40 gold whichever kind it is.
    TrainDefinition train = *world.definitions.Find<TrainDefinition>(Testing::TrainDefinitionId);
    train.StatusDefinitionId = 310;
    world.definitions.Put(train);
    TrainStatusDefinition status;
    status.Id = 310;
    status.UpgradeLevelPriceDefinitions = {{.Level = 1, .SellTrainPrice = {MakeTransaction(Gold, 40)}}};
    world.definitions.Put(status);
    for (const Id id : {Id{220}, Id{221}}) {
      TrainDefinition starting = train;
      starting.Id = id;
      world.definitions.Put(starting);
    }
    TrainStationDefinition depot;
    depot.Id = 320;
    depot.InitialSlotCount = 3;
    depot.StartingTrainDefinitionIds = {220, 221};
    // A depot's level equals its number of slots. It starts at 3, so the first row is level 4, the
    // price of the fourth slot, and with no further row the depot cannot grow past it.
    depot.LevelDefinitions = {{.Level = 4, .CurrencyTransactionDefinitions = {MakeTransaction(Gold, 10)}}};
    world.definitions.Put(depot);
    const auto created = service.Create(world.session, SpawnDefinition{.Id = 330, .Selection = 320}, 21, 11);
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_FALSE(created.HasError()) << created.Error;
  }

  TrainStation& Depot() { return *stations.GetByMapId(21); }

  Testing::ServerWorld world;
  TrainStationRepository stations{std::make_shared<Testing::MemoryTable>("TrainStationTable")};
  // The fixed seed makes the creator draw the same values in every run.
  Xoshiro256p random{9};
  TrainCreator creator{world.trains, world.definitions, random, world.analytics};
  TrainStationService service{stations,    world.trains, world.centers,   world.definitions,
                              world.stock, creator,      world.analytics, world.clock};
  Context context = world.NewContext();
};

TEST_F(TrainStationTest, ANewDepotHoldsItsStartingTrainsInTheFirstSlots) {
  ASSERT_EQ(Depot().TrainSlots.size(), 3);
  EXPECT_EQ(Depot().Level, 3);
  EXPECT_TRUE(Depot().TrainSlots[0].IsOccupied());
  EXPECT_TRUE(Depot().TrainSlots[1].IsOccupied());
  EXPECT_FALSE(Depot().TrainSlots[2].IsOccupied());
  // The world's three trains and the two the depot created; the world's own are not put into
  // slots.
  EXPECT_EQ(world.trains.GetAll().size(), 3 + 2);
  EXPECT_EQ(service.Create(world.session, SpawnDefinition{.Id = 331, .Selection = 999}, 22, 11).Error,
            "Missing Garage Definition id: 331 while creation");
}

TEST_F(TrainStationTest, ASoldTrainLeavesNoSlotOrDispatcherPointingAtIt) {
  const Id sold = Depot().TrainSlots[0].TrainId;
  // The train is tied to a dispatcher as well as to its slot. The sale has to clear both, or they
  // would keep the id of a train that is gone.
  world.centers.GetAll().at(0)->ObtainedDispatchers[1].TrainId = sold;
  ASSERT_FALSE(service.SellTrain(context, {.TrainId = sold}).HasError());
  EXPECT_FALSE(world.trains.Get(sold));
  EXPECT_FALSE(Depot().IsTrainEquipped(sold));
  EXPECT_EQ(world.centers.GetAll().at(0)->OccupiedDispatchers(), 0);
  EXPECT_EQ(world.Balance(Gold), 40);
  EXPECT_EQ(world.analytics.Names.back(), "SellTrain");
}

TEST_F(TrainStationTest, ATrainWhosePriceTheBalanceCannotHoldIsKept) {
  const Id kept = Depot().TrainSlots[0].TrainId;
  // The 40 gold would overflow a balance at the 32-bit maximum. The sale must fail as a whole: a
  // train removed without its price paid would be lost to the player.
  world.SetBalance(Gold, std::numeric_limits<std::int32_t>::max());
  const Tavrin::Testing::ReportedErrors errors;
  EXPECT_EQ(service.SellTrain(context, {.TrainId = kept}).Error, CurrencyBalanceFull);
  EXPECT_TRUE(world.trains.Get(kept));
  EXPECT_TRUE(Depot().IsTrainEquipped(kept));
  EXPECT_EQ(world.Balance(Gold), std::numeric_limits<std::int32_t>::max());
}

TEST_F(TrainStationTest, RefusesToSellATrainOnItsWayOrTheLastOne) {
  ASSERT_FALSE(
      world.mineService.CreateAssignment(context, {.TrainId = world.trainIds[0], .MineId = world.mineId}).HasError());
  EXPECT_EQ(service.SellTrain(context, {.TrainId = world.trainIds[0]}).Error,
            "Train with Id: " + std::to_string(world.trainIds[0]) + " is not available");
  EXPECT_EQ(service.SellTrain(context, {.TrainId = 999}).Error, "Missing Train with id: 999");

  // The trains' index follows a replaced record, not a key changed in place.
  for (const auto& train : world.trains.GetAll()) {
    // All other trains go to map 77, the depot's two starting trains included. They still exist,
    // so the refusal below shows that the last train is counted per map.
    if (train->Id != world.trainIds[1]) {
      auto moved = std::make_shared<Train>(*train);
      moved->MapId = 77;
      world.trains.Update(moved);
    }
  }
  EXPECT_EQ(service.SellTrain(context, {.TrainId = world.trainIds[1]}).Error, "Cannot sell last train");
}

TEST_F(TrainStationTest, BuysTheNextSlotAndMovesATrainBetweenSlots) {
  EXPECT_EQ(service.BuyGarageSlot(context).Error, "UI/Toasts/Train/GarageFailedTransaction");
  world.SetBalance(Gold, 10);
  ASSERT_FALSE(service.BuyGarageSlot(context).HasError());
  EXPECT_EQ(Depot().Level, 4);
  // Slot indexes start at 0, so the fourth slot has index 3 while the level is 4.
  EXPECT_EQ(Depot().TrainSlots.back().SlotIndex, 3);
  ASSERT_EQ(world.analytics.Names.back(), "BuyTrainSlot");
  const auto& bought = static_cast<const BuyTrainSlotAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(bought.Level, 4);
  // Counted after the purchase: slots 0 and 1 hold the starting trains, 2 and the new 3 are free.
  EXPECT_EQ(bought.FreeSlots, Depot().FreeSlotCount());
  // The balance is back at 0, yet the answer is the missing level and not the failed payment, so
  // the next level is looked up first.
  EXPECT_EQ(service.BuyGarageSlot(context).Error, "UI/Toasts/LevelUp/NextLevelDoesNotExist");

  const Id moving = Depot().TrainSlots[0].TrainId;
  ASSERT_FALSE(service.AddTrainToSlot(world.session, {.TrainId = moving, .SlotIndex = 3}).HasError());
  // A train stands in one slot at a time: moving it to slot 3 empties slot 0.
  EXPECT_FALSE(Depot().TrainSlots[0].IsOccupied());
  EXPECT_EQ(Depot().TrainSlots[3].TrainId, moving);
  EXPECT_EQ(service.AddTrainToSlot(world.session, {.TrainId = moving, .SlotIndex = 9}).Error,
            "Missing TrainSlot with index: 9");
}

// The client's copy of the depot over the real request road. The depot takes the world's trains (definition 200) and
// a second kind; of the world's three trains one is moved to another map and one to none.
class TrainStationApiTest : public testing::Test, public Testing::ClientWorld {
 protected:
  TrainStationApiTest() {
    TrainStationDefinition depot;
    depot.Id = 320;
    depot.InitialSlotCount = 3;
    depot.TrainDefinitionIds = {Testing::TrainDefinitionId, 201};
    depot.LevelDefinitions = {{.Level = 4, .CurrencyTransactionDefinitions = {MakeTransaction(Gold, 10)}},
                              {.Level = 5, .CurrencyTransactionDefinitions = {MakeTransaction(Gold, 10)}}};
    world.definitions.Put(depot);
    EXPECT_FALSE(service.Create(world.session, SpawnDefinition{.Id = 330, .Selection = 320}, 21, 11).HasError());
    // Changed before LoadAll, so the client's copies get the new maps. Train 0 alone stays on the
    // active map.
    world.TrainAt(1).MapId = 77;
    world.TrainAt(2).MapId = IndependentMapId;
    // The service is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing. With the default one the dispatcher would delete an object it does not own.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    LoadAll();
  }

  std::vector<Id> Owned(bool includeIndependent) const {
    std::vector<Id> ids;
    for (const Train& train : api.GetOwnedTrains(includeIndependent)) {
      ids.push_back(train.Id);
    }
    return ids;
  }

  TrainStationRepository stations{std::make_shared<Testing::MemoryTable>("TrainStationTable")};
  Xoshiro256p chance{9};
  TrainCreator creator{world.trains, world.definitions, chance, world.analytics};
  TrainStationService service{stations,    world.trains, world.centers,   world.definitions,
                              world.stock, creator,      world.analytics, world.clock};
  // The API reads trains from the client's copies and definitions from the world; the depot itself
  // comes in through Load.
  TrainStationApi api{services, trains, world.definitions};
};

TEST_F(TrainStationApiTest, LoadsTheActiveMapsDepotAndAnswersFromTheCopy) {
  // LoadAll in the constructor does not cover the depot; this API has its own Load.
  EXPECT_FALSE(api.TrainStation()) << "nothing before the first load";
  ASSERT_FALSE(api.Load().Result().HasError());
  ASSERT_TRUE(api.TrainStation());
  EXPECT_EQ(*api.TrainStation(), *stations.GetByMapId(21));
  ASSERT_EQ(api.GetSlots().size(), 3);
  EXPECT_TRUE(api.HasTrainSlot(2));
  // Three slots have the indexes 0 to 2, so 3 is already past the end.
  EXPECT_FALSE(api.HasTrainSlot(3));
  EXPECT_FALSE(api.HasTrainSlot(-1));
  ASSERT_TRUE(api.GetNextLevelDefinition());
  EXPECT_EQ(api.GetNextLevelDefinition()->Level, 4);

  // Train 1 on map 77 is in neither list. Train 2 belongs to no map and appears only when
  // independent trains are asked for.
  EXPECT_THAT(Owned(false), testing::ElementsAre(world.trainIds[0]));
  EXPECT_THAT(Owned(true), testing::ElementsAre(world.trainIds[0], world.trainIds[2]));

  // A purchase changes the server's depot; the copy follows at the next load.
  world.SetBalance(Gold, 20);
  ASSERT_FALSE(api.Facade().BuyTrainSlot().Result().HasError());
  // The server's depot is at level 4 by now; the client still shows 3 until it loads.
  EXPECT_EQ(api.TrainStation()->Level, 3);
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(api.GetNextLevelDefinition()->Level, 5);
  ASSERT_FALSE(api.Facade().BuyTrainSlot().Result().HasError());
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(api.TrainStation()->Level, 5);
  EXPECT_FALSE(api.GetNextLevelDefinition()) << "every slot is bought";
}

TEST_F(TrainStationApiTest, AMapWithoutDepotOrADepotWithoutDefinitionAnswersNone) {
  ASSERT_FALSE(api.Load().Result().HasError());
  // The loaded depot is copied and only its definition id changed, so the empty answers below come
  // from the missing definition: it holds both the kinds the depot takes and the prices of its
  // slots.
  auto unknown = std::make_shared<TrainStation>(*api.TrainStation());
  unknown->DefinitionId = 999;
  api.SetTrainStation(unknown);
  EXPECT_TRUE(api.GetOwnedTrains(true).empty());
  EXPECT_FALSE(api.GetNextLevelDefinition());

  world.session.ActiveMapId = 99;
  // A map without a depot is a valid answer and not an error. The load also drops the copy set
  // above, so no depot of the former map stays on screen.
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_FALSE(api.TrainStation()) << "the server has no depot there";
  EXPECT_TRUE(api.GetSlots().empty());
}

}  // namespace
}  // namespace Tavrin::Lumex
