// The cheats' client API over the real request road: what it refuses before sending, and how it mirrors an answer.
#include <gmock/gmock.h>

#include "client/debug/debug_api.h"
#include "debug_world.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;
// A train that the player does not own at the start, unlike the one of the test chart.
constexpr Id OtherTrain = 201;

// Fixture that puts the cheats' service behind the client's dispatcher. Definitions and the 200
// gold are set before LoadAll, so that the client's first copies already contain them.
class DebugRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  DebugRoad() {
    Testing::PutSellingTrain(world.definitions, Testing::TrainDefinitionId, 7);
    Testing::PutSellingTrain(world.definitions, OtherTrain, 7);
    dispatcher.Add(std::shared_ptr<IService>(&cheats.debug, [](IService*) {}));
    world.SetBalance(Gold, 200);
    LoadAll();
  }

  Result Proceed(Id currency, std::int32_t amount, bool payment) {
    return debugApi.ProceedCurrencyTransaction(MakeTransaction(currency, amount), payment).Result();
  }
  // What the server holds, against what the client shows.
  void ExpectMirrored() {
    EXPECT_EQ(stock.Balances().Get(Gold).Amount, world.Balance(Gold));
    EXPECT_EQ(stock.Balances().Get(Coal).Amount, world.Balance(Coal));
    EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
    // Compares the number of trains and not their content; the test that adds a train compares the
    // new record itself.
    EXPECT_EQ(trains.Trains.size(), world.trains.GetAll().size());
  }

  Testing::DebugWorld cheats{world, levels, experience, rewards, random};
  DebugApi debugApi{services, stock, rewardApi, levelApi, world.definitions};
};

TEST_F(DebugRoad, APaymentIsCutToTheBalanceAndAnEmptyBalanceSendsNothing) {
  // 500 is asked of a balance of 200: the client sends 200, and the payment succeeds with nothing
  // left.
  EXPECT_FALSE(Proceed(Gold, 500, true).HasError());
  EXPECT_EQ(world.Balance(Gold), 0);
  ExpectMirrored();

  // The client's own texts: the server words these refusals otherwise.
  EXPECT_EQ(Proceed(Gold, 1, true).Error, "Not enough currency");
  EXPECT_EQ(Proceed(999, 1, false).Error, "Could not find currency definition with id: 999");
}

TEST_F(DebugRoad, AResourceGrantIsRefusedAtOnceOnlyWhenTheWarehouseIsFull) {
  EXPECT_FALSE(Proceed(Coal, 30, false).HasError());
  ExpectMirrored();
  // With 30 of 100 booked there is still room, so the client sends the request and the refusal is
  // the server's. At 100 of 100 the client answers with its own text.
  EXPECT_EQ(Proceed(Coal, 1000, false).Error, "Not Enough Capacity");
  ExpectMirrored();
  EXPECT_FALSE(Proceed(Coal, 70, false).HasError());
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, 100);
  EXPECT_EQ(Proceed(Coal, 1, false).Error, "Full Warehouse");
  // The full warehouse stops a fake transaction of a resource too, even one marked as a payment.
  EXPECT_EQ(debugApi.ProceedFakeCurrencyTransaction(MakeTransaction(Coal, 1), true).Result().Error, "Full Warehouse");

  // Paying is possible with a full warehouse, since it frees room: 100 - 40 = 60.
  EXPECT_FALSE(Proceed(Coal, 40, true).HasError());
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, 60);
  ExpectMirrored();
}

TEST_F(DebugRoad, TrainsAndExperienceAreMirroredAndAFakeTransactionChangesNoBalance) {
  const AddTrainResult converted = debugApi.AddTrain(Testing::TrainDefinitionId).Result();
  ASSERT_EQ(converted.TrainReceiveResults.size(), 1);
  EXPECT_EQ(converted.TrainReceiveResults[0].TrainReceiveType, TrainReceiveType::Convert);
  // The player already owns this train, so it becomes its sell price: 200 + 7 gold.
  EXPECT_EQ(stock.Balances().Get(Gold).Amount, 207);
  ExpectMirrored();
  EXPECT_FALSE(debugApi.AddTrain(OtherTrain).Result().HasError());
  ExpectMirrored();
  // Looks up the server's newest train by id in the client's list and compares the whole record,
  // which the count in ExpectMirrored would not notice.
  EXPECT_EQ(*trains.Find(world.trains.GetAll().back()->Id), *world.trains.GetAll().back());
  // Reported as a reward's items are: the duplicate as the coins it turned into.
  EXPECT_THAT(ItemsReceived(), testing::Contains("Currency Gold Debug"));

  EXPECT_FALSE(debugApi.ProceedFakeCurrencyTransaction(MakeTransaction(Gold, 100), false).Result().HasError());
  // Compares the client with the server after the fake grant: had one of them added the 100 gold,
  // the balances would differ.
  ExpectMirrored();

  // 150 experience is enough for level 2. The client's level record must then equal the server's
  // as a whole.
  EXPECT_FALSE(debugApi.ProceedExperienceIncrease(150).Result().HasError());
  EXPECT_EQ(levelApi.Level(), 2);
  EXPECT_EQ(levelApi.Record(), *levels.GetPlayerLevelByUserId(1));
}

}  // namespace
}  // namespace Tavrin::Lumex
