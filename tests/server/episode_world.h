// The episode service with its quest and onboarding plugins over ServerWorld, and a small authored episode:
//
//   start -> quest 1 (trips grow by 2) -> quest 4 (trips and coins grow by 1), onboarding 5
//         -> onboarding 2 -(button "Mine")-> onboarding 5 -> reward 8 (20 coal, 30 experience)
//                         else -> quest 6 (no statistics)
//         -> end 3, quest 7 (not authored)
#pragma once

#include <memory>
#include <string>

#include "server/episode/episode_service.h"
#include "server/episode/onboarding_plugin.h"
#include "server/episode/quest_plugin.h"
#include "server/episode/reward_plugin.h"
#include "support/server_world.h"

namespace Tavrin::Lumex::Testing {

inline constexpr Id EpisodeDefinitionId = 900;
// Trips and Coins are ids of statistics, the ones that the quest definitions below count, not
// amounts.
inline constexpr Id Trips = 5;
inline constexpr Id Coins = 6;
inline constexpr Id GraphRewardTableId = 950;

// Gives the node as JSON because the episode's Data keeps nodes as text. target is how much each
// statistic has to grow, not the value it must reach. id should equal the key under which the
// caller stores the node.
inline std::string QuestNode(Id id, Id questDefinitionId, std::int64_t target,
                             std::vector<GraphStepConnectionDefinition> connections = {}) {
  QuestNodeDefinition node;
  node.Id = id;
  node.QuestDefinitionId = questDefinitionId;
  node.QuestTarget = target;
  node.StepConnections = std::move(connections);
  return ToJson(node);
}

// Builds a new episode at each call, so a test can change its copy and put it back without
// touching other tests.
inline EpisodeDefinition TestEpisode() {
  EpisodeDefinition episode;
  episode.Id = EpisodeDefinitionId;
  episode.Name = "Test";
  episode.StartNodeDefinition.StepConnections = {
      {1, "Quest"}, {2, "Onboarding"}, {3, std::string(EndPluginType)}, {7, "Quest"}};
  auto& quests = episode.Data["Quest"];
  quests.insert_or_assign(1, QuestNode(1, 31, 2, {{4, "Quest"}, {5, "Onboarding"}}));
  quests.insert_or_assign(4, QuestNode(4, 32, 1));
  quests.insert_or_assign(6, QuestNode(6, 33, 3));
  OnboardingStepNodeDefinition tutorial;
  // 40 is the onboarding definition's id, while the step is known to the graph by its key 2 below.
  // The two numberings are independent.
  tutorial.Id = 40;
  tutorial.StepName = "Welcome";
  tutorial.Url = "MainState";
  // Followed when the end key matches no button.
  tutorial.StepConnections = {{6, "Quest"}};
  tutorial.OnboardingButtonActionDefinitions = {
      {.OnboardingButtonKey = "Mine", .StepConnections = {{5, "Onboarding"}}}};
  OnboardingStepNodeDefinition next;
  next.Id = 41;
  next.StepName = "Mine";
  next.StepConnections = {{8, "Reward"}};
  RewardNodeDefinition reward;
  reward.Id = 50;
  reward.RewardTableDefinitionId = GraphRewardTableId;
  episode.Data["Reward"].insert_or_assign(8, ToJson(reward));
  // Taken after Reward was inserted, and quests is no longer used here, so no reference has to
  // survive an insertion into Data.
  auto& onboarding = episode.Data["Onboarding"];
  onboarding.insert_or_assign(2, ToJson(tutorial));
  onboarding.insert_or_assign(5, ToJson(next));
  return episode;
}

inline RewardTableDefinition GraphRewardTable() {
  // Min equals Max and the probability is 1, so rolls give 20 coal and 30 experience whatever the
  // random source.
  RewardRowDefinition coal{.Min = 20, .Max = 20, .Probability = 1};
  coal.Reference.Type = CurrencyRewardType;
  coal.Reference.SetDefinition(Coal);
  RewardRowDefinition experience{.Min = 30, .Max = 30, .Probability = 1};
  experience.Reference.Type = ExperienceRewardType;
  RewardTableDefinition table;
  table.Id = GraphRewardTableId;
  table.RewardRowDefinitions = {coal, experience};
  return table;
}

// With a reward distributor and a roller, reward nodes have their plugin too.
struct EpisodeParts {
  // The members are built before this body runs, so the service and the two plugins are ready to
  // be registered. The reward plugin is made only when both pointers are given; with one alone,
  // Reward nodes stay without a plugin.
  explicit EpisodeParts(ServerWorld& world, RewardDistributor* distributor = nullptr,
                        ExperienceDistributor* roller = nullptr)
      : world(world) {
    world.definitions.Put(GraphRewardTable());
    if (distributor != nullptr && roller != nullptr) {
      rewards = std::make_unique<RewardServerPlugin>(rewardRecords, *distributor, *roller, world.definitions);
    }
    world.definitions.Put(TestEpisode());
    world.definitions.Put(QuestDefinition{.Id = 31, .StatisticDefinitionIds = {Trips}, .Name = "Haul"});
    world.definitions.Put(QuestDefinition{.Id = 32, .StatisticDefinitionIds = {Trips, Coins}, .Name = "Both"});
    world.definitions.Put(QuestDefinition{.Id = 33, .Name = "Free"});
    service.RegisterPlugin(quests);
    service.RegisterPlugin(onboarding);
    if (rewards) {
      service.RegisterPlugin(*rewards);
    }
  }

  // Called from the member initialisers before the object is complete, so it must not read any
  // member.
  std::shared_ptr<MemoryTable> Table(const std::string& name) { return std::make_shared<MemoryTable>(name); }

  // Declared first because the service and the plugins below read it while they are initialised.
  ServerWorld& world;
  // The tables are kept next to their repositories so that a test can count saves.
  std::shared_ptr<MemoryTable> episodeTable = Table("EpisodesTable");
  std::shared_ptr<MemoryTable> questTable = Table("QuestTable");
  std::shared_ptr<MemoryTable> stepTable = Table("OnboardingStepTable");
  std::shared_ptr<MemoryTable> rewardTable = Table("GraphRewardTable");
  EpisodeRepository episodes{episodeTable};
  QuestRepository questRecords{questTable};
  OnboardingStepRepository steps{stepTable};
  GraphRewardRepository rewardRecords{rewardTable};
  std::vector<Id> completedSteps;
  EpisodeService service{episodes, world.definitions};
  QuestServerPlugin quests{questRecords, world.collector, world.definitions, world.analytics};
  // The callback captures this, so the object must stay where it was built.
  OnboardingServerPlugin onboarding{
      steps, episodes, world.definitions, world.analytics, {[this](Session&, const OnboardingStep& step) {
        completedSteps.push_back(step.StepId);
      }}};
  std::unique_ptr<RewardServerPlugin> rewards;
};

}  // namespace Tavrin::Lumex::Testing
