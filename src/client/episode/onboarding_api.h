// The tutorial on the client: the onboarding plugin keeps the pending steps of the active episode and completes them
// with their end key; the onboarding API answers what the rest of the game asks of the tutorial (the next step, whether
// a gate is still closed, whether start-of-play popups may show); the helper adds the main tutorial's gates. With no
// pending step the tutorial is over and every gate is open.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "client/episode/graph_plugin.h"
#include "model/episode/onboarding.h"

namespace Tavrin::Lumex {

class OnboardingClientGraphPlugin final : public AClientGraphPlugin<OnboardingStep> {
 public:
  // Mirrors what the server does when a step is completed (the mines' journey times).
  using StepHandler = std::function<void(const OnboardingStep& step)>;

  explicit OnboardingClientGraphPlugin(IClientPluginRequestSender& sender);

  std::string_view GetPluginType() const override { return OnboardingPluginType; }

  void RegisterOnboardingStepHandler(StepHandler handler) { handlers.push_back(std::move(handler)); }
  // Refused at once, sending nothing, for a step the plugin does not hold or whose end is already on its way.
  Task<PluginResponseData> CompleteOnboardingStep(Id stepId, std::string key);
  // Whether the end of that step was sent and its answer has not come yet.
  bool IsEnding(Id stepId) const { return ending.contains(stepId); }
  // The authored node of a pending step, when the episode's definition has it. The map asks for it every frame while
  // a step shows, so each node's text is read once, and again only when the definition holds another text for it.
  std::optional<OnboardingStepNodeDefinition> NodeOf(const OnboardingStep& step) const;

  // After each end of a step that the server accepted, once the steps that follow are held.
  Event<> StepCompleted;
  // After the last pending step was completed.
  Event<> OnboardingEnd;
  // Each step as it arrives: from the server's answer to the step before, or from a load.
  Event<const OnboardingStep&> StepArrived;

 private:
  struct ReadNode {
    std::string Text;
    OnboardingStepNodeDefinition Node;
  };

  Task<> OnEntityReceived(OnboardingStep step) override;
  void OnClear() override { readNodes.clear(); }

  std::vector<StepHandler> handlers;
  std::set<Id> ending;
  // By the step's node id.
  mutable std::map<Id, ReadNode> readNodes;
};

struct OnboardingStepModel {
  OnboardingStep Step;
  Lumex::OnboardingStepNodeDefinition OnboardingStepNodeDefinition;
};

class OnboardingApi {
 public:
  explicit OnboardingApi(OnboardingClientGraphPlugin& plugin) : plugin(plugin) {}

  void Clear() { plugin.Clear(); }
  // The pending step whose node definition has the lowest id.
  std::optional<OnboardingStepModel> GetNextStep() const;
  // The next step's node-definition id, or -1.
  Id GetNextStepId() const;
  // A step is pending whose node-definition id is below the given one.
  bool IsOnboardingInProgress(Id lastStepId) const;
  bool CanShowStartPopups() const;
  // The screen of an interrupted step, or empty: a step of the map itself, or one whose end is on its way, has none
  // to go back to.
  std::string RestoreStep() const;
  // Whether the next step's end was sent and its answer has not come yet.
  bool IsNextStepEnding() const;
  Task<> SkipOnboardingStep();
  // Ends the step by that key: a button's, a wait's or a timer's.
  Task<PluginResponseData> CompleteStep(Id stepId, std::string key) {
    return plugin.CompleteOnboardingStep(stepId, std::move(key));
  }

  Event<>& OnboardingEndEvent() { return plugin.OnboardingEnd; }
  Event<>& OnboardingStepEndEvent() { return plugin.StepCompleted; }

 private:
  OnboardingClientGraphPlugin& plugin;
  Logger logger = LogManager::GetLogger("OnboardingApi");
};

// The main tutorial runs on the first map and lasts while its step 58 is still ahead.
namespace OnboardingHelper {
inline constexpr Id MainOnboardingMapDefinitionId = 1;
inline constexpr Id MainOnboardingLastStepId = 58;

bool IsMainOnboardingInProgress(const OnboardingApi& onboarding, Id activeMapDefinitionId);
bool IsPastMainOnboardingStep(const OnboardingApi& onboarding, Id activeMapDefinitionId, Id stepDefinitionId);
}  // namespace OnboardingHelper

}  // namespace Tavrin::Lumex
