// The analytics event that a building's screen sends after a successful upgrade.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "kernel/log/analytics_event.h"

namespace Tavrin::Lumex {

// Carries the upgrade in two forms: the described fields under their own names, and the numbered
// slots that ToInternalEvent fills.
struct UpgradeBuildingAnalyticsEvent : Kestro::AnalyticsEventOf<UpgradeBuildingAnalyticsEvent> {
  static constexpr const char* Name = "building_upgraded";

  std::string BuildingName;
  std::int64_t BuildingId = 0;
  std::int64_t Level = 0;
  // What the new level holds, for buildings that hold resources.
  std::optional<std::int32_t> Capacity;
  std::int32_t AmountSpent = 0;
  std::int32_t PlayerLevel = 0;

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    // The slots have no names of their own, so their order gives the values their meaning.
    // Building 12 raised to level 5 for 300 by a player of level 20 gives V1 = 12, V2 = 5, V3 =
    // 300 and V4 = 20. Capacity has no slot here.
    return Kestro::InternalAnalyticsEvent{.Category = "Destinations",
                                          .Subcategory = "Base",
                                          .Action = "BuildingUpgraded",
                                          .V1 = BuildingId,
                                          .V2 = Level,
                                          .V3 = AmountSpent,
                                          .V4 = PlayerLevel,
                                          .S1 = BuildingName,
                                          .S4 = SessionId};
  }
};
// Code that reads the fields through Boost.Describe sees only those listed here, so a new field
// must be added to the list too.
BOOST_DESCRIBE_STRUCT(UpgradeBuildingAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (BuildingName, BuildingId, Level, Capacity, AmountSpent, PlayerLevel))

}  // namespace Tavrin::Lumex
