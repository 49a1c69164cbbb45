// The episode client API and its plugins over the real request road: the graph is loaded into the plugins, quests
// follow the statistics that answers bring, and a completion delivers the spawned nodes before the ended one goes.
#include <gmock/gmock.h>

#include "client/episode/episode_api.h"
#include "episode_world.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;

// Members are built in the order they are declared: the server parts first, then the client API,
// then the onboarding gates over one of its plugins. Reordering them would hand a constructor
// something not yet built.
class EpisodeRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  EpisodeRoad() {
    // The empty deleter keeps the shared pointer from destroying a service that is a member of the
    // fixture's own parts.
    dispatcher.Add(std::shared_ptr<IService>(&parts.service, [](IService*) {}));
    // The graph exists on the server from here on, but the client knows nothing of it until a test
    // calls Load.
    graph = parts.service.CreateGraph(world.session, Testing::EpisodeDefinitionId).value();
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so a test goes on even
  // when its load was refused.
  void Load() {
    const LoadGraphResponseData loaded = api.LoadGraph(graph).Result();
    ASSERT_FALSE(loaded.HasError()) << loaded.Error;
  }

  // An empty collection yields 0 instead of dereferencing begin(). The count is an EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  Id OnlyQuest() const {
    EXPECT_EQ(api.Quests().Quests().size(), 1U);
    return api.Quests().Quests().empty() ? 0 : api.Quests().Quests().begin()->first;
  }

  void SendTrain(int index) {
    ASSERT_FALSE(mineApi.CreateAssignment(world.trainIds.at(index), world.mineId).Result().HasError());
  }

  Testing::EpisodeParts parts{world, &rewards, &experience};
  EpisodeApi api{services, statisticsApi, rewardApi, world.definitions};
  OnboardingApi onboarding{api.Onboarding()};
  Id graph = 0;
};

TEST_F(EpisodeRoad, ALoadHandsEachPluginTheEntitiesOfItsNodes) {
  Load();
  ASSERT_NE(api.ActiveGraph(), nullptr);
  EXPECT_EQ(api.ActiveGraph()->Id, graph);
  const Id quest = OnlyQuest();
  EXPECT_EQ(api.Quests().Entities().at(quest), *parts.questRecords.Get(quest));
  EXPECT_EQ(api.Quests().Quests().at(quest)->Definition()->Name, "Haul");
  EXPECT_EQ(api.Onboarding().Entities().size(), 1U);
  // The name and the requested type must both fit: asking for a quest plugin under another
  // plugin's name gives null, not a wrongly typed pointer.
  EXPECT_EQ(api.GetPlugin<QuestClientGraphPlugin>("Quest"), &api.Quests());
  EXPECT_EQ(api.GetPlugin<QuestClientGraphPlugin>("Onboarding"), nullptr);
  EXPECT_EQ(api.GetPlugin<QuestClientGraphPlugin>("Reward"), nullptr);

  // The tutorial's gates: its step 40 is pending on the first map.
  EXPECT_EQ(onboarding.GetNextStepId(), 40);
  // The bound is exclusive: with step 40 pending, the tutorial is in progress before 41 but not
  // before 40.
  EXPECT_TRUE(onboarding.IsOnboardingInProgress(41));
  EXPECT_FALSE(onboarding.IsOnboardingInProgress(40));
  EXPECT_FALSE(onboarding.CanShowStartPopups());
  EXPECT_EQ(onboarding.RestoreStep(), "") << "a step of the map itself resumes where it stands";
  EXPECT_TRUE(OnboardingHelper::IsMainOnboardingInProgress(onboarding, 1));
  EXPECT_FALSE(OnboardingHelper::IsMainOnboardingInProgress(onboarding, 2));
  // Here the pending step itself counts as reached: with 40 pending, 40 is past and 41 is not.
  EXPECT_FALSE(OnboardingHelper::IsPastMainOnboardingStep(onboarding, 1, 41));
  EXPECT_TRUE(OnboardingHelper::IsPastMainOnboardingStep(onboarding, 1, 40));

  // Loading again leaves the second answer's entities only, and the dropped listeners hear nothing more.
  Load();
  EXPECT_EQ(api.Quests().Quests().size(), 1U);
  SendTrain(0);
  EXPECT_EQ(api.Quests().Quests().begin()->second->ActualValue(), 1);
}

