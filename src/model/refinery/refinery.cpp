/*
 * Keeps a refinery's store, trains and production slots in step. A delivery's load counts towards
 * the store through the amount queries until settling adds it for good and drops the trip;
 * starting a slot then takes the recipe's inputs out. The load functions cap what a new train may
 * carry and change nothing. Whether a trip is a delivery or a pick-up depends only on which id
 * list holds its train, so those lists and the trip map must change together.
 */
#include "model/refinery/refinery.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "model/common/bounded.h"
#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

const RefineryLevelDefinition* RefineryDefinition::LevelRow(std::int64_t level) const {
  return FindLevel(LevelDefinitions, level);
}

// Searches the inputs only; the product has its own row in `ResultSlotDefinition`. Null means the
// recipe does not take the currency.
const RefineryCurrencyDefinition* RefineryDefinition::RecipeRow(Tavrin::Id currencyId) const {
  const auto found = std::ranges::find(RecipeSlotDefinitions, currencyId, [](const RefineryCurrencyDefinition& row) {
    return row.CurrencyDefinitionSelection.DefinitionId;
  });
  return found == RecipeSlotDefinitions.end() ? nullptr : &*found;
}

double RefineryProductionSlot::GetTimeLeft(DateTime now) const {
  return std::max(0.0, (FinishTime - now).TotalSeconds());
}

// The pointer refers into `ProductionSlots`, so adding or removing slots can leave it dangling.
RefineryProductionSlot* Refinery::Slot(std::int64_t slotIndex) {
  const auto found = std::ranges::find(ProductionSlots, slotIndex, &RefineryProductionSlot::SlotIndex);
  return found == ProductionSlots.end() ? nullptr : &*found;
}

// Reuses the search of the other overload. Casting const away is sound only as long as that
// overload modifies nothing.
const RefineryProductionSlot* Refinery::Slot(std::int64_t slotIndex) const {
  return const_cast<Refinery*>(this)->Slot(slotIndex);
}

bool Refinery::IsDelivery(Tavrin::Id trainId) const {
  return std::ranges::find(SendAssignments, trainId) != SendAssignments.end();
}

bool Refinery::IsPickUp(Tavrin::Id trainId) const {
  return std::ranges::find(FetchAssignments, trainId) != FetchAssignments.end();
}

// Reads just the first row and ignores further ones, unlike `CargoOf`, which sums them all.
std::optional<Load> LoadOf(const Lumex::Assignment& trip) {
  if (trip.RewardTable.Rewards.empty()) {
    return std::nullopt;
  }
  const RewardRow& row = trip.RewardTable.Rewards.front();
  return Load{.CurrencyId = row.Reference.DefinitionId, .Amount = row.Amount};
}

namespace {

// Adds the first-row loads of the delivery trips that `counts` accepts.
template <typename Counts>
std::int32_t StoredPlusDeliveries(const Refinery& refinery, std::int32_t stored, Id currencyId, Counts counts) {
  std::int32_t total = stored;
  for (const auto& [trainId, trip] : refinery.Assignment) {
    const std::optional<Load> load = LoadOf(trip);
    // Pick-up trips are skipped because they carry product out. A trip without rows has no load
    // and adds nothing.
    if (refinery.IsDelivery(trip.TrainId) && load && load->CurrencyId == currencyId && counts(trip)) {
      total = BoundedAdd(total, load->Amount);
    }
  }
  return total;
}

}  // namespace

// With 40 stored, an arrived delivery of 10 and a travelling one of 5, this gives 50. Settling
// first gives the same answer, since a settled trip is no longer in the map to be counted again.
std::int64_t GetRefineryCurrencyAmount(const Refinery& refinery, Id currencyId, DateTime now) {
  const std::int32_t* stored = refinery.CurrencyAmounts.Find(currencyId);
  if (stored == nullptr) {
    throw std::out_of_range(fmt::format("Could not find currency {} in refinery {}", currencyId, refinery.Id));
  }
  return StoredPlusDeliveries(refinery, *stored, currencyId,
                              [&](const Lumex::Assignment& trip) { return trip.HasAssignmentEnded(now); });
}

// Ignores arrival times, so the same example gives 55 here.
std::int32_t GetRefineryCurrencyAmountWithReserve(const Refinery& refinery, Id currencyId) {
  const std::int32_t* stored = refinery.CurrencyAmounts.Find(currencyId);
  if (stored == nullptr) {
    throw std::out_of_range(fmt::format("Currency {} not found in refinery {}", currencyId, refinery.Id));
  }
  return StoredPlusDeliveries(refinery, *stored, currencyId, [](const Lumex::Assignment&) { return true; });
}

// The slot is null when every unlocked slot is running, and the time is `DateTime::MinValue()`
// when none is. With slot 0 running until 10:05 and slots 1 and 2 free, the answer is slot 2 and
// 10:05.
std::pair<const RefineryProductionSlot*, DateTime> GetFreeProductionSlot(const Refinery& refinery) {
  DateTime latest = DateTime::MinValue();
  const RefineryProductionSlot* candidate = nullptr;
  for (const RefineryProductionSlot& slot : refinery.ProductionSlots) {
    if (!slot.Unlocked) {
      continue;
    }
    if (!slot.IsActive) {
      candidate = &slot;
    } else if (slot.FinishTime > latest) {
      latest = slot.FinishTime;
    }
  }
  return {candidate, latest};
}

