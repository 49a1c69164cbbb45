// The episode's graph service with its quest and onboarding plugins: a graph is made with the start node's connections,
// a step end that the plugin accepts replaces the node by those it connects to, and a refusal changes nothing.
#include <gmock/gmock.h>

#include "episode_world.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coins;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::Trips;

// ServerWorld must stay ahead of EpisodeParts in the base list. Bases are built in that order, and
// the members of EpisodeParts bind to the world's definitions, collector and analytics while they
// are initialised.
class EpisodeTest : public testing::Test, public Testing::ServerWorld, public Testing::EpisodeParts {
 protected:
  // The cast chooses the constructor. A plain *this converts equally well to ServerWorld& and to
  // the const EpisodeParts& of the copy constructor, which makes the call ambiguous. The
  // distributor and roller keep their null defaults, so this fixture has no plugin for Reward
  // nodes.
  EpisodeTest() : EpisodeParts(static_cast<ServerWorld&>(*this)) {}

  Id Create() {
    const auto id = service.CreateGraph(session, Testing::EpisodeDefinitionId);
    EXPECT_TRUE(id.has_value());
    return id.value_or(0);
  }

  // Gives the step ids in stored order, which ElementsAre then pins. A type missing from the graph
  // and a type with an empty list both come back empty, so tests that care about the difference
  // ask Data.contains as well. The graph itself must exist.
  std::vector<Id> ActiveSteps(Id graphId, const std::string& type) {
    std::vector<Id> stepIds;
    if (const auto* nodes = episodes.Get(graphId)->Data.Find(type)) {
      for (const GraphNode& node : *nodes) {
        stepIds.push_back(node.StepId);
      }
    }
    return stepIds;
  }

  // The entity of the active node of that step.
  Id EntityAt(Id graphId, const std::string& type, Id stepId) {
    for (const GraphNode& node : episodes.Get(graphId)->Data.at(type)) {
      if (node.StepId == stepId) {
        return node.EntityId;
      }
    }
    ADD_FAILURE() << "no active " << type << " node at step " << stepId;
    return 0;
  }

  PluginResponseData StepEnd(std::string type, std::string data, std::uint8_t action = 1) {
    Context context = NewContext();
    return service.StepEndRequest(
        context, PluginRequestData{{.Type = std::move(type), .Data = std::move(data), .Action = action}});
  }

  // The id is that of the quest record, as EntityAt finds it, not the step id or the quest
  // definition id.
  PluginResponseData CompleteQuest(Id questId) { return StepEnd("Quest", ToJson(CompleteQuestRequestData{questId})); }

  void Raise(Id statistic, std::int64_t by) { collector.UpdateStatistic(session, statistic, by); }

  // What a refusal must leave as it was.
  std::string State() { return ToJson(episodes.GetAll()) + ToJson(questRecords.GetAll()) + ToJson(steps.GetAll()); }

  Tavrin::Testing::ReportedErrors errors;
};

// Of the four start connections, two become nodes: quest 1 and onboarding 2. Quest 7 has no node
// data in the definition, and End leaves neither an entry in Data nor a completed graph.
TEST_F(EpisodeTest, ANewGraphHoldsTheStartNodesThatHavePlugins) {
  Raise(Trips, 3);
  const Id graph = Create();
  EXPECT_THAT(ActiveSteps(graph, "Quest"), ElementsAre(1));
  EXPECT_THAT(ActiveSteps(graph, "Onboarding"), ElementsAre(2));
  EXPECT_FALSE(episodes.Get(graph)->Data.contains("End"));
  EXPECT_FALSE(episodes.Get(graph)->Completed);

  const auto quest = questRecords.Get(EntityAt(graph, "Quest", 1));
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->GraphId, graph);
  EXPECT_EQ(quest->StepId, 1);
  // A target keeps the statistic, its value when the quest was made and the value to reach. Trips
  // stood at 3 and node 1 asks for 2 more, hence 5.
  EXPECT_THAT(quest->QuestTarget, ElementsAre(QuestTarget{Trips, 3, 5}));
  EXPECT_THAT(analytics.Names, ElementsAre("QuestStarted", "QuestTarget"));

  const auto step = steps.Get(EntityAt(graph, "Onboarding", 2));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->OnboardingDefinitionId, 40);
  EXPECT_GE(episodeTable->Saves, 1);
}

