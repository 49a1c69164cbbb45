/*
 * Checks creating, levelling, selling, discarding and reserving on a whole server world, by the
 * error a call returns and by the numbers it leaves behind. Stock shows in two places, the
 * currency balance and the warehouse's ReservedCapacity, and the removal tests set both by hand so
 * that they agree beforehand. Refused removals must leave both as they were. Each test gets a
 * fresh fixture, so changed definitions and balances do not carry over to the next.
 */
#include "server/warehouse/warehouse_service.h"

#include <limits>

#include <gmock/gmock.h>

#include "support/reported_errors.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;

class WarehouseServiceTest : public testing::Test {
 protected:
  // Must stay declared before the context, which is made from it when the members are initialised
  // in order.
  Testing::ServerWorld world;
  Context context = world.NewContext();
};

TEST_F(WarehouseServiceTest, StartsWithItsFirstLevelAndItsStartingResourcesBooked) {
  WarehouseDefinition definition = *world.definitions.Find<WarehouseDefinition>(600);
  // Coal takes up room and gold does not: 30 of the 100 end up reserved, while the 500 gold shows
  // only in the balance.
  definition.StartingCurrencies = {MakeTransaction(Coal, 30), MakeTransaction(Gold, 500)};
  world.definitions.Put(definition);
  SpawnDefinition spawn;
  spawn.Selection = 600;
  const auto created =
      WarehouseCreator(world.warehouses, world.teller, world.definitions).Create(world.session, spawn, 12);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->ResourceCapacity, 100);
  EXPECT_EQ(created->ReservedCapacity, 30);
  EXPECT_EQ(world.Balance(Gold), 500);
}

TEST_F(WarehouseServiceTest, LevelsUpOneRowAtATimeForItsPrice) {
  const Id id = world.TheWarehouse().Id;
  EXPECT_EQ(world.warehouseService.LevelUpWarehouse(context, {.WarehouseId = id}).Error,
            "UI/Toasts/Currency/NotEnough");
  // The refusal for want of gold must not have moved the level.
  EXPECT_EQ(world.TheWarehouse().Level, 1);
  world.SetBalance(Gold, 40);
  const LevelUpWarehouseResult levelled = world.warehouseService.LevelUpWarehouse(context, {.WarehouseId = id});
  ASSERT_FALSE(levelled.HasError()) << levelled.Error;
  EXPECT_EQ(levelled.Warehouse->ResourceCapacity, 250);
  // The second call finds no further row and names level 2, which shows that the call above
  // climbed one level and no more.
  EXPECT_EQ(world.warehouseService.LevelUpWarehouse(context, {.WarehouseId = id}).Error,
            "Warehouse ID:" + std::to_string(id) + " is at max level (lvl 2)");
  EXPECT_EQ(world.warehouseService.LevelUpWarehouse(context, {.WarehouseId = 999}).Error,
            "LevelUpWarehouse Error getting warehouse 999");
}

TEST_F(WarehouseServiceTest, SellingPaysTheSellPriceAndFreesTheRoom) {
  CurrencyDefinition coal = *world.definitions.Find<CurrencyDefinition>(Coal);
  coal.SellPrice = MakeTransaction(Gold, 3);
  world.definitions.Put(coal);
  world.SetBalance(Coal, 5);
  // The sale releases as much room as the coal it removes, so the 5 coal must be booked here for
  // the ledger to end at 0.
  world.TheWarehouse().ReservedCapacity = 5;
  const Id id = world.TheWarehouse().Id;

  ASSERT_FALSE(world.warehouseService.SellResource(context, {MakeTransaction(Coal, 5), id}).HasError());
  EXPECT_EQ(world.Balance(Coal), 0);
  // 5 coal at 3 gold each pay 15.
  EXPECT_EQ(world.Balance(Gold), 15);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 0);
}

TEST_F(WarehouseServiceTest, ASaleWhosePayoutTheBalanceCannotHoldIsRefusedAndKeepsTheResource) {
  CurrencyDefinition coal = *world.definitions.Find<CurrencyDefinition>(Coal);
  coal.SellPrice = MakeTransaction(Gold, 3);
  world.definitions.Put(coal);
  world.SetBalance(Coal, 5);
  // The payout is 5 * 3 = 15, so adding it to max - 14 would end one past the largest 32-bit
  // value.
  world.SetBalance(Gold, std::numeric_limits<std::int32_t>::max() - 14);
  world.TheWarehouse().ReservedCapacity = 5;
  const Tavrin::Testing::ReportedErrors errors;

  EXPECT_EQ(world.warehouseService.SellResource(context, {MakeTransaction(Coal, 5), world.TheWarehouse().Id}).Error,
            CurrencyBalanceFull);
  EXPECT_EQ(world.Balance(Coal), 5);
  EXPECT_EQ(world.Balance(Gold), std::numeric_limits<std::int32_t>::max() - 14);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 5);
}

TEST_F(WarehouseServiceTest, RefusesBadRemovalsBeforeTouchingTheStock) {
  world.SetBalance(Coal, 5);
  world.SetBalance(Gold, 50);
  world.TheWarehouse().ReservedCapacity = 5;
  const Id id = world.TheWarehouse().Id;
  struct Case {
    SellResourceRequest request;
    std::string error;
  };
  // The first row asks for coal that the stock could cover, so only the warehouse id can refuse
  // it; the last asks for 6 of the 5 held, one too many.
  const std::vector<Case> cases{
      {{MakeTransaction(Coal, 5), 999}, "Warehouse with id 999 was not found"},
      {{std::nullopt, id}, "Error getting transaction"},
      {{MakeTransaction(Coal, 0), id}, "Amount 0 is less or equal 0"},
      {{MakeTransaction(77, 1), id}, "Could not find a currency definition with id: 77"},
      {{MakeTransaction(Coal, 6), id}, "UI/Toasts/Currency/NotEnough"},
  };
  // Selling and discarding must refuse with the same words. The stock is not reset between rows,
  // so coal taken by one of these calls still shows in the checks after the loop.
  for (const Case& each : cases) {
    EXPECT_EQ(world.warehouseService.SellResource(context, each.request).Error, each.error);
    EXPECT_EQ(
        world.warehouseService.DiscardResource(context, {each.request.SellingResource, each.request.WarehouseId}).Error,
        each.error);
  }
  EXPECT_EQ(world.Balance(Coal), 5);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 5);

  // Discarding a plain currency leaves the ledger alone.
  ASSERT_FALSE(world.warehouseService.DiscardResource(context, {MakeTransaction(Gold, 10), id}).HasError());
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 5);
  EXPECT_EQ(world.Balance(Gold), 40);
}

TEST_F(WarehouseServiceTest, TheKeeperRefusesAReservationThatDoesNotFit) {
  // 95 + 10 makes 105, which is refused without a bonus. With a bonus of 5 the same reservation
  // goes through and the ledger reads 105, so the bonus widens the limit without changing what is
  // already reserved.
  world.TheWarehouse().ReservedCapacity = 95;
  EXPECT_EQ(world.keeper.Reserve(world.session, 10).Error, "Not enough space in warehouse");
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 95);
  world.settings.RunAction(DebugSettingsActions::SetWarehouseCapacityBonus, world.session,
                           EncodeModel(SetWarehouseCapacityBonusRequest{.WarehouseCapacityBonus = 5}));
  EXPECT_FALSE(world.keeper.Reserve(world.session, 10).HasError());
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 105);
}

}  // namespace
}  // namespace Tavrin::Lumex
