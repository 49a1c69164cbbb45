/*
 * Judges requests against the cached mines and writes successful answers back into them. The Check
 * methods leave the mines as they are, and an empty Result lets the request go. The Mirror methods
 * copy amounts, levels and times from the answer, but take the prices of an unlock, an upgrade and
 * a paid replenishment from the definitions. Those three mirrors use the mine and its definition
 * without testing for null, so the matching check must have passed first.
 */
#include "client/mine/mine_cache.h"

#include <fmt/format.h>

#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

std::string MineNotOnApiLevel(Id mineId) {
  return fmt::format("mine with id {} was not found on api level", mineId);
}

// A mine whose definition is not found is passed over, so null can also mean that the definitions
// lack it.
const Mine* MineCache::ForResource(Id resourceId) const {
  for (const auto& [id, mine] : mines) {
    const MineDefinition* definition = DefinitionOf(mine);
    if (definition != nullptr && definition->CurrencyDefinitionId.DefinitionId == resourceId) {
      return &mine;
    }
  }
  return nullptr;
}

MineLoad MineCache::LoadFor(Id mineId, DateTime now) {
  const Mine* found = Find(mineId);
  if (found == nullptr) {
    return MineLoad::Empty;
  }
  // Counted on a copy: the cached mine changes only as the server's answers say.
  Mine mine = *found;
  const MineDefinition* definition = DefinitionOf(mine);
  // Without a definition or a row for the mine's level nothing is settled, and the amount of the
  // last answer is judged as it stands.
  if (const MineLevelDefinition* level = definition ? definition->LevelRow(mine.Level) : nullptr) {
    SettleMine(mine, *level, now);
  }
  // Tested after settling: a mine last reported at 0 that has made 3 units since then holds 3 here
  // and goes on to the warehouse test.
  if (mine.LastAmount <= 0) {
    return MineLoad::Empty;
  }
  const auto& warehouse = stock.TheWarehouse();
  // A warehouse that is not loaded yet counts as full, so no train is sent before its room is
  // known.
  if (!warehouse || !HasCapacity(*warehouse, stock.CapacityBonus())) {
    return MineLoad::WarehouseFull;
  }
  return MineLoad::Ready;
}

