/*
 * Tests requests against cached state, then copies each successful answer into that state. The
 * Check methods hand back a refusal or success, and the Mirror methods move the refinery map and
 * the shared train cache and stock. Mirrors of trips go through TakeAnswered, which ends them with
 * an error, before stock moves, when the refinery is not cached. MirrorStart, MirrorFinish and
 * MirrorSpeedUp dereference the refinery at once, so CheckProduction must have succeeded for it
 * first. Prices are read from the answer or from definitions, depending on the operation.
 */
#include "client/refinery/refinery_cache.h"

#include <fmt/format.h>

#include "framework/host/communication_hub.h"
#include "model/level/level_helper.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

std::string RefineryNotOnApiLevel(Id refineryId) {
  return fmt::format("refinery with id {} was not found on api level", refineryId);
}

// A second Add of the same id is refused and leaves the cached copy as it was, so trips and stored
// amounts mirrored since the load are not overwritten.
Result RefineryCache::Add(const Refinery& refinery) {
  if (refineries.contains(refinery.Id)) {
    return Result(fmt::format("Refinery with id {} is already cached", refinery.Id));
  }
  refineries.insert_or_assign(refinery.Id, refinery);
  return {};
}

// Several refineries may share a definition; the scan stops at the first in the map's order.
const Refinery* RefineryCache::FindByDefinition(Id definitionId) const {
  for (const auto& [id, refinery] : refineries) {
    if (refinery.Definition.DefinitionId == definitionId) {
      return &refinery;
    }
  }
  return nullptr;
}

const Refinery* RefineryCache::ForResource(Id resourceId, std::optional<Id> mapId) const {
  for (const auto& [id, refinery] : refineries) {
    const RefineryDefinition* definition = DefinitionOf(refinery);
    // An empty mapId matches every map. A refinery whose definition cannot be found is passed
    // over, because its product is unknown.
    if ((!mapId || refinery.MapId == *mapId) && definition != nullptr &&
        definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId == resourceId) {
      return &refinery;
    }
  }
  return nullptr;
}

