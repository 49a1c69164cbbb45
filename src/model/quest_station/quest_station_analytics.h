// The events of quest stations: a train sent and a task claimed on the server, a task completed on the client.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

// A claimed task; the train fields stay 0.
struct ClaimQuestStationAssignmentAnalyticsEvent
    : LumexEvent<ClaimQuestStationAssignmentAnalyticsEvent, "ClaimQuestStationAssignment", "QuestStationGroup"> {
  std::int64_t QuestStationId = 0;
  std::int64_t QuestStationDefinitionId = 0;
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(ClaimQuestStationAssignmentAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (QuestStationId, QuestStationDefinitionId, TrainId, TrainDefinitionId))

struct CreateQuestStationAssignmentAnalyticsEvent
    : LumexEvent<CreateQuestStationAssignmentAnalyticsEvent, "CreateQuestStationAssignment", "QuestStationGroup"> {
  std::int64_t QuestStationId = 0;
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;

  static constexpr LogSlots Slots{.V1 = "QuestStationId", .V3 = "TrainId", .V4 = "TrainDefinitionId"};
};
BOOST_DESCRIBE_STRUCT(CreateQuestStationAssignmentAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (QuestStationId, TrainId, TrainDefinitionId))

// The episode's quests have an event of this name too.
namespace QuestStationGroup {

struct QuestCompletedAnalyticsEvent : LumexEvent<QuestCompletedAnalyticsEvent, "quest_completed", "QuestStationGroup"> {
  static constexpr std::string_view LogAction = "QuestCompleted";

  std::string QuestStationName;
  std::int64_t QuestStationId = 0;
  std::int32_t QuestIndex = 0;
  std::int32_t PlayerLevel = 0;
  // A parameter only; the core event log leaves it out.
  std::string Rarity;

  static constexpr LogSlots Slots{
      .V1 = "QuestStationId", .V2 = "QuestIndex", .V4 = "PlayerLevel", .S1 = "QuestStationName"};
};
BOOST_DESCRIBE_STRUCT(QuestCompletedAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (QuestStationName, QuestStationId, QuestIndex, PlayerLevel, Rarity))

}  // namespace QuestStationGroup

}  // namespace Tavrin::Lumex
