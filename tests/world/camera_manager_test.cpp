/*
 * Runs a camera manager on a real frame loop and checks where the followed object, the virtual
 * camera's offset and its pitch end up. Calls such as AddToZoom and AddToTargetPosition change
 * what is wanted, and the frames that follow ease the camera towards it. The tests therefore
 * change a want, run frames and compare with a tolerance; values such as ClampedZoom show the want
 * itself and can be read at once. Tracking a train, the close-up and a destination's camera each
 * take over from this plain movement, and the tests check how it is handed back.
 */
#include "world/camera/camera_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "framework/host/frame_rate.h"
#include "platform/preferences.h"
#include "support/reported_errors.h"
#include "world/camera/destination_framing.h"

namespace Tavrin::Lumex {
namespace {

// The loop stands first because the references below bind to objects in its scene, in the order of
// declaration; it is also destroyed last.
struct Rig {
  FrameLoop loop;
  SceneObject& follow = loop.ActiveScene().CreateObject("Follow");
  VirtualCamera& camera = loop.ActiveScene().CreateObject("MapCamera").AddBehaviour<VirtualCamera>();
  CameraManager& manager = loop.ActiveScene().CreateObject("CameraManager").AddBehaviour<CameraManager>();

  Rig() {
    camera.Follow = follow;
    camera.FollowOffset = {0, 0, -220};
    // The key has to match the one in the zone's zoom level below, since a zone does not hold a
    // camera that it has no zoom level for.
    manager.SceneVirtualCameras = {{.VirtualCameraKey = "Map", .Camera = camera}};
    CameraBoundary everywhere{.Name = "All", .IsAccessible = true};
    everywhere.Definition = {.MinBounds = {-500, -500}, .MaxBounds = {500, 500}, .ZoomLevelDefinitions = {{"Map"}}};
    // Called last, as it works on the camera list filled above. The followed object still stands
    // at the origin while the start is at (100, 0, 50), so the first frames always have a way to
    // ease along.
    manager.InitializeData({.StartingPosition = {100, 0, 50}, .Smoothness = 5}, {{everywhere}});
  }

