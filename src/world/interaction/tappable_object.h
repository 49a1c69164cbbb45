// What makes a world object answer a tap: a tap that falls through the interface onto the map is cast into the world,
// and the first click handler on the object it hits, or above it, takes it. A destination's model answers through its
// tappable object, which the onboarding can switch off; other objects, such as the map's chest, carry a 3D button.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "base/types/ref.h"
#include "engine/camera/projection.h"
#include "engine/scene/behaviour.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

// What a tap cast into the world reaches.
class IWorldClickHandler {
 public:
  virtual ~IWorldClickHandler() = default;
  virtual void OnPointerClick() = 0;
};

// A destination's model or a train's car that answers taps. It stands in the action register under its key, so that
// the onboarding can lock it and hear of its taps.
class TappableObjectComponent : public IUIAction, public IWorldClickHandler {
 public:
  // The register to stand in; the locator's when none is given.
  Ref<ActionRegister> Actions;

  // The name the onboarding knows the object by; blank for none.
  const std::string& Key() const override { return key; }
  void SetKey(std::string value) { key = std::move(value); }

  // Replaces the action a tap runs, and puts the object in the action register.
  void RegisterClickActionHandler(std::function<void()> action);
  // The object stays in the action register.
  void UnregisterClickActionHandler() { onClick = nullptr; }
  void EnableAction(bool /*useActionListener*/) override { onboardingDisabled = false; }
  void DisableAction() override { onboardingDisabled = true; }
  bool IsDisabled() const { return onboardingDisabled; }

  // A tap of the player reached the object: its sound plays, its action runs and a keyed object's tap is told to the
  // action register, unless the onboarding holds it.
  void OnPointerClick() override;

 private:
  ActionRegister* Register() const;

  std::string key;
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
