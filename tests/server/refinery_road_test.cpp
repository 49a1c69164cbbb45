// The refinery client API over the real request road, its copies checked against the server's records after every
// step.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/refinery/refinery_api.h"
#include "server/refinery/refinery_creator.h"
#include "support/client_world.h"
#include "support/logged_messages.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
constexpr Id Steel = 7;

class RefineryRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  RefineryRoad() {
    CurrencyDefinition steel;
    steel.Id = Steel;
    steel.Name = "Steel";
    // As a resource, steel takes up warehouse room, which is what the refused finish in the last
    // test depends on.
    steel.Type = CurrencyType::Resource;
    world.definitions.Put(steel);
    RefineryDefinition smelter;
    smelter.Id = 700;
    smelter.Name = "Smelter";
    // A batch uses 20 coal and the slot holds 40, so one full delivery covers two starts and the
    // third is refused.
    smelter.RecipeSlotDefinitions = {{.CurrencyDefinitionSelection = Coal, .Amount = 20, .Capacity = 40}};
    smelter.ResultSlotDefinition = {.CurrencyDefinitionSelection = Steel, .Amount = 5, .Capacity = 100};
    // Production times are in seconds. Level 2 halves the time and costs 10 gold.
    smelter.LevelDefinitions = {
        {.Level = 1, .ProductionTime = 3600},
        {.Level = 2, .ProductionTime = 1800, .CurrencyTransactionDefinitions = {MakeTransaction(Gold, 10)}}};
    // Slot 0 has no price and can be used from the start; slot 1 costs 30 gold. With the upgrade
    // that makes 40, well within the 100 gold given below.
    smelter.ProductionSlotBuyDefinitions = {{.SlotIndex = 0},
                                            {.SlotIndex = 1, .PriceDefinitions = {MakeTransaction(Gold, 30)}}};
    world.definitions.Put(smelter);
    refineries.Load();
    SpawnDefinition spawn;
    spawn.Id = 510;
    spawn.Selection = 700;
    refineryId = creator.Create(spawn, 21, 11)->Id;
    // The deleter does nothing because the service belongs to the fixture.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));

    // The server's balances are set before LoadAll() so that the client starts from the same
    // numbers. The ledger's 60 matches the 60 coal in stock.
    world.SetBalance(Coal, 60);
    world.SetBalance(Gold, 100);
    world.SetBalance(Gems, 200);
    world.TheWarehouse().ReservedCapacity = 60;
    LoadAll();
    EXPECT_FALSE(api.Load().Result().HasError());
  }

  // The client's copies equal the server's records.
  void ExpectMirrored(std::string_view step) {
    SCOPED_TRACE(step);
    // The server's single record is wrapped in a vector to give both sides the same JSON form; the
    // comparison would also fail if the client held a refinery too many.
    EXPECT_EQ(ToJson(api.Refineries().All()), ToJson(std::vector<Refinery>{*refineries.Get(refineryId)}));
    for (const Id currency : {Coal, Gold, Gems, Steel, BattlePassPointsCurrencyId}) {
      EXPECT_EQ(currencyApi.Balances().Get(currency).Amount, world.Balance(currency)) << "currency " << currency;
    }
    EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
    // The first two trains are the ones the tests send.
    for (int index = 0; index < 2; ++index) {
      EXPECT_EQ(trains.Find(world.trainIds[index])->AssigneeData, world.TrainAt(index).AssigneeData);
    }
  }

  // Waits for the step and reads its answer as a plain Result, so calls with different answer
  // types share one check. The copies are compared even if the step failed, which shows how far
  // the two sides have drifted apart.
  template <typename Answer>
  void Expect(Task<Answer> step, std::string_view name) {
    const Result done = step.Result();
    EXPECT_FALSE(done.HasError()) << name << ": " << done.Error;
    ExpectMirrored(name);
  }

  RefineryRepository refineries{std::make_shared<Testing::MemoryTable>("RefinerysTable")};
  RefineryCreator creator{refineries, world.trains, world.dispatchers, world.definitions, world.analytics};
  RefineryService service{{world.DeliveryParts(), refineries}};
  RefineryApi api{services, stock, trains, world.definitions};
  Id refineryId = 0;
};

