/*
 * Checks the projection between world and screen, then how a CameraBrain picks, blends and places
 * virtual cameras. The camera tests change priorities, targets or activity directly and then run
 * frames of a tenth of a second, since a brain takes up such changes only when a frame runs. Its
 * Output is then compared with positions worked out by hand.
 */
#include <gmock/gmock.h>

#include "engine/camera/virtual_camera.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin {
namespace {

constexpr glm::vec2 Screen{1280, 720};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_LT(glm::distance(actual, expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

CameraView LookingAt(glm::vec3 from, glm::vec3 target) {
  // The direction is passed at its full length, so from and target must not be the same point.
  return {Pose::Facing(from, target - from), 40};
}

TEST(Projection, PutsTheWorldOnTheScreenAndTapsBackIntoIt) {
  const CameraView view = LookingAt({10, 30, -40}, {0, 0, 0});
  const auto centre = WorldToScreen(view, Screen, {0, 0, 0});
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 640, 0.01f);
  EXPECT_NEAR(centre->y, 360, 0.01f);

  // Screen y points up, and x to the camera's right.
  const auto above = WorldToScreen(view, Screen, {0, 5, 0});
  EXPECT_GT(above->y, 360);
  const glm::vec3 right = view.Placement.Rotation * glm::vec3(1, 0, 0);
  EXPECT_GT(WorldToScreen(view, Screen, right * 5.0f)->x, 640);
  // This point is twice the camera's own position, so it lies behind the camera on the line
  // through the centre. A projection that ignored depth would put it at the middle of the screen.
  EXPECT_FALSE(WorldToScreen(view, Screen, {20, 60, -80}));

  for (const glm::vec3 point : {glm::vec3(0), glm::vec3(12, 0, 7), glm::vec3(-9, 4, 15)}) {
    const glm::vec2 onScreen = *WorldToScreen(view, Screen, point);
    const Ray ray = ScreenPointToRay(view, Screen, onScreen);
    // The point on the ray closest to the original. The dot product is a distance along the ray
    // only because the direction has length 1, which is checked below.
    const glm::vec3 nearest = ray.At(glm::dot(point - ray.Origin, ray.Direction));
    ExpectNear(nearest, point, 0.01f);
    EXPECT_NEAR(glm::length(ray.Direction), 1, 1e-5f);
  }
}

struct CameraTest : testing::Test {
  FrameLoop loop;
  // The scene owns the object and the behaviour, and these are only references. They are set up in
  // order of declaration, so loop must come first.
  SceneObject& rig = loop.ActiveScene().CreateObject("MainCamera");
  CameraBrain& brain = rig.AddBehaviour<CameraBrain>();

  VirtualCamera& AddCamera(std::string name, glm::vec3 position, int priority) {
    auto& object = loop.ActiveScene().CreateObject(std::move(name));
    object.SetLocalPosition(position);
    auto& camera = object.AddBehaviour<VirtualCamera>();
    camera.Priority = priority;
    return camera;
  }

  void Run(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      loop.RunFrame(TimeSpan::FromMilliseconds(100));
    }
  }
};

TEST_F(CameraTest, ShowsTheLiveCameraAndBlendsToTheNextOne) {
  VirtualCamera& map = AddCamera("Map", {0, 50, -50}, 10);
  VirtualCamera& close = AddCamera("Close", {0, 10, -10}, 5);
  Run(1);
  EXPECT_EQ(brain.LiveCamera(), &map);
  // The first camera is shown at once, without a blend from anywhere.
  ExpectNear(brain.Output().Placement.Position, {0, 50, -50});

  close.Priority = 20;
  Run(5);
  EXPECT_EQ(brain.LiveCamera(), &close);
  EXPECT_TRUE(brain.IsBlending());
  // Five frames are half a second, and the output is midway: (50 + 10) / 2 = 30. After five more
  // the blend is over.
  ExpectNear(brain.Output().Placement.Position, {0, 30, -30}, 0.5f);
  Run(5);
  EXPECT_FALSE(brain.IsBlending());
  ExpectNear(brain.Output().Placement.Position, {0, 10, -10});

  // Turning the live one off hands back; a cut goes there at once.
  brain.DefaultBlend.Style = BlendStyle::Cut;
  close.Object().SetActive(false);
  Run(1);
  EXPECT_EQ(brain.LiveCamera(), &map);
  ExpectNear(brain.Output().Placement.Position, {0, 50, -50});
}

TEST_F(CameraTest, OfEqualPrioritiesTheLastActivatedIsLive) {
  VirtualCamera& first = AddCamera("First", {1, 0, 0}, 10);
  VirtualCamera& second = AddCamera("Second", {2, 0, 0}, 10);
  Run(1);
  EXPECT_EQ(brain.LiveCamera(), &second);
  // Turning it off and on again makes it the last activated, even with no frame in between.
  first.Object().SetActive(false);
  first.Object().SetActive(true);
  Run(1);
  EXPECT_EQ(brain.LiveCamera(), &first);
}

TEST_F(CameraTest, ABrainShowsOnlyTheCamerasOfItsChannel) {
  VirtualCamera& map = AddCamera("Map", {0, 50, -50}, 10);
  // Its priority of 50 would beat the map's 10 if the brains did not keep to their channels.
  VirtualCamera& depot = AddCamera("Depot", {0, 2, -6}, 50);
  depot.Channel = 1;
  auto& depotBrain = loop.ActiveScene().CreateObject("DepotCamera").AddBehaviour<CameraBrain>();
  depotBrain.Channel = 1;
  Run(1);
  EXPECT_EQ(brain.LiveCamera(), &map);
  EXPECT_EQ(depotBrain.LiveCamera(), &depot);
}

TEST_F(CameraTest, FollowsItsTargetAtItsOffsetAndLooksAtItsAim) {
  auto& target = loop.ActiveScene().CreateObject("FollowTarget");
  target.SetLocalPosition({5, 0, 5});
  VirtualCamera& camera = AddCamera("Map", {0, 0, 0}, 10);
  camera.Object().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  camera.Follow = target;
  // The offset is turned with the camera: 90 degrees about x takes (0, 0, -40) to (0, 40, 0), and
  // adding the target's (5, 0, 5) gives the place expected below.
  camera.FollowOffset = {0, 0, -40};
  Run(1);
  // Pitched straight down, standing back puts the camera above its target.
  ExpectNear(brain.Output().Placement.Position, {5, 40, 5});

  target.SetLocalPosition({-5, 0, 20});
  camera.LookAt = target;
  // Without a target to follow, the camera stands at its own position again, the origin, so the
  // direction expected is simply the target's position at length 1.
  camera.Follow = nullptr;
  Run(1);
  ExpectNear(brain.Output().Placement.Forward(), glm::normalize(glm::vec3(-5, 0, 20)));
}

}  // namespace
}  // namespace Tavrin
