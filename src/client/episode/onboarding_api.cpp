/*
 * Turns the pending tutorial steps into answers about progress and ends them through the server.
 * The progress queries rest on GetNextStep, which scans the held steps anew on each call, so an
 * answer changes as soon as a step arrives or ends. Completing a step marks its id as ending while
 * the request is out, then runs the handlers and raises the events in a fixed order.
 */
#include "client/episode/onboarding_api.h"

namespace Tavrin::Lumex {

OnboardingClientGraphPlugin::OnboardingClientGraphPlugin(IClientPluginRequestSender& sender)
    : AClientGraphPlugin(sender, LogManager::GetLogger("OnboardingClientGraphPlugin")) {}

Task<> OnboardingClientGraphPlugin::OnEntityReceived(OnboardingStep step) {
  StepArrived.Raise(step);
  co_return;
}

std::optional<OnboardingStepNodeDefinition> OnboardingClientGraphPlugin::NodeOf(const OnboardingStep& step) const {
  const EpisodeDefinition* definition = GraphDefinition();
  // The text is looked up before the parsed nodes, so a step whose node has left the definition
  // gives nullopt even if it was parsed earlier.
  const std::string* text = definition ? FindNodeText(*definition, OnboardingPluginType, step.StepId) : nullptr;
  if (text == nullptr) {
    return std::nullopt;
  }
  auto read = readNodes.find(step.StepId);
  if (read == readNodes.end() || read->second.Text != *text) {
    read =
        readNodes.insert_or_assign(step.StepId, ReadNode{*text, FromJson<OnboardingStepNodeDefinition>(*text)}).first;
  }
  return read->second.Node;
}

Task<PluginResponseData> OnboardingClientGraphPlugin::CompleteOnboardingStep(Id stepId, std::string key) {
  if (!data.contains(stepId)) {
    co_return PluginResponseData(OnboardingTexts::NotHeld(stepId));
  }
  // insert reports false for an id already in the set, which stops a second call made while the
  // first is suspended in EndStep.
  if (!ending.insert(stepId).second) {
    co_return PluginResponseData(OnboardingTexts::BeingEnded(stepId));
  }
  EndedStep ended = co_await EndStep(stepId, CompleteOnboardingStepAction,
                                     CompleteOnboardingStepRequestData{.OnboardingStepId = stepId, .Key = key},
                                     OnboardingTexts::Missing(stepId));
  // Erased before the outcome is looked at, so a refused step can be tried again, and before the
  // handlers and events, which already see IsEnding return false.
  ending.erase(stepId);
  if (!ended.Ended) {
    co_return ended.Answer;
  }
  for (const StepHandler& handler : handlers) {
    handler(*ended.Ended);
  }
  StepCompleted.Raise();
  if (data.empty()) {
    OnboardingEnd.Raise();
  }
  co_return ended.Answer;
}

std::optional<OnboardingStepModel> OnboardingApi::GetNextStep() const {
  std::optional<OnboardingStepModel> next;
  for (const auto& [id, step] : plugin.Entities()) {
    OnboardingStepNodeDefinition node = plugin.NodeOf(step).value_or(OnboardingStepNodeDefinition());
    // Without an authored id the step's own definition id takes part in the ordering: next to a
    // node 12, a step with no node and definition id 7 comes first.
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
  // No pending step passes as -1. Otherwise 54, 59 and ids from 63 up pass, while 55 to 58 and 60
  // to 62 hold the popups back.
  return next == -1 || next == 54 || next == 59 || next > 62;
}

std::string OnboardingApi::RestoreStep() const {
  const auto next = GetNextStep();
  if (!next || plugin.IsEnding(next->Step.Id)) {
    return {};
  }
  const std::string& url = next->OnboardingStepNodeDefinition.Url;
  // The map asks before it shows; a link back to the map would ask again.
  if (LastScreenOf(url) == OnboardingMapScreen) {
    return {};
  }
  return url;
}

bool OnboardingApi::IsNextStepEnding() const {
  const auto next = GetNextStep();
  return next && plugin.IsEnding(next->Step.Id);
}

Task<> OnboardingApi::SkipOnboardingStep() {
  const auto next = GetNextStep();
  // Tested here although CompleteOnboardingStep refuses such a step too, so that no skip is logged
  // for it.
  if (!next || plugin.IsEnding(next->Step.Id)) {
    co_return;
  }
  logger.Information("Skipped Onboarding");
  // A skip that the server refuses leaves the step as it was, to be shown again.
  static_cast<void>(co_await plugin.CompleteOnboardingStep(next->Step.Id, std::string(SkipOnboardingKey)));
}

namespace OnboardingHelper {

bool IsMainOnboardingInProgress(const OnboardingApi& onboarding, Id activeMapDefinitionId) {
  // The bound is exclusive, hence the + 1: with step 58 next, 58 < 59 still holds; with 59 next it
  // does not.
  return activeMapDefinitionId == MainOnboardingMapDefinitionId &&
         onboarding.IsOnboardingInProgress(MainOnboardingLastStepId + 1);
}

// The pending step itself counts as reached: with 20 next, 15 and 20 give true and 21 gives false.
bool IsPastMainOnboardingStep(const OnboardingApi& onboarding, Id activeMapDefinitionId, Id stepDefinitionId) {
  return !IsMainOnboardingInProgress(onboarding, activeMapDefinitionId) ||
         onboarding.GetNextStepId() >= stepDefinitionId;
}

}  // namespace OnboardingHelper

}  // namespace Tavrin::Lumex
