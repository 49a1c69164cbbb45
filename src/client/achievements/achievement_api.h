// The client's copy of the player's achievements: one listener per achievement that follows its statistic and tells
// the cards of progress and completion, and the collection of a completed stage.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "base/async/task.h"
#include "client/currency/currency_cache.h"
#include "client/statistics/statistics_api.h"
#include "client/statistics/target_listener.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/achievements/achievement.h"
#include "model/common/definition_set.h"

namespace Tavrin::Lumex {

class RewardApi;

class AchievementServiceFacade final : public FeatureFacade<AchievementActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

// The rules by which an achievement's listener follows its current stage.
struct AchievementListening {
  static Id StatisticOf(const Achievement& achievement, const DefinitionSet& definitions);
  static std::int32_t Progress(const Achievement& achievement, const DefinitionSet& definitions,
                               const Statistic* statistic);
  static bool Completed(const Achievement& achievement, const DefinitionSet& definitions, const Statistic* statistic);
};

using AchievementStatisticListener = TargetStatisticListener<Achievement, AchievementListening>;
using AchievementState = TargetState;

class AchievementApi final : public AApi<AchievementServiceFacade> {
 public:
  AchievementApi(ClientServices services, CurrencyCache& balances, StatisticsApi& statistics,
                 const DefinitionSet& definitions)
      : AApi(std::move(services)), balances(balances), statistics(statistics), definitions(definitions) {}
  ~AchievementApi() override { Forget(); }

  // By record id; empty before the first load.
  const std::map<Id, std::unique_ptr<AchievementStatisticListener>>& AchievementStatisticListeners() const {
    return listeners;
  }
  Task<Result> Load();
  // Refused at once, sending nothing, for an achievement the client does not hold.
  Task<ClaimAchievementResult> CollectAchievement(Id achievementId);
  bool HasUnclaimedAchievements() const;
  // The collected stages' rewards then reach the client as every other claim's do, with their analytics.
  void SetRewards(RewardApi* api) { rewards = api; }

 private:
  // The statistics stop telling the listeners of a replaced load.
  void Forget();

  CurrencyCache& balances;
  StatisticsApi& statistics;
  const DefinitionSet& definitions;
  std::map<Id, std::unique_ptr<AchievementStatisticListener>> listeners;
  RewardApi* rewards = nullptr;
};

}  // namespace Tavrin::Lumex
