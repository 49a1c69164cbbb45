// The trade destination client API over the real request road, its copies checked against the server's records after
// every step.
#include <gmock/gmock.h>

#include "client/trade/trade_destination_api.h"
#include "server/trade/trade_destination_creator.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;

// Sets up one destination that buys coal and one that sells it, then loads the client, so each
// test starts with both sides equal.
class TradeRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  TradeRoad() {
    // 2 coal a step for 3 gold and half a gem; 1 gold a step for 2 coal, bought for 40 gold.
    TradeDestinationDefinition buyer;
    buyer.Id = 901;
    buyer.Trade.TradePrice = {MakeTransaction(Coal, 2)};
    buyer.Trade.TradeReward = MakeTransaction(Gold, 3);
    // The amount is in thousandths, so 500 is half a gem a step and fractions can build up over a
    // trade.
    buyer.Trade.CurrencyReward = MakeTransaction(Gems, 500);
    world.definitions.Put(buyer);
    TradeDestinationDefinition seller;
    seller.Id = 902;
    seller.Trade.TradePrice = {MakeTransaction(Gold, 1)};
    seller.Trade.TradeReward = MakeTransaction(Coal, 2);
    seller.UnlockPrice = {MakeTransaction(Gold, 40)};
    world.definitions.Put(seller);
    // Loaded before the creator adds to it, since the creator writes into this repository.
    destinations.Load();
    const SpawnDefinition buyerSpawn{.Id = 610, .Selection = 901};
    const SpawnDefinition sellerSpawn{.Id = 611, .Selection = 902};
    // Ids come back in the order of the spawns, which is how buyer and seller are told apart. Map
    // 21 is the one the tests look them up by.
    const std::vector<Id> created = creator.Create({&buyerSpawn, &sellerSpawn}, 21);
    buyerId = created.at(0);
    sellerId = created.at(1);
    // The empty deleter leaves the service to the fixture, which owns it as a member.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));

    world.SetBalance(Coal, 60);
    world.SetBalance(Gold, 100);
    world.SetBalance(Gems, 0);
    // Balances are written directly here, so the warehouse's reserved figure is set by hand to
    // match the 60 coal.
    world.TheWarehouse().ReservedCapacity = 60;
    // Has to follow the balances and destinations, or the client would start with stale copies.
    LoadAll();
    EXPECT_FALSE(api.Load().Result().HasError());
  }

  // The client's copies equal the server's records.
  void ExpectMirrored(std::string_view step) {
    // Adds the step's name to any failure below, as the same checks run after many steps.
    SCOPED_TRACE(step);
    // The repository holds pointers, so the records are copied into a plain list that serialises
    // like the client's. The order of the destinations must match as well.
    std::vector<TradeDestination> server;
    for (const auto& destination : destinations.GetAll()) {
      server.push_back(*destination);
    }
    EXPECT_EQ(ToJson(api.Destinations().All()), ToJson(server));
    for (const Id currency : {Coal, Gold, Gems}) {
      EXPECT_EQ(currencyApi.Balances().Get(currency).Amount, world.Balance(currency)) << "currency " << currency;
    }
    EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
    // Compares the assignments of the first two trains, the ones these tests send out.
    for (int index = 0; index < 2; ++index) {
      EXPECT_EQ(trains.Find(world.trainIds[index])->AssigneeData, world.TrainAt(index).AssigneeData);
    }
  }

  TradeDestinationRepository destinations{std::make_shared<Testing::MemoryTable>("TradeDestinationsTable")};
  TradeDestinationCreator creator{destinations, world.trains, world.dispatchers, world.definitions, world.analytics};
  TradeDestinationService service{{world.DeliveryParts(), destinations}};
  TradeDestinationApi api{services, stock, trains, world.definitions};
  Id buyerId = 0;
  Id sellerId = 0;
};

TEST_F(TradeRoad, TradesRunFromSendToClaimWithTheClientInStep) {
  const Id first = world.trainIds[0];
  const Id second = world.trainIds[1];
  EXPECT_EQ(api.GetTradeDestinationsByMapId(21).size(), 2U);
  EXPECT_TRUE(api.GetTradeDestinationsByMapId(22).empty());

  const CreateAssignmentTradeResult sold = api.CreateAssignment(first, buyerId).Result();
  ASSERT_FALSE(sold.HasError()) << sold.Error;
  ASSERT_EQ(sold.Price.size(), 1U);
  // The train takes 25 steps of 2 coal, so 50 of the 60 coal are paid when it is sent.
  EXPECT_EQ(sold.Price[0].Amount, 50);
  ExpectMirrored("sell coal");

  const CreateAssignmentTradeResult bought = api.CreateAssignment(second, sellerId).Result();
  ASSERT_FALSE(bought.HasError()) << bought.Error;
  ExpectMirrored("buy coal");

  EXPECT_EQ(api.CreateAssignment(999, buyerId).Result().Error, "This train doesn't exist");
  // The claim names a train, but the refusal names the destination that the train is still
  // assigned to.
  EXPECT_EQ(api.ClaimAssignment(first).Result().Error,
            fmt::format("Destination with id {} is still assigned", buyerId));
  ExpectMirrored("early claim");

  // Eleven seconds are enough for both trips to end, so the claims below are accepted.
  world.clock.Advance(TimeSpan::FromSeconds(11));
  ASSERT_FALSE(api.ClaimAssignment(first).Result().HasError());
  ExpectMirrored("claim one");
  // Claims by destination this time, where the call before claimed by train.
  ASSERT_FALSE(api.ClaimAllAssignments(sellerId).Result().HasError());
  ExpectMirrored("claim all");
  // 25 steps at half a gem make 12.5, which arrives as 13. The seller's trade pays no gems.
  EXPECT_EQ(world.Balance(Gems), 13);
}

