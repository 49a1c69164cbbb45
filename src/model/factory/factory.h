// A factory: recipes paid with currencies run one at a time in the producing slot, with a queue of bought places
// behind it; finished output waits in bought storage slots until the player claims it. The timeline is lazy: the
// record moves forward only when a rule reads it with the current time, on the server and on the client's copy alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "model/assignment/assignment.h"
#include "model/common/definition_set.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

// The price of one queue place or storage slot.
struct FactorySlotPriceDefinition {
  CurrencyTransactionDefinition Price;
  // Owned from the start.
  bool Unlocked = false;
};
BOOST_DESCRIBE_STRUCT(FactorySlotPriceDefinition, (), (Price, Unlocked))

struct FactoryRecipeDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  // Whole seconds.
  std::int64_t ProductionTime = 0;
  // The inputs, all paid when the production starts.
  Lumex::Price Price;
  // The output placed in a storage slot when the production finishes.
  CurrencyTransactionDefinition Reward;
  std::int64_t PlayerLvRequired = 0;
};
BOOST_DESCRIBE_STRUCT(FactoryRecipeDefinition, (), (Id, Name, ProductionTime, Price, Reward, PlayerLvRequired))

struct FactoryDefinition {
  Tavrin::Id Id = 0;
  // Also the sub-category of slot purchases and paid speed-ups.
  std::string Name;
  std::string Asset3DKey;
  Asset2DKeyDefinition Asset2DKeyDefinitionPinPoint;
  // Row n prices the place bought when the player owns n.
  std::vector<FactorySlotPriceDefinition> FactoryQueueSlotPriceDefinitions;
  // Row i prices storage slot i.
  std::vector<FactorySlotPriceDefinition> FactoryStorageSlotPriceDefinitions;
  std::vector<Selection<FactoryRecipeDefinition>> RecipeSlotDefinitions;
  Selection<StatisticDefinition> AdWatchStatistic = AdWatchStatisticId;
  std::string AudioKey;
  std::vector<Tavrin::Id> StatisticDefinitionIds;
};
BOOST_DESCRIBE_STRUCT(FactoryDefinition, (),
                      (Id, Name, Asset3DKey, Asset2DKeyDefinitionPinPoint, FactoryQueueSlotPriceDefinitions,
                       FactoryStorageSlotPriceDefinitions, RecipeSlotDefinitions, AdWatchStatistic, AudioKey,
                       StatisticDefinitionIds))

// One production: running, waiting in the queue, or idle.
struct FactoryProductionSlot {
  DateTime StartTime;
  DateTime FinishTime;
  // None on a fresh slot and once the output has been stored.
  Selection<FactoryRecipeDefinition> FactoryRecipeDefinitionId;
  bool IsActive = false;

  bool IsClaimable(DateTime now) const { return IsActive && FinishTime <= now; }
  bool IsAwaiting(DateTime now) const { return IsActive && now < StartTime; }

  friend bool operator==(const FactoryProductionSlot&, const FactoryProductionSlot&) = default;
};
BOOST_DESCRIBE_STRUCT(FactoryProductionSlot, (), (StartTime, FinishTime, FactoryRecipeDefinitionId, IsActive))

struct FactoryStorageSlot {
  std::int32_t SlotIndex = 0;
  bool Unlocked = false;
  // The finished output waiting to be claimed.
  std::optional<CurrencyTransactionDefinition> Reward;

  bool HasReward() const { return Reward.has_value(); }

  friend bool operator==(const FactoryStorageSlot&, const FactoryStorageSlot&) = default;
};
BOOST_DESCRIBE_STRUCT(FactoryStorageSlot, (), (SlotIndex, Unlocked, Reward))

struct Factory {
  static constexpr std::string_view DestinationType = "Factory";

  Tavrin::Id Id = 0;
  // Kept as stored; nothing sets or reads it.
  bool Unlocked = false;
  Selection<FactoryDefinition> DefinitionId;
  Tavrin::Id ContinentId = 0;
  Lumex::SpawnInfo SpawnInfo;
  // Queue places the player owns.
  std::int32_t QueueSlotsCount = 0;
  FactoryProductionSlot ProducingSlot;
  // Waiting behind the producing slot, oldest first.
  std::vector<FactoryProductionSlot> QueueSlots;
  std::vector<FactoryStorageSlot> StorageSlots;

  FactoryStorageSlot* StorageSlot(std::int64_t slotIndex);

  friend bool operator==(const Factory&, const Factory&) = default;
};
BOOST_DESCRIBE_STRUCT(Factory, (),
                      (Id, Unlocked, DefinitionId, ContinentId, SpawnInfo, QueueSlotsCount, ProducingSlot, QueueSlots,
                       StorageSlots))

namespace FactoryConstants {
// What one watched video takes off the running production.
inline constexpr TimeSpan SpeedupTime = TimeSpan::FromMinutes(10);
inline constexpr std::string_view FactoryAdPlacement = "RV_FactoryProductionSpeedup";
}  // namespace FactoryConstants

enum class FactorySlotKind { Storage, Queue };

// The price row of storage slot `row`, or of the queue place bought when the player owns `row`; null past the end of
// the definition's list.
const CurrencyTransactionDefinition* SlotPriceOf(const FactoryDefinition& definition, FactorySlotKind kind,
                                                 std::int64_t row);

// The first recipe of the factory, in its definition's order, whose output is of that currency; null for none.
const FactoryRecipeDefinition* RecipeYielding(const FactoryDefinition& definition, const DefinitionSet& definitions,
                                              Id currencyId);

// Every unlocked storage slot holds output; a factory without an unlocked slot counts as full.
bool HasAllStorageSlotsFull(const Factory& factory);

// Re-times one slot to start then; answers its finish, or the start when the slot holds no known recipe.
DateTime UpdateFactoryProductionSlotTime(FactoryProductionSlot& slot, DateTime start, const DefinitionSet& definitions);

// The producing slot from now for its whole time, and the queue back to back behind it.
void UpdateAllProductionSlots(Factory& factory, DateTime now, const DefinitionSet& definitions);

// Puts the producing slot's output into the first free unlocked storage slot, which idles the producing slot.
void UpdateProductionSlot(Factory& factory, const DefinitionSet& definitions);

// Brings the factory up to now: outputs of finished productions go to storage as long as it lasts and the queue
// moves up; while the storage is full the running production starts again from now.
void UpdateFactory(Factory& factory, DateTime now, const DefinitionSet& definitions);

struct FreeProductionSlot {
  // Null when every queue place is taken.
  FactoryProductionSlot* Slot = nullptr;
  // The earliest start the slot is planned for.
  DateTime Start = DateTime::MinValue();
  bool Full = false;
};

// The idle producing slot, or a fresh slot appended to the queue behind the last planned production.
FreeProductionSlot GetFreeProductionSlot(Factory& factory);

// Fills the slot with the recipe, starting at the later of now and its planned start.
void StartProductionIn(FactoryProductionSlot& slot, const FactoryRecipeDefinition& recipe, DateTime plannedStart,
                       DateTime now);

}  // namespace Tavrin::Lumex
