/*
 * Mirrors the cached mine's stock and step progress for the mine screen. Update is called on each
 * tick and reports a changed amount through onValueChange; UpdateProcess is for use right after a
 * request has changed the mine. Neither produces units: the cached mine must be settled
 * beforehand.
 */
#include "screens/mine/mine_process.h"

#include "kernel/log/log.h"

namespace Tavrin::Lumex {

MineProcess::MineProcess(MineCache& mines, Id mineId, const MineDefinition& definition, const IClock& clock,
                         std::function<void()> onValueChange)
    : onValueChange(std::move(onValueChange)),
      mines(mines),
      mineId(mineId),
      definition(definition),
      timeProvider(clock) {
  // The amounts are copied before Update compares them, so construction doesn't call
  // onValueChange.
  if (const Mine* mine = TheMine()) {
    CurrentAmount = mine->LastAmount;
    LastIncrementation = mine->LastIncrementation;
  }
  Update();
}

const MineLevelDefinition* MineProcess::LevelDefinition() const {
  const Mine* mine = TheMine();
  return mine ? definition.LevelRow(mine->Level) : nullptr;
}

bool MineProcess::IsGeneratingGoods() const {
  const MineLevelDefinition* level = LevelDefinition();
  return level && CurrentAmount < level->ResourceCapacity;
}

bool MineProcess::IsBelowPercentageThreshold() const {
  const MineLevelDefinition* level = LevelDefinition();
  if (!level) {
    return false;
  }
  // The threshold is a percentage of capacity: 20 with a capacity of 50 gives 10, and an amount of
  // exactly 10 still counts as below.
  const float threshold = definition.ReplenishScreenThreshold * static_cast<float>(level->ResourceCapacity) / 100.0f;
  return threshold >= static_cast<float>(CurrentAmount);
}

TimeSpan MineProcess::TimeLeft() const {
  const MineLevelDefinition* level = LevelDefinition();
  return level ? TimeSpan::FromSeconds(level->ResourceReplenishTime) - CurrentProgress : TimeSpan();
}

// Copying the amount first leaves Update no difference to report, so onValueChange stays silent
// and callers refresh the train list themselves.
void MineProcess::UpdateProcess() {
  if (const Mine* mine = TheMine()) {
    CurrentAmount = mine->LastAmount;
    LastIncrementation = mine->LastIncrementation;
  }
  Update();
}

void MineProcess::Update() {
  const MineLevelDefinition* level = LevelDefinition();
  const Mine* mine = TheMine();
  if (!level || !mine || CurrentAmount == level->ResourceCapacity) {
    return;
  }
  if (level->ResourceReplenishTime < 1) {
    Log::Error("seconds generation is below 0");
    return;
  }
  CurrentProgress = StepProgress(*mine, *level, timeProvider.UtcNow());
  // The old amount is kept for the comparison below; 7 here and 8 in the cache calls onValueChange
  // once.
  const std::int32_t before = CurrentAmount;
  CurrentAmount = mine->LastAmount;
  LastIncrementation = mine->LastIncrementation;
  if (CurrentAmount != before && onValueChange) {
    onValueChange();
  }
}

}  // namespace Tavrin::Lumex
