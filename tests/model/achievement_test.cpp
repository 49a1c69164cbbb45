/*
 * Pins how an achievement's stage selects its target and reward from the definition's lists, and
 * how progress is the statistic's growth since the record's starting value.
 */
#include "model/achievements/achievement.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

TEST(AchievementRules, TargetsGrowPastTheListAndRewardsTakeTheirListsLastEntry) {
  const AchievementDefinition definition{.CurrencyRewardSelections = {{7}},
                                         .Amounts = {5, 10, 20},
                                         .Stages = {10, 50, 100},
                                         .IncrementAfterLastStage = 100};
  // Stage 3, the first past the list, repeats 100; growth starts after it, so stage 5 gives 100 +
  // 2 * 100 = 300.
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{0, 10},  {1, 50},  {2, 100},
                                                                    {3, 100}, {4, 200}, {5, 300}};
  for (const auto& [stage, target] : cases) {
    EXPECT_EQ(AchievementRules::GetCurrentTarget({.Stage = stage}, definition), target) << "stage " << stage;
  }
  // The increments would overflow an int32 here, so the target has to stop at the maximum.
  EXPECT_EQ(AchievementRules::GetCurrentTarget({.Stage = 2'000'000'000}, definition),
            std::numeric_limits<std::int32_t>::max());
  for (const auto& [stage, amount] : std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 5}, {1, 10}, {4, 20}}) {
    EXPECT_EQ(AchievementRules::GetReward({.Stage = stage}, definition), MakeTransaction(7, amount));
  }
  // Without a currency and an amount to pay there is no reward at all.
  EXPECT_FALSE(AchievementRules::GetReward({}, AchievementDefinition{.Stages = {1}}));

  const Achievement record{.Stage = 0, .InitialStatisticValue = 40};
  const Statistic now{.Value = 55};
  EXPECT_EQ(AchievementRules::GetCurrentProgress(record, &now), 15);
  // Progress is 55 - 40 = 15, which reaches stage 0's target of 10 but not stage 1's 50.
  EXPECT_TRUE(AchievementRules::IsCompleted(record, definition, &now));
  EXPECT_FALSE(AchievementRules::IsCompleted({.Stage = 1, .InitialStatisticValue = 40}, definition, &now));
  EXPECT_EQ(AchievementRules::GetCurrentProgress(record, nullptr), 0);
}

}  // namespace
}  // namespace Tavrin::Lumex
