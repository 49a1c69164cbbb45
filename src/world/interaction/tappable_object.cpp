/*
 * Carries a tap from a screen point to the action of the world object under it. FindClickHandler
 * casts the ray and hands the handler it finds to its caller, which does the clicking. A tappable
 * object then plays its sound, runs its action and reports to the action register, in that order;
 * a 3D button only runs its action.
 */
#include "world/interaction/tappable_object.h"

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "framework/host/common_locator.h"
#include "framework/services/audio_manager.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

ActionRegister* TappableObjectComponent::Register() const {
  if (Actions) {
    return Actions.Get();
  }
  return CommonLocator::Global().TryGet<ActionRegister>().get();
}

void TappableObjectComponent::RegisterClickActionHandler(std::function<void()> action) {
  ActionRegister* actions = Register();
  // Replacing an action takes the object out of the register first, so that entering it again
  // below does not follow an earlier entry.
  if (onClick && actions != nullptr) {
    actions->UnregisterUIAction(*this);
  }
  onClick = std::move(action);
  if (actions != nullptr) {
    actions->RegisterUIAction(*this);
  }
}

void TappableObjectComponent::OnPointerClick() {
  if (onboardingDisabled) {
    return;
  }
  if (auto* sound = Object().Get<Audio::SfxTrigger>()) {
    sound->PerformTrigger();
  }
  if (onClick) {
    onClick();
  }
  if (IsBlank(key)) {
    return;
  }
  Log::Debug("TappableObjectComponent tapped: " + key);
  if (ActionRegister* actions = Register()) {
    actions->OnButtonAction(*this);
  }
}

void Button3DComponent::OnPointerClick() {
  if (!disabled && onClick) {
    onClick();
  }
}

IWorldClickHandler* FindClickHandler(const FrameLoop& loop, const CameraView& camera, glm::vec2 screenSize,
                                     glm::vec2 screenPoint) {
  const auto hit = Raycast(loop, ScreenPointToRay(camera, screenSize, screenPoint));
  if (!hit || hit->Hit == nullptr) {
    return nullptr;
  }
  // Only this one hit counts: a collider without a handler on it or above it hides a tappable
  // object behind it.
  return hit->Hit->Object().FindInParents<IWorldClickHandler>();
}

}  // namespace Tavrin::Lumex
