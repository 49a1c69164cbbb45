// While the player follows a train, the close-up camera must not run through tunnels. Triggers at a tunnel's mouths
// switch the follow screen to the map camera and lock its camera toggle while the followed train passes, and give
// back the camera the player had once it is through. They speak to the follow screen only through its event bus.
#pragma once

#include <vector>

#include "framework/navigation/event_builder.h"

namespace Tavrin::Lumex {

// The follow screen's camera is to change: to the close-up camera or to the map camera. A tunnel's trigger sends it
// with FromToggle false, the screen's own toggle with it true.
struct TrainFollowInfoZoomModeChangedEvent {
  bool FppCameraEnabled = false;
  bool FromToggle = false;
};

// The follow screen's camera toggle is to be locked or unlocked.
struct TrainFollowInfoSwitchLockChangedEvent {
  bool ShouldLockSwitching = false;
};

// What a trigger asks of the map camera when something passes it: what it follows, and whether it rides close.
struct FollowedCamera {
  const void* TrackingTarget = nullptr;
  bool FppCameraEnabled = false;
};

class AVirtualCameraTrigger;

class VirtualCameraTriggersManager {
 public:
  VirtualCameraTriggersManager() = default;
  VirtualCameraTriggersManager(const VirtualCameraTriggersManager&) = delete;
  VirtualCameraTriggersManager& operator=(const VirtualCameraTriggersManager&) = delete;

  // The follow screen hands over its bus when it opens, and takes it back when it closes. Taking it back also
  // clears what every trigger counted, so that a train left inside a tunnel does not hold the next follow's camera.
  void AddEventTriggers(EventBuilder& events) { eventBuilder = &events; }
  void RemoveEventTriggers();

  void FireTrainFollowInfoZoomModeChangedEvent(bool fppCameraEnabled);
  void FireTrainFollowInfoSwitchLockChangedEvent(bool shouldLockSwitching);

  // The count and the camera remembered on entry that the tunnels of the ordinary kind share: a tunnel is the pair
  // of them at its two mouths.
  struct Passage {
    int EnterTriggerCounter = 0;
    bool FppViewEnabledOnEnter = false;
  };
  Passage& SharedPassage() { return shared; }

 private:
  friend class AVirtualCameraTrigger;

  EventBuilder* eventBuilder = nullptr;
  Passage shared;
  std::vector<AVirtualCameraTrigger*> triggers;
};

// A trigger volume that reacts only to the object the map camera tracks.
class AVirtualCameraTrigger {
 public:
  explicit AVirtualCameraTrigger(VirtualCameraTriggersManager& manager);
  AVirtualCameraTrigger(const AVirtualCameraTrigger&) = delete;
  AVirtualCameraTrigger& operator=(const AVirtualCameraTrigger&) = delete;
  virtual ~AVirtualCameraTrigger();

  // Something entered or left the volume; what the camera does not track is ignored.
  void OnTriggerEnter(const void* what, const FollowedCamera& camera);
  void OnTriggerExit(const void* what, const FollowedCamera& camera);

 protected:
  virtual void ExecuteOnEnterAction(const FollowedCamera& camera) = 0;
  virtual void ExecuteOnExitAction() = 0;
  virtual void Reset() = 0;

  // Entering: the first entry switches to the map camera and locks the toggle, the second arms the release; the
  // exit after that gives the camera back and unlocks.
  void Enter(VirtualCameraTriggersManager::Passage& passage, const FollowedCamera& camera);
  void Exit(VirtualCameraTriggersManager::Passage& passage);

  VirtualCameraTriggersManager& Manager;

 private:
  friend class VirtualCameraTriggersManager;
};

// A tunnel of one trigger that the train passes twice, counted on its own.
class CameraContractTunnelTrigger : public AVirtualCameraTrigger {
 public:
  using AVirtualCameraTrigger::AVirtualCameraTrigger;

  int EnterTriggerCounter() const { return passage.EnterTriggerCounter; }

 protected:
  void ExecuteOnEnterAction(const FollowedCamera& camera) override { Enter(passage, camera); }
  void ExecuteOnExitAction() override { Exit(passage); }
  void Reset() override { passage = {}; }

 private:
  VirtualCameraTriggersManager::Passage passage;
};

// One mouth of a tunnel whose other mouth is SecondTrigger; all of them share one count.
class CameraNormalTunnelTrigger : public AVirtualCameraTrigger {
 public:
  using AVirtualCameraTrigger::AVirtualCameraTrigger;

  const CameraNormalTunnelTrigger* SecondTrigger = nullptr;

 protected:
  void ExecuteOnEnterAction(const FollowedCamera& camera) override;
  void ExecuteOnExitAction() override { Exit(Manager.SharedPassage()); }
  void Reset() override { Manager.SharedPassage() = {}; }
};

}  // namespace Tavrin::Lumex
