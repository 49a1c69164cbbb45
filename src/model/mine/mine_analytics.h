// The events the mine service sends. Each also goes to the core event log under "Lumex" / "MineGroup", with its ids in
// the numeric slots and its names in the text slots that `Slots` gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/id.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view MineAnalyticsSubcategory = "MineGroup";

// The core log's form of an event: four numbers and four texts. The session id goes in the fourth text where the event
// carries it.
struct AnalyticsSlots {
  std::int64_t V1 = 0;
  std::int64_t V2 = 0;
  std::int64_t V3 = 0;
  std::int64_t V4 = 0;
  std::string S1;
  std::string S2;
  std::string S3;
  bool WithSessionId = true;
};

struct CreateMineAnalyticsEvent {
  static constexpr std::string_view EventName = "CreateMine";
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t MineLevel = 0;
  std::string MineName;
  std::int64_t MapId = 0;

  AnalyticsSlots Slots() const { return {MineId, MineDefinitionId, MapId, MineLevel, MineName}; }
};
BOOST_DESCRIBE_STRUCT(CreateMineAnalyticsEvent, (), (MineId, MineDefinitionId, MineLevel, MineName, MapId))

struct DeleteMineAnalyticsEvent {
  static constexpr std::string_view EventName = "DeleteMine";
  std::int64_t MineId = 0;

  AnalyticsSlots Slots() const { return {.V1 = MineId}; }
};
BOOST_DESCRIBE_STRUCT(DeleteMineAnalyticsEvent, (), (MineId))

struct UnlockMineAnalyticsEvent {
  static constexpr std::string_view EventName = "UnlockMine";
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::string MineDefinitionName;

  AnalyticsSlots Slots() const {
    return {.V1 = MineId, .V2 = MineDefinitionId, .S2 = MineDefinitionName, .WithSessionId = false};
  }
};
BOOST_DESCRIBE_STRUCT(UnlockMineAnalyticsEvent, (), (MineId, MineDefinitionId, MineDefinitionName))

struct UpgradeMineAnalyticsEvent {
  static constexpr std::string_view EventName = "UpgradeMine";
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t MineLevel = 0;
  std::string MineName;

  AnalyticsSlots Slots() const { return {.V1 = MineId, .V2 = MineDefinitionId, .V3 = MineLevel, .S1 = MineName}; }
};
BOOST_DESCRIBE_STRUCT(UpgradeMineAnalyticsEvent, (), (MineId, MineDefinitionId, MineLevel, MineName))

struct ReplenishMineAnalyticsEvent {
  static constexpr std::string_view EventName = "ReplenishMine";
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t MineLevel = 0;
  std::string MineName;
  bool IsVideo = false;

  AnalyticsSlots Slots() const {
    return {.V1 = MineId, .V2 = MineDefinitionId, .V3 = MineLevel, .S1 = MineName, .S2 = IsVideo ? "true" : "false"};
  }
};
BOOST_DESCRIBE_STRUCT(ReplenishMineAnalyticsEvent, (), (MineId, MineDefinitionId, MineLevel, MineName, IsVideo))

// A train sent to, or claimed from, a mine.
struct MineTripAnalyticsEvent {
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;

  AnalyticsSlots Slots() const { return {MineId, MineDefinitionId, TrainId, TrainDefinitionId}; }
};
BOOST_DESCRIBE_STRUCT(MineTripAnalyticsEvent, (), (MineId, MineDefinitionId, TrainId, TrainDefinitionId))

struct CreateMineAssignmentAnalyticsEvent : MineTripAnalyticsEvent {
  static constexpr std::string_view EventName = "CreateMineAssignment";
};
BOOST_DESCRIBE_STRUCT(CreateMineAssignmentAnalyticsEvent, (MineTripAnalyticsEvent), ())

struct ClaimMineAssignmentAnalyticsEvent : MineTripAnalyticsEvent {
  static constexpr std::string_view EventName = "ClaimMineAssignment";
};
BOOST_DESCRIBE_STRUCT(ClaimMineAssignmentAnalyticsEvent, (MineTripAnalyticsEvent), ())

}  // namespace Tavrin::Lumex
