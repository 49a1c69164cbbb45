// What the tutorial asks of the map under the interface: to hold its controls still but for those of a step's keys,
// and to take its camera to what a step shows. The map implements both; with no map loaded there is nothing to lock
// and nothing to move.
#pragma once

#include <optional>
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
  // Eases the camera over that many seconds to the world point, and to the zoom ratio (0 far, 1 near); without a point
  // it stays where it looks, without a ratio at its zoom.
  virtual void OnboardingCameraMoveToTarget(std::optional<glm::vec3> targetPosition, float seconds,
                                            std::optional<float> zoomRatio) = 0;
};

}  // namespace Tavrin::Lumex
