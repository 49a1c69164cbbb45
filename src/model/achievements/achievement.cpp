/*
 * Works out an achievement's target, progress and payment from its stage, its definition and the
 * followed statistic, changing none of them.
 */
#include "model/achievements/achievement.h"

#include "model/common/bounded.h"

namespace Tavrin::Lumex::AchievementRules {

std::int32_t GetCurrentTarget(const Achievement& achievement, const AchievementDefinition& definition) {
  const auto& stages = definition.Stages;
  if (stages.empty()) {
    return 0;
  }
  // A negative stage counts as 0; converted directly, it would become a huge index.
  const auto stage = static_cast<std::size_t>(std::max(achievement.Stage, 0));
  if (stage < stages.size()) {
    return stages[stage];
  }
  const auto past = static_cast<std::int64_t>(stage - stages.size());
  // With targets 10 and 20 and a step of 5, stage 2 asks for 20 and stage 4 for 30.
  return ClampToInt32(stages.back() + past * definition.IncrementAfterLastStage);
}

std::int32_t GetCurrentProgress(const Achievement& achievement, const Statistic* statistic) {
  return statistic == nullptr ? 0 : static_cast<std::int32_t>(statistic->Value - achievement.InitialStatisticValue);
}

bool IsCompleted(const Achievement& achievement, const AchievementDefinition& definition, const Statistic* statistic) {
  return GetCurrentProgress(achievement, statistic) >= GetCurrentTarget(achievement, definition);
}

std::optional<CurrencyTransactionDefinition> GetReward(const Achievement& achievement,
                                                       const AchievementDefinition& definition) {
  if (definition.CurrencyRewardSelections.empty() || definition.Amounts.empty()) {
    return std::nullopt;
  }
  const auto stage = static_cast<std::size_t>(std::max(achievement.Stage, 0));
  // Each list is capped at its own last entry, so their lengths may differ: stage 3 with two
  // currencies and three amounts takes entries 1 and 2.
  const auto& currency =
      definition.CurrencyRewardSelections[std::min(stage, definition.CurrencyRewardSelections.size() - 1)];
  const std::int32_t amount = definition.Amounts[std::min(stage, definition.Amounts.size() - 1)];
  return MakeTransaction(currency.DefinitionId, amount);
}

}  // namespace Tavrin::Lumex::AchievementRules