TEST_F(EpisodeTest, ANodeWhoseEntityCannotBeMadeIsNotRecorded) {
  EpisodeDefinition broken = Testing::TestEpisode();
  // Node 1 is still authored, but quest definition 4040 does not exist. The changed episode keeps
  // its id, so Put replaces the one the fixture stored, and it must do so before Create reads it.
  broken.Data["Quest"].insert_or_assign(1, Testing::QuestNode(1, 4040, 2));
  definitions.Put(broken);
  const Id graph = Create();
  EXPECT_THAT(ActiveSteps(graph, "Quest"), ElementsAre());
  EXPECT_TRUE(questRecords.GetAll().empty());
  EXPECT_THAT(ActiveSteps(graph, "Onboarding"), ElementsAre(2)) << "the other start nodes are spawned";
}

TEST_F(EpisodeTest, AQuestIsCompletedOnlyWhenTheServersStatisticsReachItsTargets) {
  const Id graph = Create();
  const Id quest = EntityAt(graph, "Quest", 1);
  Raise(Trips, 1);
  const std::string before = State();
  EXPECT_EQ(CompleteQuest(quest).Error, "Quest is not finished");
  EXPECT_EQ(State(), before);

  Raise(Trips, 1);
  const PluginResponseData answer = CompleteQuest(quest);
  ASSERT_FALSE(answer.HasError()) << answer.Error;
  // The ended node gives way to a quest behind it in the same list and an onboarding step.
  EXPECT_THAT(ActiveSteps(graph, "Quest"), ElementsAre(4));
  // Step 2 stays because a step end replaces its own node alone; step 5 is appended behind it.
  EXPECT_THAT(ActiveSteps(graph, "Onboarding"), ElementsAre(2, 5));
  EXPECT_EQ(questRecords.Get(quest), nullptr);
  ASSERT_TRUE(answer.PluginDatas.has_value());
  // The answer lists the new entities, not the whole graph, in the order of node 1's connections:
  // quest 4, then onboarding 5.
  ASSERT_EQ(answer.PluginDatas->size(), 2U);
  EXPECT_EQ((*answer.PluginDatas)[0].Type, "Quest");
  EXPECT_EQ(FromJson<Quest>((*answer.PluginDatas)[0].Data), *questRecords.Get(EntityAt(graph, "Quest", 4)));
  EXPECT_EQ((*answer.PluginDatas)[1].Type, "Onboarding");
  EXPECT_EQ((*answer.PluginDatas)[1].Action, 0);
  EXPECT_EQ(std::ranges::count(analytics.Names, "QuestCompleted"), 1);

  // Every target counts: the trips are there, the coins are not, until they are.
  const Id both = EntityAt(graph, "Quest", 4);
  // Quest 4 was made with Trips at 2 and Coins at 0, so it waits for 3 and 1. Five more trips give
  // 7, well past 3, and still the coin is missing.
  Raise(Trips, 5);
  EXPECT_EQ(CompleteQuest(both).Error, "Quest is not finished");
  Raise(Coins, 1);
  EXPECT_FALSE(CompleteQuest(both).HasError());
  EXPECT_THAT(ActiveSteps(graph, "Quest"), ElementsAre()) << "the list stays, empty";
  EXPECT_TRUE(episodes.Get(graph)->Data.contains("Quest"));
}

