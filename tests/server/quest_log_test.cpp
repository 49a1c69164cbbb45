// The quest log's view of quest stations and building sites: read over the client's copies, a station's progress books
// the trains that have arrived, and a station whose tasks have run out or a completed site reads as done.
#include <gmock/gmock.h>

#include "key_texts.h"
#include "server/assignment/delivery_trains.h"
#include "server/quest_station/quest_station_creator.h"
#include "server/quest_station/quest_station_service.h"
#include "support/client_world.h"
#include "widgets/quest_log/quest_log_view_model.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;

// Both bounds hold the same amount, so a test can read the row's Max as the exact reward of a
// task.
RewardRowDefinition GoldRow(std::int32_t amount) {
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(Testing::Gold);
  return row;
}

class QuestLog : public testing::Test, public Testing::ClientWorld {
 protected:
  // Sets up the server first and the client last: the definitions, the station made from its
  // spawn, the coal, and then the load that gives the client its copies.
  QuestLog() {
    CurrencyDefinition coal = *world.definitions.Find<CurrencyDefinition>(Coal);
    // The quest shows this icon for its tasks, although they name the currency by id alone: the
    // key is looked up in the currency's definition.
    coal.Asset2DKey.Asset2DKey = "Icon_Rsc_Coal";
    world.definitions.Put(coal);
    QuestStationDefinition farmer{.Id = 820, .Name = "Farmer", .NpcNameKey = "Npc/Farmer"};
    farmer.Large2DAssetKey = "Portrait_Farmer";
    farmer.AvatarPin.Asset2DKey = "Icon_Giver_Hank";
    // The two tasks differ in one number, 15 or 25, used both as the coal wanted and as the gold
    // paid, so reading the wrong task shows up in either value.
    for (const std::int32_t amount : {15, 25}) {
      farmer.TaskDefinitions.push_back({.CurrencyDefinitionId = Coal,
                                        .Amount = amount,
                                        .Reward = {.RewardRowDefinitions = {GoldRow(amount)}},
                                        .OnRailsTime = 4,
                                        .SumTime = 10});
    }
    world.definitions.Put(farmer);
    // The spawn links a place to the farmer: its Selection of 820 is the id of the quest station
    // definition put just above.
    world.definitions.Put(SpawnDefinition{.Id = 540, .Selection = 820});
    stations.Load();
    // Map 21 is also the map that Gathered() asks for; a station made on a different one would not
    // suit it. The result is dereferenced at once, so both definitions must be in place by now.
    stationId = stationCreator.Create(*world.definitions.Find<SpawnDefinition>(540), 21, 11)->Id;
    // The service is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing; the default one would try to delete an object that was never allocated on its own.
    dispatcher.Add(std::shared_ptr<IService>(&stationService, [](IService*) {}));
    EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Coal, 40)}).HasError());
    // The server's grant does not reach the client's stock by itself, so the same 40 coal is
    // entered there too.
    stock.GrantedWithRoom({MakeTransaction(Coal, 40)});
    EXPECT_FALSE(stationApi.Load().Result().HasError());
  }

  // Builds the view models anew at each call, so a change made to the services just before is
  // picked up. An index past the end gives null, which lets a test check that there is no further
  // quest.
  std::shared_ptr<IQuestLogViewModel> Gathered(std::size_t index) {
    const QuestLogList quests = GatherQuestLog(21, stationApi.Stations(), constructionApi, questServices);
    return index < quests.size() ? quests[index] : nullptr;
  }

  Testing::KeyTexts texts;
  // Declared above the services because their callback writes to it.
  std::vector<std::string> askedAbout;
  QuestLogServices questServices{.Clock = world.clock,
                                 .Texts = texts,
                                 .Definitions = world.definitions,
                                 .IsSpawnAvailable = [this](const SpawnDefinition& spawn) {
                                   askedAbout.push_back(std::to_string(spawn.Id));
                                   return true;
                                 }};
  DeliveryTrains deliveries{world.DeliveryParts()};
  QuestStationRepository stations{std::make_shared<Testing::MemoryTable>("QuestStationsTable")};
  QuestStationCreator stationCreator{stations, world.definitions};
  QuestStationService stationService{{stations, deliveries, rewards, experience, levels}};
  QuestStationApi stationApi{services, stock, trains, world.definitions, world.analytics, &levelApi};
  ConstructionApi constructionApi{services, stock, trains, world.definitions, world.analytics, {}, &levelApi};
  Id stationId = 0;
};

