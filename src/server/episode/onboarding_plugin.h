// The tutorial's nodes of an episode on the server. A spawned onboarding node becomes a step; a step completed with an
// end key tells the handlers (the mines' journey times follow the tutorial) and continues along the connections that
// the key picks.
#pragma once

#include <functional>
#include <vector>

#include "framework/content/data_repository.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/episode/onboarding.h"
#include "server/episode/episode_service.h"
#include "server/episode/graph_plugin.h"

namespace Tavrin::Lumex {

class OnboardingStepRepository final : public ADataRepository<OnboardingStep> {
 public:
  using ADataRepository::ADataRepository;
};

// Runs for every completed step, before the step end is answered.
using OnboardingStepHandler = std::function<void(Session& session, const OnboardingStep& step)>;

class OnboardingServerPlugin final
    : public AServerGraphPlugin<OnboardingStepNodeDefinition, OnboardingStep, OnboardingStepRepository> {
 public:
  OnboardingServerPlugin(OnboardingStepRepository& steps, EpisodeRepository& episodes, const DefinitionSet& definitions,
                         IGameAnalytics& analytics, std::vector<OnboardingStepHandler> handlers);

  std::string_view GetPluginType() const override { return OnboardingPluginType; }
  // The connections of the button whose key ended the step, else the node's own.
  std::vector<GraphStepConnectionDefinition> GetConnections(const GraphStepResult& completed,
                                                            const std::string& nodeDefinitionData) const override;

 private:
  CreateGraphNodeResult OnCreate(const Session& session, const OnboardingStepNodeDefinition& node, Id graphId,
                                 Id stepId) override;
  GraphStepResult OnCompleteStep(Context& context, const std::string& data);

  EpisodeRepository& episodes;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  std::vector<OnboardingStepHandler> handlers;
};

}  // namespace Tavrin::Lumex
