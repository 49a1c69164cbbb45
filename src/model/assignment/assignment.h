// A train's trip to a destination: the same records and steps serve every destination kind that takes trains. The
// destination keeps an `Assignment` per train, the train keeps its side as `AssigneeData`; both carry equal timers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"

namespace Tavrin::Lumex {

// How a speed-up or another early finish is paid: with currency, or with a rewarded video.
enum class PaidBy { Currency, Video };

struct AssignmentTimerData {
  DateTime StartJourneyTime;
  // The trip is over, the train back, at this moment; it alone decides whether the trip has ended.
  DateTime StopJourneyTime;
  // Seconds, already scaled by the multipliers.
  float OnRailsTime = 0;
  float StopDestinationTime = 0;

  // The moment itself counts as ended.
  bool HasEnded(DateTime now) const { return StopJourneyTime <= now; }

  friend bool operator==(const AssignmentTimerData&, const AssignmentTimerData&) = default;
};
BOOST_DESCRIBE_STRUCT(AssignmentTimerData, (), (StartJourneyTime, StopJourneyTime, OnRailsTime, StopDestinationTime))

// The train's side of a trip.
struct AssigneeData {
  std::string DestinationType;
  Id DestinationId = 0;
  bool IsClaimable = false;
  AssignmentTimerData TimerData;

  bool HasAssignmentEnded(DateTime now) const { return TimerData.HasEnded(now); }

  friend bool operator==(const AssigneeData&, const AssigneeData&) = default;
};
BOOST_DESCRIBE_STRUCT(AssigneeData, (), (DestinationType, DestinationId, IsClaimable, TimerData))

// The destination's side of a trip.
struct Assignment {
  Tavrin::Id Id = 0;
  Tavrin::Id TrainId = 0;
  // What the trip yields.
  Lumex::RewardTable RewardTable;
  AssignmentTimerData TimerData;
  bool IsClaimable = false;

  bool HasAssignmentEnded(DateTime now) const { return TimerData.HasEnded(now); }

  friend bool operator==(const Assignment&, const Assignment&) = default;
};
BOOST_DESCRIBE_STRUCT(Assignment, (), (Id, TrainId, RewardTable, TimerData, IsClaimable))

// A destination's trips, keyed by train id.
using Assignments = OrderedMap<Id, Assignment>;

// Where a destination's trip times come from, in seconds: the whole trip, and one way on the rails.
struct TripTimes {
  float OnRailsTime = 0;
  float SumTime = 0;

  float StopDestinationTime() const { return SumTime - (OnRailsTime + OnRailsTime); }
};

// The price of finishing at once. Claims that paid nothing answer an empty one.
struct SpeedupResult {
  Id CurrencyDefinitionId = 0;
  std::int32_t Amount = 0;

  friend bool operator==(const SpeedupResult&, const SpeedupResult&) = default;
};
BOOST_DESCRIBE_STRUCT(SpeedupResult, (), (CurrencyDefinitionId, Amount))

inline constexpr Id SpeedupCurrencyId = 9;

// About one unit of currency 9 per 30 seconds left, rounded up, and never less than nothing: a trip that is already
// over costs 0. The forms differ only in how they take the time left.
SpeedupResult GetSpeedupPrice(double secondsLeft);
SpeedupResult GetSpeedupPrice(const AssignmentTimerData& timer, DateTime now);
// Production finish times, whose seconds are taken in single precision first.
SpeedupResult GetSpeedupPriceUntil(DateTime finish, DateTime now);

// The price of a speed-up as the teller takes it; a finish already passed costs nothing.
Price SpeedupCost(const SpeedupResult& price);

}  // namespace Tavrin::Lumex
