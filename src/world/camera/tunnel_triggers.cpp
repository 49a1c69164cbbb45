/*
 * Switches the follow screen to the map camera for the length of a tunnel and gives the player's
 * camera back afterwards. A tracked object's entry goes through OnTriggerEnter to Enter and its
 * exit through OnTriggerExit to Exit, both working on a Passage count that runs 0, 1, 2 and back
 * to 0. Triggers add themselves to the manager and remove themselves when destroyed, so the
 * manager must outlive them.
 */
#include "world/camera/tunnel_triggers.h"

#include <algorithm>

namespace Tavrin::Lumex {

void VirtualCameraTriggersManager::RemoveEventTriggers() {
  eventBuilder = nullptr;
  shared = {};
  for (AVirtualCameraTrigger* trigger : triggers) {
    trigger->Reset();
  }
}

void VirtualCameraTriggersManager::FireTrainFollowInfoZoomModeChangedEvent(bool fppCameraEnabled) {
  if (eventBuilder) {
    eventBuilder->FireEvent(TrainFollowInfoZoomModeChangedEvent{fppCameraEnabled, false});
  }
}

void VirtualCameraTriggersManager::FireTrainFollowInfoSwitchLockChangedEvent(bool shouldLockSwitching) {
  if (eventBuilder) {
    eventBuilder->FireEvent(TrainFollowInfoSwitchLockChangedEvent{shouldLockSwitching});
  }
}

AVirtualCameraTrigger::AVirtualCameraTrigger(VirtualCameraTriggersManager& manager) : Manager(manager) {
  Manager.triggers.push_back(this);
}

AVirtualCameraTrigger::~AVirtualCameraTrigger() {
  std::erase(Manager.triggers, this);
}

void AVirtualCameraTrigger::OnTriggerEnter(const void* what, const FollowedCamera& camera) {
  if (what && what == camera.TrackingTarget) {
    ExecuteOnEnterAction(camera);
  }
}

void AVirtualCameraTrigger::OnTriggerExit(const void* what, const FollowedCamera& camera) {
  if (what && what == camera.TrackingTarget) {
    ExecuteOnExitAction();
  }
}

// The first mouth takes the count from 0 to 1, and leaving it does nothing; the second mouth makes
// it 2, so the next exit restores the camera. A third entry before that exit changes nothing.
void AVirtualCameraTrigger::Enter(VirtualCameraTriggersManager::Passage& passage, const FollowedCamera& camera) {
  if (passage.EnterTriggerCounter == 0) {
    // Read before the event below asks for the map camera, so that Exit can restore what the
    // player had.
    passage.FppViewEnabledOnEnter = camera.FppCameraEnabled;
    Manager.FireTrainFollowInfoZoomModeChangedEvent(false);
    Manager.FireTrainFollowInfoSwitchLockChangedEvent(true);
    passage.EnterTriggerCounter = 1;
  } else if (passage.EnterTriggerCounter == 1) {
    passage.EnterTriggerCounter = 2;
  }
}

void AVirtualCameraTrigger::Exit(VirtualCameraTriggersManager::Passage& passage) {
  if (passage.EnterTriggerCounter == 2) {
    Manager.FireTrainFollowInfoSwitchLockChangedEvent(false);
    Manager.FireTrainFollowInfoZoomModeChangedEvent(passage.FppViewEnabledOnEnter);
    passage.EnterTriggerCounter = 0;
  }
}

void CameraNormalTunnelTrigger::ExecuteOnEnterAction(const FollowedCamera& camera) {
  // A mouth without its pair counts no entry: a shared count left at 1 would keep the toggle
  // locked.
  if (SecondTrigger) {
    Enter(Manager.SharedPassage(), camera);
  }
}

}  // namespace Tavrin::Lumex
