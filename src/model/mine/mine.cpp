/*
 * Brings a mine's stock up to date from the time elapsed. `LastAmount` and `LastIncrementation`
 * form a pair: `SettleMine` counts the finished steps into the first and moves the second to
 * match. `ReplenishMine` settles before it adds, and `ReplenishGain` runs both on a copy.
 * `MineCargo` does not settle, so its caller has to.
 */
#include "model/mine/mine.h"

#include <algorithm>
#include <cmath>

#include "model/common/bounded.h"
#include "model/level/level_helper.h"
#include "model/train/train.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

const MineLevelDefinition* MineDefinition::LevelRow(std::int64_t level) const {
  return FindLevel(Levels, level);
}

void SettleMine(Mine& mine, const MineLevelDefinition& level, DateTime now) {
  if (mine.LastIncrementation == DateTime::MinValue()) {
    mine.LastIncrementation = now;
  }
  if (level.ResourceReplenishTime <= 0 || level.ResourceReplenishAmount <= 0) {
    return;
  }
  const double elapsed = (now - mine.LastIncrementation).TotalSeconds();
  const double steps = std::floor(elapsed / level.ResourceReplenishTime);
  // A `now` before the last count gives negative steps and leaves here too, with stock and clock
  // untouched.
  if (!(steps >= 1)) {
    return;
  }
  const double room = static_cast<double>(level.ResourceCapacity) - mine.LastAmount;
  // Compared as doubles before the cast, so the step count of a very long absence never has to fit
  // an integer.
  if (steps * level.ResourceReplenishAmount >= room) {
    mine.LastAmount = level.ResourceCapacity;
    mine.LastIncrementation = now;
    return;
  }
  // Below the room left, so both products fit.
  const auto wholeSteps = static_cast<std::int64_t>(steps);
  // Moves by whole steps, not to `now`: 25 seconds at 10 a step advance the clock by 20, and 5
  // stay towards the next step.
  mine.LastIncrementation += TimeSpan::FromSeconds(static_cast<double>(wholeSteps * level.ResourceReplenishTime));
  mine.LastAmount = BoundedAdd(mine.LastAmount, wholeSteps * level.ResourceReplenishAmount);
}

TimeSpan StepProgress(const Mine& mine, const MineLevelDefinition& level, DateTime now) {
  if (level.ResourceReplenishTime <= 0) {
    return {};
  }
  const double steps = (now - mine.LastIncrementation).TotalSeconds() / level.ResourceReplenishTime;
  return TimeSpan::FromSeconds((steps - std::floor(steps)) * level.ResourceReplenishTime);
}

void ReplenishMine(Mine& mine, const MineLevelDefinition& level, DateTime now) {
  SettleMine(mine, level, now);
  if (mine.LastAmount < level.ResourceCapacity) {
    mine.LastAmount = std::min(BoundedAdd(mine.LastAmount, std::max(0, level.ResourceInstantReplenishAmount)),
                               level.ResourceCapacity);
  }
  mine.LastIncrementation = now;
}

std::int32_t ReplenishGain(const Mine& mine, const MineLevelDefinition& level, DateTime now) {
  Mine replenished = mine;
  SettleMine(replenished, level, now);
  // Read after settling, so the gain leaves out mere production: 85 of 100 with 30 to add gives
  // 15.
  const std::int32_t before = replenished.LastAmount;
  ReplenishMine(replenished, level, now);
  return std::max(0, replenished.LastAmount - before);
}

void ApplyOnboardingTimes(Mine& mine, const MineDefinition& definition, Id stepId) {
  const MineOnboardingTimeDefinition* reached = nullptr;
  for (const MineOnboardingTimeDefinition& row : definition.OnboardingTimes) {
    // Rows may stand in any order: of steps 3, 8 and 12, step 10 picks 8.
    if (row.StepId <= stepId && (reached == nullptr || row.StepId > reached->StepId)) {
      reached = &row;
    }
  }
  if (reached != nullptr) {
    mine.OnRailsTime = reached->OnRailsTime;
    mine.SumTime = reached->SumTime;
  }
}

std::int32_t MineCargo(const Mine& settled, const StarLevelDefinition& trainLevel, const Warehouse& warehouse,
                       std::int32_t capacityBonus) {
  const std::int64_t cargo =
      std::min({static_cast<std::int64_t>(settled.LastAmount), static_cast<std::int64_t>(trainLevel.Cargo),
                CapacityLeft(warehouse, capacityBonus)});
  return cargo > 0 ? static_cast<std::int32_t>(cargo) : 0;
}

std::int32_t BattlePassPointsFor(std::int32_t cargo) {
  // With the default rounding mode a cargo of 5 gives 2 and one of 7 gives 4.
  return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(cargo) * 0.5F));
}

}  // namespace Tavrin::Lumex
