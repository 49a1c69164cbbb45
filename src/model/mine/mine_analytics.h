// The events that the mine service sends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view MineAnalyticsSubcategory = "MineGroup";

struct CreateMineAnalyticsEvent : LumexEvent<CreateMineAnalyticsEvent> {
  static constexpr std::string_view Name = "CreateMine";
  static constexpr std::string_view Subcategory = MineAnalyticsSubcategory;

  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t MineLevel = 0;
  std::string MineName;
  std::int64_t MapId = 0;

  static constexpr LogSlots Slots{
      .V1 = "MineId", .V2 = "MineDefinitionId", .V3 = "MapId", .V4 = "MineLevel", .S1 = "MineName"};
};
BOOST_DESCRIBE_STRUCT(CreateMineAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (MineId, MineDefinitionId, MineLevel, MineName, MapId))

struct DeleteMineAnalyticsEvent : LumexEvent<DeleteMineAnalyticsEvent> {
  static constexpr std::string_view Name = "DeleteMine";
  static constexpr std::string_view Subcategory = MineAnalyticsSubcategory;

  std::int64_t MineId = 0;
};
BOOST_DESCRIBE_STRUCT(DeleteMineAnalyticsEvent, (Kestro::AAnalyticsEvent), (MineId))

struct UnlockMineAnalyticsEvent : LumexEvent<UnlockMineAnalyticsEvent> {
  static constexpr std::string_view Name = "UnlockMine";
  static constexpr std::string_view Subcategory = MineAnalyticsSubcategory;

  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::string MineDefinitionName;

  static constexpr LogSlots Slots{
      .V1 = "MineId", .V2 = "MineDefinitionId", .S2 = "MineDefinitionName", .WithSessionId = false};
};
BOOST_DESCRIBE_STRUCT(UnlockMineAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (MineId, MineDefinitionId, MineDefinitionName))

struct UpgradeMineAnalyticsEvent : LumexEvent<UpgradeMineAnalyticsEvent> {
  static constexpr std::string_view Name = "UpgradeMine";
  static constexpr std::string_view Subcategory = MineAnalyticsSubcategory;

  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t MineLevel = 0;
  std::string MineName;
};
BOOST_DESCRIBE_STRUCT(UpgradeMineAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (MineId, MineDefinitionId, MineLevel, MineName))

struct ReplenishMineAnalyticsEvent : LumexEvent<ReplenishMineAnalyticsEvent> {
  static constexpr std::string_view Name = "ReplenishMine";
  static constexpr std::string_view Subcategory = MineAnalyticsSubcategory;

  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t MineLevel = 0;
  std::string MineName;
  bool IsVideo = false;
};
BOOST_DESCRIBE_STRUCT(ReplenishMineAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (MineId, MineDefinitionId, MineLevel, MineName, IsVideo))

// What the events of a train sent to, or claimed from, a mine hold: the two differ in their name only.
struct MineTripEventData {
  std::int64_t MineId = 0;
  std::int64_t MineDefinitionId = 0;
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(MineTripEventData, (), (MineId, MineDefinitionId, TrainId, TrainDefinitionId))

struct CreateMineAssignmentAnalyticsEvent : LumexEvent<CreateMineAssignmentAnalyticsEvent>, MineTripEventData {
  static constexpr std::string_view Name = "CreateMineAssignment";
  static constexpr std::string_view Subcategory = MineAnalyticsSubcategory;
};
BOOST_DESCRIBE_STRUCT(CreateMineAssignmentAnalyticsEvent, (Kestro::AAnalyticsEvent, MineTripEventData), ())

struct ClaimMineAssignmentAnalyticsEvent : LumexEvent<ClaimMineAssignmentAnalyticsEvent>, MineTripEventData {
  static constexpr std::string_view Name = "ClaimMineAssignment";
  static constexpr std::string_view Subcategory = MineAnalyticsSubcategory;
};
BOOST_DESCRIBE_STRUCT(ClaimMineAssignmentAnalyticsEvent, (Kestro::AAnalyticsEvent, MineTripEventData), ())

}  // namespace Tavrin::Lumex
