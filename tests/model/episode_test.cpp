// The stored and sent forms of episodes: node definitions stay texts inside the authored graph, and the records keep
// the members that files and answers rely on.
#include <gmock/gmock.h>

#include "base/json/json.h"
#include "model/episode/onboarding.h"
#include "model/episode/quest.h"

namespace Tavrin::Lumex {
namespace {

using testing::HasSubstr;

// Data maps a plugin type to step ids and those to node texts, which are parsed in a second step
// by whoever knows the type. The id inside the text (9) and the key (2) differ here on purpose, to
// show which one the lookup uses.
TEST(EpisodeRecords, AnAuthoredEpisodeKeepsItsNodesAsTextsByTypeAndStep) {
  const auto definition = FromJson<EpisodeDefinition>(R"({
    "Id": 3, "HighestUsedId": 4,
    "StartNodeDefinition": {"Id": 0, "StepConnections": [{"StepId": 2, "PluginType": "Quest"}]},
    "Data": {"Quest": {"2": "{\"Id\":9,\"Position\":{\"X\":1.5,\"Y\":2},\"QuestDefinitionId\":7,\"QuestTarget\":3}"}},
    "Name": "Colorado"})");
  const std::string* text = FindNodeText(definition, "Quest", 2);
  ASSERT_NE(text, nullptr) << "found by its key, whatever its own id";
  const auto node = FromJson<QuestNodeDefinition>(*text);
  EXPECT_EQ(node.Id, 9);
  EXPECT_EQ(node.QuestDefinitionId, 7);
  EXPECT_EQ(node.QuestTarget, 3);
  EXPECT_FLOAT_EQ(node.Position.X, 1.5F);
  // The node's own id is no key, and a type without an entry gives null instead of an error.
  EXPECT_EQ(FindNodeText(definition, "Quest", 9), nullptr);
  EXPECT_EQ(FindNodeText(definition, "Reward", 2), nullptr);
  EXPECT_EQ(ToJson(FromJson<EpisodeDefinition>(ToJson(definition))), ToJson(definition));

