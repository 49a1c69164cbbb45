#include "model/episode/onboarding.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {

const std::vector<GraphStepConnectionDefinition>& ChooseOnboardingConnections(const OnboardingStepNodeDefinition& node,
                                                                              std::string_view endKey) {
  for (const OnboardingButtonActionDefinition& button : node.OnboardingButtonActionDefinitions) {
    if (button.OnboardingButtonKey == endKey) {
      return button.StepConnections;
    }
  }
  return node.StepConnections;
}

namespace OnboardingTexts {

std::string NotFound(Id stepId) {
  return fmt::format("Onboarding step with id: {} was not found", stepId);
}

std::string NotHeld(Id stepId) {
  return fmt::format("Onboarding step with id: {} doesnt exist", stepId);
}

std::string Missing(Id stepId) {
  return fmt::format("Missing onboarding step with id {}", stepId);
}

}  // namespace OnboardingTexts

}  // namespace Tavrin::Lumex