// Only a speedup paid with currency can be refused for lack of funds. An empty speedup, another
// way of paying, or a train without AssigneeData passes once the train is known to exist.
Result RefineryCache::CheckClaim(Id trainId, std::optional<PaidBy> speedup, DateTime now) {
  const Train* train = trains.Find(trainId);
  if (train == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  if (speedup == PaidBy::Currency && train->AssigneeData) {
    // The price depends on the train's timer at now, so the same claim can be refused at one
    // moment and pass at a later one.
    return stock.HasEnough(SpeedupCost(GetSpeedupPrice(train->AssigneeData->TimerData, now)));
  }
  return {};
}

// An uncached refinery and one without a definition give the same refusal text; Get logs the
// uncached case as well. CheckFinish and CheckSpeedUp run this first, which is why they can
// dereference their lookups without testing them again.
Result RefineryCache::CheckProduction(Id refineryId) const {
  const Refinery* refinery = Get(refineryId);
  if (refinery == nullptr || DefinitionOf(*refinery) == nullptr) {
    return Result(std::string(RefineryTexts::CurrencyDefinitionNotFound));
  }
  return {};
}

Result RefineryCache::CheckFinish(Id refineryId, std::int64_t slotIndex) const {
  if (Result check = CheckProduction(refineryId); check.HasError()) {
    return check;
  }
  const Refinery& refinery = *refineries.Find(refineryId);
  const RefineryDefinition& definition = *DefinitionOf(refinery);
  const RefineryProductionSlot* slot = refinery.Slot(slotIndex);
  const std::shared_ptr<Warehouse>& warehouse = const_cast<ClientStock&>(stock).TheWarehouse();
  // With no such slot or no warehouse there is nothing to measure, so the check passes instead of
  // refusing.
  if (slot == nullptr || !warehouse) {
    return {};
  }
  // The same room test as the server's: the whole output, counted only when it is a resource.
  const Price output{MakeTransaction(definition.ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId,
                                     ProductionOutput(definition, *slot))};
  // ResourceUnits needs the lookup to learn the kind of each currency. An output that is not a
  // resource comes to zero units.
  const std::int64_t units = ResourceUnits(output, [&](Id id) { return definitions.Find<CurrencyDefinition>(id); });
  if (!HasCapacityToClaim(*warehouse, units, stock.CapacityBonus())) {
    return Result(std::string(WarehouseTexts::NoRoomToClaim));
  }
  return {};
}

Result RefineryCache::CheckSpeedUp(Id refineryId, std::int32_t slotIndex, bool video, DateTime now) {
  if (Result check = CheckProduction(refineryId); check.HasError()) {
    return check;
  }
  const RefineryProductionSlot* slot = Find(refineryId)->Slot(slotIndex);
  // A speedup by video costs no currency, so the balance is not consulted. An unknown slot passes
  // too, as it has no time left to price.
  if (video || slot == nullptr) {
    return {};
  }
  return stock.HasEnough(SpeedupCost(GetSpeedupPrice(slot->GetTimeLeft(now))));
}

// Copies just the trips and the stored amounts. The cached level and production slots stay as they
// are, since other mirrors maintain them. When the answer has no refinery, the error names id 0.
Result RefineryCache::TakeAnswered(const std::shared_ptr<Refinery>& answered, const std::shared_ptr<Train>& train) {
  Refinery* refinery = answered ? Find(answered->Id) : nullptr;
  if (refinery == nullptr) {
    return Result(RefineryNotOnApiLevel(answered ? answered->Id : 0));
  }
  refinery->Assignment = answered->Assignment;
  refinery->SendAssignments = answered->SendAssignments;
  refinery->FetchAssignments = answered->FetchAssignments;
  refinery->CurrencyAmounts = answered->CurrencyAmounts;
  // Reached only after the refinery was found, so a failed call changes neither the refinery nor
  // the train.
  if (train) {
    trains.TakeAssignments(*train);
  }
  return {};
}

// Mirrors a train sent to a refinery, either delivering cargo or picking it up. The lookups and
// the reading of the trip come first, so that a refusal up to that point leaves the trains,
// refineries and stock untouched.
Result RefineryCache::MirrorSend(const RefineryCreateAssignmentResult& answer, Id trainId, Id refineryId,
                                 DateTime now) {
  if (Result train = trains.CheckAvailable(trainId, now); train.HasError()) {
    return train;
  }
  const Refinery* cached = Find(refineryId);
  if (cached == nullptr) {
    return Result(RefineryNotOnApiLevel(refineryId));
  }
  // Everything the mirror needs is found before anything changes.
  if (DefinitionOf(*cached) == nullptr) {
    return Result(std::string(RefineryDefinitionMissing));
  }
  // The answer is outside input: a refinery without the train's new trip is as unreadable as no refinery.
  const Assignment* trip = answer.Refinery->Assignment.Find(trainId);
  if (trip == nullptr) {
    return Result(std::string(UnreadableAnswerError));
  }
  // The new trip's own reward table states its cargo for both directions; the delivery flag
  // decides below whether that cargo is paid out or has room reserved for it.
  const Price cargo = CurrencyGrantOf(trip->RewardTable);
  const bool delivery = answer.Refinery->IsDelivery(trainId);
  trains.FreeArrivedDispatchers(now);
  if (Result taken = TakeAnswered(answer.Refinery, answer.Train); taken.HasError()) {
    return taken;
  }
  stock.Balances().ProceedIncome({answer.BattlePassReward});
  if (delivery) {
    // The server took the cargo from the balance and freed its room.
    stock.Paid(cargo);
  } else {
    // A pick-up's cargo has not arrived yet: only its warehouse room is taken now, and the
    // currencies follow in MirrorClaimPickUp.
    stock.Reserve(ResourceUnits(cargo, [&](Id id) { return definitions.Find<CurrencyDefinition>(id); }));
  }
  trains.AssignDispatcher(answer.DispatcherAssignmentRequest);
  return {};
}

// A delivery brings the player no currencies here, as its cargo was paid when the train left. Only
// the dispatcher is released and a currency speedup charged.
Result RefineryCache::MirrorClaimDelivery(const RefineryClaimSendAssignmentResult& answer, bool paidSpeedup) {
  if (Result taken = TakeAnswered(answer.Refinery, answer.Train); taken.HasError()) {
    return taken;
  }
  trains.ReleaseDispatcher(answer.DispatcherReleaseRequest);
  // The flag comes from the caller and the price from the answer, so the charge is what the server
  // calculated and not a fresh estimate from the client's clock.
  if (paidSpeedup) {
    stock.Paid(SpeedupCost(answer.SpeedupPrice));
  }
  return {};
}

Result RefineryCache::MirrorClaimPickUp(const RefineryClaimFetchAssignmentResult& answer, bool paidSpeedup) {
  if (Result taken = TakeAnswered(answer.Refinery, answer.Train); taken.HasError()) {
    return taken;
  }
  trains.ReleaseDispatcher(answer.DispatcherReleaseRequest);
  // MirrorSend already reserved room for this cargo, hence GrantedBooked and not GrantedWithRoom
  // as in MirrorFinish; reserving again would count the same units twice.
  stock.GrantedBooked(CurrencyGrantOf(answer.RewardTable));
  if (paidSpeedup) {
    stock.Paid(SpeedupCost(answer.SpeedupPrice));
  }
  return {};
}

// Requires a cached refinery with a definition, as established by CheckProduction.
void RefineryCache::MirrorStart(Id refineryId, const RefineryStartProductionResult& answer, DateTime now) {
  Refinery* refinery = Find(refineryId);
  // The server settled the arrived deliveries before it took the inputs.
  SettleDeliveries(*refinery, now);
  // Each recipe row is deducted once per start: with 40 units stored and a row amount of 25, 15
  // remain.
  for (const RefineryCurrencyDefinition& row : DefinitionOf(*refinery)->RecipeSlotDefinitions) {
    std::int32_t& stored = refinery->CurrencyAmounts[row.CurrencyDefinitionSelection.DefinitionId];
    stored -= row.Amount;
  }
  if (RefineryProductionSlot* slot = refinery->Slot(answer.Production.SlotIndex)) {
    *slot = answer.Production;
  }
}

void RefineryCache::MirrorFinish(Id refineryId, const RefineryFinishProductionResult& answer) {
  Refinery* refinery = Find(refineryId);
  if (RefineryProductionSlot* slot = refinery->Slot(answer.RefineryProductionSlot.SlotIndex)) {
    *slot = answer.RefineryProductionSlot;
  }
  // MirrorStart reserved no room for the output, so the grant has to take its room now.
  // CheckFinish tests for that same room before the request is sent.
  stock.GrantedWithRoom({answer.ProductionReward});
}

// Charges the speedup and replaces the slot but grants no output; that comes with MirrorFinish.
void RefineryCache::MirrorSpeedUp(Id refineryId, const RefineryFinishProductionResult& answer) {
  Refinery* refinery = Find(refineryId);
  stock.Paid(SpeedupCost(answer.SpeedupPrice));
  // The answer's slot already carries the moved times; taking it whole moves them once only.
  if (RefineryProductionSlot* slot = refinery->Slot(answer.RefineryProductionSlot.SlotIndex)) {
    *slot = answer.RefineryProductionSlot;
  }
}

void RefineryCache::MirrorBuySlot(Id refineryId, const RefineryBuyProductionSlotResult& answer) {
  Refinery* refinery = Get(refineryId);
  const RefineryDefinition* definition = refinery ? DefinitionOf(*refinery) : nullptr;
  if (refinery == nullptr || definition == nullptr) {
    return;
  }
  const auto& rows = definition->ProductionSlotBuyDefinitions;
  const auto row = std::ranges::find(rows, answer.UnlockedSlotId, &ProductionSlotBuyDefinition::SlotIndex);
  // The price listed in the definition for this slot is preferred, and the answer's UnlockPrice
  // stands in when no row has that slot index.
  stock.Paid(row == rows.end() ? Price{answer.UnlockPrice} : row->PriceDefinitions);
  if (RefineryProductionSlot* slot = refinery->Slot(answer.UnlockedSlotId)) {
    // Only the flag changes, so whatever else the cached slot holds is kept.
    slot->Unlocked = true;
  }
}

void RefineryCache::MirrorUpgrade(Id refineryId) {
  Refinery* refinery = Get(refineryId);
  if (refinery == nullptr) {
    return;
  }
  if (const RefineryDefinition* definition = DefinitionOf(*refinery)) {
    // The next level is looked up from the level before the upgrade, so the increment must stay
    // below this block; raising the level first would charge the price of the level after.
    if (const RefineryLevelDefinition* next = FindNextLevel(definition->LevelDefinitions, refinery->Level)) {
      stock.Paid(next->CurrencyTransactionDefinitions);
    }
  }
  ++refinery->Level;
}

}  // namespace Tavrin::Lumex