TEST_F(EpisodeRoad, AQuestFollowsItsStatisticAndTheServerDecidesItsCompletion) {
  Load();
  const Id quest = OnlyQuest();
  // This reference is used only up to the successful completion below, which takes the quest out
  // of the plugin.
  QuestStatisticListener& listener = *api.Quests().Quests().at(quest);
  std::vector<std::string> heard;
  listener.SubscribeOnUpdated(
      [&](QuestStatisticListener& updated) { heard.push_back("progress " + std::to_string(updated.ActualValue())); });
  listener.SubscribeOnCompleted([&](QuestStatisticListener&) { heard.emplace_back("completed"); });
  EXPECT_EQ(listener.QuestTarget(), 2);

  SendTrain(0);
  // One train of the two needed has been sent, so the completion comes back refused.
  EXPECT_EQ(api.Quests().CompleteQuest(quest).Result().Error, "Quest is not finished");
  EXPECT_EQ(OnlyQuest(), quest) << "a refused completion keeps the quest";
  SendTrain(1);
  // Reaching the target raises the update first and then the completion, both before the quest is
  // successfully completed on the server.
  EXPECT_THAT(heard, ElementsAre("progress 1", "progress 2", "completed"));
  EXPECT_EQ(listener.State(), QuestState::Completed);

  std::vector<std::string> order;
  api.Quests().Subscribe([&](Id removed) { order.push_back("removed " + std::to_string(removed)); },
                         [&](QuestStatisticListener* added) -> Task<> {
                           order.push_back("added " + std::to_string(added->Quest().StepId));
                           co_return;
                         });
  const PluginResponseData answer = api.Quests().CompleteQuest(quest).Result();
  ASSERT_FALSE(answer.HasError()) << answer.Error;
  EXPECT_THAT(order, ElementsAre("added 4", "removed " + std::to_string(quest)));
  EXPECT_FALSE(api.Quests().Entities().contains(quest));
  // One quest went and one came, so the count stays at 1, while the same answer also brought a
  // second onboarding step.
  EXPECT_EQ(api.Quests().Quests().size(), 1U);
  EXPECT_EQ(api.Onboarding().Entities().size(), 2U);
}

TEST_F(EpisodeRoad, TheClientRefusesAQuestOrStepItDoesNotHoldAndSendsNothing) {
  Load();
  // The count is taken before both refusals and compared after them, so an analytics event raised
  // by either would show.
  const std::size_t events = world.analytics.Names.size();
  EXPECT_EQ(api.Quests().CompleteQuest(99).Result().Error, "Quest with id: 99 doesnt exist");
  EXPECT_EQ(api.Onboarding().CompleteOnboardingStep(99, "Skip").Result().Error,
            "Onboarding step with id: 99 doesnt exist");
  EXPECT_EQ(world.analytics.Names.size(), events);
}

TEST_F(EpisodeRoad, ASkippedTutorialEndsAndOpensEveryGate) {
  Load();
  std::vector<Id> mirrored;
  api.Onboarding().RegisterOnboardingStepHandler([&](const OnboardingStep& step) { mirrored.push_back(step.StepId); });
  int ended = 0;
  const auto subscription = onboarding.OnboardingEndEvent().Subscribe([&] { ++ended; });
  onboarding.SkipOnboardingStep().Result();
  // The handler receives the node's StepId, 2, which is a different number from the 40 that the
  // gates report for the same pending step.
  EXPECT_THAT(mirrored, ElementsAre(2));
  EXPECT_THAT(parts.completedSteps, ElementsAre(2)) << "the server's handler saw the same step";
  EXPECT_EQ(ended, 1);
  // With nothing pending the next step is -1, and even step 1000 counts as past below.
  EXPECT_EQ(onboarding.GetNextStepId(), -1);
  EXPECT_TRUE(onboarding.CanShowStartPopups());
  EXPECT_EQ(onboarding.RestoreStep(), "");
  EXPECT_TRUE(OnboardingHelper::IsPastMainOnboardingStep(onboarding, 1, 1000));

  // The skip followed the node's own connection to a quest without statistics: done from the start.
  ASSERT_EQ(api.Quests().Quests().size(), 2U);
  // Quests are ordered by id, so the last entry is the newest one, spawned by the skip.
  const QuestStatisticListener& free = *std::prev(api.Quests().Quests().end())->second;
  EXPECT_FALSE(free.HasTarget());
  EXPECT_EQ(free.State(), QuestState::Completed);
  EXPECT_FALSE(api.Quests().CompleteQuest(free.Quest().Id).Result().HasError());
  onboarding.SkipOnboardingStep().Result();
  EXPECT_EQ(ended, 1) << "nothing was pending";
}

