#include "world/rails/crossroads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

constexpr float Frame = 1.0f / 60;

std::shared_ptr<Spline> Straight(std::string name, glm::vec3 from, glm::vec3 to) {
  return std::make_shared<Spline>(std::move(name), std::vector<glm::vec3>{from, to});
}

TEST(Crossroads, FormWhereThreeOrMoreEndsAndStartsMeet) {
  const glm::vec3 origin(0);
  const struct {
    std::string_view Name;
    std::vector<std::pair<glm::vec3, glm::vec3>> Splines;
    int Crossroads;
    int Count;
  } cases[] = {
      {"three ends", {{{-50, 0, 0}, origin}, {{0, 0, -50}, {1, 0, 0}}, {{50, 0, 0}, {0, 0, 1.5f}}}, 1, 2},
      {"two ends and a start", {{{-50, 0, 0}, origin}, {{0, 0, -50}, origin}, {origin, {50, 0, 0}}}, 1, 2},
      {"an end and a start", {{{-50, 0, 0}, origin}, {origin, {50, 0, 0}}}, 0, 0},
      {"three ends too far apart", {{{-50, 0, 0}, origin}, {{0, 0, -50}, {0, 0, 2.5f}}, {{50, 0, 0}, {3, 0, 0}}}, 0, 0},
  };
  for (const auto& test : cases) {
    RouteManager routes;
    Route route{.Name = std::string(test.Name)};
    for (const auto& [from, to] : test.Splines) {
      route.Splines.push_back(Straight("S" + std::to_string(route.Splines.size()), from, to));
    }
    // A spline in a second route is the same piece of track, and adds nothing.
    routes.AddRoute(route);
    routes.AddRoute(route);
    const Crossroads crossroads(routes);
    ASSERT_EQ(crossroads.Checkers().size(), static_cast<std::size_t>(test.Crossroads)) << test.Name;
    if (test.Crossroads == 1) {
      EXPECT_EQ(crossroads.Checkers()[0]->Count, test.Count) << test.Name;
      EXPECT_EQ(crossroads.At(*route.Splines[0]), crossroads.Checkers()[0].get());
      EXPECT_EQ(crossroads.Checkers()[0]->Name, "S0_CrossroadCheckerEnd");
    }
  }
}

// Two lines that merge into one: a train on each, the western one nearer the points.
struct Merge {
  std::shared_ptr<Spline> West = Straight("West", {-40, 0, 0}, {0, 0, 0});
  std::shared_ptr<Spline> South = Straight("South", {0, 0, -48}, {0, 0, 0});
  std::shared_ptr<Spline> East = Straight("East", {0, 0, 0}, {400, 0, 0});
  RouteManager routes;
  Locomotive first{6};
  Locomotive second{6};

  Merge() {
    routes.AddRoute({.Name = "FromWest", .Splines = {West, East}});
    routes.AddRoute({.Name = "FromSouth", .Splines = {South, East}});
  }

  void Start(Crossroads& crossroads) {
    for (auto [train, route] : {std::pair{&first, 0}, std::pair{&second, 1}}) {
      train->AssignRoute(*routes.RouteAt(route), 0);
      train->AtRouteEnd = FollowerBehaviour::Stop;
      train->AutomaticBrakes = false;
      train->IsInitialised = true;
      train->EnginesOn = true;
      train->Acceleration = 1;
      train->LineRule = [&crossroads](Locomotive& self) { return crossroads.Rule(self); };
    }
  }

  void Run(Crossroads& crossroads, float seconds) {
    for (int frame = static_cast<int>(seconds / Frame); frame > 0; --frame) {
      first.Update(Frame);
      second.Update(Frame);
      crossroads.Update();
    }
  }
};

