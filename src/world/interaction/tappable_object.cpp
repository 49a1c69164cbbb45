#include "world/interaction/tappable_object.h"

#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "framework/services/audio_manager.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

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
  if (Key.find_first_not_of(" \t\r\n") != std::string::npos) {
    Log::Debug("TappableObjectComponent tapped: " + Key);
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
  return hit->Hit->Object().FindInParents<IWorldClickHandler>();
}

}  // namespace Tavrin::Lumex
