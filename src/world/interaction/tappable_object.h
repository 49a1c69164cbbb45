// What makes a destination's model answer a tap: a tap that falls through the interface onto the map is cast into the
// world, and the tappable object of the first model it hits runs its action. The onboarding can switch it off.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/camera/projection.h"
#include "engine/scene/behaviour.h"

namespace Tavrin::Lumex {

class TappableObjectComponent : public Behaviour {
 public:
  // The name the onboarding knows the object by; blank for none.
  std::string Key;

  // Replaces the action a tap runs.
  void RegisterClickActionHandler(std::function<void()> action) { onClick = std::move(action); }
  void UnregisterClickActionHandler() { onClick = nullptr; }
  void EnableAction() { onboardingDisabled = false; }
  void DisableAction() { onboardingDisabled = true; }
  bool IsDisabled() const { return onboardingDisabled; }

  // A tap of the player reached the object: its sound plays and its action runs, unless the onboarding holds it.
  void OnPointerClick();

 private:
  std::function<void()> onClick;
  bool onboardingDisabled = false;
};

// The tappable object of the nearest collider along the ray through a screen point; null when none is hit.
TappableObjectComponent* FindTappable(const FrameLoop& loop, const CameraView& camera, glm::vec2 screenSize,
                                      glm::vec2 screenPoint);

}  // namespace Tavrin::Lumex
