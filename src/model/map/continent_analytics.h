// The continent's analytics events: a map made active, and a mini-zone opened. Both go to the core event log under
// the publisher's category.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

// Spelled as the event log has always filed it.
struct SelectMapAnalyticsEvent : LumexEvent<SelectMapAnalyticsEvent, "SelectMap", "ConstructionGroup"> {
  static constexpr std::string_view Category = "Core";

  Id MapId = 0;
  std::int32_t PlayerLevel = 0;
  std::string MapName;

  static constexpr LogSlots Slots{.V1 = "MapId", .V4 = "PlayerLevel"};
};
BOOST_DESCRIBE_STRUCT(SelectMapAnalyticsEvent, (Kestro::AAnalyticsEvent), (MapId, PlayerLevel, MapName))

// No rule opens a mini-zone on its own yet: construction sites open theirs through the map.
struct UnlockMinizoneAnalyticsEvent : LumexEvent<UnlockMinizoneAnalyticsEvent, "UnlockMinizone", "ContinentGroup"> {
  static constexpr std::string_view Category = "Core";

  std::string ZoneName;
  std::string MiniZoneName;
};
BOOST_DESCRIBE_STRUCT(UnlockMinizoneAnalyticsEvent, (Kestro::AAnalyticsEvent), (ZoneName, MiniZoneName))

}  // namespace Tavrin::Lumex
