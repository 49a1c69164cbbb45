// The events that the refinery service and its creator send.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

// What the events of a train sent to, or claimed at, a refinery hold: the two differ in their name only.
struct RefineryTrainEventData {
  std::int64_t RefineryId = 0;
  std::int64_t RefineryDefinitionId = 0;
  std::int64_t TrainId = 0;
  std::int64_t TrainDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(RefineryTrainEventData, (), (RefineryId, RefineryDefinitionId, TrainId, TrainDefinitionId))

// A delivery or pick-up train sent to a refinery.
using CreateRefineryAssignmentAnalyticsEvent =
    LumexDataEvent<"CreateRefineryAssignment", "RefineryGroup", RefineryTrainEventData>;

// A delivery or pick-up train claimed at a refinery.
using ClaimRefineryAssignmentAnalyticsEvent =
    LumexDataEvent<"ClaimRefineryAssignment", "RefineryGroup", RefineryTrainEventData>;

struct DeleteRefineryAnalyticsEvent : LumexEvent<DeleteRefineryAnalyticsEvent, "DeleteRefinery", "RefineryGroup"> {
  std::int64_t RefineryId = 0;
};
BOOST_DESCRIBE_STRUCT(DeleteRefineryAnalyticsEvent, (Kestro::AAnalyticsEvent), (RefineryId))

// A refinery made on a map. Nothing sends it: the creator tells of refineries through their trips and claims.
struct CreateRefineryAnalyticsEvent : LumexEvent<CreateRefineryAnalyticsEvent, "CreateRefinery", "RefineryGroup"> {
  std::int64_t RefineryId = 0;
  std::int64_t RefineryDefinitionId = 0;
  std::string RefineryName;
  std::int64_t MapId = 0;
};
BOOST_DESCRIBE_STRUCT(CreateRefineryAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (RefineryId, RefineryDefinitionId, RefineryName, MapId))

// A refinery unlocked. Nothing sends it either.
struct UnlockRefineryAnalyticsEvent : LumexEvent<UnlockRefineryAnalyticsEvent, "UnlockRefinery", "RefineryGroup"> {
  std::int64_t RefineryId = 0;
  std::int64_t RefineryDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(UnlockRefineryAnalyticsEvent, (Kestro::AAnalyticsEvent), (RefineryId, RefineryDefinitionId))

}  // namespace Tavrin::Lumex
