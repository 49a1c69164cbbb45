// What the tutorial asks of the map under the interface: to hold its controls still but for those of a step's keys,
// and to take its camera to what a step shows. The map implements both; with no map loaded there is nothing to lock
// and nothing to move.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Tavrin::Lumex {

class IOnboardingWorldActions {
 public:
  virtual ~IOnboardingWorldActions() = default;
  // Dims the map and holds its input still; the pins of those keys stand over the dimming and still take taps.
  virtual void OnboardingDisableActions(const std::vector<std::string>& onboardingKeys) = 0;
  // Undoes the lock of those keys.
  virtual void OnboardingEnableActions(const std::vector<std::string>& onboardingKeys) = 0;
};

class IOnboardingCameraAction {
 public:
  virtual ~IOnboardingCameraAction() = default;
  // Eases the camera to the world point over that many seconds, and with `zoom` to that zoom ratio (0 far, 1 near).
  virtual void OnboardingCameraMoveToTarget(bool move, glm::vec3 targetPosition, float seconds, bool zoom,
                                            float zoomRatio) = 0;
};

}  // namespace Tavrin::Lumex
