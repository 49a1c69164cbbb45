// Achievements on the server: the player's records, one per current definition, kept in step at every load, and the
// collection of a completed stage, which pays the stage through the teller.
#pragma once

#include <memory>

#include "model/achievements/achievement.h"
#include "model/common/definition_set.h"
#include "server/currency/currency_teller.h"
#include "server/repositories/indexed_repository.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

class AchievementRepository final : public GroupedRepository<Achievement, &Achievement::UserId> {
 public:
  explicit AchievementRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "achievement", "user") {}
};

class AchievementService final : public AService<Session, AchievementActions::ServiceId> {
 public:
  AchievementService(AchievementRepository& achievements, CurrencyTeller& teller, StatisticsCollector& statistics,
                     const DefinitionSet& definitions);

  // Drops the records of definitions that are gone and adds those of new ones, counted from the statistic's value now.
  LoadAchievementsResult LoadAchievements(Session& session, const LoadAchievementsRequest& request);
  ClaimAchievementResult CollectAchievement(Context& context, const ClaimAchievementRequest& request);

 private:
  AchievementRepository& achievements;
  CurrencyTeller& teller;
  StatisticsCollector& statistics;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
