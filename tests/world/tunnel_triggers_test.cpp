/*
 * Calls the tunnel triggers' enter and exit handlers by hand, without a scene, and checks the
 * order of the zoom and lock events that reach a listener. Normal triggers work as a linked pair
 * of mouths and count in a passage shared through the manager, while a contract trigger stands
 * alone with its own count. The manager needs a bus attached for anything to be heard, and
 * detaching it ends the follow.
 */
#include "world/camera/tunnel_triggers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;

// The follow screen's side: what it heard, in order.
struct FollowScreen {
  std::vector<std::string> Heard;

  void OnZoom(const TrainFollowInfoZoomModeChangedEvent& event) {
    Heard.push_back(event.FppCameraEnabled ? "close-up" : "map");
    // A switch made by a tunnel must not pass for the player's own toggle.
    EXPECT_FALSE(event.FromToggle);
  }
  void OnLock(const TrainFollowInfoSwitchLockChangedEvent& event) {
    Heard.push_back(event.ShouldLockSwitching ? "lock" : "unlock");
  }
};

// Members are built in the order declared, so the thread must precede the bus that takes it, and
// the manager the triggers that take it.
struct Tunnels {
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  FollowScreen screen;
  VirtualCameraTriggersManager manager;
  CameraNormalTunnelTrigger west{manager};
  CameraNormalTunnelTrigger east{manager};
  // Only the addresses of these two matter: they stand for trains, and equal values do not make
  // them the same one.
  const int followed = 0;
  const int other = 0;

  Tunnels() {
    // Each mouth needs its partner set, or entering it fires nothing.
    west.SecondTrigger = &east;
    east.SecondTrigger = &west;
    bus.AddListener(screen, &FollowScreen::OnZoom);
    bus.AddListener(screen, &FollowScreen::OnLock);
    manager.AddEventTriggers(bus);
  }

  FollowedCamera Camera(bool closeUp) const { return {.TrackingTarget = &followed, .FppCameraEnabled = closeUp}; }

  // The followed train runs through from the west mouth to the east one.
  void RunThrough(const void* train, bool closeUp) {
    west.OnTriggerEnter(train, Camera(closeUp));
    // The first entry has already switched to the map, so the later calls report the close-up as
    // off. The camera to give back must therefore be the one seen at that first entry.
    west.OnTriggerExit(train, Camera(false));
    east.OnTriggerEnter(train, Camera(false));
    east.OnTriggerExit(train, Camera(false));
  }
};

TEST(TunnelTriggers, ShowTheMapCameraThroughATunnelAndGiveBackTheCameraThePlayerHad) {
  Tunnels tunnels;
  tunnels.RunThrough(&tunnels.followed, true);
  EXPECT_THAT(tunnels.screen.Heard, ElementsAre("map", "lock", "unlock", "close-up"));

  tunnels.screen.Heard.clear();
  tunnels.RunThrough(&tunnels.followed, false);
  // A player already on the map still gets all four events, the last one restoring the map.
  EXPECT_THAT(tunnels.screen.Heard, ElementsAre("map", "lock", "unlock", "map"));

  tunnels.screen.Heard.clear();
  tunnels.RunThrough(&tunnels.other, true);
  EXPECT_TRUE(tunnels.screen.Heard.empty()) << "a train that is not followed passes unseen";
}

TEST(TunnelTriggers, AContractTunnelCountsTwoEntriesAndOneExitBeforeItUnlocks) {
  Tunnels tunnels;
  CameraContractTunnelTrigger contract{tunnels.manager};
  const FollowedCamera camera = tunnels.Camera(true);
  contract.OnTriggerEnter(&tunnels.followed, camera);
  contract.OnTriggerExit(&tunnels.followed, camera);
  // The first exit fires nothing and leaves the count at 1; the unlock and the restored camera
  // need the second pair of calls.
  EXPECT_THAT(tunnels.screen.Heard, ElementsAre("map", "lock"));
  EXPECT_EQ(contract.EnterTriggerCounter(), 1);
  contract.OnTriggerEnter(&tunnels.followed, camera);
  contract.OnTriggerExit(&tunnels.followed, camera);
  EXPECT_THAT(tunnels.screen.Heard, ElementsAre("map", "lock", "unlock", "close-up"));
}

TEST(TunnelTriggers, CountWithoutAFollowScreenAndForgetTheCountWhenFollowingEnds) {
  Tunnels tunnels;
  CameraContractTunnelTrigger contract{tunnels.manager};
  CameraNormalTunnelTrigger lonely{tunnels.manager};
  lonely.OnTriggerEnter(&tunnels.followed, tunnels.Camera(true));
  EXPECT_TRUE(tunnels.screen.Heard.empty()) << "a mouth without its partner does nothing";

  // The player stops following while the train is inside both tunnels.
  tunnels.west.OnTriggerEnter(&tunnels.followed, tunnels.Camera(true));
  contract.OnTriggerEnter(&tunnels.followed, tunnels.Camera(true));
  tunnels.manager.RemoveEventTriggers();
  // Cleared after the removal, so that only what the east mouth does without a bus is checked.
  tunnels.screen.Heard.clear();
  tunnels.east.OnTriggerEnter(&tunnels.followed, tunnels.Camera(false));
  tunnels.east.OnTriggerExit(&tunnels.followed, tunnels.Camera(false));
  EXPECT_TRUE(tunnels.screen.Heard.empty()) << "without a bus nothing is fired";
  EXPECT_EQ(tunnels.manager.SharedPassage().EnterTriggerCounter, 1) << "but the triggers still count";

  // The next follow starts afresh: its first tunnel switches the camera and locks the toggle again.
  tunnels.manager.RemoveEventTriggers();
  // This trigger was entered before the first removal, so zero shows that its own count is cleared
  // as well as the shared one.
  EXPECT_EQ(contract.EnterTriggerCounter(), 0);
  tunnels.manager.AddEventTriggers(tunnels.bus);
  tunnels.RunThrough(&tunnels.followed, true);
  EXPECT_THAT(tunnels.screen.Heard, ElementsAre("map", "lock", "unlock", "close-up"));
}

}  // namespace
}  // namespace Tavrin::Lumex