// Accepts any active slot, whether or not its start time has come. An unknown, locked or idle slot
// is left as it is.
void OffsetAwaitingProductionSlots(Refinery& refinery, double seconds, std::int32_t slotIndex) {
  const auto found = std::ranges::find_if(refinery.ProductionSlots, [&](const RefineryProductionSlot& slot) {
    return slot.Unlocked && slot.IsActive && slot.SlotIndex == slotIndex;
  });
  if (found == refinery.ProductionSlots.end()) {
    return;
  }
  // Rounds to the nearest millisecond, so 2.0006 seconds become 2001 ms. Moving both ends by the
  // same shift keeps the production's length.
  const TimeSpan shift = TimeSpan::FromMilliseconds(std::round(seconds * 1000.0));
  found->StartTime -= shift;
  found->FinishTime -= shift;
}

bool HasStorageFull(const Refinery& refinery, const RefineryDefinition& definition) {
  const RefineryCurrencyDefinition& result = definition.ResultSlotDefinition;
  const std::int32_t* stored = refinery.CurrencyAmounts.Find(result.CurrencyDefinitionSelection.DefinitionId);
  if (stored == nullptr) {
    return false;
  }
  // An exact fit is not full: with capacity 100 and amount 5, 95 in store passes and 96 does not.
  // The sum is made in 64 bits so it cannot overflow.
  return static_cast<std::int64_t>(result.Capacity) < static_cast<std::int64_t>(*stored) + result.Amount;
}

void SettleDeliveries(Refinery& refinery, DateTime now) {
  // Holds copies, because each load is read after its trip has been erased, and erasing inside the
  // first loop would disturb the iteration.
  std::vector<Lumex::Assignment> arrived;
  for (const auto& [trainId, trip] : refinery.Assignment) {
    if (refinery.IsDelivery(trip.TrainId) && trip.HasAssignmentEnded(now)) {
      arrived.push_back(trip);
    }
  }
  for (const Lumex::Assignment& trip : arrived) {
    refinery.Assignment.erase(trip.TrainId);
    // If the id stayed behind, a later pick-up by the same train would be taken for a delivery.
    std::erase(refinery.SendAssignments, trip.TrainId);
    if (const std::optional<Load> load = LoadOf(trip)) {
      std::int32_t& stored = refinery.CurrencyAmounts[load->CurrencyId];
      stored = BoundedAdd(stored, load->Amount);
    }
  }
}

std::int32_t DeliveryLoad(const Refinery& settled, const RefineryCurrencyDefinition& row, std::int32_t cargo,
                          std::int64_t balance) {
  const std::int64_t incoming =
      GetRefineryCurrencyAmountWithReserve(settled, row.CurrencyDefinitionSelection.DefinitionId);
  // The reserve includes what is stored. With capacity 100, 60 stored and 25 travelling, room is
  // 15, so a cargo of 20 is cut to 15. An overfull store makes room negative, which ends as 0.
  const std::int64_t room = static_cast<std::int64_t>(row.Capacity) - incoming;
  const std::int64_t load = std::min({static_cast<std::int64_t>(cargo), room, balance});
  return load > 0 ? static_cast<std::int32_t>(load) : 0;
}

std::int32_t PickUpLoad(const Refinery& settled, const RefineryDefinition& definition, std::int32_t cargo,
                        std::int64_t roomLeft) {
  const std::int32_t* stored =
      settled.CurrencyAmounts.Find(definition.ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId);
  // Only units already in store count, and a missing entry counts as 0 instead of throwing. Cargo
  // 30, room 12 and 20 stored give 12.
  const std::int64_t load =
      std::min({static_cast<std::int64_t>(cargo), roomLeft, static_cast<std::int64_t>(stored ? *stored : 0)});
  return load > 0 ? static_cast<std::int32_t>(load) : 0;
}

// A recipe yielding 5 with 2 extra units on the slot pays 7.
std::int32_t ProductionOutput(const RefineryDefinition& definition, const RefineryProductionSlot& slot) {
  return BoundedAdd(definition.ResultSlotDefinition.Amount, slot.AdditionalProdution);
}

// Checks neither the stock nor the slot's state, so the caller must first make sure that the
// inputs are there and the slot is unlocked and idle.
void StartSlot(Refinery& refinery, RefineryProductionSlot& slot, const RefineryDefinition& definition,
               const RefineryLevelDefinition& level, DateTime now) {
  for (const RefineryCurrencyDefinition& row : definition.RecipeSlotDefinitions) {
    std::int32_t& stored = refinery.CurrencyAmounts[row.CurrencyDefinitionSelection.DefinitionId];
    // Inputs are paid at the start, not at the claim.
    stored = BoundedAdd(stored, -static_cast<std::int64_t>(row.Amount));
  }
  slot.StartTime = now;
  slot.FinishTime = now + TimeSpan::FromSeconds(static_cast<double>(level.ProductionTime));
  // From here the slot is no longer free, and it becomes claimable once `FinishTime` is reached.
  // `AdditionalProdution` is left untouched, so extra units set earlier still count at the claim.
  slot.IsActive = true;
}

}  // namespace Tavrin::Lumex