TEST_F(QuestLog, ReadsAStationsTaskAndBooksItsArrivedTrainsAsProgress) {
  const auto quest = Gathered(0);
  ASSERT_TRUE(quest);
  EXPECT_FALSE(Gathered(1));
  EXPECT_EQ(quest->Destination().DestinationType, "QuestStation");
  EXPECT_EQ(quest->DestinationId(), stationId);
  EXPECT_EQ(quest->GetCurrentTaskIndex(), 0);
  EXPECT_EQ(quest->GetQuestCount(), 2);
  EXPECT_EQ(quest->GetCurrentTaskAmountNeeded(), 15);
  EXPECT_EQ(quest->GetCurrentTaskCurrencyId(0), Coal);
  EXPECT_EQ(quest->GetCurrentTaskCurrencyAsset2DKey(1), "Icon_Rsc_Coal");
  EXPECT_EQ(quest->GetQuestGiverName(), "<Npc/Farmer>");
  EXPECT_EQ(quest->GetAvatarAsset2DKey(), "Icon_Giver_Hank");
  EXPECT_EQ(quest->GetLarge2DAssetKey(), "Portrait_Farmer");
  const auto rewards = quest->GetCurrentTaskRewards();
  ASSERT_EQ(rewards.size(), 1U);
  EXPECT_EQ(rewards[0].Max, 15);
  EXPECT_FLOAT_EQ(quest->GetCurrentTaskOnRailTime(1), 4);
  EXPECT_FALSE(quest->MainQuest());
  EXPECT_FALSE(quest->InfinityQuest());
  EXPECT_TRUE(quest->IsStationMiniZoneAvailable());
  EXPECT_TRUE(quest->IsStationMiniZoneAvailable());
  // One entry per call: availability is asked afresh each time, not remembered by the view model,
  // and gathering the quests asked nothing.
  EXPECT_THAT(askedAbout, testing::ElementsAre("540", "540"));

  ASSERT_FALSE(stationApi.CreateAssignment(world.trainIds.at(0), stationId).Result().HasError());
  // A reference to the client's own copy, so the checks below see what reading the progress does
  // to it.
  const QuestStation& cached = *stationApi.Stations().Find(stationId);
  // While the train is under way, reading the progress gives 0 and leaves its assignment in place.
  EXPECT_EQ(quest->GetCurrentTaskProgress(), 0);
  EXPECT_EQ(cached.Assignment.size(), 1U);
  // Well past the task's SumTime of 10, so the train has arrived by the next reading.
  world.clock.Advance(TimeSpan::FromSeconds(30));
  // This getter changes state: it books the arrived load into the cached task and drops the
  // assignment, with no request to load the station again.
  const std::int32_t delivered = quest->GetCurrentTaskProgress();
  EXPECT_GT(delivered, 0);
  EXPECT_TRUE(cached.Assignment.empty());
  EXPECT_EQ(cached.CurrentQuestTask->CurrentProgress, delivered);
  EXPECT_EQ(quest->IsCurrentTaskFinished(), delivered >= 15);
  EXPECT_FALSE(quest->IsTaskCompleted(0));
}

TEST_F(QuestLog, AStationWhoseTasksRanOutAndACompletedSiteReadAsDone) {
  QuestStation& station = *stationApi.Stations().Find(stationId);
  // The client's copy is put by hand into the state that the last claim leaves: no current task,
  // and the completed flag set.
  station.CurrentQuestTask.reset();
  station.IsCompleted = true;
  const auto quest = Gathered(0);
  ASSERT_TRUE(quest);
  // With no current task the last one stands in, here index 1 of two, and its progress reads as
  // the full 25 of 25. Without that rule a finished station would have no task to show.
  EXPECT_EQ(quest->GetCurrentTaskIndex(), 1);
  EXPECT_EQ(quest->GetCurrentTaskProgress(), 25);
  EXPECT_EQ(quest->GetCurrentTaskAmountNeeded(), 25);
  EXPECT_TRUE(quest->IsTaskCompleted(0));
  EXPECT_TRUE(quest->IsTaskCompleted(1));
  EXPECT_FALSE(QuestCheckHelper::IsVisible(*quest));

  ConstructionDefinition shed{.Id = 830, .Name = "Shed", .MainConstructionType = true};
  // The second task names a currency that is not defined, to show that its id and icon read as
  // empty while its amount still counts.
  shed.TaskDefinitions = {{.Amount = 10, .CurrencyDefinitionId = Coal}, {.Amount = 5, .CurrencyDefinitionId = 999}};
  Construction site{.Id = 7, .DefinitionId = 830, .IsCompleted = true};
  // The site and its definition are built by hand and passed straight in, so neither the server
  // nor the client's API takes part. Both are declared before the view model and outlive it.
  const QuestLogConstructionViewModel built{site, shed, questServices};
  EXPECT_EQ(built.Destination().DestinationType, "Construction");
  // The same rule as for the station: the last task, shown as full with 5 of 5.
  EXPECT_EQ(built.GetCurrentTaskIndex(), 1);
  EXPECT_EQ(built.GetCurrentTaskProgress(), 5);
  EXPECT_TRUE(built.IsTaskCompleted(0));
  EXPECT_TRUE(built.MainQuest());
  EXPECT_FALSE(built.InfinityQuest());
  EXPECT_EQ(built.GetLarge2DAssetKey(), "");
  // A currency that the definitions lack reads as none; a site without its spawn point stands nowhere the player can
  // go.
  EXPECT_EQ(built.GetCurrentTaskCurrencyId(1), 0);
  EXPECT_EQ(built.GetCurrentTaskCurrencyAsset2DKey(1), "");
  EXPECT_FALSE(built.IsStationMiniZoneAvailable());
}

TEST_F(QuestLog, AStationThePlayerFinishedRepeatsItsLastTaskForEver) {
  Preferences store;
  PlayerPrefsUtils prefs{store};
  QuestCheckHelper checks{prefs};
  // Points to a local object, so quests gathered from here on must not be used after the test body
  // ends; the temporaries below are gone by the end of their lines.
  questServices.Checks = &checks;
  EXPECT_FALSE(Gathered(0)->InfinityQuest());
  // The mark is the one thing that changes between the two readings, so the endless state comes
  // from the player's preferences and not from the station's copy or definition.
  checks.MarkQuestStationFinished(stationId);
  EXPECT_TRUE(Gathered(0)->InfinityQuest());
}

}  // namespace
}  // namespace Tavrin::Lumex
