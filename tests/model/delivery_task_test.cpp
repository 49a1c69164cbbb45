/*
 * Checks how the cargo of trips moves from under way to booked on a delivery task, how much one
 * train may load, and how stations and construction sites survive storage. A fixed noon replaces
 * the clock, so whether a trip has ended depends on its stop time alone. The booking test is one
 * running sequence on the same task and trips, so its steps can't be reordered.
 */
#include "model/quest_station/delivery_task.h"

#include <gtest/gtest.h>

#include "base/json/json.h"
#include "model/construction/construction.h"
#include "model/quest_station/quest_station.h"

namespace Tavrin::Lumex {
namespace {

const DateTime Noon = DateTime::FromDate(2027, 1, 4, 12);

Assignment Trip(Id trainId, std::int32_t cargo, DateTime stop, bool claimable = false) {
  Assignment trip{.TrainId = trainId, .RewardTable = MakeCurrencyReward(3, "Coal", cargo), .IsClaimable = claimable};
  trip.TimerData.StopJourneyTime = stop;
  return trip;
}

TEST(DeliveryTask, BooksEndedTripsOnceAndCountsOnlyTravellingOnesAsUnderWay) {
  // The 9 is deliberately stale: the progress call replaces it with the cargo still travelling.
  DeliveryTask task{.CurrentProgress = 1, .IncomingAmount = 9};
  Assignments trips;
  trips.insert_or_assign(1, Trip(1, 2, Noon - TimeSpan::FromSeconds(5)));
  // Its stop is the moment itself, which counts as arrived.
  trips.insert_or_assign(2, Trip(2, 3, Noon));
  trips.insert_or_assign(3, Trip(3, 4, Noon + TimeSpan::FromSeconds(5)));
  // Claimable trips are neither booked nor under way.
  trips.insert_or_assign(4, Trip(4, 7, Noon - TimeSpan::FromSeconds(5), true));

  EXPECT_EQ(GetTaskAssignmentProgress(trips, Noon), 4);
  // Reading the progress also books: 1 + 2 + 3 = 6, and both ended trips leave the map. That
  // removal is why the second read below gives 6 again.
  EXPECT_EQ(GetCurrentTaskProgress(task, trips, Noon), 6);
  EXPECT_EQ(task, (DeliveryTask{.CurrentProgress = 6, .IncomingAmount = 4}));
  EXPECT_EQ(trips.size(), 2U);
  EXPECT_TRUE(trips.contains(3) && trips.contains(4));
  EXPECT_EQ(GetCurrentTaskProgress(task, trips, Noon), 6);
  EXPECT_EQ(task.IncomingAmount, 4);

  // Train 99 has no trip, so nothing is added; train 3 adds its cargo, 4 + 4 = 8.
  IncreaseTaskProgress(task, trips, 99);
  EXPECT_EQ(task.IncomingAmount, 4);
  IncreaseTaskProgress(task, trips, 3);
  EXPECT_EQ(task.IncomingAmount, 8);
}

TEST(DeliveryTask, AFillIsTheLeastOfWhatIsMissingCargoAndBalanceAndNeverNegative) {
  struct Case {
    std::int32_t Amount, Booked, Cargo;
    std::int64_t Balance;
    std::int32_t Fill;
  };
  // In the first row 60 are missing, 50 fit and 30 are owned, so 30. In the fifth, 10 - 14 is
  // negative and gives 0.
  for (const Case& each : {Case{100, 40, 50, 30, 30}, Case{100, 100, 50, 30, 0}, Case{10, 3, 5, 2, 2},
                           Case{10, 3, 5, 9, 5}, Case{10, 14, 5, 9, 0}, Case{10, 0, 5, -3, 0}}) {
    EXPECT_EQ(DeliveryFill(each.Amount, each.Booked, each.Cargo, each.Balance), each.Fill)
        << each.Amount << " " << each.Booked << " " << each.Cargo << " " << each.Balance;
  }
}

TEST(DeliveryTask, StationsAndSitesAreStoredWithTheirTaskAndKnowTheirVisitedKeys) {
  QuestStation station{.Id = 42, .DefinitionId = 701, .CurrentQuestTask = CurrentQuestTask{.DefinitionIndex = 2}};
  EXPECT_EQ(GetVisitedKey(station), "QuestStation_42_WasVisited");
  const auto stored = ParseJson(ToJson(station)).as_object();
  EXPECT_FALSE(stored.contains("DestinationType"));
  EXPECT_EQ(stored.at("CurrentQuestTask").at("DefinitionIndex").as_int64(), 2);
  EXPECT_EQ(FromJson<QuestStation>(ToJson(station)), station);
  // A completed station has no task and has delivered nothing.
  station.CurrentQuestTask.reset();
  EXPECT_EQ(GetCurrentTaskProgress(station, Noon), 0);

  const Construction site{.Id = 42, .DefinitionId = 801};
  EXPECT_EQ(GetVisitedKey(site), "Construction_42_WasVisited");
  EXPECT_EQ(FromJson<Construction>(ToJson(site)), site);
  EXPECT_EQ(ConstructionDefinition().AdWatchStatistic.DefinitionId, AdWatchStatisticId);
  EXPECT_TRUE(ConstructionDefinition().OnCompletedStatistic.IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
