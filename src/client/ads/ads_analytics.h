// What advertising reports: a rewarded video watched to the end, and an interstitial shown and closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

struct AdSuccessAnalyticsEvent : LumexEvent<AdSuccessAnalyticsEvent, "Rewarded", "Ads"> {
  static constexpr std::string_view Category = "Payments";

  std::string Placement;
  std::int64_t PlayerLevel = 0;
};
BOOST_DESCRIBE_STRUCT(AdSuccessAnalyticsEvent, (Kestro::AAnalyticsEvent), (Placement, PlayerLevel))

// What the events of an interstitial shown and closed hold: the two differ in their name only.
struct InterstitialEventData {
  std::string Placement;
  std::string PlacementSource;
};
BOOST_DESCRIBE_STRUCT(InterstitialEventData, (), (Placement, PlacementSource))

struct InterstitialDisplayAnalyticsEvent : LumexEvent<InterstitialDisplayAnalyticsEvent, "InterstitialStart", "Ads">,
                                           InterstitialEventData {
  static constexpr std::string_view Category = "Payments";
};
BOOST_DESCRIBE_STRUCT(InterstitialDisplayAnalyticsEvent, (Kestro::AAnalyticsEvent, InterstitialEventData), ())

struct InterstitialCloseAnalyticsEvent : LumexEvent<InterstitialCloseAnalyticsEvent, "InterstitialClose", "Ads">,
                                         InterstitialEventData {
  static constexpr std::string_view Category = "Payments";
};
BOOST_DESCRIBE_STRUCT(InterstitialCloseAnalyticsEvent, (Kestro::AAnalyticsEvent, InterstitialEventData), ())

}  // namespace Tavrin::Lumex
