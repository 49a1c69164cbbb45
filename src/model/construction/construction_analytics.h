// The events of construction sites: a site that became a building and a completed stage on the client, a train sent
// on the server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

struct ClaimConstructionAssignmentAnalyticsEvent
    : LumexEvent<ClaimConstructionAssignmentAnalyticsEvent, "building_built", "ConstructionGroup"> {
  static constexpr std::string_view LogAction = "BuildingBuilt";

  // Empty for a site that opened a mini-zone.
  std::optional<std::int64_t> BuildingId;
  std::optional<std::int64_t> DefinitionId;
  std::string BuildingName;
  std::int32_t PlayerLevel = 0;
  // A parameter only; the core event log leaves it out.
  std::string Rarity;

  static constexpr LogSlots Slots{.V1 = "BuildingId", .V2 = "DefinitionId", .V4 = "PlayerLevel", .S1 = "BuildingName"};
};
BOOST_DESCRIBE_STRUCT(ClaimConstructionAssignmentAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (BuildingId, DefinitionId, BuildingName, PlayerLevel, Rarity))

struct ConstructionStageCompletedAnalyticsEvent
    : LumexEvent<ConstructionStageCompletedAnalyticsEvent, "construction_stage_completed", "ConstructionGroup"> {
  static constexpr std::string_view LogAction = "ConstructionStageCompleted";

  std::string ConstructionName;
  std::int64_t ConstructionId = 0;
  std::int64_t DefinitionId = 0;
  std::int64_t StageIndex = 0;
  std::int32_t PlayerLevel = 0;
  std::string Rarity;

  static constexpr LogSlots Slots{
      .V1 = "ConstructionId", .V2 = "StageIndex", .V3 = "DefinitionId", .V4 = "PlayerLevel", .S1 = "ConstructionName"};
};
BOOST_DESCRIBE_STRUCT(ConstructionStageCompletedAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (ConstructionName, ConstructionId, DefinitionId, StageIndex, PlayerLevel, Rarity))

struct CreateConstructionAssignmentAnalyticsEvent
    : LumexEvent<CreateConstructionAssignmentAnalyticsEvent, "CreateConstructionAssignment", "ConstructionGroup"> {
  static constexpr std::string_view Category = "Core";

  std::int64_t ConstructionId = 0;
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;
  std::int32_t PlayerLevel = 0;
};
BOOST_DESCRIBE_STRUCT(CreateConstructionAssignmentAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (ConstructionId, TrainId, TrainDefinitionId, PlayerLevel))

}  // namespace Tavrin::Lumex
