// Onboarding steps, the tutorial's nodes of an episode. A step ends by a key: a button that was pressed, a game action
// that was completed, a timer or a skip; the key picks the steps that follow. With no onboarding node in an episode
// there is no tutorial, and every gate that waits for it is open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "kernel/log/analytics_event.h"
#include "model/common/text_with.h"
#include "model/episode/graph.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view OnboardingPluginType = "Onboarding";
inline constexpr std::uint8_t CompleteOnboardingStepAction = 1;
// The end key of a skipped step.
inline constexpr std::string_view SkipOnboardingKey = "Skip";
// The map's screen, where the tutorial starts and every other screen leads back.
inline constexpr std::string_view OnboardingMapScreen = "MainState";

// The screen a deep link opens last: "MainState/MineState=501" opens "MineState".
constexpr std::string_view LastScreenOf(std::string_view url) {
  const auto slash = url.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? url : url.substr(slash + 1);
  return last.substr(0, last.find('='));
}

// A button the step waits for, and the steps that follow when it is pressed.
struct OnboardingButtonActionDefinition {
  std::string OnboardingButtonKey;
  std::vector<GraphStepConnectionDefinition> StepConnections;
};
BOOST_DESCRIBE_STRUCT(OnboardingButtonActionDefinition, (), (OnboardingButtonKey, StepConnections))

// A game action the step waits for: it ends when a mark of that key stands (a mine collected, a site built).
struct OnboardingWaitForActionDefinition {
  std::string OnboardingKey;
  std::vector<GraphStepConnectionDefinition> StepConnections;
};
BOOST_DESCRIBE_STRUCT(OnboardingWaitForActionDefinition, (), (OnboardingKey, StepConnections))

// Ends the step with its key once the step has shown for that long.
struct OnboardingTimerDefinition {
  std::string TimerKey;
  float Seconds = 0;
  std::vector<GraphStepConnectionDefinition> StepConnections;
};
BOOST_DESCRIBE_STRUCT(OnboardingTimerDefinition, (), (TimerKey, Seconds, StepConnections))

// A hand that points at the target registered under the key, on the interface or on the map.
struct OnboardingPointerDefinition {
  std::string TargetKey;
  // Degrees the hand turns about the target, counter-clockwise from pointing down at it.
  float Rotation = 0;
};
BOOST_DESCRIBE_STRUCT(OnboardingPointerDefinition, (), (TargetKey, Rotation))

// The narrator's window with a text of the texts. It stands where it leaves the step's pointer target clear.
struct OnboardingTextWindowDefinition {
  std::string TextKey;
};
BOOST_DESCRIBE_STRUCT(OnboardingTextWindowDefinition, (), (TextKey))

// A glow round the target registered under the key.
struct OnboardingHighlightDefinition {
  std::string TargetKey;
};
BOOST_DESCRIBE_STRUCT(OnboardingHighlightDefinition, (), (TargetKey))

// Takes the map's camera to a target on the map over that many seconds, and with `Zoom` to that zoom ratio (0 far,
// 1 near).
struct OnboardingCameraMoveDefinition {
  std::string TargetKey;
  bool Move = true;
  float Seconds = 1;
  bool Zoom = false;
  float ZoomRatio = 0;
};
BOOST_DESCRIBE_STRUCT(OnboardingCameraMoveDefinition, (), (TargetKey, Move, Seconds, Zoom, ZoomRatio))

// What a lock holds still: the interface's buttons, or the map with its pins as well.
enum class OnboardingLockLayer { Interface, World };
BOOST_DESCRIBE_ENUM(OnboardingLockLayer, Interface, World)

// While the step shows, only the controls of these keys take input.
struct OnboardingLockedControlsDefinition {
  OnboardingLockLayer Layer = OnboardingLockLayer::Interface;
  std::vector<std::string> EnabledKeys;
};
BOOST_DESCRIBE_STRUCT(OnboardingLockedControlsDefinition, (), (Layer, EnabledKeys))

// One step of the tutorial. `OnboardingKey` names the hook that shows it: the map's or a taught screen's. The first
// five lists say what it shows, the last three what ends it; the key of the end picks the steps that follow.
struct OnboardingStepNodeDefinition : GraphNodeDefinition {
  std::string OnboardingKey;
  // The screen to return to when an interrupted step is resumed; none for the map's own steps.
  std::string Url;
  std::string StepName;
  bool SendAnalyticOnStart = false;
  std::vector<OnboardingPointerDefinition> OnboardingPointerDefinitions;
  std::vector<OnboardingTextWindowDefinition> OnboardingTextWindowDefinitions;
  std::vector<OnboardingHighlightDefinition> OnboardingHighlightDefinitions;
  std::vector<OnboardingCameraMoveDefinition> OnboardingCameraMoveDefinitions;
  std::vector<OnboardingLockedControlsDefinition> OnboardingLockedControlsDefinitions;
  std::vector<OnboardingButtonActionDefinition> OnboardingButtonActionDefinitions;
  std::vector<OnboardingWaitForActionDefinition> OnboardingWaitForActionDefinitions;
  std::vector<OnboardingTimerDefinition> OnboardingTimerDefinitions;
};
BOOST_DESCRIBE_STRUCT(OnboardingStepNodeDefinition, (GraphNodeDefinition),
                      (OnboardingKey, Url, StepName, SendAnalyticOnStart, OnboardingPointerDefinitions,
                       OnboardingTextWindowDefinitions, OnboardingHighlightDefinitions, OnboardingCameraMoveDefinitions,
                       OnboardingLockedControlsDefinitions, OnboardingButtonActionDefinitions,
                       OnboardingWaitForActionDefinitions, OnboardingTimerDefinitions))

// A new graph of the episode starts with none of its tutorial steps; the nodes reached only through them stay
// unreached.
void LeaveOutTutorial(EpisodeDefinition& episode);

// Every key that ends the step: its buttons', its waits' and its timers', in that order.
std::vector<std::string> OnboardingEndKeys(const OnboardingStepNodeDefinition& node);

// The steps that follow a step ended by that key: those of the button, wait or timer of that key, else the node's own.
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
inline constexpr TextWith<Id> NotFound{"Onboarding step with id: {} was not found"};
inline constexpr TextWith<Id> NotHeld{"Onboarding step with id: {} doesnt exist"};
inline constexpr TextWith<Id> Missing{"Missing onboarding step with id {}"};
inline constexpr TextWith<Id> BeingEnded{"Onboarding step with id: {} is being completed already"};
}  // namespace OnboardingTexts

}  // namespace Tavrin::Lumex
