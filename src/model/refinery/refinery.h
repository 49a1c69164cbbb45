// A refinery turns recipe inputs into one product. Delivery trains carry inputs from the player's stock into the
// refinery's own store, a production slot takes one recipe's worth out of that store and, after its level's time,
// yields the product to the player's stock; pick-up trains carry the product out of the store. Server and client run
// these rules on their own copies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "model/assignment/assignment.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

// One input of the recipe, or its output.
struct RefineryCurrencyDefinition {
  Selection<CurrencyDefinition> CurrencyDefinitionSelection;
  // Units one production takes of an input, or yields of the output.
  std::int32_t Amount = 0;
  // The most units of that currency the store is meant to hold.
  std::int32_t Capacity = 0;
};
BOOST_DESCRIBE_STRUCT(RefineryCurrencyDefinition, (), (CurrencyDefinitionSelection, Amount, Capacity))

struct RefineryLevelDefinition {
  std::int32_t Level = 0;
  // Seconds one production takes at this level.
  std::int64_t ProductionTime = 100000;
  // The price of reaching this level.
  Price CurrencyTransactionDefinitions;
};
BOOST_DESCRIBE_STRUCT(RefineryLevelDefinition, (), (Level, ProductionTime, CurrencyTransactionDefinitions))

struct ProductionSlotBuyDefinition {
  std::int32_t SlotIndex = 0;
  // Empty: the slot is usable from the start.
  Price PriceDefinitions;
};
BOOST_DESCRIBE_STRUCT(ProductionSlotBuyDefinition, (), (SlotIndex, PriceDefinitions))

struct RefineryDefinition {
  Tavrin::Id Id = 0;
  std::vector<Tavrin::Id> StatisticDefinitionIds;
  std::string Asset3DKey;
  Asset2DKeyDefinition Asset2DKeyDefinitionPinPoint;
  Asset2DKeyDefinition Asset2DSmallSnapshotAddressableKey;
  Asset2DKeyDefinition Asset2DLargeSnapshotAddressableKey;
  // Also the subcategory of the refinery's currency changes.
  std::string Name;
  float OnRailsTime = 4;
  float SumTime = 10;
  std::string AudioKey;
  std::vector<ProductionSlotBuyDefinition> ProductionSlotBuyDefinitions;
  std::vector<RefineryLevelDefinition> LevelDefinitions;
  std::vector<RefineryCurrencyDefinition> RecipeSlotDefinitions;
  RefineryCurrencyDefinition ResultSlotDefinition;
  std::string ProgressionDescriptionKey;
  Selection<StatisticDefinition> AdWatchStatistic = AdWatchStatisticId;

  TripTimes Times() const { return {.OnRailsTime = OnRailsTime, .SumTime = SumTime}; }
  const RefineryLevelDefinition* LevelRow(std::int64_t level) const;
  // The recipe row of that currency, if the recipe takes it.
  const RefineryCurrencyDefinition* RecipeRow(Tavrin::Id currencyId) const;
};
BOOST_DESCRIBE_STRUCT(RefineryDefinition, (),
                      (Id, StatisticDefinitionIds, Asset3DKey, Asset2DKeyDefinitionPinPoint,
                       Asset2DSmallSnapshotAddressableKey, Asset2DLargeSnapshotAddressableKey, Name, OnRailsTime,
                       SumTime, AudioKey, ProductionSlotBuyDefinitions, LevelDefinitions, RecipeSlotDefinitions,
                       ResultSlotDefinition, ProgressionDescriptionKey, AdWatchStatistic))

struct RefineryProductionSlot {
  // Copied from the slot's buy row; slots are found by it, never by their position.
  std::int32_t SlotIndex = 0;
  bool Unlocked = false;
  DateTime StartTime;
  DateTime FinishTime;
  // A production was started and has not been claimed.
  bool IsActive = false;
  // Extra units of the product paid with this slot's next claim.
  std::int32_t AdditionalProdution = 0;

  bool IsClaimable(DateTime now) const { return IsActive && FinishTime <= now; }
  bool IsAwaiting(DateTime now) const { return IsActive && now < StartTime; }
  // Never below 0.
  double GetTimeLeft(DateTime now) const;

