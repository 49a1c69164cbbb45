// Quests, the quest nodes of an episode. A quest counts how much some of the player's statistics grow from the moment
// it is spawned: the node names the quest definition and the growth; the definition names the statistics. The server
// snapshots each statistic into a target when it spawns the quest, and it alone decides when every target is met.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "kernel/log/analytics_event.h"
#include "model/common/text_with.h"
#include "model/episode/graph.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view QuestPluginType = "Quest";
inline constexpr std::uint8_t CompleteQuestAction = 1;

struct QuestDefinition {
  Tavrin::Id Id = 0;
  // One target per entry, in order, duplicates included.
  std::vector<Tavrin::Id> StatisticDefinitionIds;
  // Kept as authored; a quest's amount comes from its node.
  std::int16_t QuestTarget = 0;
  std::string Name;
  // The quest giver's picture.
  std::string Asset2DKey;
  std::string DescriptionKey;

  bool IsEmpty() const { return Asset2DKey.empty(); }
};
BOOST_DESCRIBE_STRUCT(QuestDefinition, (), (Id, StatisticDefinitionIds, QuestTarget, Name, Asset2DKey, DescriptionKey))

struct QuestNodeDefinition : GraphNodeDefinition {
  Tavrin::Id QuestDefinitionId = 0;
  // How much each counted statistic must grow from its value at the spawn.
  std::int64_t QuestTarget = 0;
};
BOOST_DESCRIBE_STRUCT(QuestNodeDefinition, (GraphNodeDefinition), (QuestDefinitionId, QuestTarget))

struct QuestTarget {
  Tavrin::Id StatisticDefinitionId = 0;
  // The statistic's value when the quest was spawned.
  std::int64_t InitialValue = 0;
  // The value at which the target is met.
  std::int64_t TargetValue = 0;

  friend bool operator==(const QuestTarget&, const QuestTarget&) = default;
};
BOOST_DESCRIBE_STRUCT(QuestTarget, (), (StatisticDefinitionId, InitialValue, TargetValue))

// The entity of one spawned quest node, a row of "QuestTable".
struct Quest {
  Tavrin::Id QuestDefinitionId = 0;
  std::vector<Lumex::QuestTarget> QuestTarget;
  Tavrin::Id StepId = 0;
  Tavrin::Id Id = 0;
  Tavrin::Id GraphId = 0;

  friend bool operator==(const Quest&, const Quest&) = default;
};
BOOST_DESCRIBE_STRUCT(Quest, (), (QuestDefinitionId, QuestTarget, StepId, Id, GraphId))

struct CompleteQuestRequestData {
  Tavrin::Id QuestId = 0;
};
BOOST_DESCRIBE_STRUCT(CompleteQuestRequestData, (), (QuestId))

// True when every target is met by the value that `valueOf(statisticDefinitionId)` gives; at once without targets.
template <typename ValueOf>
bool AreQuestTargetsMet(const Quest& quest, ValueOf valueOf) {
  for (const Lumex::QuestTarget& target : quest.QuestTarget) {
    if (valueOf(target.StatisticDefinitionId) < target.TargetValue) {
      return false;
    }
  }
  return true;
}

struct QuestStartedAnalyticsEvent : Kestro::AnalyticsEventOf<QuestStartedAnalyticsEvent> {
  static constexpr std::string_view Name = "QuestStarted";

  std::int64_t QuestId = 0;
  std::int64_t QuestDefinitionId = 0;
  std::string QuestName;
};
BOOST_DESCRIBE_STRUCT(QuestStartedAnalyticsEvent, (Kestro::AAnalyticsEvent), (QuestId, QuestDefinitionId, QuestName))

struct QuestTargetAnalyticsEvent : Kestro::AnalyticsEventOf<QuestTargetAnalyticsEvent> {
  static constexpr std::string_view Name = "QuestTarget";

  std::int64_t QuestId = 0;
  std::int64_t StatisticsId = 0;
  std::int64_t InitialValue = 0;
  std::int64_t TargetValue = 0;
};
BOOST_DESCRIBE_STRUCT(QuestTargetAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (QuestId, StatisticsId, InitialValue, TargetValue))

struct QuestCompletedAnalyticsEvent : Kestro::AnalyticsEventOf<QuestCompletedAnalyticsEvent> {
  static constexpr std::string_view Name = "QuestCompleted";

  std::int64_t QuestId = 0;
};
BOOST_DESCRIBE_STRUCT(QuestCompletedAnalyticsEvent, (Kestro::AAnalyticsEvent), (QuestId))

namespace QuestTexts {
inline constexpr std::string_view NotFinished = "Quest is not finished";
inline constexpr TextWith<Id> NotFound{"Quest with id: {} was not found"};
inline constexpr TextWith<Id> DefinitionNotFound{"Quest definition with id: {} was not found"};
// The client's refusal of a quest it does not hold.
inline constexpr TextWith<Id> NotHeld{"Quest with id: {} doesnt exist"};
inline constexpr TextWith<Id> Missing{"Missing quest with id {}"};
}  // namespace QuestTexts

}  // namespace Tavrin::Lumex