// The steps build on each other: production needs the delivered coal, and the second slot has to
// be bought before it can be started.
TEST_F(RefineryRoad, ARefineryRunsFromDeliveryToPickUpWithTheClientInStep) {
  const Id delivery = world.trainIds[0];
  const Id pickUp = world.trainIds[1];
  ExpectMirrored("load");
  Expect(api.CreateSendAssignment(delivery, refineryId, Coal), "deliver");
  // The train has not arrived yet, so the player pays to land it now instead of waiting for the
  // clock.
  Expect(api.ClaimSendAssignment(delivery, PaidBy::Currency), "land the delivery early");
  Expect(api.StartProduction(refineryId, 0), "start");
  Expect(api.SpeedUpProduction(refineryId, 0, false), "speed up");
  Expect(api.FinishProduction(refineryId, 0), "finish");
  Expect(api.BuyProductionSlot(refineryId), "buy a slot");
  Expect(api.UpgradeRefinery(refineryId), "upgrade");
  Expect(api.StartProduction(refineryId, 1), "start the bought slot");

  // Written straight into the server's record, so the client knows nothing of the 8 steel until
  // the load on the next line; without that load the next comparison would fail.
  refineries.Get(refineryId)->CurrencyAmounts.at(Steel) = 8;
  EXPECT_FALSE(api.Load().Result().HasError());
  Expect(api.CreateFetchAssignment(pickUp, refineryId), "pick up");
  world.clock.Advance(TimeSpan::FromSeconds(11));
  // The game claims a trip of any kind through the kind's claim, which tells a pick-up from a delivery.
  Expect(api.ClaimTrip(*trains.Find(pickUp)), "claim the pick-up");
  // 5 from the finished batch and 8 from the pick-up.
  EXPECT_EQ(world.Balance(Steel), 13);

  // The two starts before used 20 coal each, so the slot's coal is gone. The refusal must leave
  // both sides as they were.
  EXPECT_EQ(api.StartProduction(refineryId, 1).Result().Error,
            fmt::format("Refinery with id {} don't have enough {}", refineryId, Coal));
  ExpectMirrored("refused start");
  EXPECT_FALSE(api.Load().Result().HasError());
  ExpectMirrored("reload");
}

// The kind's claim takes a delivery as a delivery: one on its way is still assigned rather than no pick-up, and one
// that has arrived has landed its load without a claim, so there is nothing left to claim and the train is free.
TEST_F(RefineryRoad, TheKindsClaimTakesADeliveryAsADeliveryWhoseArrivalNeedsNoClaim) {
  const Id delivery = world.trainIds[0];
  Expect(api.CreateSendAssignment(delivery, refineryId, Coal), "deliver");
  EXPECT_EQ(api.ClaimTrip(*trains.Find(delivery)).Result().Error,
            fmt::format("Destination with id {} is still assigned", refineryId));
  // Long enough for the delivery to have arrived. The claim then finds nothing left to do and says
  // so, in place of the answer above that the train is still assigned.
  world.clock.Advance(TimeSpan::FromSeconds(3600));
  EXPECT_THAT(api.ClaimTrip(*trains.Find(delivery)).Result().Error, testing::EndsWith(" already finished assignment"));
  EXPECT_FALSE(world.TrainAt(0).HasActiveAssignment(world.clock.UtcNow())) << "the train is free again";
}

TEST_F(RefineryRoad, TheClientRefusesWhatItCanKnowWithoutSending) {
  Tavrin::Testing::LoggedMessages logged;
  // The player gets a general toast text, while the id that was not found goes to the log.
  EXPECT_EQ(api.StartProduction(999, 0).Result().Error, "UI/Toasts/Mine/CurrencyDefinitionNotFound");
  EXPECT_THAT(logged.Take(), testing::Contains(std::pair(LogLevel::Error, "Refinery with id 999 does not exist")));
  // Exactly one batch, placed on the server and then loaded, so production can start without a
  // delivery.
  refineries.Get(refineryId)->CurrencyAmounts.at(Coal) = 20;
  ASSERT_FALSE(api.Load().Result().HasError());
  ASSERT_FALSE(api.StartProduction(refineryId, 0).Result().HasError());
  world.SetBalance(Gems, 0);
  // The client judges the price by its own balance, so the 0 gems set on the server must be loaded
  // before the refusal can come from the client.
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  EXPECT_EQ(api.SpeedUpProduction(refineryId, 0, false).Result().Error, "UI/Toasts/Currency/NotEnough");
  // Lets the hour of production pass, so that the warehouse is the one remaining reason to refuse
  // the finish.
  world.clock.Advance(TimeSpan::FromSeconds(3600));
  // Only the client's copy is filled: 96 plus the 5 steel of the batch is too much for it, while
  // the server's own ledger is left alone.
  stock.TheWarehouse()->ReservedCapacity = 96;
  EXPECT_EQ(api.FinishProduction(refineryId, 0).Result().Error, "Insufficient capacity in Warehouse to claim reward");
}

}  // namespace
}  // namespace Tavrin::Lumex
