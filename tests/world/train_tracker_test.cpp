#include "world/trains/train_tracker.h"

#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

// A car stands in a train's sensor as soon as any part of it does: a long car whose middle lies well ahead of the
// sensor is seen by its rear end, and one only beside the track or just beyond the sensor is not.
TEST(TrainTracker, SeesACarByAnyPartOfItNearTheTrackAhead) {
  Locomotive own(6);
  own.AssignRoute(Route{.Name = "Main",
                        .Splines = {std::make_shared<Spline>("Main", std::vector<glm::vec3>{{0, 0, 0}, {100, 0, 0}})}},
                  0.1f);
  // At 10 along the line, its front at 13 and its sensor reaching to 15 while it stands.
  const float sensorEnd = 10 + 3 + TrainTracker::Reach;
  const auto car = [](glm::vec3 middle, float length) {
    return TrackedTrain{.Cars = {{.Placement = Pose::Facing(middle, {1, 0, 0}), .Length = length}}};
  };
  const float rearInside = sensorEnd + 5 - 0.5f;
  const float rearOutside = sensorEnd + 5 + TrainTracker::HalfWidth + 0.1f;
  EXPECT_TRUE(TrainTracker::Sees(own, car({rearInside, 0, 0}, 10)));
  EXPECT_FALSE(TrainTracker::Sees(own, car({rearOutside, 0, 0}, 10)));
  EXPECT_FALSE(TrainTracker::Sees(own, car({sensorEnd - 1, 0, TrainTracker::HalfWidth + 0.1f}, 4)));
  EXPECT_TRUE(TrainTracker::Sees(own, car({sensorEnd - 1, 0, TrainTracker::HalfWidth - 0.1f}, 4)));
}

}  // namespace
}  // namespace Tavrin::Lumex