TEST_F(EpisodeTest, AStepEndThatCannotBeFollowedThroughIsRefusedBeforeTheQuestIsTaken) {
  struct Case {
    std::string name;
    std::function<void(Id graph)> breakIt;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"graph gone", [&](Id graph) { episodes.Remove(graph); }, "Graph with id:"},
      {"node no longer active", [&](Id graph) { episodes.Get(graph)->Data["Quest"].clear(); }, "No active Quest node"},
      {"definition gone", [&](Id) { definitions.SetTable(SerializableDataTable<EpisodeDefinition>()); },
       "Graph definition with id: 900"},
      {"node not authored",
       [&](Id) {
         EpisodeDefinition changed = Testing::TestEpisode();
         changed.Data["Quest"].erase(1);
         definitions.Put(changed);
       },
       "Missing step data for plugin type: Quest with id: 1"},
  };
  for (const Case& broken : cases) {
    SCOPED_TRACE(broken.name);
    // Puts back what the case before may have removed or changed, so each case starts from the
    // full episode.
    definitions.Put(Testing::TestEpisode());
    const Id graph = Create();
    // Looked up before the break, since EntityAt reads the graph and its node, which a case may
    // take away.
    const Id quest = EntityAt(graph, "Quest", 1);
    // Two trips finish this quest, so the refusal can only come from the break. Each new quest
    // counts from the current value: the targets are 2, 4, 6 and 8 over the four cases.
    Raise(Trips, 2);
    broken.breakIt(graph);
    const std::string before = State();
    EXPECT_THAT(CompleteQuest(quest).Error, HasSubstr(broken.error));
    EXPECT_EQ(State(), before);
    EXPECT_NE(questRecords.Get(quest), nullptr) << "the quest stays claimable";
  }
}

// The order of the checks shows in the texts. The empty data would fail as well, yet an unknown
// type is answered first and an unknown action next. Data that is not JSON ends in the same
// refusal as an id without a record.
TEST_F(EpisodeTest, RefusalsOfTypeActionAndEntityChangeNothing) {
  Create();
  const std::string before = State();
  EXPECT_EQ(StepEnd("Chest", "{}").Error, "Chest doesn't exist");
  EXPECT_EQ(StepEnd("Quest", "{}", 9).Error, "There is no action in Quest under action id: 9");
  EXPECT_THAT(StepEnd("Quest", "{}").Error, HasSubstr("names no Quest"));
  EXPECT_THAT(CompleteQuest(777).Error, HasSubstr("names no Quest"));
  EXPECT_THAT(StepEnd("Quest", "not json").Error, HasSubstr("names no Quest"));
  EXPECT_EQ(State(), before);
  EXPECT_EQ(questTable->Saves, 1) << "only the spawn saved";
}

TEST_F(EpisodeTest, AnOnboardingStepsEndKeyPicksTheStepsThatFollow) {
  const Id graph = Create();
  const auto complete = [&](Id step, std::string key) {
    return StepEnd("Onboarding", ToJson(CompleteOnboardingStepRequestData{step, std::move(key)}));
  };
  const Id welcome = EntityAt(graph, "Onboarding", 2);
  // The key Mine matches a button of the tutorial, so that button's connection to step 5 is
  // followed and the node's own connection to quest 6 is not.
  EXPECT_FALSE(complete(welcome, "Mine").HasError());
  EXPECT_THAT(ActiveSteps(graph, "Onboarding"), ElementsAre(5));
  EXPECT_THAT(ActiveSteps(graph, "Quest"), ElementsAre(1));
  EXPECT_THAT(completedSteps, ElementsAre(2));
  EXPECT_EQ(steps.Get(welcome), nullptr);

  // The cast gives null for an event of another type, which the assertion catches before event is
  // read.
  const auto* event = dynamic_cast<const OnboardingStepCompletedEvent*>(analytics.Events.back().get());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->OnboardingStepName, "Welcome");
  EXPECT_EQ(event->Trigger, "Mine");
  EXPECT_EQ(event->EpisodeId, graph);
  EXPECT_EQ(event->GraphDefinitionId, Testing::EpisodeDefinitionId);

  // Any other key, a skip among them, follows the node's own connections.
  EXPECT_FALSE(complete(EntityAt(graph, "Onboarding", 5), "Skip").HasError());
  // Step 5 leads to reward 8, and without a Reward plugin nothing takes its place.
  EXPECT_THAT(ActiveSteps(graph, "Onboarding"), ElementsAre());
  const Id other = Create();
  EXPECT_FALSE(complete(EntityAt(other, "Onboarding", 2), "Skip").HasError());
  EXPECT_THAT(ActiveSteps(other, "Quest"), ElementsAre(1, 6));
}

