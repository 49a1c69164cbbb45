#include "model/battle_pass/battle_pass.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Tavrin::Lumex::BattlePassRules {

DateTime GetTotalDuration(const BattlePass& pass, const BattlePassDefinition& definition) {
  return pass.StartingDate + definition.Duration + definition.DownTime;
}

bool IsBattlePassActive(const BattlePass& pass) {
  return pass.Status == BattlePassStatus::Active || pass.Status == BattlePassStatus::Downtime;
}

void UpdateStatus(BattlePass& pass, const BattlePassDefinition& definition, DateTime now, TimeSpan offset) {
  if (!IsBattlePassActive(pass)) {
    return;
  }
  const DateTime end = GetTotalDuration(pass, definition);
  if (now + offset > end) {
    pass.Status = BattlePassStatus::Expired;
  } else if (now > end - definition.DownTime) {
    pass.Status = BattlePassStatus::Downtime;
  }
}

DateTime GetLatestTimePoint(const BattlePassScheduleDefinition& schedule, DateTime now) {
  const double interval = schedule.Interval.TotalMilliseconds();
  if (interval == 0) {
    return schedule.InitialStartingDate;
  }
  const double elapsed = (now - schedule.InitialStartingDate).TotalMilliseconds();
  const double count = std::floor(elapsed / interval);
  constexpr double Lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double Highest = std::numeric_limits<std::int32_t>::max();
  const auto intervals = static_cast<std::int32_t>(count < Lowest ? Lowest : (count > Highest ? Highest : count));
  return schedule.InitialStartingDate + TimeSpan::FromMilliseconds(std::round(intervals * interval));
}

void CreateStages(BattlePass& pass, const BattlePassDefinition& definition) {
  for (std::size_t index = 0; index < definition.StageDefinitions.size(); ++index) {
    pass.Stages.push_back({.DefinitionSlotIndex = static_cast<std::int32_t>(index)});
  }
}

void ActivateBattlePass(BattlePass& pass, const BattlePassDefinition& definition,
                        const BattlePassScheduleDefinition& schedule, DateTime now) {
  pass.IsPremiumPassActive = false;
  pass.DefinitionId = definition.Id;
  pass.Stages.clear();
  pass.StartingDate = GetLatestTimePoint(schedule, now);
  pass.Status = BattlePassStatus::Active;
  pass.LastRewardClaimedCount = 0;
  pass.SpeedupsUsedCount = 0;
  CreateStages(pass, definition);
}

void ClearBattlePass(BattlePass& pass, const BattlePassDefinition& definition) {
  pass.IsPremiumPassActive = false;
  pass.DefinitionId = definition.Id;
  pass.Stages.clear();
  pass.Status = BattlePassStatus::Inactive;
}

std::int32_t GetCurrentStageIndex(const BattlePassDefinition& definition, std::int32_t points) {
  const auto& stages = definition.StageDefinitions;
  std::int64_t total = 0;
  for (std::size_t index = 0; index < stages.size(); ++index) {
    total += stages[index].RequiredBattlePassPoints;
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
  if (stageIndex < 0 || static_cast<std::size_t>(stageIndex) >= stages.size()) {
    throw std::out_of_range("battle pass stage index out of range");
  }
  std::int32_t required = 0;
  for (std::int32_t index = 0; index <= stageIndex; ++index) {
    required += stages[index].RequiredBattlePassPoints;
  }
  isLastStage = static_cast<std::size_t>(stageIndex) == stages.size() - 1;
  if (isLastStage && definition.IsLastRewardClaimableMultipleTimes) {
    required += stages.back().RequiredBattlePassPoints * pass.LastRewardClaimedCount;
  }
  return required;
}

bool HasStage(const BattlePass& pass, const BattlePassDefinition& definition, std::int32_t stageIndex) {
  return stageIndex >= 0 && static_cast<std::size_t>(stageIndex) < pass.Stages.size() &&
         static_cast<std::size_t>(stageIndex) < definition.StageDefinitions.size();
}

std::int32_t GetMissingPointsPrice(const BattlePassStageDefinition& stage, std::int32_t missingPoints) {
  if (stage.RequiredBattlePassPoints <= 0) {
    return 0;
  }
  const float share = static_cast<float>(missingPoints) / static_cast<float>(stage.RequiredBattlePassPoints);
  // The default rounding mode takes halves to the even neighbour.
  return static_cast<std::int32_t>(std::nearbyint(share * static_cast<float>(stage.Price.Amount)));
}

bool IsStageClaimed(const BattlePassStage& stage, bool premiumActive) {
  return premiumActive ? stage.ClaimedFree && stage.ClaimedPaid : stage.ClaimedFree;
}

std::int32_t GetFirstNotClaimedStageIndex(const BattlePass& pass) {
  for (std::size_t index = 0; index < pass.Stages.size(); ++index) {
    if (!IsStageClaimed(pass.Stages[index], pass.IsPremiumPassActive)) {
      return static_cast<std::int32_t>(index);
    }
  }
  return pass.Stages.empty() ? 0 : static_cast<std::int32_t>(pass.Stages.size() - 1);
}

}  // namespace Tavrin::Lumex::BattlePassRules
