// The client's dispatching centre over the real road: loaded once, kept by the local take and free, and before each
// question cleared of expired free dispatchers and of trips that ended without a claim, as the server would.
#include <gmock/gmock.h>

#include "support/client_world.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::int32_t Permanent = 0;
constexpr std::int32_t Hourly = 1;

class DispatcherApi : public testing::Test, public Testing::ClientWorld {
 protected:
  DispatcherApi() {
    // The second dispatcher lasts an hour from when it was obtained.
    TrainDispatchingCenterDefinition center = *world.definitions.Find<TrainDispatchingCenterDefinition>(400);
    center.Dispatchers[Hourly].PurchaseOptions = {
        {.ExpirationType = ExpirationType::Temporary, .ExpirationTimeMinutes = 60}};
    world.definitions.Put(center);
    dispatcherApi.SetDispatcherCentreChanged([this] { ++changes; });
  }

  Id TrainAt(int index) const { return world.trainIds.at(static_cast<std::size_t>(index)); }

  // Puts the train on a trip in the client's copy that ends after that many minutes, and gives it the dispatcher.
  void Send(int index, std::int32_t dispatcher, int minutes, bool claimable) {
    const DateTime now = world.clock.UtcNow();
    trains.Find(TrainAt(index))->AssigneeData =
        AssigneeData{.DestinationType = "Mine",
                     .DestinationId = 1,
                     .IsClaimable = claimable,
                     .TimerData = {.StartJourneyTime = now, .StopJourneyTime = now + TimeSpan::FromMinutes(minutes)}};
    trains.Center.DispatcherAt(dispatcher)->Assign(TrainAt(index));
  }

  void Pass(int minutes) { world.clock.Advance(TimeSpan::FromMinutes(minutes)); }

  int changes = 0;
  Tavrin::Testing::ReportedErrors errors;
};

TEST_F(DispatcherApi, LoadsTheServersCentreAndKeepsItWhenALoadIsRefused) {
  EXPECT_EQ(ToJson(dispatcherApi.TrainDispatchingCenter()), ToJson(*world.centers.GetAll().at(0)));
  EXPECT_EQ(dispatcherApi.GetDispatchersCount(), (DispatcherCounts{.Occupied = 0, .Total = 2}));

  trains.Center.ObtainedDispatchers.pop_back();
  world.session.ActiveContinentId = 12;
  EXPECT_FALSE(dispatcherApi.Load().Result().HasError());
  EXPECT_THAT(errors.Take(), ElementsAre(testing::HasSubstr("dispatching centre")));
  EXPECT_EQ(dispatcherApi.TrainDispatchingCenter().ObtainedDispatchers.size(), 1U);
  EXPECT_EQ(changes, 0);
}

TEST_F(DispatcherApi, AFreeDispatcherThatExpiredLeavesTheCopyButATakenOneStaysUntilItsTripIsOver) {
  Send(0, Permanent, 30, true);
  Pass(61);
  // The hourly one was free when it expired.
  EXPECT_EQ(dispatcherApi.GetDispatchersCount(), (DispatcherCounts{.Occupied = 1, .Total = 1}));
  EXPECT_FALSE(dispatcherApi.HasAvailableDispatcher());
  EXPECT_THAT(dispatcherApi.GetDispatchedTrainIds(), ElementsAre(TrainAt(0)));
  // The server's table keeps it.
  EXPECT_EQ(world.centers.GetAll().at(0)->ObtainedDispatchers.size(), 2U);
  EXPECT_THAT(errors.Take(), IsEmpty());
}

TEST_F(DispatcherApi, ATakenDispatcherThatExpiredGoesOnceItsTripNeedsItNoMore) {
  struct Case {
    const char* name;
    int tripMinutes;
    bool claimable;
    DispatcherCounts after;
  };
  for (const Case& each : {
           // Still running at the expiry.
           Case{"running", 120, true, {.Occupied = 1, .Total = 2}},
           // Ended, its claim waiting.
           Case{"waiting for its claim", 30, true, {.Occupied = 1, .Total = 2}},
           // Ended without a claim to wait for.
           Case{"over without a claim", 30, false, {.Occupied = 0, .Total = 1}},
       }) {
    SCOPED_TRACE(each.name);
    LoadAll();
    Send(1, Hourly, each.tripMinutes, each.claimable);
    Pass(61);
    EXPECT_EQ(dispatcherApi.GetDispatchersCount(), each.after);
    world.clock.Advance(TimeSpan::FromMinutes(-61));
  }
  // Claimed and freed: the next question drops it.
  LoadAll();
  Send(1, Hourly, 30, true);
  Pass(61);
  ASSERT_FALSE(dispatcherApi.ReleaseDispatcher({.TrainId = TrainAt(1)}).HasError());
  EXPECT_EQ(dispatcherApi.GetDispatchersCount(), (DispatcherCounts{.Occupied = 0, .Total = 1}));
}

TEST_F(DispatcherApi, ATripThatEndedWithoutAClaimFreesItsDispatcherBeforeTheQuestions) {
  Send(0, Permanent, 10, false);
  Send(1, Hourly, 40, true);
  EXPECT_THAT(dispatcherApi.GetDispatchedTrainIds(), ElementsAre(TrainAt(0), TrainAt(1)));
  EXPECT_FALSE(dispatcherApi.HasAvailableDispatcher());
  Pass(11);
  EXPECT_THAT(dispatcherApi.GetDispatchedTrainIds(), ElementsAre(TrainAt(1)));
  EXPECT_TRUE(dispatcherApi.HasAvailableDispatcher());
  // A train the copy does not know keeps its dispatcher.
  trains.Center.DispatcherAt(Permanent)->Assign(999);
  EXPECT_EQ(dispatcherApi.GetDispatchersCount(), (DispatcherCounts{.Occupied = 2, .Total = 2}));
  // Local steps change the copy, not the centre's watchers.
  EXPECT_EQ(changes, 0);
}

