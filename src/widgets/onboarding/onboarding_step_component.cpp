/*
 * Ties a view's hook to the tutorial manager: enabling registers it and disabling takes it out,
 * each doing nothing when the locator has no manager.
 */
#include "widgets/onboarding/onboarding_step_component.h"

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "widgets/onboarding/onboarding_hooks.h"
#include "widgets/onboarding/onboarding_manager.h"

namespace Tavrin::Lumex {

void OnboardingStepComponent::OnEnable() {
  if (const auto manager = CommonLocator::Global().TryGet<OnboardingManager>()) {
    manager->RegisterHook(*this);
  }
}

void OnboardingStepComponent::OnDisable() {
  if (const auto manager = CommonLocator::Global().TryGet<OnboardingManager>()) {
    manager->UnregisterHook(*this);
  }
}

OnboardingStepComponent* AttachOnboardingHook(SceneObject& view, std::string_view viewKey) {
  if (!OnboardingHooks::IsHook(viewKey)) {
    return nullptr;
  }
  // A repeated attach returns the hook already there with the key it was made with, even if
  // viewKey differs this time.
  if (auto* hook = view.Get<OnboardingStepComponent>()) {
    return hook;
  }
  return &view.AddBehaviour<OnboardingStepComponent>(std::string(viewKey));
}

}  // namespace Tavrin::Lumex
