/*
 * Checks a train's trip from sending to release, along with its timing and the price of cutting it
 * short. A trip is recorded twice, as an entry in the destination's map under the train's id and
 * as AssigneeData on the train. CreateAssignment writes both, MoveStopTime changes both, and
 * ReleaseAssignment moves the train's copy to PreviousAssigneeData. The current time is passed in,
 * so the tests step through a trip by adding to Noon.
 */
#include "model/assignment/trip.h"

#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "model/mine/mine.h"

namespace Tavrin::Lumex {
namespace {

const DateTime Noon = DateTime::FromDate(2027, 1, 4, 12);

// The least a destination needs here: a type name, an id and its trips, which TripsOf hands to the
// trip functions. It borrows Mine's type name, so its trips count as mine trips.
struct Depot {
  static constexpr std::string_view DestinationType = Mine::DestinationType;
  // The type is qualified because the member takes the same name inside the struct.
  Tavrin::Id Id = 70;
  Assignments Assignment;
};

Train MakeTrain(Id id) {
  Train train;
  train.Id = id;
  return train;
}

TEST(SpeedupPrice, CostsAUnitPerThirtySecondsAndNeverPaysThePlayer) {
  struct Case {
    double seconds;
    std::int32_t amount;
  };
  // Part units are rounded up, so 1 s costs 1 and 31 s costs 2. A day costs 2878 and not 86400 /
  // 30 = 2880, so the rate lies slightly below one unit per thirty seconds. Infinity and NaN need
  // handling before the conversion to an integer, which is undefined for a double that does not
  // fit.
  const std::vector<Case> cases{
      {0, 0},
      {1, 1},
      {30, 1},
      {31, 2},
      {60, 2},
      {3600, 120},
      {86400, 2878},
      // A finish already passed is free rather than a refund.
      {-10, 0},
      {-60, 0},
      {-1e12, 0},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
      {std::nan(""), 0},
  };
  for (const Case& each : cases) {
    const SpeedupResult price = GetSpeedupPrice(each.seconds);
    EXPECT_EQ(price.Amount, each.amount) << each.seconds;
    EXPECT_EQ(price.CurrencyDefinitionId, 9);
  }
}

TEST(SpeedupPrice, NarrowsProductionSecondsToSinglePrecision) {
  // This time lies just above a price step: as a double it rounds up to 100, while the nearest
  // float, about 2972.9729, falls below the step and costs 99. GetSpeedupPriceUntil gives the
  // float result and the timer overload the double one, so they are not interchangeable.
  const TimeSpan left = TimeSpan::FromSeconds(2972.973);
  EXPECT_EQ(GetSpeedupPrice(2972.973).Amount, 100);
  EXPECT_EQ(GetSpeedupPrice(AssignmentTimerData{.StopJourneyTime = Noon + left}, Noon).Amount, 100);
  EXPECT_EQ(GetSpeedupPriceUntil(Noon + left, Noon).Amount, 99);
}

TEST(TripTiming, ScalesEveryPartAlikeAndRoundsToTheMillisecond) {
  const TripTimes times{.OnRailsTime = 4, .SumTime = 10};
  AssignmentTimerData timer = TimeTrip(times, {}, Noon);
  EXPECT_EQ(timer.OnRailsTime, 4);
  EXPECT_EQ(timer.StopDestinationTime, 2);
  EXPECT_EQ(timer.StopJourneyTime - timer.StartJourneyTime, TimeSpan::FromSeconds(10));

  // Double speed halves the rails, the stop and the whole trip together, so the parts still add
  // up: 2 + 1 + 2 = 5.
  timer = TimeTrip(times, {.SpeedMultiplier = 2}, Noon);
  EXPECT_EQ(timer.OnRailsTime, 2);
  EXPECT_EQ(timer.StopDestinationTime, 1);
  EXPECT_EQ(timer.StopJourneyTime - Noon, TimeSpan::FromSeconds(5));

  // 1.2345 s is 1234.5 ms, so truncating would give 1234 where rounding gives 1235.
  timer = TimeTrip({.SumTime = 1.2345F}, {}, Noon);
  EXPECT_EQ(timer.StopJourneyTime - Noon, TimeSpan::FromMilliseconds(1235));
}

TEST(Trip, SendLinksTrainAndDestinationToOneTimer) {
  Depot mine;
  Train train = MakeTrain(5);
  train.PreviousAssigneeData = AssigneeData{.DestinationId = 1};
  const CreateAssignmentResult result = CreateAssignment(TripsOf(mine), train, {.OnRailsTime = 4, .SumTime = 10}, {},
                                                         MakeCurrencyReward(3, "Coal", 7), true, Noon);
  ASSERT_FALSE(result.HasError());
  ASSERT_TRUE(mine.Assignment.contains(5));
  // The result carries the same trip that was stored, and the train's timer below has to equal it
  // too.
  EXPECT_EQ(mine.Assignment.at(5), *result.Assignment);
  EXPECT_EQ(result.Assignment->TrainId, 5);
  EXPECT_EQ(result.Assignment->Id, 0);
  ASSERT_TRUE(train.AssigneeData);
  EXPECT_EQ(train.AssigneeData->DestinationType, "Mine");
  EXPECT_EQ(train.AssigneeData->DestinationId, 70);
  EXPECT_EQ(train.AssigneeData->TimerData, result.Assignment->TimerData);
  // Sending a train drops the record of its previous trip.
  EXPECT_FALSE(train.PreviousAssigneeData);

  // Back but not claimed: still busy.
  const DateTime later = Noon + TimeSpan::FromHours(1);
  EXPECT_EQ(CreateAssignment(TripsOf(mine), train, {}, {}, {}, true, later).Error,
            "Train with id 5 is already assigned");
  // The refused second send must leave the first trip as it was, not overwrite it with the empty
  // times passed above.
  EXPECT_EQ(mine.Assignment.at(5), *result.Assignment);
}

TEST(Trip, AStopTimeOfNowHasEnded) {
  Train train = MakeTrain(1);
  train.AssigneeData = AssigneeData{.IsClaimable = true, .TimerData = {.StopJourneyTime = Noon}};
  // An unclaimed trip keeps the train busy after its stop time, but one that is not claimable ends
  // exactly at that time: it is active one tick before Noon and over at Noon.
  EXPECT_TRUE(train.HasActiveAssignment(Noon));
  train.AssigneeData->IsClaimable = false;
  EXPECT_FALSE(train.HasActiveAssignment(Noon));
  EXPECT_TRUE(train.HasActiveAssignment(Noon - TimeSpan::FromTicks(1)));
  EXPECT_FALSE(MakeTrain(2).HasActiveAssignment(Noon));
}

TEST(Trip, PreReleaseCheckRefusesARunningTripOrAnIdleTrain) {
  Depot mine;
  Train train = MakeTrain(5);
  ASSERT_FALSE(CreateAssignment(TripsOf(mine), train, {.SumTime = 10}, {}, {}, true, Noon).HasError());

  // At Noon the ten-second trip has just begun, so release is refused; ten seconds later the stop
  // time equals now, which already counts as ended.
  EXPECT_EQ(PreReleaseAssignmentCheck(TripsOf(mine), train, Noon).Error, "Destination with id 70 is still assigned");
  EXPECT_FALSE(PreReleaseAssignmentCheck(TripsOf(mine), train, Noon + TimeSpan::FromSeconds(10)).HasError());

  // An active train without an entry here passes.
  Depot elsewhere{.Id = 71};
  EXPECT_FALSE(PreReleaseAssignmentCheck(TripsOf(elsewhere), train, Noon).HasError());

  ReleaseAssignment(TripsOf(mine), train);
  EXPECT_EQ(PreReleaseAssignmentCheck(TripsOf(mine), train, Noon + TimeSpan::FromHours(1)).Error,
            "Train with id 5 is not assigned");
}

TEST(Trip, ReleaseKeepsTheTripAsThePreviousOne) {
  Depot mine;
  Train train = MakeTrain(5);
  ASSERT_FALSE(CreateAssignment(TripsOf(mine), train, {.SumTime = 10}, {}, {}, true, Noon).HasError());
  // Copied before the release, which empties the train's AssigneeData.
  const AssigneeData sent = *train.AssigneeData;

  // Releasing at a destination without an entry still frees the train.
  Depot elsewhere{.Id = 71};
  ReleaseAssignment(TripsOf(elsewhere), train);
  EXPECT_FALSE(train.AssigneeData);
  EXPECT_EQ(train.PreviousAssigneeData, sent);
  // Release removes the entry from the destination it is given and no other, so the mine still
  // holds this trip.
  EXPECT_TRUE(mine.Assignment.contains(5));
}

TEST(Trip, FindsOnlyATripOfThisKindAndDestination) {
  Depot mine;
  Train train = MakeTrain(5);
  ASSERT_FALSE(CreateAssignment(TripsOf(mine), train, {.SumTime = 10}, {}, {}, true, Noon).HasError());
  EXPECT_NE(FindTripOf(TripsOf(mine), train), nullptr);

  // The mine's map still has an entry for train 5, so the null result shows that the train's own
  // record must also name this kind of destination.
  train.AssigneeData->DestinationType = "Refinery";
  EXPECT_EQ(FindTripOf(TripsOf(mine), train), nullptr);
}

TEST(Trip, SpeedUpMovesBothCopiesOfTheStopTime) {
  Depot mine;
  Train train = MakeTrain(5);
  ASSERT_FALSE(CreateAssignment(TripsOf(mine), train, {.SumTime = 100}, {}, {}, false, Noon).HasError());
  // If one copy kept the old time, the train and its destination would disagree on whether the
  // trip has ended.
  MoveStopTime(TripsOf(mine), train, Noon);
  EXPECT_EQ(mine.Assignment.at(5).TimerData.StopJourneyTime, Noon);
  EXPECT_EQ(train.AssigneeData->TimerData.StopJourneyTime, Noon);
}

TEST(Trip, DestinationTripsAreStoredByTrainId) {
  Depot mine;
  Train train = MakeTrain(12);
  ASSERT_FALSE(CreateAssignment(TripsOf(mine), train, {.SumTime = 10}, {}, {}, true, Noon).HasError());
  const std::string json = ToJson(mine.Assignment);
  // The key is the train's id written as text, as JSON object keys are strings; the trip's own Id
  // stays 0 and cannot serve to find it.
  EXPECT_THAT(json, testing::StartsWith(R"({"12":{"Id":0,"TrainId":12,)"));
  EXPECT_EQ(FromJson<Assignments>(json), mine.Assignment);
}

}  // namespace
}  // namespace Tavrin::Lumex
