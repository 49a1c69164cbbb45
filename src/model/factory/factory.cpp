/*
 * Advances a factory's production in steps and looks up its prices and recipes.
 * GetFreeProductionSlot picks a slot and its planned start, StartProductionIn fills it, and later
 * UpdateFactory calls carry finished output into storage and pull the queue forward. Callers pass
 * the current time in. The slot times link the steps, since a queued production is planned from
 * the finish of the one ahead.
 */
#include "model/factory/factory.h"

#include <algorithm>

namespace Tavrin::Lumex {

// Matches the slot's own SlotIndex, not its position in the list. The pointer goes into
// StorageSlots, so adding or removing slots can leave it dangling.
FactoryStorageSlot* Factory::StorageSlot(std::int64_t slotIndex) {
  const auto found = std::ranges::find_if(StorageSlots, [&](const FactoryStorageSlot& slot) {
    return static_cast<std::int64_t>(slot.SlotIndex) == slotIndex;
  });
  return found == StorageSlots.end() ? nullptr : &*found;
}

const CurrencyTransactionDefinition* SlotPriceOf(const FactoryDefinition& definition, FactorySlotKind kind,
                                                 std::int64_t row) {
  const auto& rows = kind == FactorySlotKind::Storage ? definition.FactoryStorageSlotPriceDefinitions
                                                      : definition.FactoryQueueSlotPriceDefinitions;
  // With three price rows, row 2 gives the last price; row 3 gives null, as does a negative row.
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
    return nullptr;
  }
  return &rows[static_cast<std::size_t>(row)].Price;
}

const FactoryRecipeDefinition* RecipeYielding(const FactoryDefinition& definition, const DefinitionSet& definitions,
                                              Id currencyId) {
  for (const Selection<FactoryRecipeDefinition>& selection : definition.RecipeSlotDefinitions) {
    const FactoryRecipeDefinition* recipe = definitions.Find(selection);
    if (recipe != nullptr && recipe->Reward.CurrencyDefinitionId.DefinitionId == currencyId) {
      return recipe;
    }
  }
  return nullptr;
}

bool HasAllStorageSlotsFull(const Factory& factory) {
  // Keep this test the same as the search in UpdateProductionSlot, or a factory counted as not
  // full might find no place for its output.
  return std::ranges::none_of(factory.StorageSlots,
                              [](const FactoryStorageSlot& slot) { return slot.Unlocked && !slot.HasReward(); });
}

DateTime UpdateFactoryProductionSlotTime(FactoryProductionSlot& slot, DateTime start,
                                         const DefinitionSet& definitions) {
  const FactoryRecipeDefinition* recipe = definitions.Find(slot.FactoryRecipeDefinitionId);
  // An empty slot hands the start on unchanged, so it takes no time in the chain that
  // UpdateAllProductionSlots builds.
  if (slot.FactoryRecipeDefinitionId.IsEmpty() || recipe == nullptr) {
    return start;
  }
  slot.StartTime = start;
  slot.FinishTime = start + TimeSpan::FromSeconds(static_cast<double>(recipe->ProductionTime));
  slot.IsActive = true;
  return slot.FinishTime;
}

void UpdateAllProductionSlots(Factory& factory, DateTime now, const DefinitionSet& definitions) {
  DateTime next = UpdateFactoryProductionSlotTime(factory.ProducingSlot, now, definitions);
  for (FactoryProductionSlot& queued : factory.QueueSlots) {
    // Each finish is the next start: at 12:00, with 60 seconds running and 30 and 90 queued, the
    // finishes are 12:01:00, 12:01:30 and 12:03:00.
    next = UpdateFactoryProductionSlotTime(queued, next, definitions);
  }
}

void UpdateProductionSlot(Factory& factory, const DefinitionSet& definitions) {
  const auto free = std::ranges::find_if(
      factory.StorageSlots, [](const FactoryStorageSlot& slot) { return slot.Unlocked && !slot.HasReward(); });
  const FactoryProductionSlot& producing = factory.ProducingSlot;
  const FactoryRecipeDefinition* recipe =
      producing.FactoryRecipeDefinitionId.IsEmpty() ? nullptr : definitions.Find(producing.FactoryRecipeDefinitionId);
  if (free == factory.StorageSlots.end() || recipe == nullptr) {
    return;
  }
  free->Reward = recipe->Reward;
  factory.ProducingSlot.IsActive = false;
  factory.ProducingSlot.FactoryRecipeDefinitionId = Selection<FactoryRecipeDefinition>();
}

void UpdateFactory(Factory& factory, DateTime now, const DefinitionSet& definitions) {
  if (HasAllStorageSlotsFull(factory)) {
    UpdateAllProductionSlots(factory, now, definitions);
    return;
  }
  if (!factory.ProducingSlot.IsClaimable(now)) {
    return;
  }
  UpdateProductionSlot(factory, definitions);
  // Counted before the loop because the queue shrinks inside it. With ample storage, now at 12:02
  // and queued finishes at 12:01 and 12:03, the first pass stores one output and the second leaves
  // the other production running.
  const std::size_t passes = factory.QueueSlots.size();
  for (std::size_t pass = 0; pass < passes; ++pass) {
    if (factory.ProducingSlot.IsActive || factory.QueueSlots.empty()) {
      continue;
    }
    factory.ProducingSlot = factory.QueueSlots.front();
    factory.QueueSlots.erase(factory.QueueSlots.begin());
    // If the last output filled the storage, the production moved up restarts from now. Otherwise
    // it keeps its planned times, so time that passed between updates counts.
    if (HasAllStorageSlotsFull(factory)) {
      UpdateFactoryProductionSlotTime(factory.ProducingSlot, now, definitions);
    }
    if (factory.ProducingSlot.IsClaimable(now)) {
      UpdateProductionSlot(factory, definitions);
    }
  }
}

FreeProductionSlot GetFreeProductionSlot(Factory& factory) {
  if (static_cast<std::int64_t>(factory.QueueSlots.size()) >= factory.QueueSlotsCount) {
    return {.Full = true};
  }
  if (!factory.ProducingSlot.IsActive) {
    return {.Slot = &factory.ProducingSlot};
  }
  // Read before the append, since afterwards back() would be the new, untimed slot.
  const DateTime start =
      factory.QueueSlots.empty() ? factory.ProducingSlot.FinishTime : factory.QueueSlots.back().FinishTime;
  factory.QueueSlots.emplace_back();
  // The pointer may dangle once QueueSlots changes, so fill the slot before that.
  return {.Slot = &factory.QueueSlots.back(), .Start = start};
}

void StartProductionIn(FactoryProductionSlot& slot, const FactoryRecipeDefinition& recipe, DateTime plannedStart,
                       DateTime now) {
  // A planned start of 12:05 seen at 12:00 gives 12:05; the MinValue that comes with an idle
  // producing slot gives now.
  slot.StartTime = std::max(now, plannedStart);
  slot.FinishTime = slot.StartTime + TimeSpan::FromSeconds(static_cast<double>(recipe.ProductionTime));
  slot.IsActive = true;
  slot.FactoryRecipeDefinitionId = recipe.Id;
}

}  // namespace Tavrin::Lumex
