// The events that the mine service sends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"
#include "model/mine/mine.h"

namespace Tavrin::Lumex {

// What the events of a mine made, upgraded and replenished hold first: the mine, its definition, level and name.
struct MineEventData {
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t MineLevel = 0;
  std::string MineName;
};
BOOST_DESCRIBE_STRUCT(MineEventData, (), (MineId, MineDefinitionId, MineLevel, MineName))

// Those fields of a mine as it stands.
inline MineEventData MineEventDataOf(const Mine& mine, const MineDefinition& definition) {
  return {.MineId = mine.Id, .MineDefinitionId = definition.Id, .MineLevel = mine.Level, .MineName = definition.Name};
}

struct CreateMineAnalyticsEvent : LumexEvent<CreateMineAnalyticsEvent, "CreateMine", "MineGroup">, MineEventData {
  std::int64_t MapId = 0;

  static constexpr LogSlots Slots{
      .V1 = "MineId", .V2 = "MineDefinitionId", .V3 = "MapId", .V4 = "MineLevel", .S1 = "MineName"};
};
BOOST_DESCRIBE_STRUCT(CreateMineAnalyticsEvent, (Kestro::AAnalyticsEvent, MineEventData), (MapId))

struct DeleteMineAnalyticsEvent : LumexEvent<DeleteMineAnalyticsEvent, "DeleteMine", "MineGroup"> {
  std::int64_t MineId = 0;
};
BOOST_DESCRIBE_STRUCT(DeleteMineAnalyticsEvent, (Kestro::AAnalyticsEvent), (MineId))

struct UnlockMineAnalyticsEvent : LumexEvent<UnlockMineAnalyticsEvent, "UnlockMine", "MineGroup"> {
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::string MineDefinitionName;

  static constexpr LogSlots Slots{
      .V1 = "MineId", .V2 = "MineDefinitionId", .S2 = "MineDefinitionName", .WithSessionId = false};
};
BOOST_DESCRIBE_STRUCT(UnlockMineAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (MineId, MineDefinitionId, MineDefinitionName))

using UpgradeMineAnalyticsEvent = LumexDataEvent<"UpgradeMine", "MineGroup", MineEventData>;

struct ReplenishMineAnalyticsEvent : LumexEvent<ReplenishMineAnalyticsEvent, "ReplenishMine", "MineGroup">,
                                     MineEventData {
  bool IsVideo = false;
};
BOOST_DESCRIBE_STRUCT(ReplenishMineAnalyticsEvent, (Kestro::AAnalyticsEvent, MineEventData), (IsVideo))

// What the events of a train sent to, or claimed from, a mine hold: the two differ in their name only.
struct MineTripEventData {
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(MineTripEventData, (), (MineId, MineDefinitionId, TrainId, TrainDefinitionId))

using CreateMineAssignmentAnalyticsEvent = LumexDataEvent<"CreateMineAssignment", "MineGroup", MineTripEventData>;

using ClaimMineAssignmentAnalyticsEvent = LumexDataEvent<"ClaimMineAssignment", "MineGroup", MineTripEventData>;

}  // namespace Tavrin::Lumex