Result MineCache::CheckSend(Id trainId, Id mineId, DateTime now) {
  if (trains.Find(trainId) == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  const Mine* mine = Find(mineId);
  if (mine == nullptr) {
    return Result(MineNotOnApiLevel(mineId));
  }
  // The order of the tests decides which refusal the player sees: with no free dispatcher and an
  // empty mine, it is the dispatcher that is named.
  if (!trains.HasFreeDispatcher(definitions.Find(trains.Center.Definition), now)) {
    return Result(NoFreeDispatchers(trains.Center.Id));
  }
  switch (LoadFor(mineId, now)) {
    case MineLoad::Empty:
      return Result(std::string(MineTexts::NotEnoughResource));
    case MineLoad::WarehouseFull:
      return Result(MineTexts::FullWarehouse(mine->MapId));
    case MineLoad::Ready:
      break;
  }
  return {};
}

Result MineCache::CheckClaim(Id trainId, std::optional<PaidBy> speedup, DateTime now) {
  const Train* train = trains.Find(trainId);
  if (train == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  // Only a speed-up paid in currency has a price to test. A claim without one, or by video, passes
  // once the train is known, and the trip's end is not tested here. The price is held at zero or
  // above, so a negative one never becomes a negative transaction.
  if (speedup == PaidBy::Currency && train->AssigneeData) {
    return stock.HasEnough(Price{
        MakeTransaction(SpeedupCurrencyId, std::max(0, GetSpeedupPrice(train->AssigneeData->TimerData, now).Amount))});
  }
  return {};
}

Result MineCache::CheckUnlock(Id mineId) {
  const Mine* mine = Find(mineId);
  const MineDefinition* definition = mine ? DefinitionOf(*mine) : nullptr;
  if (definition == nullptr) {
    return Result(std::string(MineTexts::CurrencyDefinitionNotFound));
  }
  return stock.HasEnough(definition->UnlockPrice);
}

Result MineCache::CheckUpgrade(Id mineId) {
  const Mine* mine = Find(mineId);
  const MineDefinition* definition = mine ? DefinitionOf(*mine) : nullptr;
  if (definition == nullptr) {
    return Result(std::string(MineTexts::DefinitionNotFound));
  }
  const MineLevelDefinition* next = FindNextLevel(definition->Levels, mine->Level);
  if (next == nullptr) {
    return Result(std::string(MineTexts::AlreadyUnlocked));
  }
  return stock.HasEnough({next->BuyPrice});
}

Result MineCache::CheckReplenish(Id mineId, bool video, DateTime now) {
  const Mine* mine = Find(mineId);
  const MineDefinition* definition = mine ? DefinitionOf(*mine) : nullptr;
  if (definition == nullptr) {
    return Result(std::string(MineTexts::DefinitionNotFound));
  }
  const MineLevelDefinition* level = definition->LevelRow(mine->Level);
  // A gain of 0 refuses the video as well as the paid way. If the level has no row the gain cannot
  // be counted, and only the price is tested.
  if (level != nullptr && ReplenishGain(*mine, *level, now) == 0) {
    return Result(std::string(MineTexts::AlreadyFull));
  }
  return video ? Result() : stock.HasEnough(definition->ReplenishPrice);
}

Result MineCache::MirrorSend(const MineCreateAssignmentResult& answer, Id trainId, Id mineId, DateTime now) {
  if (Result available = trains.CheckAvailable(trainId, now); available.HasError()) {
    return available;
  }
  Train* train = trains.Find(trainId);
  Mine* mine = Find(mineId);
  if (mine == nullptr) {
    return Result(MineNotOnApiLevel(mineId));
  }
  // Everything the mirror needs is found before anything changes: a mine without its definition could not start the
  // train on the map, and the copies would show a trip that the map never runs.
  if (DefinitionOf(*mine) == nullptr) {
    return Result("Mine definition not found");
  }
  // Must come before AssignDispatcher below, so that dispatchers whose trips are over are free
  // again when this trip takes one.
  trains.FreeArrivedDispatchers(now);
  const Price cargo = CurrencyGrantOf(answer.Assignment->RewardTable);
  stock.Balances().ProceedIncome({answer.BattlePassReward});
  // Books warehouse room for the cargo while the train is under way: a first grant of 40 reserves
  // 40, an empty grant 0. Only the first currency counts. The claim later hands its reward in
  // through GrantedBooked, as goods whose room is already booked.
  stock.Reserve(cargo.empty() ? 0 : cargo.front().Amount);
  mine->Assignment.insert_or_assign(trainId, *answer.Assignment);
  mine->LastAmount = answer.LastAmount;
  mine->LastIncrementation = answer.LastIncrementation;
  trains.AssignDispatcher(answer.DispatcherAssignmentRequest);
  train->AssigneeData = AssigneeData{.DestinationType = std::string(Mine::DestinationType),
                                     .DestinationId = mineId,
                                     .IsClaimable = true,
                                     .TimerData = answer.Assignment->TimerData};
  train->PreviousAssigneeData.reset();
  return {};
}

// Serves the claim of one train and each entry of a claim over many trains. The mine is looked up
// before anything changes, so a refusal leaves the copies untouched. An answer without a mine is
// reported as id 0.
Result MineCache::MirrorClaimedTrip(const MineClaimAssignmentResult& answer) {
  Mine* mine = answer.Mine ? Find(answer.Mine->Id) : nullptr;
  if (mine == nullptr) {
    return Result(MineNotOnApiLevel(answer.Mine ? answer.Mine->Id : 0));
  }
  // The whole trip table is replaced, so trips the server has closed disappear along with the
  // claimed one.
  mine->Assignment = answer.Mine->Assignment;
  if (answer.Train) {
    trains.TakeAssignments(*answer.Train);
  }
  trains.ReleaseDispatcher(answer.DispatcherReleaseRequest);
  stock.GrantedBooked(CurrencyGrantOf(answer.RewardTable));
  return {};
}

Result MineCache::MirrorClaim(const MineClaimAssignmentResult& answer, bool paidSpeedup) {
  Result mirrored = MirrorClaimedTrip(answer);
  // Charges the price in the answer, not the one counted in CheckClaim, since that depends on the
  // moment it is asked. Nothing is charged when the trip itself could not be mirrored.
  if (!mirrored.HasError() && paidSpeedup && answer.SpeedupPrice.Amount > 0) {
    stock.Paid({MakeTransaction(answer.SpeedupPrice.CurrencyDefinitionId, answer.SpeedupPrice.Amount)});
  }
  return mirrored;
}

Result MineCache::MirrorClaimAll(const MineClaimAllAssignmentsResult& answer) {
  Mine* mine = answer.Mine ? Find(answer.Mine->Id) : nullptr;
  if (mine == nullptr) {
    return Result(MineNotOnApiLevel(answer.Mine ? answer.Mine->Id : 0));
  }
  mine->Assignment = answer.Mine->Assignment;
  for (const auto& train : answer.Trains) {
    trains.TakeAssignments(*train);
  }
  // One reward table covers all the trains of the claim, so it is granted once, outside both
  // loops.
  stock.GrantedBooked(CurrencyGrantOf(answer.RewardTable));
  for (const DispatcherReleaseRequest& release : answer.DispatcherReleaseRequests) {
    trains.ReleaseDispatcher(release);
  }
  return {};
}

// Entries are handled one by one: a failed one is skipped and the others still take effect. Errors
// found on the client's side are written into the entry, so the caller reads both kinds in the
// same place.
void MineCache::MirrorClaimAllTrains(MineClaimAllTrainsAssignmentResult& answer) {
  for (MineClaimAssignmentResult& entry : answer.TrainResults) {
    if (entry.HasError()) {
      continue;
    }
    if (trains.Find(entry.TrainId) == nullptr) {
      entry.Error = TrainDoesNotExist;
      continue;
    }
    if (Result mirrored = MirrorClaimedTrip(entry); mirrored.HasError()) {
      entry.Error = mirrored.Error;
    }
  }
}

void MineCache::MirrorUnlock(Id mineId) {
  Mine* mine = Find(mineId);
  stock.Paid(DefinitionOf(*mine)->UnlockPrice);
  mine->Unlocked = true;
}

void MineCache::MirrorUpgrade(Id mineId, const MineUpgradeResult& answer) {
  Mine* mine = Find(mineId);
  // Paid before Level is overwritten, because the price is looked up from the old level. From
  // level 2 this charges the row after 2; once Level is 3 it would find the row after 3.
  stock.Paid({FindNextLevel(DefinitionOf(*mine)->Levels, mine->Level)->BuyPrice});
  mine->Level = answer.Level;
  mine->LastAmount = answer.LastAmount;
  mine->LastIncrementation = answer.LastIncrementation;
}

void MineCache::MirrorReplenish(Id mineId, bool video, const MineReplenishResult& answer) {
  Mine* mine = Find(mineId);
  if (!video) {
    stock.Paid(DefinitionOf(*mine)->ReplenishPrice);
  }
  // Only the amount and its time are taken from the answered mine; level, trips and the unlocked
  // flag stay as cached.
  mine->LastAmount = answer.Mine->LastAmount;
  mine->LastIncrementation = answer.Mine->LastIncrementation;
}

// Runs over every cached mine and leaves it to ApplyOnboardingTimes whether the step concerns that
// mine. Mines without a definition are left out.
void MineCache::OnStepCompleted(Id stepId) {
  for (auto& [id, mine] : mines) {
    if (const MineDefinition* definition = DefinitionOf(mine)) {
      ApplyOnboardingTimes(mine, *definition, stepId);
    }
  }
}

}  // namespace Tavrin::Lumex
