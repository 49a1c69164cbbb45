/*
 * Checks the arithmetic of a warehouse, in which a stored capacity, a reserved amount and a bonus
 * passed with the call decide how much room is left. The ledger tests build a warehouse with
 * Holding, call free functions that read or change it, and compare the results. Asking for room
 * and reserving it are separate steps, so a caller that wants the limit kept has to ask first.
 */
#include "model/warehouse/warehouse.h"

#include <limits>
#include <map>

#include <gmock/gmock.h>

#include "base/json/json.h"

namespace Tavrin::Lumex {
namespace {

Warehouse Holding(std::int32_t reserved, std::int32_t capacity = 100) {
  Warehouse warehouse;
  warehouse.ResourceCapacity = capacity;
  warehouse.ReservedCapacity = reserved;
  return warehouse;
}

TEST(WarehouseLedger, CountsRoomWithTheBonusBesideTheStoredCapacity) {
  const Warehouse full = Holding(100);
  EXPECT_FALSE(HasCapacity(full, 0));
  EXPECT_EQ(CapacityLeft(full, 0), 0);
  // Claiming nothing fits even a full warehouse: 100 reserved plus 0 stays within 100, while 1
  // more would make 101.
  EXPECT_TRUE(HasCapacityToClaim(full, 0, 0));
  EXPECT_FALSE(HasCapacityToClaim(full, 1, 0));
  EXPECT_TRUE(HasCapacity(full, 50));
  EXPECT_EQ(CapacityLeft(full, 50), 50);
  EXPECT_EQ(full.ResourceCapacity, 100);

  // A huge bonus on a large capacity does not wrap around.
  EXPECT_TRUE(HasCapacity(Holding(0, std::numeric_limits<std::int32_t>::max()), 100'000'000));
}

TEST(WarehouseLedger, ReleasesNeverBelowZeroAndIgnoresNegativeAmounts) {
  struct Case {
    std::int32_t reserved;
    std::int64_t released;
    std::int32_t left;
  };
  for (const Case& each : std::vector<Case>{{20, 30, 0}, {20, 20, 0}, {20, 5, 15}, {20, -5, 20}, {20, 0, 20}}) {
    Warehouse warehouse = Holding(each.reserved);
    ReleaseCapacity(warehouse, each.released);
    EXPECT_EQ(warehouse.ReservedCapacity, each.left) << each.released;
  }
}

TEST(WarehouseLedger, ReservesPastTheTotalWithoutATestOfItsOwn) {
  Warehouse warehouse = Holding(100);
  // Reserving does not look at the capacity: 100 + 20 gives 120 of 100, so the room left is
  // reported as -20 and not cut off at zero.
  ReserveCapacity(warehouse, 20);
  EXPECT_EQ(warehouse.ReservedCapacity, 120);
  EXPECT_EQ(CapacityLeft(warehouse, 0), -20);
  EXPECT_FALSE(HasCapacity(warehouse, 0));
  ReserveCapacity(warehouse, -50);
  EXPECT_EQ(warehouse.ReservedCapacity, 120);
  // The sum stops at the 32-bit maximum, the largest value the field can hold.
  ReserveCapacity(warehouse, std::numeric_limits<std::int64_t>::max() / 2);
  EXPECT_EQ(warehouse.ReservedCapacity, std::numeric_limits<std::int32_t>::max());
}

TEST(WarehouseLedger, TradesFitWhenTheyReleaseAtLeastWhatTheyAdd) {
  EXPECT_TRUE(HasEnoughSpaceForTrade(Holding(100), 10, 10, 0));
  // The first amount is released and the second added: 96 - 5 + 10 is 101 and too much for 100,
  // while 95 - 5 + 10 is exactly 100 and fits.
  EXPECT_FALSE(HasEnoughSpaceForTrade(Holding(96), 5, 10, 0));
  EXPECT_TRUE(HasEnoughSpaceForTrade(Holding(95), 5, 10, 0));
}

TEST(WarehouseLedger, MovesForResourcesOnly) {
  std::map<Id, CurrencyDefinition> definitions;
  definitions[1].Type = CurrencyType::Resource;
  definitions[2].Type = CurrencyType::Currency;
  const auto definitionOf = [&](Id id) -> const CurrencyDefinition* {
    return definitions.contains(id) ? &definitions.at(id) : nullptr;
  };
  // Resource, plain currency, missing definition, negative resource row.
  const Price price{MakeTransaction(1, 30), MakeTransaction(2, 500), MakeTransaction(3, 7), MakeTransaction(1, -4)};
  // Only the first row counts; adding the negative one as well would give 26.
  EXPECT_EQ(ResourceUnits(price, definitionOf), 30);

  Warehouse warehouse = Holding(50);
  ReleaseResources(warehouse, price, definitionOf);
  EXPECT_EQ(warehouse.ReservedCapacity, 20);
  ReserveResources(warehouse, price, definitionOf);
  EXPECT_EQ(warehouse.ReservedCapacity, 50);
  ReserveResources(warehouse, {MakeTransaction(2, 1000)}, definitionOf);
  EXPECT_EQ(warehouse.ReservedCapacity, 50);
}

TEST(WarehouseRecord, StartsAtLevelOneAndStoresItsSelections) {
  const Warehouse warehouse;
  EXPECT_EQ(warehouse.Level, 1);
  // The comparison is with the exact text, so the order of the fields matters as well as their
  // values.
  EXPECT_EQ(ToJson(warehouse),
            R"({"Id":0,"UserId":0,"DefinitionId":{"DefinitionId":0},"ContinentId":0,"Level":1,"ResourceCapacity":0,)"
            R"("ReservedCapacity":0,"SpawnInfo":{"SpawnDefinitionSelection":{"DefinitionId":0}}})");
}

}  // namespace
}  // namespace Tavrin::Lumex
