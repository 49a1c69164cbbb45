/*
 * Drives trains over splines with fixed time steps and checks where they stand, how fast they go
 * and whom they tell. A route strings splines together, a locomotive moves along it and places its
 * wagons behind itself, and stop triggers on a spline halt it and call their subscribers. Splines
 * keep lists of the locomotives on them, which have to follow assignment, movement and
 * destruction. Most tests update the locomotive directly; the test of behaviours runs a whole
 * frame loop with scene objects. Expected values are worked out from lengths, speeds and rates, so
 * changed defaults of the locomotive or wagon shift them.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/rail/rail_behaviours.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {
namespace {

constexpr float Frame = 1.0f / 60;

// A ring of track round the origin, split into two splines that meet end to start.
struct Ring {
  static constexpr float Radius = 30;
  std::shared_ptr<Spline> East;
  std::shared_ptr<Spline> West;
  Route Whole;

  Ring() {
    // Nine points on the circle, both ends included, so neighbouring arcs share their end point
    // exactly up to rounding.
    const auto arc = [](float from, float to) {
      std::vector<glm::vec3> points;
      for (int step = 0; step <= 8; ++step) {
        const float angle = from + (to - from) * static_cast<float>(step) / 8;
        points.emplace_back(Radius * std::cos(angle), 0, Radius * std::sin(angle));
      }
      return points;
    };
    constexpr float Pi = std::numbers::pi_v<float>;
    // East runs from -90 to 90 degrees through positive x, West on from 90 to 270 through negative
    // x, which ends where East begins. The order in the route matters, as the end of one has to
    // meet the start of the next.
    East = std::make_shared<Spline>("East", arc(-Pi / 2, Pi / 2));
    West = std::make_shared<Spline>("West", arc(Pi / 2, 3 * Pi / 2));
    Whole = {"Ring", "ring", {East, West}};
  }
};

std::shared_ptr<Spline> Straight(std::string name, glm::vec3 from, glm::vec3 to) {
  return std::make_shared<Spline>(std::move(name), std::vector<glm::vec3>{from, to});
}

struct Train {
  Locomotive Engine{6};
  // The locomotive keeps the addresses of these wagons, so the vector must not grow or be replaced
  // once they are coupled.
  std::vector<Wagon> Cars = std::vector<Wagon>(4);

  explicit Train(const Route& route, float start = 0) {
    for (Wagon& car : Cars) {
      Engine.AddWagon(car);
    }
    Engine.AssignRoute(route, start);
    // Needs the route and the coupled wagons, so it comes after both; it sets the wagons in line
    // behind the engine before the first update.
    Engine.RecalculateWagonPositions();
    Engine.IsInitialised = true;
    Engine.EnginesOn = true;
    Engine.Acceleration = 1;
  }

  void Run(float seconds) {
    // Rounds to whole frames: 2.1 seconds are 126 updates even if the division comes out slightly
    // below that.
    for (int frame = std::lround(seconds / Frame); frame > 0; --frame) {
      Engine.Update(Frame);
    }
  }
};

TEST(Spline, IsMeasuredAlongItsCurve) {
  const auto line = Straight("Line", {0, 0, 0}, {0, 0, 10});
  EXPECT_NEAR(line->Length(), 10, 1e-4);
  EXPECT_NEAR(line->PointAt(0.25f).z, 2.5f, 1e-4);
  // A distance past the end gives the end point.
  EXPECT_NEAR(line->PointAtDistance(99).z, 10, 1e-4);

  const Ring ring;
  EXPECT_NEAR(ring.East->Length(), std::numbers::pi * Ring::Radius, 0.2);
  for (const float fraction : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
    EXPECT_NEAR(glm::length(ring.East->PointAt(fraction)), Ring::Radius, 0.1f) << fraction;
    // On a circle round the origin the direction of travel is at right angles to the radius, so
    // their dot product is 0.
    EXPECT_NEAR(glm::dot(ring.East->DirectionAt(fraction), glm::normalize(ring.East->PointAt(fraction))), 0, 0.02f);
  }
  EXPECT_THROW(Spline("Dot", {{0, 0, 0}}), std::invalid_argument);

  // A short last step after a long one, as where a branch joins a line just past a control point, runs on ahead.
  const Spline cut("Cut", {{-50, 0, -45}, {-20, 0, -42}, {-12, 0, -40.4f}});
  // The last step, (8, 0, 1.6), points almost along x, with an x part of about 0.98; the long step
  // before it must not swing the end direction away from that.
  EXPECT_GT(cut.DirectionAt(1).x, 0.9f);
  const Spline start("Start", {{-12, 0, -40.4f}, {-4, 0, -39}, {30, 0, -33}});
  EXPECT_GT(start.DirectionAt(0).x, 0.9f);
}

TEST(Locomotive, PullsItsWagonsSmoothlyRoundCurves) {
  const Ring ring;
  Train train(ring.Whole);
  train.Engine.TopSpeed = 8;

  std::vector<Pose> before;
  float largestTurn = 0;
  float wagonSpeedLimit = 0;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    // Refilled before the update, so the turn and speed below are those of a single frame.
    before.clear();
    for (const Wagon& car : train.Cars) {
      before.push_back(car.Placement);
    }
    train.Engine.Update(Frame);

    glm::vec3 lastCentre = train.Engine.Placement().Position;
    float lastHalf = train.Engine.Length() / 2;
    for (std::size_t index = 0; index < train.Cars.size(); ++index) {
      const Wagon& car = train.Cars[index];
      // On the rails, facing along them, coupled at its length to the car in front.
      ASSERT_NEAR(glm::length(car.Placement.Position), Ring::Radius, 0.1f) << "frame " << frame;
      ASSERT_NEAR(glm::dot(car.Placement.Forward(), glm::normalize(car.Placement.Position)), 0, 0.02f);
      // Engine length 6 and wagon length 4.2 put the first pair of centres 3 + 2.1 = 5.1 apart.
      // That is measured along the track, and the straight line across a ring of radius 30 is less
      // than 0.01 shorter.
      ASSERT_NEAR(glm::distance(lastCentre, car.Placement.Position), lastHalf + car.Length / 2, 0.1f);
      lastCentre = car.Placement.Position;
      lastHalf = car.Length / 2;

      largestTurn = std::max(largestTurn,
                             glm::degrees(glm::angle(before[index].Rotation * glm::inverse(car.Placement.Rotation))));
      wagonSpeedLimit =
          std::max(wagonSpeedLimit, glm::distance(before[index].Position, car.Placement.Position) / Frame);
    }
  }

  EXPECT_FLOAT_EQ(train.Engine.CurrentSpeed(), 8);
  // At speed 8 on radius 30 a train turns about 15.3 degrees a second, or 0.25 a frame; a jerk
  // where the splines meet would show as a larger step.
  EXPECT_LT(largestTurn, 0.5f);
  EXPECT_LT(wagonSpeedLimit, 8.2f);
  // Forty seconds, the first 8/3 of them speeding up at 3 units a second squared, go once round and on.
  EXPECT_NEAR(train.Engine.DistanceOnRoute(), 8 * 40 - 8 * 8 / (2 * 3.0f) - ring.Whole.Length(), 0.5f);
}

TEST(Locomotive, SpeedsUpAtItsRateAndBrakesAtItsDeceleration) {
  const auto line = Straight("Line", {0, 0, 0}, {0, 0, 1000});
  Train train(Route{"Line", "line", {line}});
  train.Engine.TopSpeed = 100;
  train.Engine.AccelerationRate = 2;
  train.Run(3);
  // 3 seconds at 2 give speed 6 and a distance of 2 * 3 * 3 / 2 = 9; the top speed of 100 is never
  // reached.
  EXPECT_NEAR(train.Engine.CurrentSpeed(), 6, 0.05f);
  EXPECT_NEAR(train.Engine.DistanceOnRoute(), 9, 0.1f);

  train.Engine.Acceleration = 0;
  train.Engine.Brake = 0.5f;
  train.Engine.BrakingDeceleration = 4;
  train.Run(1);
  // Half the brake at a deceleration of 4 takes off 2 a second: 6 falls to 4 in one second and to
  // 0 in two more. The last run is a little longer, to show that speed ends at exactly 0 and does
  // not turn negative.
  EXPECT_NEAR(train.Engine.CurrentSpeed(), 4, 0.05f);
  train.Run(2.1f);
  EXPECT_EQ(train.Engine.CurrentSpeed(), 0);
}

TEST(Locomotive, AtTheEndOfItsRouteStopsOrGoesRoundAgain) {
  const auto line = Straight("Line", {0, 0, 0}, {0, 0, 20});
  Train train(Route{"Line", "line", {line}});
  train.Engine.AtRouteEnd = FollowerBehaviour::Stop;
  train.Run(10);
  // Exact comparison holds because the distance is set to the route's end, not left wherever the
  // last step fell.
  EXPECT_EQ(train.Engine.DistanceOnRoute(), 20);
  EXPECT_EQ(train.Engine.CurrentSpeed(), 0);

  EXPECT_EQ(train.Engine.NextSpline(), nullptr);

  train.Engine.AtRouteEnd = FollowerBehaviour::Loop;
  // A route of one spline loops onto itself, so the next spline is the current one.
  EXPECT_EQ(train.Engine.NextSpline(), line.get());
  train.Run(0.5f);
  // Half a second from rest covers well under one unit, so a small distance shows that the count
  // began again at the start.
  EXPECT_LT(train.Engine.DistanceOnRoute(), 5);
}

TEST(StationStopTrigger, HaltsTheTrainThereThenTellsAndHoldsOrLetsItGo) {
  const auto platform = Straight("Platform", {0, 0, 0}, {0, 0, 40});
  const auto onwards = Straight("Onwards", {0, 0, 40}, {0, 0, 400});
  StationStopTrigger& stop = platform->AddStopTrigger(0.75f);
  stop.Behaviour = StationBehaviour::StopForever;
  std::vector<std::string> heard;
  // The returned handler copies the name, because the parameter is gone by the time a train
  // arrives, and refers to the list, which outlives the subscriptions.
  const auto hear = [&](std::string name) { return [&heard, name](Locomotive&) { heard.push_back(name); }; };
  auto updated = stop.UpdateRoute.Subscribe(hear("update"));
  auto ended = stop.RouteEnded.Subscribe(hear("ended"));
  auto assigned = stop.AssignNextRoute.Subscribe(hear("assign"));

  Train train(Route{"Out", "out", {platform, onwards}});
  train.Engine.TopSpeed = 10;
  train.Run(30);
  EXPECT_EQ(train.Engine.StoppedAt(), &stop);
  // 0.75 of the platform's 40 units is 30, and the train stands right on it.
  EXPECT_NEAR(train.Engine.DistanceOnRoute(), 30, 1e-4);
  EXPECT_THAT(heard, testing::ElementsAre("update", "ended", "assign"));

  // Changed while the train stands there: the behaviour is read again during the stop, and the
  // time is counted from the arrival. More than one second has passed since then, so the train
  // leaves at once.
  stop.Behaviour = StationBehaviour::LeaveAfterTime;
  stop.StopSeconds = 1;
  train.Run(0.5f);
  train.Engine.Update(Frame);
  EXPECT_EQ(train.Engine.StoppedAt(), nullptr) << "it stood far longer than StopSeconds already";
  train.Run(5);
  EXPECT_GT(train.Engine.DistanceOnRoute(), 40);
  // Leaving tells nothing, and the stop just left does not catch the train again.
  EXPECT_EQ(heard.size(), 3u);
}

TEST(StationStopTrigger, PassesOverATrainThatMayNotStopThere) {
  const auto platform = Straight("Platform", {0, 0, 0}, {0, 0, 40});
  StationStopTrigger& stop = platform->AddStopTrigger(0.5f);
  int arrivals = 0;
  auto counted = stop.RouteEnded.Subscribe([&](Locomotive&) { ++arrivals; });

  Train train(Route{"Out", "out", {platform}});
  train.Engine.AtRouteEnd = FollowerBehaviour::Stop;
  // The trigger at 20 lies in the train's way, yet it neither halts the train nor tells anyone;
  // the train runs on to the end at 40.
  train.Engine.CanHitStartingStopStation = false;
  train.Run(20);
  EXPECT_EQ(arrivals, 0);
  EXPECT_EQ(train.Engine.DistanceOnRoute(), 40);
}

TEST(StationStopTrigger, MayTakeTheTrainOffTheRailsWhileItTells) {
  const auto platform = Straight("Platform", {0, 0, 0}, {0, 0, 40});
  StationStopTrigger& stop = platform->AddStopTrigger(0.5f);
  auto train = std::make_unique<Train>(Route{"Out", "out", {platform}});
  // Destroys the locomotive from inside its own update. After telling its subscribers, the update
  // may therefore touch neither the locomotive nor its wagons.
  auto removal = stop.RouteEnded.Subscribe([&](Locomotive&) { train.reset(); });
  for (int frame = 0; frame < 60 * 20 && train; ++frame) {
    train->Engine.Update(Frame);
  }
  EXPECT_EQ(train, nullptr);
  // A destroyed locomotive has to take itself off the spline's list, or the spline would keep a
  // dangling pointer.
  EXPECT_TRUE(platform->Followers().empty());
}

TEST(Locomotive, KeepsTheSplinesListsOfTrains) {
  const auto first = Straight("First", {0, 0, 0}, {0, 0, 20});
  const auto second = Straight("Second", {0, 0, 20}, {0, 0, 200});
  Train train(Route{"Out", "out", {first, second}});
  EXPECT_THAT(first->Followers(), testing::ElementsAre(&train.Engine));

  // The wagons still stand on the first spline just after the engine has left it.
  while (train.Engine.CurrentSpline() == first.get()) {
    train.Engine.Update(Frame);
  }
  // From the engine's centre to the tail are 3 + 4 * 4.2 = 19.8 units, so the first spline is free
  // only when the engine is about that far into the second.
  EXPECT_THAT(first->Followers(), testing::ElementsAre(&train.Engine));
  EXPECT_THAT(second->Followers(), testing::ElementsAre(&train.Engine));
  train.Run(8);
  EXPECT_TRUE(first->Followers().empty());
  EXPECT_THAT(train.Engine.ListedOn(), testing::ElementsAre(second.get()));

  {
    Locomotive other;
    other.AssignRoute(Route{"Out", "out", {second}}, 0);
    other.ListOn(*second);
    // One entry of the first train and two of the other: assigning the route lists it, and listing
    // it by hand adds a second entry instead of being ignored.
    EXPECT_EQ(second->Followers().size(), 3u);
  }
  // Destruction removes both entries of the other locomotive and leaves the first train's alone.
  EXPECT_THAT(second->Followers(), testing::ElementsAre(&train.Engine));
  train.Engine.Unassign();
  EXPECT_TRUE(second->Followers().empty());
}

TEST(Locomotive, ANewRouteThroughItsSplineKeepsItWhereItIs) {
  const auto platform = Straight("Platform", {0, 0, 0}, {0, 0, 40});
  const auto branch = Straight("Branch", {0, 0, 40}, {40, 0, 80});
  const auto elsewhere = Straight("Elsewhere", {100, 0, 0}, {100, 0, 40});
  Train train(Route{"Platform", "platform", {platform}}, 0.5f);
  // The start is a share of the route, not a distance: 0.5 of 40 is 20.
  EXPECT_NEAR(train.Engine.DistanceOnRoute(), 20, 1e-4);

  train.Engine.AssignRoute(JoinRoutes(Route{"Platform", "p", {platform}}, Route{"Branch", "b", {branch}}), 0);
  // The start of 0 is ignored, because the new route contains the spline that the train is on.
  EXPECT_NEAR(train.Engine.DistanceOnRoute(), 20, 1e-4);
  EXPECT_EQ(train.Engine.CurrentRoute().Name, "Branch");
  // The joined route takes the name of its last part. Its points are the shares at which the
  // splines begin: the branch is 40 * sqrt(2) = 56.57 long, so it begins at 40 / 96.57, about
  // 0.41.
  EXPECT_THAT(train.Engine.CurrentRoute().NormalisedPoints(),
              testing::ElementsAre(0, testing::FloatNear(40 / 96.57f, 1e-3)));

  train.Engine.AssignRoute(Route{"Elsewhere", "e", {elsewhere}}, 0.25f);
  // This route shares no spline with the old one, so the start counts: 0.25 of 40 is 10.
  EXPECT_NEAR(glm::distance(train.Engine.Placement().Position, glm::vec3(100, 0, 10)), 0, 1e-3);
  // Half the engine, four wagons and back by half a wagon give z = -7.7. That lies before the
  // route begins, so the way goes on straight behind its start.
  EXPECT_NEAR(glm::distance(train.Cars.back().Placement.Position, glm::vec3(100, 0, 10 - 3 - 4 * 4.2f + 2.1f)), 0, 1e-3)
      << "the wagons are placed behind it along its way";
}

TEST(Locomotive, BrakesForATrainAheadAndObeysTheLineRule) {
  const auto line = Straight("Line", {0, 0, 0}, {0, 0, 300});
  Train ahead(Route{"Line", "line", {line}}, 0.5f);
  ahead.Engine.EnginesOn = false;
  Train behind(Route{"Line", "line", {line}}, 0.1f);
  behind.Engine.TopSpeed = 10;
  // Both trains advance in step. The one ahead stands with its engine at 150, the one behind sets
  // out from 30.
  for (float time = 0; time < 40; time += Frame) {
    ahead.Engine.Update(Frame);
    behind.Engine.Update(Frame);
  }
  // Measured from the centre of the last wagon to the centre of the engine behind, not between
  // their ends.
  const float gap = glm::distance(ahead.Cars.back().Placement.Position, behind.Engine.Placement().Position);
  EXPECT_EQ(behind.Engine.CurrentSpeed(), 0);
  EXPECT_GT(gap, 3);
  EXPECT_LT(gap, 12);

  // A rule that decides by itself stands in for the check of a train ahead.
  behind.Engine.LineRule = [](Locomotive& locomotive) {
    locomotive.Acceleration = 1;
    locomotive.Brake = 0;
    return true;
  };
  behind.Run(3);
  // The train ahead has not moved, so only a rule that returns true can let this one go.
  EXPECT_GT(behind.Engine.CurrentSpeed(), 0);
}

TEST(RailBehaviours, MoveTheModelsOfATrainAndUncoupleAWagonThatGoes) {
  const Ring ring;
  FrameLoop loop;
  auto& engineObject = loop.ActiveScene().CreateObject("Locomotive");
  auto& engine = engineObject.AddBehaviour<LocomotiveBehaviour>();
  std::vector<WagonBehaviour*> cars;
  for (int index = 0; index < 2; ++index) {
    // Wagons hang under the locomotive's object, as the spawner puts them.
    cars.push_back(&engineObject.CreateChild("Wagon").AddBehaviour<WagonBehaviour>());
    engine.Engine.AddWagon(cars.back()->Car);
  }
  engine.Engine.AssignRoute(ring.Whole, 0);
  engine.Engine.IsInitialised = true;
  engine.Engine.EnginesOn = true;
  engine.Engine.Acceleration = 1;
  for (int frame = 0; frame < 100; ++frame) {
    loop.RunFrame(TimeSpan::FromMilliseconds(20));
  }

  // 100 frames of 20 milliseconds are 2 seconds; at 3 units a second squared that makes about 6
  // units.
  EXPECT_GT(engine.Engine.DistanceOnRoute(), 5);
  EXPECT_LT(glm::distance(engineObject.WorldPosition(), engine.Engine.Placement().Position), 1e-3f);
  for (const WagonBehaviour* car : cars) {
    // The wagon's object is a child of the moving engine's object, so its placement has to be set
    // in world space; set as a local one, it would have the engine's movement added on top.
    EXPECT_LT(glm::distance(car->Object().WorldPosition(), car->Car.Placement.Position), 1e-3f);
  }

  cars.front()->Object().Destroy();
  // Destroying is put off to the frame, after which the wagon must be off the locomotive's list.
  loop.RunFrame(TimeSpan::FromMilliseconds(20));
  ASSERT_EQ(engine.Engine.Wagons().size(), 1u);
  EXPECT_EQ(engine.Engine.Wagons().front(), &cars.back()->Car);
  // One more frame with the shortened train, which would touch the dead wagon if anything still
  // pointed to it.
  loop.RunFrame(TimeSpan::FromMilliseconds(20));
}

TEST(RouteManager, BindsDestinationsToRoutes) {
  const Ring ring;
  RouteManager routes;
  EXPECT_EQ(routes.AddRoute(ring.Whole), 0);
  EXPECT_EQ(routes.AddRoute(Route{"East", "east", {ring.East}}), 1);
  routes.BindDestination("Mine", 7, {1, 0});

  // A binding keeps the order in which its routes were given; it is found only if both name and
  // number match, and otherwise the answer is null.
  EXPECT_THAT(*routes.DestinationRoutes("Mine", 7), testing::ElementsAre(1, 0));
  EXPECT_EQ(routes.DestinationRoutes("Mine", 8), nullptr);
  EXPECT_EQ(routes.DestinationRoutes("Factory", 7), nullptr);
  EXPECT_EQ(routes.RouteAt(2), nullptr);
  // East belongs to both routes and is listed twice: the splines are collected route by route
  // without removing repeats.
  EXPECT_THAT(routes.AllSplines(), testing::ElementsAre(ring.East.get(), ring.West.get(), ring.East.get()));
}

}  // namespace
}  // namespace Tavrin