  friend bool operator==(const RefineryProductionSlot&, const RefineryProductionSlot&) = default;
};
BOOST_DESCRIBE_STRUCT(RefineryProductionSlot, (),
                      (SlotIndex, Unlocked, StartTime, FinishTime, IsActive, AdditionalProdution))

struct Refinery {
  static constexpr std::string_view DestinationType = "Refinery";

  Tavrin::Id Id = 0;
  bool Unlocked = false;
  std::int64_t Level = 1;
  Selection<RefineryDefinition> Definition;
  Tavrin::Id MapId = 0;
  Tavrin::Id ContinentId = 0;
  // Every train sent here, delivery and pick-up alike, by train id.
  Assignments Assignment;
  Lumex::SpawnInfo SpawnInfo;
  // Delivery trains whose load has not yet been added to the store.
  std::vector<Tavrin::Id> SendAssignments;
  // Pick-up trains.
  std::vector<Tavrin::Id> FetchAssignments;
  // The store: one entry per recipe input and one for the product.
  OrderedMap<Tavrin::Id, std::int32_t> CurrencyAmounts;
  std::vector<RefineryProductionSlot> ProductionSlots;

  RefineryProductionSlot* Slot(std::int64_t slotIndex);
  const RefineryProductionSlot* Slot(std::int64_t slotIndex) const;
  bool IsDelivery(Tavrin::Id trainId) const;
  bool IsPickUp(Tavrin::Id trainId) const;

  friend bool operator==(const Refinery&, const Refinery&) = default;
};
BOOST_DESCRIBE_STRUCT(Refinery, (),
                      (Id, Unlocked, Level, Definition, MapId, ContinentId, Assignment, SpawnInfo, SendAssignments,
                       FetchAssignments, CurrencyAmounts, ProductionSlots))

// The currency and units a train's load names in its first row; none for a table without rows.
struct Load {
  Id CurrencyId = 0;
  std::int32_t Amount = 0;
};
std::optional<Load> LoadOf(const Lumex::Assignment& trip);

// The units the store holds once the deliveries already arrived are added. Throws `std::out_of_range` with "Could not
// find currency {0} in refinery {1}" for a currency the store has no entry for.
std::int64_t GetRefineryCurrencyAmount(const Refinery& refinery, Id currencyId, DateTime now);

// The units the store holds once every delivery on its way has arrived. Throws `std::out_of_range` with "Currency {0}
// not found in refinery {1}".
std::int32_t GetRefineryCurrencyAmountWithReserve(const Refinery& refinery, Id currencyId);

// The last free unlocked slot, and the latest finish of the running ones.
std::pair<const RefineryProductionSlot*, DateTime> GetFreeProductionSlot(const Refinery& refinery);

// Moves the unlocked, active slot of that number earlier by the seconds given, in whole milliseconds.
void OffsetAwaitingProductionSlots(Refinery& refinery, double seconds, std::int32_t slotIndex);

// Whether one more production would not fit beside the product in store; false when the store lacks it.
bool HasStorageFull(const Refinery& refinery, const RefineryDefinition& definition);

// Adds the loads of delivery trains that have arrived to the store and drops their entries. The trains keep their
// ended trips, so they are free.
void SettleDeliveries(Refinery& refinery, DateTime now);

// What a delivery train carries: the least of its cargo, the room the recipe row leaves beside what is stored and
// coming, and the player's balance; never below 0.
std::int32_t DeliveryLoad(const Refinery& settled, const RefineryCurrencyDefinition& row, std::int32_t cargo,
                          std::int64_t balance);

// What a pick-up train carries: the least of its cargo, the warehouse room left and the product in store; never
// below 0.
std::int32_t PickUpLoad(const Refinery& settled, const RefineryDefinition& definition, std::int32_t cargo,
                        std::int64_t roomLeft);

// Units one claim of the slot pays.
std::int32_t ProductionOutput(const RefineryDefinition& definition, const RefineryProductionSlot& slot);

// Takes the recipe's inputs out of the store and starts the slot now, for the level's production time.
void StartSlot(Refinery& refinery, RefineryProductionSlot& slot, const RefineryDefinition& definition,
               const RefineryLevelDefinition& level, DateTime now);

}  // namespace Tavrin::Lumex
