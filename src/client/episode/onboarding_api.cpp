#include "client/episode/onboarding_api.h"

namespace Tavrin::Lumex {

OnboardingClientGraphPlugin::OnboardingClientGraphPlugin(IClientPluginRequestSender& sender)
    : AClientGraphPlugin(sender, LogManager::GetLogger("OnboardingClientGraphPlugin")) {}

Task<> OnboardingClientGraphPlugin::OnEntityReceived(OnboardingStep /*step*/) {
  co_return;
}

std::optional<OnboardingStepNodeDefinition> OnboardingClientGraphPlugin::NodeOf(const OnboardingStep& step) const {
  const EpisodeDefinition* definition = GraphDefinition();
  const std::string* text = definition ? FindNodeText(*definition, OnboardingPluginType, step.StepId) : nullptr;
  if (text == nullptr) {
    return std::nullopt;
  }
  return FromJson<OnboardingStepNodeDefinition>(*text);
}

Task<PluginResponseData> OnboardingClientGraphPlugin::CompleteOnboardingStep(Id stepId, std::string key) {
  if (!data.contains(stepId)) {
    co_return PluginResponseData(OnboardingTexts::NotHeld(stepId));
  }
  PluginResponseData answer = co_await StepEndRequest(
      CompleteOnboardingStepAction, CompleteOnboardingStepRequestData{.OnboardingStepId = stepId, .Key = key});
  if (answer.HasError()) {
    logger.Error(answer.Error);
    co_return answer;
  }
  const auto found = data.find(stepId);
  if (found == data.end()) {
    std::string missing = OnboardingTexts::Missing(stepId);
    logger.Error(missing);
    co_return PluginResponseData(std::move(missing));
  }
  const OnboardingStep completed = found->second;
  data.erase(found);
  for (const StepHandler& handler : handlers) {
    handler(completed);
  }
  if (data.empty()) {
    OnboardingEnd.Raise();
  }
  co_return answer;
}

std::optional<OnboardingStepModel> OnboardingApi::GetNextStep() const {
  std::optional<OnboardingStepModel> next;
  for (const auto& [id, step] : plugin.Entities()) {
    OnboardingStepNodeDefinition node = plugin.NodeOf(step).value_or(OnboardingStepNodeDefinition());
    if (node.Id == 0) {
      node.Id = step.OnboardingDefinitionId;
    }
    if (!next || node.Id < next->OnboardingStepNodeDefinition.Id) {
      next = OnboardingStepModel{step, std::move(node)};
    }
  }
  return next;
}

Id OnboardingApi::GetNextStepId() const {
  const auto next = GetNextStep();
  return next ? next->OnboardingStepNodeDefinition.Id : Id(-1);
}

bool OnboardingApi::IsOnboardingInProgress(Id lastStepId) const {
  const auto next = GetNextStep();
  return next && next->OnboardingStepNodeDefinition.Id < lastStepId;
}

bool OnboardingApi::CanShowStartPopups() const {
  const Id next = GetNextStepId();
  return next == -1 || next == 54 || next == 59 || next > 62;
}

std::string OnboardingApi::RestoreStep() const {
  const auto next = GetNextStep();
  return next ? next->OnboardingStepNodeDefinition.Url : std::string();
}

Task<> OnboardingApi::SkipOnboardingStep() {
  const auto next = GetNextStep();
  if (!next) {
    co_return;
  }
  logger.Information("Skipped Onboarding");
  co_await plugin.CompleteOnboardingStep(next->Step.Id, std::string(SkipOnboardingKey));
}

namespace OnboardingHelper {

bool IsMainOnboardingInProgress(const OnboardingApi& onboarding, Id activeMapDefinitionId) {
  return activeMapDefinitionId == MainOnboardingMapDefinitionId &&
         onboarding.IsOnboardingInProgress(MainOnboardingLastStepId + 1);
}

bool IsPastMainOnboardingStep(const OnboardingApi& onboarding, Id activeMapDefinitionId, Id stepDefinitionId) {
  return !IsMainOnboardingInProgress(onboarding, activeMapDefinitionId) ||
         onboarding.GetNextStepId() >= stepDefinitionId;
}

}  // namespace OnboardingHelper

}  // namespace Tavrin::Lumex
