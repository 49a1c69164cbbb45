// What makes a world object answer a tap: a tap that falls through the interface onto the map is cast into the world,
// and the first click handler on the object it hits, or above it, takes it. A destination's model answers through its
// tappable object, which the onboarding can switch off; other objects, such as the map's chest, carry a 3D button.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/camera/projection.h"
#include "engine/scene/behaviour.h"

namespace Tavrin::Lumex {

// What a tap cast into the world reaches.
class IWorldClickHandler {
 public:
  virtual ~IWorldClickHandler() = default;
  virtual void OnPointerClick() = 0;
};

class TappableObjectComponent : public Behaviour, public IWorldClickHandler {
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
  void OnPointerClick() override;

 private:
  std::function<void()> onClick;
  bool onboardingDisabled = false;
};

// A button on a world object: a tap runs its action unless it is disabled.
class Button3DComponent : public Behaviour, public IWorldClickHandler {
 public:
  void RegisterClickActionHandler(std::function<void()> action) { onClick = std::move(action); }
  void UnregisterClickActionHandler() { onClick = nullptr; }
  void SetState(bool isDisabled) { disabled = isDisabled; }
  bool IsDisabled() const { return disabled; }

  void OnPointerClick() override;

 private:
  std::function<void()> onClick;
  bool disabled = false;
};

// The click handler of the nearest collider along the ray through a screen point; null when none is hit.
IWorldClickHandler* FindClickHandler(const FrameLoop& loop, const CameraView& camera, glm::vec2 screenSize,
                                     glm::vec2 screenPoint);

}  // namespace Tavrin::Lumex