  void Run(float seconds) {
    // Cut down to whole frames: 0.1 s gives 6, and 1.0f / 60 gives exactly one.
    for (int frame = static_cast<int>(seconds * 60); frame > 0; --frame) {
      loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  // The Euler angles come in radians, with the turn about x first; a larger angle looks down more
  // steeply.
  float Pitch() const { return glm::degrees(glm::eulerAngles(camera.Object().LocalRotation()).x); }
};

TEST(CameraManager, EasesTowardsItsTargetAndTurnsZoomIntoDistanceAndPitch) {
  Rig rig;
  rig.Run(0.1f);
  const glm::vec3 early = rig.follow.WorldPosition();
  EXPECT_GT(early.x, 10);
  EXPECT_LT(early.x, 90) << "it eases rather than jumps";
  rig.Run(3);
  EXPECT_NEAR(glm::distance(rig.follow.WorldPosition(), glm::vec3(100, 0, 50)), 0, 0.1f);
  EXPECT_NEAR(rig.Pitch(), 70, 0.01f) << "zoomed out, it looks down steeply";

  // The wanted zoom is limited within the call, before a frame has run; the offset reaches -70
  // only after easing.
  rig.manager.AddToZoom(100000);
  EXPECT_FLOAT_EQ(rig.manager.ClampedZoom(), rig.manager.MaxZZoom) << "never past the zoomed-in end";
  rig.Run(3);
  EXPECT_NEAR(rig.camera.FollowOffset.z, -70, 0.1f);
  EXPECT_FLOAT_EQ(rig.manager.ZoomRatio(), 1);
  // NormalizedZoom runs the other way from ZoomRatio: at the zoomed-in end the one is 0 and the
  // other 1.
  EXPECT_NEAR(rig.manager.NormalizedZoom(), 0, 0.01f);
  EXPECT_NEAR(rig.Pitch(), 40, 0.01f);
  rig.manager.AddToZoom(-100000);
  EXPECT_FLOAT_EQ(rig.manager.ClampedZoom(), rig.manager.MinZZoom);

  // Dragged beyond the map's bounds, the target is held a margin inside them.
  rig.manager.AddToTargetPosition({10000, 0, 0});
  // The target itself is held, not only the object easing after it, so a few frames are enough.
  // 480 is an upper limit, not the exact place expected.
  rig.Run(0.1f);
  EXPECT_LE(rig.manager.TargetPosition().x, 500 - 20);
}

// A wheel's steps, slow or spun quickly, zoom by the same share of the distance near and far.
TEST(CameraManager, ZoomsByAShareOfTheDistanceAndLosesNoStepOfAQuickSpin) {
  // Each call builds its own rig, so no zoom carries over from one measurement to the next. With
  // no frames between the steps, they all arrive before the camera has moved at all.
  const auto zoomAfter = [](int steps, int framesBetween) {
    Rig rig;
    // Built from the manager's own ends, so the curve covers exactly the range that the zoom is
    // limited to.
    rig.manager.ZoomCurve = ProportionalZoomCurve(rig.manager.MinZZoom, rig.manager.MaxZZoom, 0.03f);
    rig.Run(0.1f);
    for (int step = 0; step < steps; ++step) {
      rig.manager.AddToZoom(20);
      for (int frame = 0; frame < framesBetween; ++frame) {
        rig.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
      }
    }
    rig.Run(3);
    return -rig.camera.FollowOffset.z;
  };
  // 6% of 220 is 13.2, which leaves 206.8.
  EXPECT_NEAR(zoomAfter(1, 0), 220 * 0.94f, 0.1f) << "far off, a step takes 6% of the distance";
  const float slow = zoomAfter(8, 60);
  // 0.94 to the eighth is about 0.61, so eight steps bring 220 down to about 134.
  EXPECT_NEAR(slow, 220 * std::pow(0.94f, 8.0f), 1.0f);
  // One step lost out of eight would leave the camera over 6% further off, twice what the
  // tolerance allows.
  EXPECT_NEAR(zoomAfter(8, 1), slow, slow * 0.03f) << "spun quickly, the steps still add up";

  Rig near;
  near.manager.ZoomCurve = ProportionalZoomCurve(near.manager.MinZZoom, near.manager.MaxZZoom, 0.03f);
  near.Run(0.1f);
  near.manager.AddToZoom(100000);
  near.Run(3);
  near.manager.AddToZoom(-20);
  near.Run(3);
  // 6% of 70 is 4.2, so 74.2 is expected. Undoing a step inwards by dividing by 0.94 would give
  // about 74.5, outside the tolerance.
  EXPECT_NEAR(-near.camera.FollowOffset.z, 70 * 1.06f, 0.1f) << "near, a step back adds 6% of the distance";
}

// Panned into each edge, near or far, no corner of the screen looks past the land's edge.
TEST(CameraManager, HoldsTheViewOnTheLandAtEveryEdgeNearAndFar) {
  const glm::vec2 screen{1920, 1080};
  const auto farthestReach = [&](const Rig& rig) {
    // Starts beyond any place on the map, so that the first corner replaces both limits.
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(screen.x, 0), glm::vec2(0, screen.y), screen}) {
      const Ray ray = ScreenPointToRay(rig.camera.View(), screen, corner);
      // Follows the ray down to height 0: from a height of 200 with a downward part of -0.8, that
      // is 250 along it. The ray has to point downwards, since a level one never meets the ground
      // and would divide by zero.
      const glm::vec3 ground = ray.At(-ray.Origin.y / ray.Direction.y);
      // The second component holds the world's z here, as it does in the land's rectangle.
      low = glm::min(low, glm::vec2(ground.x, ground.z));
      high = glm::max(high, glm::vec2(ground.x, ground.z));
    }
    return std::pair(low, high);
  };
  // A zoom of 0 keeps the far starting distance, and 100000 is cut to the nearest one.
  for (const float zoom : {0.0f, 100000.0f}) {
    for (const glm::vec3 push : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", towards " << push.x << ", " << push.z);
      Rig rig;
      // The land lies inside the rig's zone of 500 each way, so it is the land's edge that stops
      // the view here.
      rig.manager.Land = CameraManager::GroundRectangle{.Min = {-400, -300}, .Max = {400, 300}};
      rig.manager.ScreenSize = [screen] { return screen; };
      rig.Run(0.1f);
      rig.manager.AddToZoom(zoom);
      // 1000 is more than the land measures from end to end, so each push would leave it if
      // nothing held the view.
      rig.manager.AddToTargetPosition(push * 1000.0f);
      rig.Run(4);
      const auto [low, high] = farthestReach(rig);
      // Half a unit of slack covers easing and rounding.
      EXPECT_GE(low.x, -400.5f);
      EXPECT_GE(low.y, -300.5f);
      EXPECT_LE(high.x, 400.5f);
      EXPECT_LE(high.y, 300.5f);
      // The view goes as far as the land lets it on the side it was pushed to.
      const float reached = push.x > 0 ? high.x : push.x < 0 ? -low.x : push.z > 0 ? high.y : -low.y;
      // The lower sides are negated above, so that a view reaching x = -400 also compares as 400.
      // Without this check, a camera that never moved would pass the four limits.
      EXPECT_NEAR(reached, push.x != 0 ? 400 : 300, 1.0f);
    }
  }

