// The player's counters. A change travels back to the client as the counter's new total, never as the amount added, so
// that a change that arrives twice does no harm: the receiver sets, never adds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"

namespace Tavrin::Lumex {

// Statistic that counts the rewarded videos watched; the destinations name it unless authored otherwise.
inline constexpr Id AdWatchStatisticId = 17;

struct Statistic {
  Tavrin::Id Id = 0;
  Tavrin::Id StatisticDefinitionId = 0;
  std::int64_t Value = 0;
  Tavrin::Id UserId = 0;

  friend bool operator==(const Statistic&, const Statistic&) = default;
};
BOOST_DESCRIBE_STRUCT(Statistic, (), (Id, StatisticDefinitionId, Value, UserId))

struct StatisticDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
};
BOOST_DESCRIBE_STRUCT(StatisticDefinition, (), (Id, Name, Asset2DKey))

// The new totals of the counters that one action changed, by statistic definition id. Answers carry it back as context
// data.
struct StatisticChangeData : ContextData {
  OrderedMap<Tavrin::Id, Statistic> Data;

  bool empty() const { return Data.empty(); }

  // A later total of the same counter replaces the earlier one.
  void Merge(const StatisticChangeData& later) {
    for (const auto& [id, statistic] : later.Data) {
      Data.insert_or_assign(id, statistic);
    }
  }

  void Set(const Statistic& statistic) { Data.insert_or_assign(statistic.StatisticDefinitionId, statistic); }

  friend bool operator==(const StatisticChangeData& left, const StatisticChangeData& right) {
    return left.Data == right.Data;
  }
};
BOOST_DESCRIBE_STRUCT(StatisticChangeData, (ContextData), (Data))

// The answer of the teller's session forms: what its grants and payments did to the counters.
struct [[nodiscard]] StatisticChangeResult : Result {
  StatisticChangeData StatisticsChange;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(StatisticChangeResult, (Result), (StatisticsChange))

struct [[nodiscard]] LoadStatisticsResult : Result {
  std::vector<Statistic> Statistics;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadStatisticsResult, (Result), (Statistics))

struct StatisticsActions : ServiceActions<13> {
  static constexpr Action<void, LoadStatisticsResult> LoadStatistics{1};
};

}  // namespace Tavrin::Lumex