TEST(Crossroads, LetOneTrainThroughAtATimeInTheOrderTheyCame) {
  Merge merge;
  Crossroads crossroads(merge.routes);
  ASSERT_EQ(crossroads.Checkers().size(), 1u);
  const CrossroadChecker& points = *crossroads.Checkers()[0];
  merge.Start(crossroads);

  merge.Run(crossroads, 5);
  EXPECT_EQ(points.Holder(), &merge.first);
  EXPECT_THAT(points.Waiting(), testing::ElementsAre(&merge.second)) << "queued once, however long it waits";
  merge.Run(crossroads, 1);
  const float waitedAt = merge.second.DistanceOnRoute();
  EXPECT_FLOAT_EQ(merge.second.CurrentSpeed(), 0);
  merge.Run(crossroads, 1);
  EXPECT_FLOAT_EQ(merge.second.DistanceOnRoute(), waitedAt);
  EXPECT_EQ(points.Waiting().size(), 1u);
  EXPECT_GT(waitedAt, 48 - Crossroads::Range - 2) << "it stops short of the points";

  // Ten units past the points, the first train hands them to the second, which starts again.
  while (merge.first.Placement().Position.x < CrossroadChecker::ReleaseDistance - 0.5f) {
    EXPECT_EQ(points.Holder(), &merge.first);
    merge.Run(crossroads, Frame);
  }
  merge.Run(crossroads, 0.5f);
  EXPECT_EQ(points.Holder(), &merge.second);
  EXPECT_TRUE(points.Waiting().empty());
  merge.Run(crossroads, 1);
  EXPECT_GT(merge.second.DistanceOnRoute(), waitedAt);
}

// Braking for the crossroad after the next, a train may still run past the next one; or it is put further along its
// route after a suspend. Once no crossroad lies near, it goes on.
TEST(Crossroads, ATrainHeldShortOfACrossroadThatNoLongerLiesNearGoesOn) {
  Merge merge;
  Crossroads crossroads(merge.routes);
  merge.Start(crossroads);
  WaitOnCrossroad(merge.second, true);
  merge.second.PlaceAt(0.8f);
  merge.Run(crossroads, 1);
  EXPECT_GT(merge.second.CurrentSpeed(), 0);
}

// A destination's loop leaves its points and comes back to them: a train that has just come through them on to the
// loop has the points behind it, however near they are, and must not wait there for the train that follows it in.
TEST(Crossroads, ATrainThatHasJustLeftAPointsOnToALoopDoesNotWaitForThem) {
  const auto in = Straight("In", {-60, 0, 0}, {0, 0, 0});
  const auto out = Straight("Out", {0, 0, 0}, {0, 0, -60});
  const auto loop = std::make_shared<Spline>(
      "Loop", std::vector<glm::vec3>{{0, 0, 0}, {40, 0, 0}, {40, 0, 40}, {0, 0, 40}, {0, 0, 0}});
  RouteManager routes;
  routes.AddRoute({.Name = "Round", .Splines = {in, loop, out}});
  Crossroads crossroads(routes);
  ASSERT_EQ(crossroads.Checkers().size(), 1u);
  const CrossroadChecker& points = *crossroads.Checkers()[0];
  ASSERT_EQ(crossroads.At(*loop), &points);

  Locomotive ahead{6};
  Locomotive behind{6};
  for (Locomotive* train : {&ahead, &behind}) {
    train->AssignRoute(*routes.RouteAt(0), 0);
    train->AtRouteEnd = FollowerBehaviour::Stop;
    train->AutomaticBrakes = false;
    train->IsInitialised = true;
    train->EnginesOn = true;
    train->Acceleration = 1;
    train->TopSpeed = 10;
    train->LineRule = [&crossroads](Locomotive& self) { return crossroads.Rule(self); };
  }
  // The first is 12 units round the loop, past the points' release; the second comes up to them.
  ahead.PlaceAt((60 + 12) / ahead.CurrentRoute().Length());
  behind.PlaceAt(45 / behind.CurrentRoute().Length());
  for (int frame = 0; frame < 30; ++frame) {
    ahead.Update(Frame);
    behind.Update(Frame);
    crossroads.Update();
  }
  EXPECT_EQ(points.Holder(), &behind);
  EXPECT_TRUE(points.Waiting().empty()) << "the first train does not queue for the points behind it";
  EXPECT_GT(ahead.CurrentSpeed(), 0);
}

TEST(Crossroads, ATrainTakenOffTheRailsLeavesEveryCrossroad) {
  Merge merge;
  Crossroads crossroads(merge.routes);
  CrossroadChecker& points = *crossroads.Checkers()[0];
  Locomotive third{6};
  points.AssignTrain(merge.first);
  points.AssignTrain(merge.second);
  points.AssignTrain(third);

  crossroads.Release(merge.second);
  EXPECT_THAT(points.Waiting(), testing::ElementsAre(&third));
  crossroads.Release(merge.first);
  EXPECT_EQ(points.Holder(), &third);
  EXPECT_TRUE(points.Waiting().empty());
  EXPECT_FLOAT_EQ(merge.first.Acceleration, 1) << "a released train is no longer held back";
  EXPECT_FLOAT_EQ(merge.first.Brake, 0);
}

}  // namespace
}  // namespace Tavrin::Lumex