TEST_F(EpisodeTest, AQuestWithoutStatisticsIsCompletedAtOnce) {
  const Id graph = Create();
  // Quest 6 is no start node: the way to it is to leave step 2 with a key that no button has.
  const auto complete =
      StepEnd("Onboarding", ToJson(CompleteOnboardingStepRequestData{EntityAt(graph, "Onboarding", 2), "Skip"}));
  ASSERT_FALSE(complete.HasError());
  const Id free = EntityAt(graph, "Quest", 6);
  // Node 6 asks for growth of 3, but targets are made per statistic and quest definition 33 names
  // none.
  EXPECT_TRUE(questRecords.Get(free)->QuestTarget.empty());
  EXPECT_FALSE(CompleteQuest(free).HasError());
}

TEST_F(EpisodeTest, LoadAnswersTheGraphAndTheEntityOfEveryActiveNode) {
  const Id graph = Create();
  Session& player = session;
  const LoadGraphResponseData loaded = service.LoadGraph(player, {graph});
  ASSERT_FALSE(loaded.HasError());
  ASSERT_NE(loaded.GraphObject, nullptr);
  EXPECT_EQ(*loaded.GraphObject, *episodes.Get(graph));
  ASSERT_TRUE(loaded.PluginData.has_value());
  EXPECT_EQ(loaded.PluginData->at("Quest").size(), 1U);
  EXPECT_EQ(FromJson<OnboardingStep>(loaded.PluginData->at("Onboarding").front().Data),
            *steps.Get(EntityAt(graph, "Onboarding", 2)));

  // A type that no plugin serves is in the graph but not in the entities.
  episodes.Get(graph)->Data["Reward"].push_back({.StepId = 8, .EntityId = 1});
  const LoadGraphResponseData again = service.LoadGraph(player, {graph});
  EXPECT_TRUE(again.GraphObject->Data.contains("Reward"));
  EXPECT_FALSE(again.PluginData->contains("Reward"));

  const LoadGraphResponseData unknown = service.LoadGraph(player, {graph + 40});
  EXPECT_TRUE(unknown.HasError());
  EXPECT_EQ(unknown.GraphObject, nullptr);
  EXPECT_FALSE(unknown.PluginData.has_value());
}

TEST_F(EpisodeTest, DeletingAGraphRemovesItsEntities) {
  const Id graph = Create();
  EXPECT_FALSE(service.DeleteGraph(graph).HasError());
  EXPECT_EQ(episodes.Get(graph), nullptr);
  EXPECT_TRUE(questRecords.GetAll().empty());
  EXPECT_TRUE(steps.GetAll().empty());
  EXPECT_TRUE(service.DeleteGraph(graph).HasError());
}

TEST_F(EpisodeTest, APluginTypeIsRegisteredOnce) {
  // The second plugin serves the same type over the same records. It is a local that dies before
  // the fixture's service, so the service has to go on with the first.
  QuestServerPlugin second{questRecords, collector, definitions, analytics};
  service.RegisterPlugin(second);
  EXPECT_THAT(errors.Take(), testing::Contains(HasSubstr("Quest is already registered")));
  EXPECT_FALSE(service.CreateGraph(session, 12345).has_value()) << "an unknown definition makes nothing";
  EXPECT_TRUE(episodes.GetAll().empty());
}

TEST_F(EpisodeTest, ANewMapGetsTheEpisodeItsDefinitionNames) {
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapTable")};
  EpisodeCreator creator{service, maps};
  MapDefinition definition;
  definition.Id = 1;
  definition.EpisodeSelection = Testing::EpisodeDefinitionId;
  auto map = maps.Add(std::make_shared<Map>());
  creator.CreateOn(session, definition, *map, 11);
  ASSERT_TRUE(map->EpisodeId.has_value());
  EXPECT_EQ(episodes.Get(*map->EpisodeId)->DefinitionId, Testing::EpisodeDefinitionId);

  // A map without an episode, or with one the definitions lack, keeps none.
  auto other = maps.Add(std::make_shared<Map>());
  // 0 stands for no episode and 4444 for one that is not defined. Both calls use the same map, so
  // the one check below covers them.
  definition.EpisodeSelection = 0;
  creator.CreateOn(session, definition, *other, 11);
  definition.EpisodeSelection = 4444;
  creator.CreateOn(session, definition, *other, 11);
  EXPECT_FALSE(other->EpisodeId.has_value());
}

}  // namespace
}  // namespace Tavrin::Lumex
