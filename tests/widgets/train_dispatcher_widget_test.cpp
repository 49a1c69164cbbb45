// The dispatcher panel over the client's trains and the answers of its dispatching centre: its look, its counts, and
// the refresh it makes itself when the earliest trip arrives.
#include "widgets/controls/train_dispatcher_widget.h"

#include <gmock/gmock.h>

#include "state_hub.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id MineId = 7;

struct DispatcherWidgetTest : testing::Test {
  DispatcherWidgetTest() {
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
    // Three permanent dispatchers.
    TrainDispatchingCenterDefinition center{.Id = 400, .DefinitionId = 400};
    center.Dispatchers.assign(
        3, TrainDispatcherDefinition{.PurchaseOptions = {{.ExpirationType = ExpirationType::Permanent}}});
    definitions.Put(center);
    trains.Center.Definition = 400;
    for (std::int32_t index = 0; index < 3; ++index) {
      trains.Center.ObtainedDispatchers.push_back({.DefinitionIndex = index, .Purchases = {{.PurchaseIndex = 0}}});
    }
    for (Id id = 1; id <= 3; ++id) {
      trains.Trains.insert_or_assign(id, Train{.Id = id});
    }
    auto& panel = ui.loop.Instantiate("DispatcherPanelFixture", &ui.canvas);
    ui.Frames();
    widget = &panel.Require<TrainDispatcherExpandableWidget>();
    widget->Use({.Dispatchers = &dispatchers,
                 .Trains = &trains,
                 .Clock = &clock,
                 .Assignments = [this](const AssigneeData& trip, Id trainId) -> const Assignment* {
                   return trip.DestinationId == MineId ? trips.Find(trainId) : nullptr;
                 }});
  }

  // Sends the train on a trip of that many seconds, booking a dispatcher for it.
  void Send(Id trainId, int seconds, bool claimable = true) {
    const AssignmentTimerData timer{.StartJourneyTime = clock.UtcNow(),
                                    .StopJourneyTime = clock.UtcNow() + TimeSpan::FromSeconds(seconds)};
    trips.insert_or_assign(trainId, Assignment{.TrainId = trainId, .TimerData = timer, .IsClaimable = claimable});
    trains.Find(trainId)->AssigneeData =
        AssigneeData{.DestinationType = "Mine", .DestinationId = MineId, .IsClaimable = claimable, .TimerData = timer};
    for (auto& dispatcher : trains.Center.ObtainedDispatchers) {
      if (dispatcher.IsAvailable()) {
        dispatcher.Assign(trainId);
        break;
      }
    }
  }

  void Pass(double seconds) {
    clock.Advance(TimeSpan::FromSeconds(seconds));
    ui.Frames();
  }

  Testing::Interface ui;
  ManualClock clock;
  TrainCache trains;
  StateHub hub;
  DispatcherThreading mainThread;
  DefinitionSet definitions;
  TrainDispatcherApi dispatchers{ClientServices{hub, clock, mainThread, {}}, trains, definitions};
  Assignments trips;
  TrainDispatcherExpandableWidget* widget = nullptr;
};

TEST_F(DispatcherWidgetTest, ShowsTheCountsWhileNothingRuns) {
  widget->Refresh();
  EXPECT_EQ(widget->State(), DispatcherTrainState::Idle);
  EXPECT_EQ(widget->stateText->Text(), "0/3");
  EXPECT_TRUE(widget->stateText->Object().ActiveSelf());
  EXPECT_FALSE(widget->enRouteTimerText->Object().ActiveSelf());
}

TEST_F(DispatcherWidgetTest, CountsDownToTheEarliestArrivalAndRefreshesItselfWhenItComes) {
  Send(1, 30);
  Send(2, 90);
  widget->Refresh();
  EXPECT_EQ(widget->State(), DispatcherTrainState::EnRoute);
  EXPECT_EQ(widget->enRoutDispatcherCountText->Text(), "2/3");
  Pass(10);
  EXPECT_EQ(widget->enRouteTimerText->Text(), "00:20");

  // The first arrives: a finished trip waits, and the panel counts down to the second unseen.
  Pass(25);
  EXPECT_EQ(widget->State(), DispatcherTrainState::Collect);
  EXPECT_EQ(widget->stateText->Text(), "UI/Buttons/DispatcherCollect");
  EXPECT_EQ(widget->enRouteTimerText->Text(), "00:55");
}

TEST_F(DispatcherWidgetTest, AFinishedTripThatNeedsNoClaimLeavesThePanelIdle) {
  Send(1, 30, false);
  Pass(40);
  widget->Refresh();
  EXPECT_EQ(widget->State(), DispatcherTrainState::Idle);
  // The panel asks the centre's copy, which frees the dispatcher of an ended trip without a claim, as the server does.
  EXPECT_EQ(widget->stateText->Text(), "0/3");
}

}  // namespace
}  // namespace Tavrin::Lumex
