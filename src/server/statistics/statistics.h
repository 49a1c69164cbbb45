// The player's counters on the server: the table, the one collector that raises them, and the load service.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/content/data_repository.h"
#include "model/statistics/statistic.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

class StatisticsRepository final : public ADataRepository<Statistic> {
 public:
  using ADataRepository::ADataRepository;

  std::vector<Pointer> GetAllUserStatistics(Id userId) const;
  Pointer GetUserStatistic(Id userId, Id statisticDefinitionId) const;
};

// Runs after counters changed through a request: achievements, quests and the like follow them.
using StatisticTrigger = std::function<void(Context& context, const StatisticChangeData& changed)>;

class StatisticsCollector {
 public:
  explicit StatisticsCollector(StatisticsRepository& statistics, std::vector<StatisticTrigger> triggers = {})
      : statistics(statistics), triggers(std::move(triggers)) {}

  // Runs after those already added; features that follow counters add theirs as the server is put together.
  void AddTrigger(StatisticTrigger trigger) { triggers.push_back(std::move(trigger)); }

  // The player's counter, or a new unsaved one at 0.
  Statistic GetUserStatistic(const Session& session, Id statisticDefinitionId) const;

  // Raises the counter (creating it when missing), saves the table and answers its new total.
  StatisticChangeData UpdateStatistic(const Session& session, Id statisticDefinitionId, std::int64_t value);

  // The same, and the change goes back with the answer; then the triggers run.
  void UpdateStatistic(Context& context, Id statisticDefinitionId, std::int64_t value);

 private:
  StatisticsRepository& statistics;
  std::vector<StatisticTrigger> triggers;
};

class StatisticsService final : public AService<Session, StatisticsActions::ServiceId> {
 public:
  explicit StatisticsService(StatisticsRepository& statistics);

 private:
  LoadStatisticsResult Load(Session& session);

  StatisticsRepository& statistics;
};

}  // namespace Tavrin::Lumex