TEST_F(EpisodeRoad, AClaimedRewardNodeGrantsItsTableAndMovesOn) {
  Load();
  std::vector<Id> shown;
  api.Rewards().OnShowRewardSubscribe([&](const GraphReward& reward) { shown.push_back(reward.Id); });
  EXPECT_FALSE(api.Rewards().IsRewardAvailable());
  // The first entity is looked up anew on each pass, because completing a step replaces it. The
  // reward arrives only after the second key.
  for (const char* key : {"Mine", "Skip"}) {
    const Id step = api.Onboarding().Entities().begin()->first;
    ASSERT_FALSE(api.Onboarding().CompleteOnboardingStep(step, key).Result().HasError());
  }
  ASSERT_TRUE(api.Rewards().IsRewardAvailable());
  // This is a copy, since the id is still needed after the claim has removed the reward from the
  // plugin.
  const GraphReward reward = *api.Rewards().GetReward();
  EXPECT_THAT(shown, ElementsAre(reward.Id));
  EXPECT_EQ(reward, *parts.rewardRecords.Get(reward.Id));
  EXPECT_EQ(api.Rewards().ClaimReward(reward.Id + 5).Result().Error,
            "AReward with id: " + std::to_string(reward.Id + 5) + " doesnt exist");
  // The claim reads its payload itself, and refuses one it cannot read.
  Context context = world.NewContext();
  // One payload is blank and the other is cut off in mid-object. Both go straight to the server's
  // plugin, past the client's own check of the id.
  for (const char* data : {" ", R"({"RewardId":)"}) {
    const PluginData request{.Type = "Reward", .Data = data, .Action = ClaimRewardAction};
    EXPECT_THAT(parts.rewards->ProcessRequest(context, request).Error, testing::StartsWith("Session Id: ")) << data;
  }
  EXPECT_NE(parts.rewardRecords.Get(reward.Id), nullptr);

  // A full warehouse refuses the claim and keeps the reward.
  const std::int32_t booked = world.TheWarehouse().ReservedCapacity;
  // Reserving the whole capacity leaves no room for the reward's 20 coal. The old value is put
  // back afterwards, or the second claim would fail too.
  world.TheWarehouse().ReservedCapacity = world.TheWarehouse().ResourceCapacity;
  EXPECT_TRUE(api.Rewards().ClaimReward(reward.Id).Result().HasError());
  EXPECT_TRUE(api.Rewards().IsRewardAvailable());
  EXPECT_NE(parts.rewardRecords.Get(reward.Id), nullptr);
  world.TheWarehouse().ReservedCapacity = booked;

  // The starting amounts are read from the client's copies but also serve the server checks below,
  // so the two sides must agree both before and after the grant.
  const std::int32_t coal = currencyApi.Balances().Get(Testing::Coal).Amount;
  const std::int32_t experienceBefore = levelApi.Record()->Experience;
  const PluginResponseData claimed = api.Rewards().ClaimReward(reward.Id).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_FALSE(api.Rewards().IsRewardAvailable());
  EXPECT_EQ(parts.rewardRecords.Get(reward.Id), nullptr);
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Coal).Amount, coal + 20);
  EXPECT_EQ(world.Balance(Testing::Coal), coal + 20);
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
  EXPECT_EQ(levelApi.Record()->Experience, experienceBefore + 30);
  EXPECT_EQ(levels.Get(levelApi.Record()->Id)->Experience, experienceBefore + 30);
}

TEST_F(EpisodeRoad, AFailedLoadLeavesThePluginsEmpty) {
  Load();
  // No graph has this id. The refused load does not fall back to the graph loaded before: the
  // active graph, quests and onboarding steps are all gone.
  const LoadGraphResponseData missing = api.LoadGraph(graph + 10).Result();
  EXPECT_TRUE(missing.HasError());
  EXPECT_EQ(api.ActiveGraph(), nullptr);
  EXPECT_TRUE(api.Quests().Quests().empty());
  EXPECT_TRUE(api.Onboarding().Entities().empty());
}

}  // namespace
}  // namespace Tavrin::Lumex
