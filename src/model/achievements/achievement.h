// Staged achievements: each follows one statistic through a list of targets, counted from when the player's record
// was made, and pays a currency amount per stage collected; past the list the target grows by a fixed step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

struct AchievementDefinition {
  Tavrin::Id Id = 0;
  // The card's title; the cause subcategory of its payments.
  std::string Name;
  // A text key with the parameter "value".
  std::string Description;
  // Stage i pays entry i of each list, or its last entry past the end.
  std::vector<Selection<CurrencyDefinition>> CurrencyRewardSelections;
  std::vector<std::int32_t> Amounts;
  Selection<Lumex::StatisticDefinition> StatisticDefinition;
  // Authored; the rules do not read it.
  Selection<Lumex::StatisticDefinition> AdWatchStatistic{17};
  // The targets of the listed stages.
  std::vector<std::int32_t> Stages;
  std::int32_t IncrementAfterLastStage = 0;
  // A stage is collected only after a rewarded video.
  bool IsAdsReward = false;
  std::optional<std::string> AddressableIconKey;
};
BOOST_DESCRIBE_STRUCT(AchievementDefinition, (),
                      (Id, Name, Description, CurrencyRewardSelections, Amounts, StatisticDefinition, AdWatchStatistic,
                       Stages, IncrementAfterLastStage, IsAdsReward, AddressableIconKey))

struct Achievement {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<AchievementDefinition> Definition;
  // The stage to collect next.
  std::int32_t Stage = 0;
  std::int64_t InitialStatisticValue = 0;

  friend bool operator==(const Achievement&, const Achievement&) = default;
};
BOOST_DESCRIBE_STRUCT(Achievement, (), (Id, UserId, Definition, Stage, InitialStatisticValue))

namespace AchievementRules {
// The first stage past the list keeps the last listed target; the step is added from the next one on.
std::int32_t GetCurrentTarget(const Achievement& achievement, const AchievementDefinition& definition);
// The growth of the statistic since the record was made; 0 without a value.
std::int32_t GetCurrentProgress(const Achievement& achievement, const Statistic* statistic);
bool IsCompleted(const Achievement& achievement, const AchievementDefinition& definition, const Statistic* statistic);
// What the current stage pays; none when the definition lists no currency or amount.
std::optional<CurrencyTransactionDefinition> GetReward(const Achievement& achievement,
                                                       const AchievementDefinition& definition);
}  // namespace AchievementRules

inline constexpr std::string_view AchievementNotFound = "Achievement not found";
inline constexpr std::string_view AchievementNotCompleted = "Achievement is not completed";
// The cause under which a collected stage is paid.
inline constexpr std::string_view AchievementCause = "Achievement";

struct ClaimAchievementRequest {
  std::int64_t AchievementId = 0;
};
BOOST_DESCRIBE_STRUCT(ClaimAchievementRequest, (), (AchievementId))

using LoadAchievementsRequest = EmptyRequest;

struct [[nodiscard]] ClaimAchievementResult : Result {
  std::optional<Lumex::Achievement> Achievement;
  CurrencyTransactionDefinition Reward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ClaimAchievementResult, (Result), (Achievement, Reward))

struct [[nodiscard]] LoadAchievementsResult : Result {
  std::vector<Achievement> Achievements;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadAchievementsResult, (Result), (Achievements))

struct AchievementActions : ServiceActions<24> {
  static constexpr Action<ClaimAchievementRequest, ClaimAchievementResult> CollectAchievements{1};
  static constexpr Action<LoadAchievementsRequest, LoadAchievementsResult> LoadAchievements{2};
};

}  // namespace Tavrin::Lumex
