/*
 * Sends a train along a line that passes under a hill and checks both the tunnel found there and
 * the camera events its passage fires. FindTunnels works from the track and the terrain read out
 * of one map text. The tunnel it finds feeds the trigger volumes, whose events come back over the
 * bus to a recorder that keeps their order.
 */
#include "world/camera/tunnel_mouths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

struct FollowScreen {
  std::vector<std::string> Heard;

  void OnZoom(const TrainFollowInfoZoomModeChangedEvent& event) {
    Heard.push_back(event.FppCameraEnabled ? "close-up" : "map");
  }
  void OnLock(const TrainFollowInfoSwitchLockChangedEvent& event) {
    Heard.push_back(event.ShouldLockSwitching ? "lock" : "unlock");
  }
};

TEST(TunnelMouths, KeepTheCloseUpCameraOutOfATunnelThatTheFollowedTrainRunsThrough) {
  const MapDescription map = ReadMapDescription(R"({
    "Name": "Test", "Width": 160, "Depth": 100,
    "Hills": [{"At": [-10, 0], "Radius": 30, "Height": 14}],
    "Track": [{"Name": "Line", "Points": [[-70, 0], [0, 0], [60, 0]]}]
  })",
                                                "test.json");
  const Terrain terrain(map);
  TrackNetwork network(map.Track);
  const std::vector<TunnelMouths> tunnels = FindTunnels(network, terrain);
  ASSERT_EQ(tunnels.size(), 1u);
  // The hill is centred on x = -10, so the two mouths must lie on opposite sides of it.
  EXPECT_LT(tunnels[0].Entrance.x, -10);
  EXPECT_GT(tunnels[0].Exit.x, -10);

  DispatcherThreading mainThread;
  EventBuilder bus(mainThread);
  FollowScreen screen;
  bus.AddListener(screen, &FollowScreen::OnZoom);
  bus.AddListener(screen, &FollowScreen::OnLock);
  VirtualCameraTriggersManager triggers;
  triggers.AddEventTriggers(bus);
  FrameLoop loop;
  auto& camera = loop.ActiveScene().CreateObject("Camera").AddBehaviour<CameraManager>();
  loop.ActiveScene().CreateObject("Tunnels").AddBehaviour<TunnelTriggerVolumes>(triggers, camera).AddTunnel(tunnels[0]);

  SceneObject& train = loop.ActiveScene().CreateObject("Train");
  // Moves in step with the tracked train; events of its own would break the exact match of four
  // below.
  SceneObject& other = loop.ActiveScene().CreateObject("Other");
  camera.SetTrackingTarget(train);
  camera.EnableFppCamera(true);
  // The hill spans x = -40 to 20, so the run starts and ends in the open and crosses both mouths.
  for (float x = -70; x <= 60; x += 0.5f) {
    train.SetWorldPosition({x, RailTop, 0});
    other.SetWorldPosition({x, RailTop, 0});
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  }
  EXPECT_THAT(screen.Heard, testing::ElementsAre("map", "lock", "unlock", "close-up"));
}

}  // namespace
}  // namespace Tavrin::Lumex
