/*
 * Stores one counter per user and statistic definition, and raises it by adding to its value. A
 * change made through a request goes through the Context overload of UpdateStatistic, which lets
 * the other overload store the new total, then adds the change to the answer and runs the
 * triggers. Triggers therefore find the raised counter already in the table.
 */
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

std::vector<StatisticsRepository::Pointer> StatisticsRepository::GetAllUserStatistics(Id userId) const {
  std::vector<Pointer> found;
  for (const Pointer& statistic : GetAll()) {
    if (statistic->UserId == userId) {
      found.push_back(statistic);
    }
  }
  return found;
}

// Null when the player has no such counter yet; both the getter and the update below rely on that.
StatisticsRepository::Pointer StatisticsRepository::GetUserStatistic(Id userId, Id statisticDefinitionId) const {
  return Table().FirstOrDefault([&](Id, const Statistic& statistic) {
    return statistic.UserId == userId && statistic.StatisticDefinitionId == statisticDefinitionId;
  });
}

Statistic StatisticsCollector::GetUserStatistic(const Session& session, Id statisticDefinitionId) const {
  if (const auto found = statistics.GetUserStatistic(session.UserId, statisticDefinitionId)) {
    return *found;
  }
  // A counter that was never raised reads as 0, and reading it does not add a row.
  return {.StatisticDefinitionId = statisticDefinitionId, .UserId = session.UserId};
}

StatisticChangeData StatisticsCollector::UpdateStatistic(const Session& session, Id statisticDefinitionId,
                                                         std::int64_t value) {
  auto statistic = statistics.GetUserStatistic(session.UserId, statisticDefinitionId);
  if (!statistic) {
    statistic = statistics.Add(std::make_shared<Statistic>(
        Statistic{.StatisticDefinitionId = statisticDefinitionId, .UserId = session.UserId}));
  }
  // `value` is an amount to add, not the new total: a counter at 7 updated with 3 ends at 10. One
  // created just above starts from 0.
  statistic->Value += value;
  statistics.Save();
  StatisticChangeData change;
  change.Set(*statistic);
  return change;
}

// A trigger may raise a counter through this method again, which runs the whole trigger list for
// that change as well, so such a chain has to end by itself. Triggers must not call AddTrigger
// while they run, as growing the vector would invalidate this loop.
void StatisticsCollector::UpdateStatistic(Context& context, Id statisticDefinitionId, std::int64_t value) {
  auto change = std::make_shared<StatisticChangeData>(UpdateStatistic(context.Session, statisticDefinitionId, value));
  // Added before the triggers run, so the counter's change comes ahead of what they add to the
  // context.
  context.Add(change);
  for (const StatisticTrigger& trigger : triggers) {
    trigger(context, *change);
  }
}

StatisticsService::StatisticsService(StatisticsRepository& statistics) : statistics(statistics) {
  Register(StatisticsActions::LoadStatistics, &StatisticsService::Load);
}

LoadStatisticsResult StatisticsService::Load(Session& session) {
  LoadStatisticsResult result;
  for (const auto& statistic : statistics.GetAllUserStatistics(session.UserId)) {
    result.Statistics.push_back(*statistic);
  }
  return result;
}

}  // namespace Tavrin::Lumex
