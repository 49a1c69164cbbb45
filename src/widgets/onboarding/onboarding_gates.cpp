/*
 * Builds a closure that looks up the active map on each call, passing definition id 0 when there
 * is none; the continent is a raw pointer and must outlive it.
 */
#include "widgets/onboarding/onboarding_gates.h"

namespace Tavrin::Lumex {

std::function<bool(Id step)> MainOnboardingGate(std::shared_ptr<OnboardingApi> onboarding, ContinentApi* continent) {
  return [onboarding = std::move(onboarding), continent](Id step) {
    const Map* active = continent != nullptr ? continent->ActiveMap() : nullptr;
    return OnboardingHelper::IsPastMainOnboardingStep(*onboarding, active ? active->Definition.DefinitionId : 0, step);
  };
}

}  // namespace Tavrin::Lumex