  // Members missing from the JSON keep their defaults, so a minimal episode reads as an empty
  // graph.
  const auto bare = FromJson<EpisodeDefinition>(R"({"Id": 4})");
  EXPECT_TRUE(bare.StartNodeDefinition.StepConnections.empty());
  EXPECT_TRUE(bare.Data.empty());
  EXPECT_THROW(FromJson<EpisodeDefinition>(R"({"Id": 5, "Data": {"Quest": {"1": {"Id": 1}}}})"), JsonError)
      << "a node is a text, not an object";
}

TEST(EpisodeRecords, StepIdsAreHandedOutOneAfterAnother) {
  GraphDefinition definition;
  definition.HighestUsedId = 4;
  // The counter goes up first and is then returned, so HighestUsedId is the last id handed out.
  // After a reset the ids begin at 1 again and can repeat those of steps already in the graph.
  EXPECT_EQ(CreateStepId(definition), 5);
  EXPECT_EQ(definition.HighestUsedId, 5);
  ResetStepIds(definition);
  EXPECT_EQ(CreateStepId(definition), 1);
}

TEST(EpisodeRecords, AnswersCarryTheirMembersAndNullsOnError) {
  // An empty list and null mean different things to a reader: the first is an answer without
  // plugins, the second an error.
  EXPECT_THAT(ToJson(PluginResponseData()), HasSubstr(R"("PluginDatas":[])"));
  EXPECT_THAT(ToJson(PluginResponseData("no")), HasSubstr(R"("PluginDatas":null)"));
  const std::string failed = ToJson(LoadGraphResponseData("no"));
  EXPECT_THAT(failed, HasSubstr(R"("GraphObject":null)"));
  EXPECT_THAT(failed, HasSubstr(R"("PluginData":null)"));

  Episode episode;
  episode.Id = 2;
  episode.Data["Quest"].push_back({.StepId = 1, .EntityId = 8});
  // Compared as whole texts, so a changed member order or a zero or false left out of the output
  // fails here.
  EXPECT_EQ(ToJson(episode),
            R"({"Id":2,"DefinitionId":0,"Data":{"Quest":[{"StepId":1,"EntityId":8}]},"Completed":false})");
  EXPECT_TRUE(FromJson<Episode>(R"({"Id":2,"Completed":true})").Completed) << "a stored flag survives";

  Quest quest{.QuestDefinitionId = 7, .QuestTarget = {{5, 3, 5}}, .StepId = 1, .Id = 4, .GraphId = 2};
  EXPECT_EQ(ToJson(quest),
            R"({"QuestDefinitionId":7,"QuestTarget":[{"StatisticDefinitionId":5,"InitialValue":3,"TargetValue":5}],)"
            R"("StepId":1,"Id":4,"GraphId":2})");
}

TEST(EpisodeRules, AQuestIsDoneWhenEveryTargetIsMet) {
  // The three numbers are the statistic, its initial value and its target. The statistic is
  // compared with the target as it stands: 5 meets {5, 3, 5}, although it has grown by just 2
  // since the initial value.
  const Quest quest{.QuestTarget = {{5, 3, 5}, {6, 0, 2}}};
  // Builds the lookup of current values: statistic 5 gives the trips, any other the coins. The
  // inner lambda copies both numbers, since it outlives the call that made it.
  const auto with = [](std::int64_t trips, std::int64_t coins) {
    return [=](Id statistic) { return statistic == 5 ? trips : coins; };
  };
  EXPECT_TRUE(AreQuestTargetsMet(quest, with(5, 2))) << "exactly at the target";
  EXPECT_FALSE(AreQuestTargetsMet(quest, with(4, 9)));
  // A surplus on one target doesn't make up for another: 9 trips, but 1 coin of 2.
  EXPECT_FALSE(AreQuestTargetsMet(quest, with(9, 1)));
  EXPECT_TRUE(AreQuestTargetsMet(Quest{}, with(0, 0))) << "a quest without targets";
}

TEST(EpisodeRules, AnOnboardingEndKeyPicksTheConnectionsOfItsButtonWaitOrTimer) {
  // Each list leads to a different step id, so the id found tells which list was used.
  OnboardingStepNodeDefinition node;
  node.StepConnections = {{1, "Quest"}};
  node.OnboardingButtonActionDefinitions = {{.OnboardingButtonKey = "Mine", .StepConnections = {{2, "Onboarding"}}}};
  node.OnboardingWaitForActionDefinitions = {{.OnboardingKey = "CoalMine_collect", .StepConnections = {{3, "Reward"}}}};
  node.OnboardingTimerDefinitions = {{.TimerKey = "Timer", .Seconds = 2, .StepConnections = {{4, "Onboarding"}}}};
  EXPECT_EQ(ChooseOnboardingConnections(node, "Mine").front().StepId, 2);
  EXPECT_EQ(ChooseOnboardingConnections(node, "CoalMine_collect").front().StepId, 3);
  EXPECT_EQ(ChooseOnboardingConnections(node, "Timer").front().StepId, 4);
  // A key found in none of the lists, the empty one included, falls back to the node's own
  // connections.
  EXPECT_EQ(ChooseOnboardingConnections(node, "Skip").front().StepId, 1);
  EXPECT_EQ(ChooseOnboardingConnections(node, "").front().StepId, 1);
  EXPECT_EQ(OnboardingEndKeys(node), (std::vector<std::string>{"Mine", "CoalMine_collect", "Timer"}));
}

TEST(EpisodeRules, AnEpisodeWithoutItsTutorialStartsWithEverythingElse) {
  EpisodeDefinition episode;
  episode.StartNodeDefinition.StepConnections = {{6, "Reward"}, {7, "Onboarding"}, {1, "Quest"}};
  // Drops the start node's "Onboarding" connections in place; the others keep their order.
  LeaveOutTutorial(episode);
  EXPECT_EQ(ToJson(episode.StartNodeDefinition.StepConnections),
            ToJson(std::vector<GraphStepConnectionDefinition>{{6, "Reward"}, {1, "Quest"}}));
}

TEST(EpisodeRules, AStepsListsReadFromTheirJsonAndRefuseUnknownMembers) {
  const auto node = FromJson<OnboardingStepNodeDefinition>(
      R"({"Id": 3, "OnboardingKey": "MainView",
          "OnboardingPointerDefinitions": [{"TargetKey": "Mine_Coal_1", "Rotation": 90}],
          "OnboardingLockedControlsDefinitions": [{"Layer": "World", "EnabledKeys": ["Mine_Coal_1"]}],
          "OnboardingCameraMoveDefinitions": [{"TargetKey": "Mine_Coal_1", "Seconds": 1.5, "Zoom": true}]})",
      UnknownMembers::Refuse);
  ASSERT_EQ(node.OnboardingPointerDefinitions.size(), 1U);
  EXPECT_EQ(node.OnboardingPointerDefinitions[0].Rotation, 90);
  EXPECT_EQ(node.OnboardingLockedControlsDefinitions[0].Layer, OnboardingLockLayer::World);
  EXPECT_TRUE(node.OnboardingCameraMoveDefinitions[0].Move) << "a move moves unless it says otherwise";
  // The member is called TargetKey; a misspelt name has to fail instead of leaving a pointer
  // without a target.
  EXPECT_THROW(FromJson<OnboardingStepNodeDefinition>(R"({"OnboardingPointerDefinitions": [{"Target": "x"}]})",
                                                      UnknownMembers::Refuse),
               JsonError);
}

}  // namespace
}  // namespace Tavrin::Lumex
