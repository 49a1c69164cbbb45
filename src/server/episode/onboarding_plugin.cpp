/*
 * Turns spawned onboarding nodes into stored steps and closes them when the client reports a
 * completion. The key in the completion request travels as CustomParams of the step result, and
 * GetConnections later uses it to choose where the graph continues. Handlers run first, then
 * analytics are sent, and the step is removed last.
 */
#include "server/episode/onboarding_plugin.h"

namespace Tavrin::Lumex {

OnboardingServerPlugin::OnboardingServerPlugin(OnboardingStepRepository& steps, EpisodeRepository& episodes,
                                               const DefinitionSet& definitions, IGameAnalytics& analytics,
                                               std::vector<OnboardingStepHandler> handlers)
    : AServerGraphPlugin(steps, LogManager::GetLogger("OnboardingServerPlugin")),
      episodes(episodes),
      definitions(definitions),
      analytics(analytics),
      handlers(std::move(handlers)) {
  // The first lambda pulls just the step id out of the payload, while the second does the work and
  // parses the payload again for the key.
  RegisterAction(
      CompleteOnboardingStepAction,
      [](const std::string& data) { return FromJson<CompleteOnboardingStepRequestData>(data).OnboardingStepId; },
      [this](Context& context, const std::string& data) { return OnCompleteStep(context, data); });
}

std::vector<GraphStepConnectionDefinition> OnboardingServerPlugin::GetConnections(
    const GraphStepResult& completed, const std::string& nodeDefinitionData) const {
  return ChooseOnboardingConnections(FromJson<OnboardingStepNodeDefinition>(nodeDefinitionData),
                                     completed.CustomParams);
}

CreateGraphNodeResult OnboardingServerPlugin::OnCreate(const Session& /*session*/,
                                                       const OnboardingStepNodeDefinition& node, Id graphId,
                                                       Id stepId) {
  auto step = std::make_shared<OnboardingStep>();
  step->GraphId = graphId;
  step->StepId = stepId;
  step->OnboardingDefinitionId = node.Id;
  // Nothing here sets the step's Id, so it is read for the result only after Add.
  repository.Add(step);
  repository.Save();
  return {.EntityId = step->Id, .Type = std::string(OnboardingPluginType)};
}

GraphStepResult OnboardingServerPlugin::OnCompleteStep(Context& context, const std::string& data) {
  const auto request = FromJson<CompleteOnboardingStepRequestData>(data);
  const auto step = repository.Get(request.OnboardingStepId);
  if (step == nullptr) {
    return {.Error = OnboardingTexts::NotFound(request.OnboardingStepId)};
  }
  // Handlers run in vector order while the step is still in the repository, so they can look it
  // up.
  for (const OnboardingStepHandler& handler : handlers) {
    handler(context.Session, *step);
  }
  OnboardingStepCompletedEvent event;
  event.OnboardingStepEntityId = step->Id;
  event.OnboardingStepDefinitionId = step->OnboardingDefinitionId;
  event.EpisodeId = step->GraphId;
  event.Trigger = request.Key;
  // A missing episode, definition or node text leaves the matching event fields at their defaults;
  // the event is sent and the step completed all the same.
  if (const auto episode = episodes.Get(step->GraphId)) {
    event.GraphDefinitionId = episode->DefinitionId;
    const EpisodeDefinition* definition = definitions.Find<EpisodeDefinition>(episode->DefinitionId);
    if (const std::string* text =
            definition ? FindNodeText(*definition, OnboardingPluginType, step->StepId) : nullptr) {
      event.OnboardingStepName = FromJson<OnboardingStepNodeDefinition>(*text).StepName;
    }
  }
  analytics.Send(std::move(event));
  // The step is still read after its removal, so the pointer held here has to keep the entity
  // alive until the result is built.
  repository.Remove(step->Id);
  repository.Save();
  return {.GraphPluginEntity = GraphEntityKey{step->Id, step->GraphId}, .CustomParams = request.Key};
}

}  // namespace Tavrin::Lumex
