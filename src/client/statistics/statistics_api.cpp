/*
 * Keeps the latest value of each counter by its definition id and passes every new value to that
 * counter's listeners. Loaded values and the changes reported through the service facade both end
 * in Set, which stores first and then notifies.
 */
#include "client/statistics/statistics_api.h"

#include <algorithm>

namespace Tavrin::Lumex {

StatisticsApi::StatisticsApi(ClientServices services) : AApi(std::move(services)) {
  serviceFacade.RegisterContextDataAction<StatisticChangeData>(
      [this](const StatisticChangeData& change) { UpdateStatistics(change); });
}

Task<Result> StatisticsApi::Load() {
  const LoadStatisticsResult answer = co_await serviceFacade.Ask(StatisticsActions::LoadStatistics);
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  // Only the counters in the answer are set; one it leaves out keeps its old value.
  for (const Statistic& statistic : answer.Statistics) {
    Set(statistic);
  }
  co_return Result();
}

void StatisticsApi::RegisterListener(ClientStatisticListener& listener) {
  listeners[listener.StatisticDefinitionId()].push_back(&listener);
  if (const Statistic* known = Find(listener.StatisticDefinitionId())) {
    listener.Update(*known);
  }
}

void StatisticsApi::RemoveListener(ClientStatisticListener& listener) {
  std::erase(listeners[listener.StatisticDefinitionId()], &listener);
}

void StatisticsApi::UpdateStatistics(const StatisticChangeData& change) {
  for (const auto& [id, statistic] : change.Data) {
    Set(statistic);
  }
}

void StatisticsApi::Set(const Statistic& statistic) {
  // Stored before the listeners run, so that one calling Find or DoesStatisticExist sees the new
  // value.
  statistics.insert_or_assign(statistic.StatisticDefinitionId, statistic);
  // A copy, so that a listener may remove itself while it hears the value.
  const std::vector<ClientStatisticListener*> hearing = listeners[statistic.StatisticDefinitionId];
  for (auto listener = hearing.rbegin(); listener != hearing.rend(); ++listener) {
    (*listener)->Update(statistic);
  }
}

bool StatisticsApi::DoesStatisticExist(Id statisticDefinitionId) const {
  const Statistic* known = Find(statisticDefinitionId);
  return known != nullptr && known->Value > 0;
}

// The pointer stays valid while the map holds the entry: Clear ends it, and a later Set changes
// the value behind it.
const Statistic* StatisticsApi::Find(Id statisticDefinitionId) const {
  const auto found = statistics.find(statisticDefinitionId);
  return found == statistics.end() ? nullptr : &found->second;
}

}  // namespace Tavrin::Lumex