  // A land narrower than the view keeps the view at its middle.
  Rig narrow;
  narrow.manager.Land = CameraManager::GroundRectangle{.Min = {-50, -50}, .Max = {50, 50}};
  narrow.manager.ScreenSize = [screen] { return screen; };
  narrow.Run(4);
  const auto [low, high] = farthestReach(narrow);
  // Equal reach to both sides adds up to zero, as -150 and 150 do. What is centred is the ground
  // seen, not the followed object, because a tilted view reaches further ahead than behind.
  EXPECT_NEAR(low.x + high.x, 0, 0.5f);
  EXPECT_NEAR(low.y + high.y, 0, 0.5f);
}

TEST(CameraManager, EqualZoomEndsKeepTheSteepestPitch) {
  Rig rig;
  // With equal ends the range is zero, and a share of it would be 0 / 0. The ratio has to come out
  // as 0, the zoomed-out end, or the pitch would have no usable value.
  rig.manager.MaxZZoom = rig.manager.MinZZoom;
  rig.manager.AddToZoom(50);
  rig.Run(0.5f);
  EXPECT_FLOAT_EQ(rig.manager.ZoomRatio(), 0);
  EXPECT_NEAR(rig.Pitch(), 70, 0.01f);
}

TEST(CameraManager, FollowsATrainUntilALongDragLetsItGo) {
  Rig rig;
  rig.manager.OnDrag({100, 100});
  rig.manager.OnDragEnd();
  EXPECT_EQ(rig.manager.MovementState(), CameraMovementStates::Smooth) << "a drag outside tracking changes nothing";

  SceneObject& train = rig.loop.ActiveScene().CreateObject("Train");
  train.SetWorldPosition({-40, 0, 30});
  // The train starts at (-40, 0, 30) and moves 0.1 a frame, 6 units a second, so after two seconds
  // it stands at x = -28.
  rig.manager.SetTrackingTarget(train);
  for (int step = 0; step < 120; ++step) {
    train.SetWorldPosition(train.WorldPosition() + glm::vec3(0.1f, 0, 0));
    rig.Run(1.0f / 60);
  }
  // The tolerance is wider than elsewhere because a camera easing after a moving train trails it a
  // little.
  EXPECT_NEAR(glm::distance(rig.follow.WorldPosition(), train.WorldPosition()), 0, 1.5f);

  // The squared length is 20 + 20 = 40, the limit itself, which does not yet let go. 1% longer
  // gives about 40.8 and does.
  const glm::vec2 exactlyAtThreshold(std::sqrt(20.0f), std::sqrt(20.0f));
  rig.manager.OnDrag(exactlyAtThreshold);
  rig.manager.OnDragEnd();
  EXPECT_EQ(rig.manager.MovementState(), CameraMovementStates::Tracking) << "a squared drag of 40 keeps tracking";
  rig.manager.OnDrag(exactlyAtThreshold * 1.01f);
  rig.manager.OnDragEnd();
  EXPECT_EQ(rig.manager.MovementState(), CameraMovementStates::Smooth);
  // A recorded target does not mean that it is being followed; MovementState tells that.
  EXPECT_EQ(rig.manager.TrackingTarget(), &train) << "the train stays recorded";
}

// The frame rate is smooth while the camera rides with a train, and drops back once a drag or the map lets it go.
TEST(CameraManager, FollowingATrainHoldsTheSmoothFrameRate) {
  Rig rig;
  Preferences preferences;
  FramerateManager framerate(rig.loop, preferences, 60, 30);
  framerate.Initialize();
  // The manager is handed the address of an object that is declared after the rig and so destroyed
  // before it. The manager's object is destroyed further down, while both still stand.
  rig.manager.Framerate = &framerate;
  SceneObject& train = rig.loop.ActiveScene().CreateObject("Train");
  for (const bool byDrag : {true, false}) {
    SCOPED_TRACE(byDrag ? "a long drag" : "taken off");
    rig.manager.SetTrackingTarget(train);
    EXPECT_EQ(rig.loop.TargetFrameRate(), 60);
    if (byDrag) {
      rig.manager.OnDrag({10, 10});
      rig.manager.OnDragEnd();
    } else {
      rig.manager.RemoveTrackingTarget();
    }
    EXPECT_EQ(rig.loop.TargetFrameRate(), 30);
  }
  rig.manager.SetTrackingTarget(train);
  rig.manager.Object().Destroy();
  // One frame runs before the check, so the rate has to be given back by then and not necessarily
  // within Destroy.
  rig.Run(1.0f / 60);
  EXPECT_EQ(rig.loop.TargetFrameRate(), 30) << "the map went while the train was followed";
}

TEST(CameraManager, TheCloseUpRidesBehindAndAboveTheFollowedTrainAndOverARoof) {
  Rig rig;
  auto& closeUp = rig.loop.ActiveScene().CreateObject("CloseUp").AddBehaviour<VirtualCamera>();
  // Switched off by hand, so that the checks below can tell who switched it on.
  closeUp.Object().SetActive(false);
  rig.manager.CloseUpCamera = closeUp;
  SceneObject& train = rig.loop.ActiveScene().CreateObject("Train");
  // Heading along +x.
  train.SetWorldRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  train.SetWorldPosition({10, 0, 0});

  // Without a followed train, the close-up stays off.
  rig.manager.EnableFppCamera(true);
  EXPECT_FALSE(closeUp.Object().ActiveSelf());
  // The close-up asked for above is remembered: following a train now switches it on without a
  // second request.
  rig.manager.SetTrackingTarget(train);
  rig.Run(0.1f);
  ASSERT_TRUE(closeUp.Object().ActiveSelf());
  const glm::vec3 place = closeUp.Object().WorldPosition();
  // The train stands at x = 10 and heads along +x, so an x below 0 is more than 10 units behind
  // it. Any z would be a shift to the side.
  EXPECT_LT(place.x, 10 - 10) << "behind the train";
  EXPECT_NEAR(place.z, 0, 1e-3f);
  EXPECT_GT(place.y, 5) << "above it";
  // It looks forward and down at the train.
  const glm::vec3 looking = closeUp.Object().WorldRotation() * glm::vec3(0, 0, 1);
  EXPECT_GT(looking.x, 0.5f);
  EXPECT_LT(looking.y, -0.1f);

  // Where a roof stands over the place, it rises above the roof.
  auto& shed = rig.loop.ActiveScene().CreateObject("Shed").AddBehaviour<Collider>();
  shed.Object().SetWorldPosition(place);
  // The shed is centred on the camera's place and 16 high, so its roof lies 8 above that place.
  shed.Size = {30, 16, 30};
  rig.Run(0.1f);
  EXPECT_GT(closeUp.Object().WorldPosition().y, place.y + 8 - 1e-3f);

  // The map camera films again once the close-up is switched off or the train let go.
  rig.manager.EnableFppCamera(false);
  EXPECT_FALSE(closeUp.Object().ActiveSelf());
  rig.manager.EnableFppCamera(true);
  // The train is still followed, so asking again is enough. The close-up needs both the request
  // and a followed train, and losing either one switches it off.
  EXPECT_TRUE(closeUp.Object().ActiveSelf());
  rig.manager.RemoveTrackingTarget();
  EXPECT_FALSE(closeUp.Object().ActiveSelf());
}

TEST(CameraManager, ReportsAFaultySceneCameraListAndStillFilmsWithTheFirstCamera) {
  // Take hands out what was reported since the last call, so each step below checks only its own
  // errors.
  Testing::ReportedErrors errors;
  Rig rig;
  auto& second = rig.loop.ActiveScene().CreateObject("CloseCamera").AddBehaviour<VirtualCamera>();
  // A key of a single space counts as empty too.
  rig.manager.SceneVirtualCameras.push_back({.VirtualCameraKey = " ", .Camera = second});
  rig.manager.InitializeData({.StartingPosition = {100, 0, 50}, .Smoothness = 5}, {});
  EXPECT_THAT(errors.Take(),
              testing::ElementsAre(testing::HasSubstr("CloseCamera's VirtualCameraKey is either null or empty")));
  EXPECT_FALSE(rig.camera.Object().ActiveSelf()) << "the cameras before the fault were switched off";
  // The walk through the list ends at the fault, before a current camera is chosen; the frames
  // below make up for that.
  EXPECT_EQ(rig.manager.CurrentVirtualCamera(), nullptr);
  rig.Run(3);
  ASSERT_NE(rig.manager.CurrentVirtualCamera(), nullptr) << "the first frame takes the first camera of the list";
  EXPECT_EQ(rig.manager.CurrentVirtualCamera()->Camera.Get(), &rig.camera);
  EXPECT_NEAR(glm::distance(rig.follow.WorldPosition(), glm::vec3(100, 0, 50)), 0, 0.1f);

  // A camera missing from the list, and a list without cameras, are reported; the frames go on.
  rig.manager.SceneVirtualCameras = {{.VirtualCameraKey = "Map"}};
  rig.manager.InitializeData({.Smoothness = 5}, {});
  EXPECT_THAT(errors.Take(), testing::ElementsAre(testing::HasSubstr("VirtualCamera reference")));
  rig.manager.SceneVirtualCameras.clear();
  rig.manager.InitializeData({.Smoothness = 5}, {});
  rig.manager.AddToZoom(30);
  rig.Run(0.5f);
  // The missing camera is reported once, although a zoom and 30 frames followed the call.
  EXPECT_THAT(errors.Take(),
              testing::ElementsAre(testing::HasSubstr("Need to add at least 1 Virtual Camera to the Camera Manager")));
}

TEST(CameraManager, HandsOverToADestinationsCameraAndBackToTheViewThePlayerLeft) {
  Rig rig;
  rig.Run(3);
  rig.manager.SetCameraTarget(nullptr);
  EXPECT_FALSE(rig.manager.IsCameraFocusedOnTarget()) << "nothing to film through";
  rig.manager.ResetCameraTarget();
  EXPECT_TRUE(rig.camera.Object().ActiveSelf()) << "without a destination the scene camera only stays on";

  // The player pans and zooms in a little, then opens a mine far off.
  rig.manager.AddToTargetPosition({-30, 0, 20});
  rig.manager.AddToZoom(300);
  rig.Run(3);
  const glm::vec3 left = rig.follow.WorldPosition();
  const float zoom = rig.manager.ClampedZoom();
  // 100 - 30 and 50 + 20 both give 70. This view and its zoom are what must come back later, so
  // the test stops here if they were not reached.
  ASSERT_NEAR(glm::distance(left, glm::vec3(70, 0, 70)), 0, 0.1f);
  ASSERT_GT(zoom, -200);

  SceneObject& mine = rig.loop.ActiveScene().CreateObject("Mine");
  mine.SetWorldPosition({-200, 0, 300});
  SceneObject& own = mine.CreateChild("DestinationCamera");
  // Off until the manager films through it; otherwise the check that SetCameraTarget switches it
  // on would show nothing.
  own.SetActive(false);
  auto& close = own.AddBehaviour<VirtualCamera>();
  close.Follow = mine;
  // The view to come back to is the one before this turn. By the time SetCameraTarget is called,
  // 0.2 s later, the map camera is already on its way to the mine.
  rig.manager.TurnToDestination(mine.WorldPosition());
  rig.Run(0.2f);
  rig.manager.SetCameraTarget(&close);
  EXPECT_TRUE(rig.manager.IsCameraFocusedOnTarget());
  EXPECT_TRUE(own.ActiveSelf());
  EXPECT_FALSE(rig.camera.Object().ActiveSelf());
  // Dragged and zoomed while the destination is filmed, the map's target is not held inside its bounds.
  rig.manager.AddToTargetPosition({10000, 0, 0});
  // Neither this zoom nor the drag above may survive the return: both the place and the zoom are
  // put back.
  rig.manager.AddToZoom(-3000);
  rig.Run(0.1f);
  EXPECT_GT(rig.manager.TargetPosition().x, 5000);

  rig.manager.ResetCameraTarget();
  EXPECT_FALSE(rig.manager.IsCameraFocusedOnTarget());
  EXPECT_FALSE(own.ActiveSelf());
  EXPECT_TRUE(rig.camera.Object().ActiveSelf());
  EXPECT_EQ(rig.manager.TargetPosition(), left);
  EXPECT_EQ(rig.follow.WorldPosition(), left) << "behind the destination's camera the map camera stands there at once";
  EXPECT_FLOAT_EQ(rig.camera.FollowOffset.z, zoom);
  rig.Run(1);
  EXPECT_NEAR(glm::distance(rig.follow.WorldPosition(), left), 0, 0.01f) << "and stays";

  // A destination without a camera of its own, as the warehouse: the map camera glides there and back.
  rig.manager.TurnToDestination({150, 0, -100});
  rig.Run(3);
  ASSERT_NEAR(glm::distance(rig.follow.WorldPosition(), glm::vec3(150, 0, -100)), 0, 0.1f);
  rig.manager.ResetCameraTarget();
  rig.Run(0.1f);
  const float way = glm::distance(glm::vec3(150, 0, -100), left);
  // The way is about 188 long, so after six frames more than 56 of it must still lie ahead.
  EXPECT_GT(glm::distance(rig.follow.WorldPosition(), left), way * 0.3f) << "it glides rather than jumps";
  rig.Run(3);
  EXPECT_NEAR(glm::distance(rig.follow.WorldPosition(), left), 0, 0.1f);

  // Handed back once, the view is not handed back again.
  rig.manager.AddToTargetPosition({5, 0, 5});
  // The first return used up the remembered view, so this call must leave the player's new pan of
  // 5 alone.
  rig.manager.ResetCameraTarget();
  EXPECT_EQ(rig.manager.TargetPosition(), left + glm::vec3(5, 0, 5));
}

// The destination's middle stands in the middle of what the interface leaves open, its yard as large as asked,
// whatever the screen's shape.
TEST(DestinationFraming, CentresTheYardInTheOpenPartOfAnyScreen) {
  const glm::vec3 point{40, 5, -70};
  // On the 1920 wide canvas this leaves 1292 by 560 open. The height is the tighter side on all
  // three canvases, as even the narrowest one leaves a width of 812.
  const ScreenMargins covered{.Left = 628, .Right = 0, .Top = 100, .Bottom = 420};
  for (const glm::vec2 canvas : {glm::vec2(1920, 1080), glm::vec2(1440, 1080), glm::vec2(2520, 1080)}) {
    SCOPED_TRACE(canvas.x);
    const DestinationFraming framing{.Covered = covered, .Pitch = 48, .Yaw = 30, .Size = 26, .Fill = 0.8f};
    const CameraView view = FrameDestination(point, canvas, framing);
    const auto shown = WorldToScreen(view, canvas, point);
    ASSERT_TRUE(shown.has_value());
    // For 1920 the middle is (628 + 1920) / 2 = 1274 across. Heights count from the bottom, so the
    // open part runs from 420 to 980 and its middle is 700.
    EXPECT_NEAR(shown->x, (628 + canvas.x) / 2, 0.5f);
    EXPECT_NEAR(shown->y, (420 + 1080 - 100) / 2.0f, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::pitch(view.Placement.Rotation)), 48, 0.01f);

    // The yard's width, seen across the screen, takes 80% of the open part's tighter side.
    const glm::vec3 right = view.Placement.Rotation * glm::vec3(1, 0, 0);
    // 13 is half of the yard's size of 26, taken to each side along the camera's own right.
    const auto left = WorldToScreen(view, canvas, point - right * 13.0f);
    const auto across = WorldToScreen(view, canvas, point + right * 13.0f);
    const float open = std::min(canvas.x - 628, 1080.0f - 520);
    // 80% of 560 is 448 pixels between the two points. Size and Fill together thus decide how far
    // off the camera stands.
    EXPECT_NEAR((across->x - left->x) / open, 0.8f, 0.05f);
  }

  // A camera aimed so follows the destination, standing where the framing put it.
  FrameLoop loop;
  SceneObject& mine = loop.ActiveScene().CreateObject("Mine");
  mine.SetWorldPosition({40, 0, -70});
  auto& camera = mine.CreateChild("DestinationCamera").AddBehaviour<VirtualCamera>();
  const DestinationFraming framing{.Covered = covered};
  // The camera follows the mine at height 0 but frames a point 5 above it, so its offset has to
  // make up that difference.
  AimDestinationCamera(camera, mine, point, {1920, 1080}, framing);
  const CameraView aimed = camera.View();
  const CameraView wanted = FrameDestination(point, {1920, 1080}, framing);
  EXPECT_NEAR(glm::distance(aimed.Placement.Position, wanted.Placement.Position), 0, 0.01f);
  EXPECT_EQ(camera.Follow.Get(), &mine);
}

}  // namespace
}  // namespace Tavrin::Lumex