TEST_F(TradeRoad, TheCardsPreviewIsWhatTheServerBooksAndTheSendButtonSaysWhyNot) {
  // Both destinations are copied, because the loads further down refresh the client's cache while
  // the cases still refer to them.
  const TradeDestination buyer = *api.GetTradeDestination(buyerId);
  const TradeDestination seller = *api.GetTradeDestination(sellerId);
  TradeDestinationCache& cache = api.Destinations();
  // A train of 50 units would carry 25 steps of 2 coal; the player has 60 coal.
  const std::int32_t preview = cache.PreviewSteps(buyer, 50);
  EXPECT_EQ(preview, 25);
  EXPECT_EQ(cache.PreviewSteps(buyer, 1), 0) << "under one step";
  const CreateAssignmentTradeResult sold = api.CreateAssignment(world.trainIds[0], buyerId).Result();
  ASSERT_FALSE(sold.HasError()) << sold.Error;
  EXPECT_EQ(sold.Price.at(0).Amount, preview * 2) << "the server booked the steps the card showed";
  // The train could carry 25 steps, but 60 less 50 leaves 10 coal, and that covers 5. The smaller
  // figure decides.
  EXPECT_EQ(cache.PreviewSteps(buyer, 50), 5) << "10 coal are left";

  struct Case {
    const char* Name;
    // Changes the client's copies alone, so the server's state stays as it was and a load can undo
    // the change.
    std::function<void()> Arrange;
    const TradeDestination& Destination;
    std::string Refusal;
  };
  const std::vector<Case> cases = {
      {"a step's coal is there", [] {}, buyer, ""},
      {"one coal of the two a step asks", [&] { currencyApi.Balances().Get(Coal).Amount = 1; }, buyer,
       "UI/States/TradeDestination/NotEnoughResources"},
      {"no gold for the seller's step", [&] { currencyApi.Balances().Get(Gold).Amount = 0; }, seller,
       "UI/States/TradeDestination/NotEnoughCurrency"},
      {"a gold reward never asks the warehouse", [&] { stock.TheWarehouse()->ReservedCapacity = 1'000'000; }, buyer,
       ""},
      {"coal bought into a full warehouse",
       [&] { stock.TheWarehouse()->ReservedCapacity = TotalCapacity(*stock.TheWarehouse(), 0); }, seller,
       "UI/States/TradeDestination/NoWarehouseCapacity"},
      {"the tester's bonus makes room",
       [&] {
         // Fills the warehouse first and then grants five extra units, enough for the 2 coal of
         // one step.
         stock.TheWarehouse()->ReservedCapacity = TotalCapacity(*stock.TheWarehouse(), 0);
         stock.SetCapacityBonus(5);
       },
       seller, ""},
  };
  for (const Case& test : cases) {
    // Clears what the previous case arranged. The bonus is reset separately, so that it cannot
    // carry over from one case to the next.
    LoadAll();
    stock.SetCapacityBonus(0);
    test.Arrange();
    EXPECT_EQ(cache.CheckTrade(test.Destination).Error, test.Refusal) << test.Name;
  }
  // A destination whose definition is unknown must give an error and a preview of 0 steps.
  TradeDestination unknown = buyer;
  unknown.DefinitionId = 999;
  EXPECT_EQ(cache.CheckTrade(unknown).Error, "UI/States/TradeDestination/Error");
  EXPECT_EQ(cache.PreviewSteps(unknown, 50), 0);
}

TEST_F(TradeRoad, UnlockIsTestedOnTheClientAndMirroredAfterTheServerAgrees) {
  // Spends gold in the client's copy alone: 100 less 70 leaves 30, under the unlock price of 40,
  // while the server still holds 100. A refusal therefore proves that the client tested the price
  // itself.
  currencyApi.Balances().ProceedPayment({MakeTransaction(Gold, 70)});
  EXPECT_EQ(api.Unlock(sellerId).Result().Error, "UI/Toasts/Currency/NotEnough") << "nothing is sent";
  // Brings the client back to the server's 100 gold, so the unlock can go through.
  LoadAll();
  ASSERT_FALSE(api.Unlock(sellerId).Result().HasError());
  EXPECT_TRUE(api.GetTradeDestination(sellerId)->Unlocked);
  ExpectMirrored("unlock");
  // Unlocking twice is refused, and the mirror check before it has already settled that the price
  // was taken on both sides.
  EXPECT_FALSE(api.Unlock(sellerId).Result().Error.empty());
  EXPECT_EQ(api.GetTradeDestination(999), nullptr);
}

}  // namespace
}  // namespace Tavrin::Lumex
