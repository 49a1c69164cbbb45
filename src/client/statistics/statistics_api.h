// The client's copy of the player's counters. Answers bring a counter's new total, never the amount added, so a change
// that arrives twice does no harm: the copy is set, not added to. Listeners of a counter hear each new value, the one
// registered last first.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "base/async/task.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

class StatisticsServiceFacade final : public FeatureFacade<StatisticsActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class ClientStatisticListener {
 public:
  explicit ClientStatisticListener(Id statisticDefinitionId) : statisticDefinitionId(statisticDefinitionId) {}
  virtual ~ClientStatisticListener() = default;

  Id StatisticDefinitionId() const { return statisticDefinitionId; }
  virtual void Update(const Statistic& statistic) = 0;

 private:
  Id statisticDefinitionId;
};

class StatisticsApi final : public AApi<StatisticsServiceFacade> {
 public:
  explicit StatisticsApi(ClientServices services);

  Task<Result> Load();
  void Clear() { statistics.clear(); }

  // Hears the counter's value at once when the client knows it already.
  void RegisterListener(ClientStatisticListener& listener);
  void RemoveListener(ClientStatisticListener& listener);
  // Removes every listener of a map that owns them by pointer, and empties the map.
  template <typename Listeners>
  void RemoveListeners(Listeners& listeners) {
    for (const auto& [key, listener] : listeners) {
      RemoveListener(*listener);
    }
    listeners.clear();
  }

  void UpdateStatistics(const StatisticChangeData& change);
  // True when the counter is known and above zero.
  bool DoesStatisticExist(Id statisticDefinitionId) const;
  const Statistic* Find(Id statisticDefinitionId) const;

 private:
  void Set(const Statistic& statistic);

  std::map<Id, Statistic> statistics;
  std::map<Id, std::vector<ClientStatisticListener*>> listeners;
};

}  // namespace Tavrin::Lumex