TEST_F(DispatcherApi, ASendWhileEveryDispatcherIsOutIsRefusedBeforeItReachesTheServer) {
  const Id mine = mineApi.Mines().All().at(0).Id;
  Send(0, Permanent, 10, false);
  Send(1, Hourly, 40, true);
  const std::string before = ToJson(world.trains.GetAll());

  EXPECT_EQ(mineApi.CreateAssignment(TrainAt(2), mine).Result().Error,
            NoFreeDispatchers(dispatcherApi.TrainDispatchingCenter().Id));
  EXPECT_EQ(ToJson(world.trains.GetAll()), before);

  // A trip that ended without a claim gives its dispatcher back, as on the server.
  Pass(11);
  const Result sent = mineApi.CreateAssignment(TrainAt(2), mine).Result();
  EXPECT_FALSE(sent.HasError()) << sent.Error;
}

TEST_F(DispatcherApi, TheLocalTakeAndFreeRaiseTheChangeAlsoWhenNoDispatcherMatched) {
  EXPECT_FALSE(dispatcherApi.AssignTrainDispatcher({.DisptacherDefinitionIndex = 5, .TrainId = TrainAt(0)}).HasError());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(trains.Center.DispatcherAt(Permanent)->IsAvailable());
  EXPECT_FALSE(
      dispatcherApi.AssignTrainDispatcher({.DisptacherDefinitionIndex = Hourly, .TrainId = TrainAt(0)}).HasError());
  EXPECT_EQ(trains.Center.DispatcherAt(Hourly)->TrainId, TrainAt(0));
  EXPECT_FALSE(dispatcherApi.ReleaseDispatcher({.TrainId = TrainAt(0)}).HasError());
  EXPECT_TRUE(trains.Center.DispatcherAt(Hourly)->IsAvailable());
  EXPECT_EQ(changes, 3);

  // A send through a destination's mirror takes its dispatcher the same way.
  const Id mine = mineApi.Mines().All().at(0).Id;
  ASSERT_FALSE(mineApi.CreateAssignment(TrainAt(0), mine).Result().HasError());
  EXPECT_EQ(changes, 4);
  EXPECT_THAT(dispatcherApi.GetDispatchedTrainIds(), ElementsAre(TrainAt(0)));
}

TEST_F(DispatcherApi, APurchaseAddsOrLengthensADispatcherServingTheTrainTheServerNames) {
  trains.Center.ObtainedDispatchers.pop_back();
  Pass(5);
  dispatcherApi.AddDispatcherByPurchases(
      {{.DefinitionId = 999, .DispatcherDefinitionIndex = Hourly},
       {.DefinitionId = 400, .DispatcherDefinitionIndex = Hourly, .ExistingAssignmentTrainId = TrainAt(1)}});
  ASSERT_EQ(trains.Center.ObtainedDispatchers.size(), 2U);
  const TrainDispatcher& bought = *trains.Center.DispatcherAt(Hourly);
  EXPECT_EQ(bought.TrainId, TrainAt(1));
  EXPECT_EQ(bought.ObtainedAt, world.clock.UtcNow());
  EXPECT_EQ(dispatcherApi.GetClosestDispatcherExpiration(), world.clock.UtcNow() + TimeSpan::FromMinutes(60));
  EXPECT_EQ(changes, 0);
}

TEST_F(DispatcherApi, TheClosestExpirationAndTheLocalStepsWithoutDefinitions) {
  // Both permanent: none expires.
  TrainDispatchingCenterDefinition center = *world.definitions.Find<TrainDispatchingCenterDefinition>(400);
  center.Dispatchers[Hourly].PurchaseOptions = {{.ExpirationType = ExpirationType::Permanent}};
  world.definitions.Put(center);
  EXPECT_EQ(dispatcherApi.GetClosestDispatcherExpiration(), DateTime::MaxValue());
  trains.Center.ObtainedDispatchers.clear();
  EXPECT_EQ(dispatcherApi.GetClosestDispatcherExpiration(), DateTime::MaxValue());

  // A dispatcher without a definition answers at once, and stays.
  LoadAll();
  trains.Center.DispatcherAt(Hourly)->DefinitionIndex = 7;
  EXPECT_EQ(dispatcherApi.GetClosestDispatcherExpiration(), DateTime::MinValue());
  EXPECT_EQ(dispatcherApi.GetDispatchersCount().Total, 2);
  EXPECT_THAT(errors.Take(), ElementsAre(testing::HasSubstr("Dispatcher with index 7 doesn't exist"),
                                         testing::HasSubstr("Dispatcher with index 7 doesn't exist")));

  // Without the centre's definition nothing is dropped, and no dispatcher expires.
  trains.Center.Definition = 401;
  Pass(600);
  EXPECT_EQ(dispatcherApi.GetClosestDispatcherExpiration(), DateTime::MaxValue());
  EXPECT_EQ(dispatcherApi.GetDispatchersCount().Total, 2);
  EXPECT_THAT(errors.Take(),
              ElementsAre(testing::HasSubstr("Dispatching center definition with id 401 doens't exist"),
                          testing::HasSubstr("Dispatching center definition with id 401 doens't exist")));
}

}  // namespace
}  // namespace Tavrin::Lumex
