/*
 * Carries a pass from one season to the next and derives stages, points, prices and claims from
 * its definition. UpdateBattlePass starts seasons, and UpdateStatus later moves a running one into
 * down time and expiry, measured from the start date that the schedule gave. Required points are
 * stored per stage and summed on each call. The time is always an argument, and the pass handed in
 * is the only state changed.
 */
#include "model/battle_pass/battle_pass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <boost/describe/enum_to_string.hpp>

#include "model/common/bounded.h"
#include "model/reward/reward_extension.h"

namespace Tavrin::Lumex {

std::string_view BattlePassStatusName(BattlePassStatus status) {
  return boost::describe::enum_to_string(status, "Unknown");
}

}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex::BattlePassRules {

bool IsRequirementSatisfied(const BattlePassRequirement& requirement, std::int32_t playerLevel,
                            std::string_view lastMapName) {
  // Either test is enough: a level that is too low still falls through to the map name.
  if (requirement.RequiredInt != -1 && playerLevel >= requirement.RequiredInt) {
    return true;
  }
  // An empty string counts as blank too; otherwise it would equal an empty last map name and pass.
  // The unsigned char keeps std::isspace defined for bytes above 127.
  const bool blank =
      std::ranges::all_of(requirement.RequiredString, [](unsigned char each) { return std::isspace(each) != 0; });
  return !blank && requirement.RequiredString == lastMapName;
}

DateTime GetTotalDuration(const BattlePass& pass, const BattlePassDefinition& definition) {
  return pass.StartingDate + definition.Duration + definition.DownTime;
}

DateTime GetShownSeasonEnd(const BattlePass& pass, const BattlePassDefinition& definition,
                           const DefinitionSet& definitions, DateTime now) {
  const BattlePassScheduleDefinition* schedule = definitions.Find(pass.ScheduleDefinition);
  // Without a schedule, an inactive pass also falls back to its own start date.
  if (pass.Status != BattlePassStatus::Inactive || schedule == nullptr) {
    return GetTotalDuration(pass, definition);
  }
  return GetLatestTimePoint(*schedule, now) + definition.Duration + definition.DownTime;
}

bool IsBattlePassActive(const BattlePass& pass) {
  return pass.Status == BattlePassStatus::Active || pass.Status == BattlePassStatus::Downtime;
}

void UpdateStatus(BattlePass& pass, const BattlePassDefinition& definition, DateTime now, TimeSpan offset) {
  if (!IsBattlePassActive(pass)) {
    return;
  }
  const DateTime end = GetTotalDuration(pass, definition);
  // Expiry is tested first, so a pass not updated for long goes from active straight to expired.
  // With 28 days and 2 of down time, down time begins just after day 28 and expiry after day 30,
  // or a day sooner with an offset of one day.
  if (now + offset > end) {
    pass.Status = BattlePassStatus::Expired;
  } else if (now > end - definition.DownTime) {
    pass.Status = BattlePassStatus::Downtime;
  }
}

DateTime GetLatestTimePoint(const BattlePassScheduleDefinition& schedule, DateTime now) {
  const double interval = schedule.Interval.TotalMilliseconds();
  // A zero interval means a single start, and dividing by it must be avoided.
  if (interval == 0) {
    return schedule.InitialStartingDate;
  }
  const double elapsed = (now - schedule.InitialStartingDate).TotalMilliseconds();
  // Floor rather than truncation, so times before the first start also round back: with 30-day
  // intervals, day 75 gives 2 and a start on day 60, while day -10 gives -1 and day -30.
  const double count = std::floor(elapsed / interval);
  constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double Highest = std::numeric_limits<std::int32_t>::max();
  // Clamped before the cast, because converting a double outside the integer's range is undefined.
  const auto intervals = static_cast<std::int32_t>(count < Lowest ? Lowest : (count > Highest ? Highest : count));
  return schedule.InitialStartingDate + TimeSpan::FromMilliseconds(std::round(intervals * interval));
}

void CreateStages(BattlePass& pass, const BattlePassDefinition& definition) {
  for (std::size_t index = 0; index < definition.StageDefinitions.size(); ++index) {
    // Appends without clearing, so the caller empties the list first.
    pass.Stages.push_back({.DefinitionSlotIndex = static_cast<std::int32_t>(index)});
  }
}

void ActivateBattlePass(BattlePass& pass, const BattlePassDefinition& definition,
                        const BattlePassScheduleDefinition& schedule, DateTime now) {
  pass.IsPremiumPassActive = false;
  pass.DefinitionId = definition.Id;
  pass.Stages.clear();
  // The start is the schedule's, not the player's: someone who joins on day 10 has only the rest
  // of the season left.
  pass.StartingDate = GetLatestTimePoint(schedule, now);
  pass.Status = BattlePassStatus::Active;
  pass.LastRewardClaimedCount = 0;
  pass.SpeedupsUsedCount = 0;
  CreateStages(pass, definition);
}

// The start date and both counters stay as they were; the next activation resets them. Being
// inactive, the pass is then tested against this definition's requirement on later updates.
void ClearBattlePass(BattlePass& pass, const BattlePassDefinition& definition) {
  pass.IsPremiumPassActive = false;
  pass.DefinitionId = definition.Id;
  pass.Stages.clear();
  pass.Status = BattlePassStatus::Inactive;
}

bool UpdateBattlePass(BattlePass& pass, const BattlePassDefinition& current,
                      const BattlePassScheduleDefinition& schedule, const DefinitionSet& definitions,
                      const BattlePassRequirementCheck& isMet, DateTime now, bool reloadExpired) {
  if (pass.Status == BattlePassStatus::Inactive) {
    if (!isMet(current.Requirement)) {
      return false;
    }
    ActivateBattlePass(pass, current, schedule, now);
    return true;
  }
  // In these rules only UpdateStatus sets the expired state, so it has to run first for an overdue
  // pass to move on.
  if (pass.Status != BattlePassStatus::Expired || !reloadExpired) {
    return false;
  }
  const BattlePassDefinition* next = definitions.Find(current.NextBattlePassDefinition);
  if (next == nullptr) {
    return false;
  }
  if (isMet(next->Requirement)) {
    ActivateBattlePass(pass, *next, schedule, now);
    return true;
  }
  // If B follows A and C follows B, an expired A with B unmet starts C when C's requirement is
  // met. Otherwise the pass waits on B, even if C does not exist.
  const BattlePassDefinition* afterNext = definitions.Find(next->NextBattlePassDefinition);
  if (afterNext != nullptr && isMet(afterNext->Requirement)) {
    ActivateBattlePass(pass, *afterNext, schedule, now);
  } else {
    ClearBattlePass(pass, *next);
  }
  return true;
}

std::int32_t GetCurrentStageIndex(const BattlePassDefinition& definition, std::int32_t points) {
  const auto& stages = definition.StageDefinitions;
  std::int64_t total = 0;
  for (std::size_t index = 0; index < stages.size(); ++index) {
    total += stages[index].RequiredBattlePassPoints;
    // Strictly less, so points that exactly complete a stage lead to the next. With stages of 10,
    // 20 and 30, 10 points give index 1, and 60 or more give the last index, 2.
    if (points < total) {
      return static_cast<std::int32_t>(index);
    }
  }
  return stages.empty() ? 0 : static_cast<std::int32_t>(stages.size() - 1);
}

std::int32_t GetTotalRequiredPoints(const BattlePassDefinition& definition) {
  std::int32_t total = 0;
  for (const auto& stage : definition.StageDefinitions) {
    total += stage.RequiredBattlePassPoints;
  }
  return total;
}

std::int32_t GetRequiredAmount(const BattlePass& pass, const BattlePassDefinition& definition, std::int32_t stageIndex,
                               bool& isLastStage) {
  const auto& stages = definition.StageDefinitions;
  // This check also rules out an empty list, which the size minus one below relies on. HasStage
  // lets a caller avoid the throw.
  if (stageIndex < 0 || static_cast<std::size_t>(stageIndex) >= stages.size()) {
    throw std::out_of_range("battle pass stage index out of range");
  }
  std::int32_t required = 0;
  for (std::int32_t index = 0; index <= stageIndex; ++index) {
    required += stages[index].RequiredBattlePassPoints;
  }
  isLastStage = static_cast<std::size_t>(stageIndex) == stages.size() - 1;
  // Each earlier claim adds the last stage's points once more: stages of 10, 20 and 30 with two
  // claims made require 60 + 60 = 120. The flag is set for the last stage even when it cannot be
  // repeated.
  if (isLastStage && definition.IsLastRewardClaimableMultipleTimes) {
    required += stages.back().RequiredBattlePassPoints * pass.LastRewardClaimedCount;
  }
  return required;
}

bool HasStage(const BattlePass& pass, const BattlePassDefinition& definition, std::int32_t stageIndex) {
  // Both lists are tested because a parked pass has no stages while its definition may have many.
  return stageIndex >= 0 && static_cast<std::size_t>(stageIndex) < pass.Stages.size() &&
         static_cast<std::size_t>(stageIndex) < definition.StageDefinitions.size();
}

std::int32_t GetMissingPointsPrice(const BattlePassStageDefinition& stage, std::int32_t missingPoints) {
  if (stage.RequiredBattlePassPoints <= 0) {
    return 0;
  }
  // For a stage of 40 points priced at 50, 10 missing points cost 12.5, rounded to 12, and 30 cost
  // 37.5, rounded to 38. More missing points than the stage holds cost more than its price.
  const float share = static_cast<float>(missingPoints) / static_cast<float>(stage.RequiredBattlePassPoints);
  // The default rounding mode takes halves to the even neighbour.
  return static_cast<std::int32_t>(std::nearbyint(share * static_cast<float>(stage.Price.Amount)));
}

std::vector<BattlePassRewardSummary> GetAllRewardsList(const BattlePassDefinition& definition,
                                                       const DefinitionSet& definitions) {
  std::vector<BattlePassRewardSummary> summary;
  const auto add = [&](const BattlePassStageReward& track) {
    BattlePassRewardSummary line;
    // A selection counts as one unit under its table's name, whatever the table holds. Other
    // rewards are represented by their first row alone, at its maximum. A missing table or an
    // empty row list adds no line.
    if (track.IsSelectionReward) {
      const RewardTableDefinition* table = definitions.Find(track.SelectionRewardDefinition);
      if (table == nullptr) {
        return;
      }
      line = {table->RewardInfo.Name, table->RewardInfo.Asset2DKey, 1};
    } else {
      const auto& rows = track.RewardDefinition.RewardRowDefinitions;
      if (rows.empty()) {
        return;
      }
      line = {GetRewardName(rows.front().Reference, definitions).first,
              GetRewardAssetKey(rows.front().Reference, definitions).first, rows.front().Max};
    }
    // Lines merge by name alone, and the first one keeps its picture: 100 and then 250 of one name
    // become a single line of 350.
    const auto same = std::ranges::find(summary, line.Name, &BattlePassRewardSummary::Name);
    if (same == summary.end()) {
      summary.push_back(std::move(line));
    } else {
      same->Max = BoundedAdd(same->Max, line.Max);
    }
  };
  for (const BattlePassStageDefinition& stage : definition.StageDefinitions) {
    add(stage.FreeReward);
    add(stage.PaidReward);
  }
  return summary;
}

bool IsSpeedupAvailable(const BattlePassSpeedupDefinition& speedup, std::int32_t remainingCount,
                        std::int32_t stageIndex) {
  return remainingCount >= 1 && stageIndex < speedup.StageUnlockedLimit;
}

bool CanShowSpeedupDialog(const BattlePass& pass, const BattlePassDefinition& definition,
                          const BattlePassSpeedupDefinition& speedup, DateTime now, std::int32_t stageIndex,
                          std::int64_t lastShownTicks, bool levelStatisticExists) {
  // Signed, so a threshold above the stage count goes negative and lets every stage through. With
  // 30 stages and a threshold of 5, the dialog can show from index 25.
  const auto stages = static_cast<std::int64_t>(definition.StageDefinitions.size());
  if (stageIndex < stages - speedup.DialogStagesRemainingShowThreshold) {
    return false;
  }
  const TimeSpan season = definition.Duration + definition.DownTime;
  // The share is taken of duration and down time together: 0.5 of 28 + 2 days is day 15.
  if (now < pass.StartingDate + season * static_cast<double>(speedup.DialogSeasonProgressShowThreshold)) {
    return false;
  }
  if (now.Ticks() < lastShownTicks + speedup.DialogRecurrenceThreshold.Ticks()) {
    return false;
  }
  return pass.SpeedupsUsedCount == 0 && !levelStatisticExists;
}

bool IsStageClaimed(const BattlePassStage& stage, bool premiumActive) {
  // Turning premium on reopens stages whose paid reward is unclaimed, so the first unclaimed index
  // can move back.
  return premiumActive ? stage.ClaimedFree && stage.ClaimedPaid : stage.ClaimedFree;
}

std::int32_t GetFirstNotClaimedStageIndex(const BattlePass& pass) {
  for (std::size_t index = 0; index < pass.Stages.size(); ++index) {
    if (!IsStageClaimed(pass.Stages[index], pass.IsPremiumPassActive)) {
      return static_cast<std::int32_t>(index);
    }
  }
  // A fully claimed pass and one with only its last stage open give the same index, so the caller
  // must check the stage itself. An empty pass gives 0, which names no stage.
  return pass.Stages.empty() ? 0 : static_cast<std::int32_t>(pass.Stages.size() - 1);
}

}  // namespace Tavrin::Lumex::BattlePassRules
