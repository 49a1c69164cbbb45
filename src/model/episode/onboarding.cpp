/*
 * Picks the steps that follow a step's end, lists the keys that can end a step, and takes the
 * tutorial out of an episode's start.
 */
#include "model/episode/onboarding.h"

namespace Tavrin::Lumex {

// Buttons are searched before waits and waits before timers, and the first match wins: a key
// shared by a button and a timer leads to the button's steps. The reference points into `node`,
// which must outlive its use.
const std::vector<GraphStepConnectionDefinition>& ChooseOnboardingConnections(const OnboardingStepNodeDefinition& node,
                                                                              std::string_view endKey) {
  for (const OnboardingButtonActionDefinition& button : node.OnboardingButtonActionDefinitions) {
    if (button.OnboardingButtonKey == endKey) {
      return button.StepConnections;
    }
  }
  for (const OnboardingWaitForActionDefinition& wait : node.OnboardingWaitForActionDefinitions) {
    if (wait.OnboardingKey == endKey) {
      return wait.StepConnections;
    }
  }
  for (const OnboardingTimerDefinition& timer : node.OnboardingTimerDefinitions) {
    if (timer.TimerKey == endKey) {
      return timer.StepConnections;
    }
  }
  // Reached only when no entry has the key, as with "Skip" where none carries it. A matching entry
  // with no connections returns its empty list instead.
  return node.StepConnections;
}

// Changes the definition passed in, but only its start connections; the onboarding nodes stay in
// `Data`.
void LeaveOutTutorial(EpisodeDefinition& episode) {
  std::erase_if(episode.StartNodeDefinition.StepConnections, [](const GraphStepConnectionDefinition& connection) {
    return connection.PluginType == OnboardingPluginType;
  });
}

// A key that stands in several entries is listed once for each.
std::vector<std::string> OnboardingEndKeys(const OnboardingStepNodeDefinition& node) {
  std::vector<std::string> keys;
  for (const auto& button : node.OnboardingButtonActionDefinitions) {
    keys.push_back(button.OnboardingButtonKey);
  }
  for (const auto& wait : node.OnboardingWaitForActionDefinitions) {
    keys.push_back(wait.OnboardingKey);
  }
  for (const auto& timer : node.OnboardingTimerDefinitions) {
    keys.push_back(timer.TimerKey);
  }
  return keys;
}

}  // namespace Tavrin::Lumex
