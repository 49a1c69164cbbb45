#include "world/rails/train_position.h"

#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

constexpr std::string_view LoopMap = R"({
  "Name": "Test",
  "Track": [
    {"Name": "DepotSlot1", "Points": [[-80, 0], [-70, -2], [-50, -2], [-40, 0]]},
    {"Name": "DepotSlot2", "Points": [[-80, 0], [-70, 2], [-50, 2], [-40, 0]]},
    {"Name": "Main", "Points": [[-40, 0], [0, 0], [40, 0], [60, 0]]},
    {"Name": "DepotReturn", "Points": [[-20, 0], [-45, -20], [-80, -25], [-100, -12], [-90, 0], [-80, 0]]}
  ],
  "Spawns": [{"Name": "Mine_Coal_1", "At": [72, 0]}]
})";

const DateTime Start = DateTime::FromDate(2027, 1, 4, 12);
const AssignmentTimerData Timer{.StartJourneyTime = Start,
                                .StopJourneyTime = Start + TimeSpan::FromSeconds(130),
                                .OnRailsTime = 60,
                                .StopDestinationTime = 10};

TEST(TrainPosition, TellsTheLegOfATripByItsTimer) {
  const struct {
    double Elapsed;
    TrainStatus Status;
    float Travelled;
  } cases[] = {
      {0, TrainStatus::OnWayToDestination, 0}, {60, TrainStatus::OnWayToDestination, 60},
      {61, TrainStatus::InDestination, 0},     {70, TrainStatus::InDestination, 0},
      {100, TrainStatus::OnWayToHQ, 30},       {130, TrainStatus::EndRide, 0},
      {5000, TrainStatus::EndRide, 0},
  };
  for (const auto& test : cases) {
    const TrainStatus status = GetTrainStatus(test.Elapsed, Timer);
    EXPECT_EQ(status, test.Status) << test.Elapsed;
    EXPECT_FLOAT_EQ(GetTrainTravelSeconds(status, Timer, test.Elapsed), test.Travelled) << test.Elapsed;
  }
}

// A stay that would leave the train crawling round the loop is spent standing half way round it instead, so that it
// neither holds the loop's ends for long nor leaves early; a shorter one is spread over the loop.
TEST(TrainPosition, ALongStayIsSpentStandingHalfWayRoundTheLoop) {
  const TripCourse course{.Standing = 10, .WayOut = 40, .Legs = {.Out = 100, .Loop = 60, .Back = 120}, .Home = 330};
  const auto timer = [](float stay) {
    return AssignmentTimerData{.StartJourneyTime = Start,
                               .StopJourneyTime = Start + TimeSpan::FromSeconds(120 + stay),
                               .OnRailsTime = 60,
                               .StopDestinationTime = stay};
  };
  const struct {
    float Stay;
    double Elapsed;
    float Distance;
  } cases[] = {
      {3600, 30, 75},    {3600, 60, 140},   {3600, 75, 155},   {3600, 90, 170},   {3600, 1800, 170}, {3600, 3630, 170},
      {3600, 3645, 185}, {3600, 3660, 200}, {3600, 3690, 265}, {3600, 9000, 330}, {10, 65, 170},     {60, 90, 170},
  };
  for (const auto& test : cases) {
    EXPECT_NEAR(TripDistance(timer(test.Stay), Start + TimeSpan::FromSeconds(test.Elapsed), course), test.Distance,
                1e-3f)
        << test.Stay << " s at the mine, " << test.Elapsed << " s in";
  }
}

// A train on its trip to the mine, as the game made it, and a clock that the test moves.
struct Trip {
  MapRails rails{ReadMapDescription(LoopMap, "test.json")};
  ManualClock clock{Start};
  FrameLoop loop;
  SceneObject& train = loop.ActiveScene().CreateObject("Train");
  LocomotiveBehaviour& engine = train.AddBehaviour<LocomotiveBehaviour>();
  TrainPositionAdjuster& adjuster = train.AddBehaviour<TrainPositionAdjuster>();
  const DepotRail& rail = rails.DepotRails()[0];
  int removed = 0;

  Trip() {
    const Route& slot = *rails.Routes().RouteAt(rail.RouteIndex);
    engine.Engine.AssignRoute(JoinRoutes(slot, *rails.Routes().RouteAt(rails.RouteTo("Mine_Coal_1"))), 0);
    engine.Engine.IsInitialised = true;
    const TripLegs& legs = *rails.LegsTo("Mine_Coal_1");
    const float standing = slot.Length() * rail.StartingPoint;
    adjuster.Clock = &clock;
    adjuster.Timer = Timer;
    adjuster.Course = {.Standing = standing,
                       .WayOut = slot.Length(),
                       .Legs = legs,
                       .Home = slot.Length() + legs.Out + legs.Loop + legs.Back + standing};
    adjuster.RemoveLocomotiveAction = [this] { ++removed; };
  }

  glm::vec3 At() const { return engine.Engine.Placement().Position; }
};

TEST(TrainPosition, PlacesATrainWhereItsTimerSaysWhenItStartsAndAfterASuspend) {
  Trip trip;
  trip.adjuster.AdjustTrain();
  const TripCourse& course = trip.adjuster.Course;
  EXPECT_NEAR(trip.engine.Engine.DistanceOnRoute(), course.Standing, 0.5f)
      << "a train that has just set out stands where it stood on its rail";

  // The game is suspended, and comes back while the train stands at the mine: it is on the loop round the mine.
  trip.loop.SetPaused(true);
  trip.clock.Advance(TimeSpan::FromSeconds(65));
  trip.loop.SetPaused(false);
  EXPECT_NEAR(glm::distance(glm::vec2(trip.At().x, trip.At().z), glm::vec2(72, 0)), 0.62f * 12, 1.0f);

  // Half way home, on to where it stands on its rail: further along than the loop, and nearer the depot than the mine.
  trip.clock.Advance(TimeSpan::FromSeconds(35));
  trip.loop.SetFocused(false);
  trip.loop.SetFocused(true);
  EXPECT_NEAR(trip.engine.Engine.DistanceOnRoute(), (course.LeavingDestination() + course.Home) / 2, 0.5f);
  EXPECT_LT(trip.At().x, 40);

  EXPECT_EQ(trip.removed, 0);
  trip.clock.Advance(TimeSpan::FromSeconds(30));
  trip.adjuster.AdjustTrain();
  EXPECT_EQ(trip.removed, 1) << "a train whose trip is over goes home";
}

}  // namespace
}  // namespace Tavrin::Lumex
