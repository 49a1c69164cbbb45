// A continent's warehouse. It holds no goods (the stock is in the currency balances): it is the ledger that caps how
// many units of resource-type currencies the player holds or has on the way. `ReservedCapacity` counts the units that
// take room; whatever brings resources in reserves first, whatever takes them out releases. Server and client copy run
// the same rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/function_ref.h"
#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "model/common/selection.h"
#include "model/common/text_with.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"

namespace Tavrin::Lumex {

struct WarehouseDefinition;

struct Warehouse {
  Tavrin::Id Id = 0;
  // Not filled, and read by nothing.
  Tavrin::Id UserId = 0;
  Selection<WarehouseDefinition> DefinitionId;
  Tavrin::Id ContinentId = 0;
  std::int32_t Level = 1;
  // Granted by the current level.
  std::int32_t ResourceCapacity = 0;
  std::int32_t ReservedCapacity = 0;
  Lumex::SpawnInfo SpawnInfo;

  friend bool operator==(const Warehouse&, const Warehouse&) = default;
};
BOOST_DESCRIBE_STRUCT(Warehouse, (),
                      (Id, UserId, DefinitionId, ContinentId, Level, ResourceCapacity, ReservedCapacity, SpawnInfo))

struct WarehouseLevelDefinition {
  std::int32_t ResourceCapacity = 0;
  // Tested by the client only.
  std::int32_t PlayerLevelRequirement = 0;
  std::int32_t Level = 1;
  // Authored, not read: a level-up takes effect at once.
  std::int32_t TimeToUpgrade = 0;
  Price UpgradePrice;
};
BOOST_DESCRIBE_STRUCT(WarehouseLevelDefinition, (),
                      (ResourceCapacity, PlayerLevelRequirement, Level, TimeToUpgrade, UpgradePrice))

struct WarehouseDefinition {
  Tavrin::Id Id = 0;
  // Also the cause sub-category of upgrade payments.
  std::string Name;
  std::string Asset2DKey;
  std::string Asset3DKey;
  Asset2DKeyDefinition Asset2DKeyDefinitionPinPoint;
  std::vector<WarehouseLevelDefinition> WarehouseLevelDefinitions;
  // Granted when the warehouse is created; the resources among them take room.
  Price StartingCurrencies;
  // Removed from the player when the warehouse is deleted.
  std::vector<Selection<CurrencyDefinition>> ClearCurrencies;
};
BOOST_DESCRIBE_STRUCT(WarehouseDefinition, (),
                      (Id, Name, Asset2DKey, Asset3DKey, Asset2DKeyDefinitionPinPoint, WarehouseLevelDefinitions,
                       StartingCurrencies, ClearCurrencies))

struct WarehouseDefinitionSelection {
  Id DefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(WarehouseDefinitionSelection, (), (DefinitionId))

// The ledger. The bonus is the tester's extra room; it is never stored. Sums are taken wide, so that a large bonus or
// amount cannot wrap around.
std::int64_t TotalCapacity(const Warehouse& warehouse, std::int32_t bonus);
// Room left; negative when over-filled.
std::int64_t CapacityLeft(const Warehouse& warehouse, std::int32_t bonus);
// At least one free unit.
bool HasCapacity(const Warehouse& warehouse, std::int32_t bonus);
// Room for the whole amount.
bool HasCapacityToClaim(const Warehouse& warehouse, std::int64_t amount, std::int32_t bonus);
// Whether taking `released` units out and bringing `added` in fits.
bool HasEnoughSpaceForTrade(const Warehouse& warehouse, std::int64_t released, std::int64_t added, std::int32_t bonus);
// Without a test of its own. Nothing happens for an amount of 0 or less.
void ReserveCapacity(Warehouse& warehouse, std::int64_t amount);
// Never below 0. Nothing happens for an amount of 0 or less.
void ReleaseCapacity(Warehouse& warehouse, std::int64_t amount);

using CurrencyDefinitionLookup = FunctionRef<const CurrencyDefinition*(Id)>;

// The resource units among transactions: currencies whose definition is not a resource, or is missing, take no room.
// Only positive amounts count.
std::int64_t ResourceUnits(const Price& transactions, CurrencyDefinitionLookup definitionOf);

// The ledger step that goes with paying or granting transactions, on the server and in the client's copy alike.
void ReleaseResources(Warehouse& warehouse, const Price& paid, CurrencyDefinitionLookup definitionOf);
void ReserveResources(Warehouse& warehouse, const Price& granted, CurrencyDefinitionLookup definitionOf);

inline constexpr std::string_view NotEnoughSpaceInWarehouse = "Not enough space in warehouse";

namespace WarehouseTexts {
// The refusals of a claim of what a refinery or a factory produced, whose output goes to the warehouse.
inline constexpr std::string_view NotFound = "Failed to get warehouse";
inline constexpr std::string_view NotEnoughCapacity = "Warehouse doesn't have enough capacity";
// The client's own refusal of such a claim, before it is sent.
inline constexpr std::string_view NoRoomToClaim = "Insufficient capacity in Warehouse to claim reward";
// The refusal of a send whose cargo the map's warehouse has no room for.
inline constexpr TextWith<Id> FullWarehouse{"This map with id:{} have full warehouse capacity"};
}  // namespace WarehouseTexts

}  // namespace Tavrin::Lumex
