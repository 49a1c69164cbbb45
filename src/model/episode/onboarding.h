// Onboarding steps, the tutorial's nodes of an episode. A step ends by a key: a button that was pressed, a game action
// that was completed, a timer or a skip; the key picks the steps that follow. With no onboarding node in an episode
// there is no tutorial, and every gate that waits for it is open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/id.h"
#include "model/episode/graph.h"
#include "sdk/analytics_event.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view OnboardingPluginType = "Onboarding";
inline constexpr std::uint8_t CompleteOnboardingStepAction = 1;
// The end key of a skipped step.
inline constexpr std::string_view SkipOnboardingKey = "Skip";

// A button the step waits for, and the steps that follow when it is pressed.
struct OnboardingButtonActionDefinition {
  std::string OnboardingButtonKey;
  std::vector<GraphStepConnectionDefinition> StepConnections;
};
BOOST_DESCRIBE_STRUCT(OnboardingButtonActionDefinition, (), (OnboardingButtonKey, StepConnections))

struct OnboardingStepNodeDefinition : GraphNodeDefinition {
  std::string OnboardingKey;
  // The screen to return to when an interrupted step is resumed.
  std::string Url;
  std::string StepName;
  bool SendAnalyticOnStart = false;
  std::vector<OnboardingButtonActionDefinition> OnboardingButtonActionDefinitions;
};
BOOST_DESCRIBE_STRUCT(OnboardingStepNodeDefinition, (GraphNodeDefinition),
                      (OnboardingKey, Url, StepName, SendAnalyticOnStart, OnboardingButtonActionDefinitions))

// The steps that follow a step ended by that key: those of the button of that key, else the node's own.
const std::vector<GraphStepConnectionDefinition>& ChooseOnboardingConnections(const OnboardingStepNodeDefinition& node,
                                                                              std::string_view endKey);

// The entity of one spawned onboarding node, a row of "OnboardingStepTable". `OnboardingDefinitionId` is the node
// definition's id, by which the tutorial's gates compare steps.
struct OnboardingStep {
  Tavrin::Id Id = 0;
  Tavrin::Id GraphId = 0;
  Tavrin::Id StepId = 0;
  Tavrin::Id OnboardingDefinitionId = 0;

  friend bool operator==(const OnboardingStep&, const OnboardingStep&) = default;
};
BOOST_DESCRIBE_STRUCT(OnboardingStep, (), (Id, GraphId, StepId, OnboardingDefinitionId))

struct CompleteOnboardingStepRequestData {
  Tavrin::Id OnboardingStepId = 0;
  // What ended the step: a button's key, an action's key, or "Skip".
  std::string Key;
};
BOOST_DESCRIBE_STRUCT(CompleteOnboardingStepRequestData, (), (OnboardingStepId, Key))

struct OnboardingStepCompletedEvent : Kestro::AnalyticsEventOf<OnboardingStepCompletedEvent> {
  static constexpr std::string_view Name = "OnboardingStepCompleted";

  std::int64_t OnboardingStepEntityId = 0;
  std::int64_t OnboardingStepDefinitionId = 0;
  std::string OnboardingStepName;
  std::int64_t EpisodeId = 0;
  std::string Trigger;
  std::int64_t GraphDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(OnboardingStepCompletedEvent, (Kestro::AAnalyticsEvent),
                      (OnboardingStepEntityId, OnboardingStepDefinitionId, OnboardingStepName, EpisodeId, Trigger,
                       GraphDefinitionId))

namespace OnboardingTexts {
std::string NotFound(Id stepId);
std::string NotHeld(Id stepId);
std::string Missing(Id stepId);
}  // namespace OnboardingTexts

}  // namespace Tavrin::Lumex
