// The tutorial's client side over a request road whose answers come when the test gives them: which screen an
// interrupted step resumes on, and a step whose end is on its way.
#include "client/episode/onboarding_api.h"

#include <gmock/gmock.h>

#include "support/held_step_answers.h"

namespace Tavrin::Lumex {
namespace {

class OnboardingClient : public testing::Test {
 protected:
  // Step 1 is the map's own step, step 2 a step of the mine's screen.
  OnboardingClient() {
    definition.Id = 1;
    // Each node is stored under its id as the JSON that ToJson makes of it, in the group named
    // after the plugin.
    for (const auto& [id, url] : {std::pair<Id, std::string>{1, "MainState"}, {2, "MainState/MineState=501"}}) {
      OnboardingStepNodeDefinition node;
      node.Id = id;
      node.Url = url;
      definition.Data["Onboarding"].insert_or_assign(id, ToJson(node));
    }
  }

  // The player's step record gets the id 10 + stepId, so step 2 is held as record 12. That record
  // id, not the step's own, is what CompleteOnboardingStep takes.
  void Hold(Id stepId) {
    const OnboardingStep step{.Id = 10 + stepId, .GraphId = 1, .StepId = stepId, .OnboardingDefinitionId = stepId};
    plugin.LoadData({{.Type = "Onboarding", .Data = ToJson(step)}}, &definition).Result();
  }

  EpisodeDefinition definition;
  Testing::HeldStepAnswers road;
  // Built on the road above and used by the API below, so the order of these members matters.
  OnboardingClientGraphPlugin plugin{road};
  OnboardingApi onboarding{plugin};
};

TEST_F(OnboardingClient, AStepResumesOnItsScreenButTheMapsOwnStepRedirectsNowhere) {
  Hold(2);
  EXPECT_EQ(onboarding.RestoreStep(), "MainState/MineState=501");
  // Step 2 has to go first, or both steps would be held.
  plugin.Clear();
  Hold(1);
  EXPECT_EQ(onboarding.GetNextStepId(), 1);
  EXPECT_EQ(onboarding.RestoreStep(), "") << "the map would redirect to itself for ever";
}

TEST_F(OnboardingClient, AStepWhoseEndIsOnItsWayIsNotResumedAndNotEndedTwice) {
  Hold(2);
  auto first = plugin.CompleteOnboardingStep(12, "MineView_collect");
  // The request has been sent, and its answer waits in road.Pending until the test gives it.
  ASSERT_FALSE(first.IsDone());
  EXPECT_TRUE(onboarding.IsNextStepEnding());
  EXPECT_EQ(onboarding.RestoreStep(), "") << "the player would be sent back into the screen just left";

  const auto second = plugin.CompleteOnboardingStep(12, "MineView_collect");
  ASSERT_TRUE(second.IsDone());
  EXPECT_EQ(second.Result().Error, "Onboarding step with id: 12 is being completed already");
  // The skip finishes without waiting for an answer, since the step's end is already on its way.
  onboarding.SkipOnboardingStep().Result();
  EXPECT_THAT(road.Sent, testing::ElementsAre("MineView_collect")) << "neither the second press nor the skip was sent";

  // Only the successful answer removes the step; until then it is held but marked as ending.
  road.Pending.front().SetResult(PluginResponseData());
  EXPECT_FALSE(first.Result().HasError());
  EXPECT_FALSE(onboarding.IsNextStepEnding());
  EXPECT_EQ(onboarding.GetNextStepId(), -1);
}

TEST_F(OnboardingClient, ARefusedEndMayBeSentAgain) {
  Hold(2);
  auto first = plugin.CompleteOnboardingStep(12, "Skip");
  // An answer with an error clears the ending mark and keeps the step, so it can be resumed or
  // ended again.
  road.Pending.front().SetResult(PluginResponseData("busy"));
  EXPECT_EQ(first.Result().Error, "busy");
  EXPECT_EQ(onboarding.RestoreStep(), "MainState/MineState=501");
  auto again = plugin.CompleteOnboardingStep(12, "Skip");
  EXPECT_EQ(road.Sent.size(), 2U);
  // The first request, already answered, is still at the front; the new one is at the back.
  road.Pending.back().SetResult(PluginResponseData());
  EXPECT_FALSE(again.Result().HasError());
}

}  // namespace
}  // namespace Tavrin::Lumex
