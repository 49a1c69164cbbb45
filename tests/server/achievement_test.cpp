// Achievements through their client API over the request road.
#include <algorithm>

#include <gmock/gmock.h>

#include "client/achievements/achievement_api.h"
#include "server/achievements/achievement_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id TrainsSent = 5;
constexpr Id MinesUpgraded = 10;

// Puts the achievement service and its client API into one world, so a call travels the request
// road to the server and its changes come back to the client.
class AchievementRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  AchievementRoad() {
    // The stage targets are 2 and 5, then 5 more each time: 10, 15 and so on. The first stage pays
    // 100 and the second 200; later stages repeat the last amount.
    world.definitions.Put(AchievementDefinition{.Id = 1,
                                                .Name = "Dispatcher",
                                                .CurrencyRewardSelections = {{Testing::Gold}},
                                                .Amounts = {100, 200},
                                                .StatisticDefinition = TrainsSent,
                                                .Stages = {2, 5},
                                                .IncrementAfterLastStage = 5});
    // Raised before any achievement record exists, so that progress has to be counted from 3 and
    // not from zero.
    Raise(3);
    // The empty deleter keeps the dispatcher from destroying the service, which is a member of the
    // fixture.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    api.SetRewards(&rewardApi);
  }

  // The server returns the changed statistic and the client is given it here; without this step
  // the listeners would not hear of the raise.
  void Raise(std::int64_t by) {
    statisticsApi.UpdateStatistics(world.collector.UpdateStatistic(world.session, TrainsSent, by));
  }
  // Hands out the repository's own record, so a test can alter it in place. There must be one, so
  // Load has to come first.
  Achievement& Stored() { return *achievements.InGroup(1).front(); }
  // Looked up anew on each call, because a reload replaces the listeners.
  AchievementStatisticListener& Listener() { return *api.AchievementStatisticListeners().begin()->second; }

  std::shared_ptr<Testing::MemoryTable> table = std::make_shared<Testing::MemoryTable>("AchievementTable");
  // The order of these members matters: the repository needs the table, and the service needs the
  // repository.
  AchievementRepository achievements{table};
  AchievementService service{achievements, world.teller, world.collector, world.definitions};
  AchievementApi api{services, currencyApi.Balances(), statisticsApi, world.definitions};
};

TEST_F(AchievementRoad, StagesCountFromTheRecordsCreationAndPayOncePerStage) {
  EXPECT_FALSE(api.HasUnclaimedAchievements());
  // The number is a record's id, not the definition's, and no record exists until Load creates it.
  EXPECT_EQ(api.CollectAchievement(1).Result().Error, "Achievement not found");
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(Stored().InitialStatisticValue, 3);
  const Id id = Stored().Id;
  EXPECT_EQ(api.CollectAchievement(id).Result().Error, "Achievement is not completed");

  int completions = 0;
  int updates = 0;
  Listener().SubscribeOnCompleted([&](AchievementStatisticListener&) { ++completions; });
  Listener().SubscribeOnUpdated([&](AchievementStatisticListener&) { ++updates; });
  // The statistic goes from 3 to 5, which is a progress of 2 and just meets the first target.
  Raise(2);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(api.HasUnclaimedAchievements());
  const std::int32_t gold = world.Balance(Testing::Gold);
  const auto claimed = api.CollectAchievement(id).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 100);
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, world.Balance(Testing::Gold));
  EXPECT_THAT(ItemsReceived(), testing::ElementsAre("Currency Gold Achievement_Dispatcher"));
  EXPECT_EQ(Listener().Followed(), Stored());
  EXPECT_FALSE(api.HasUnclaimedAchievements());
  EXPECT_EQ(api.CollectAchievement(id).Result().Error, "Achievement is not completed");

  Raise(10);
  // Both counters run over the whole test. Each callback has been called once by now, although the
  // second raise passes further targets.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completions, 1);
  // One raise can cover several stages, but each is claimed separately. Progress is 15 - 3 = 12,
  // past the targets 5 and 10, so two claims succeed and pay 200 each: 100 + 200 + 200 = 500.
  ASSERT_FALSE(api.CollectAchievement(id).Result().HasError());
  ASSERT_FALSE(api.CollectAchievement(id).Result().HasError());
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 500);
  EXPECT_EQ(Stored().Stage, 3);
}

TEST_F(AchievementRoad, AReloadKeepsRecordsInStepWithTheDefinitionsAndForgetsOldListeners) {
  ASSERT_FALSE(api.Load().Result().HasError());
  const Id first = Stored().Id;
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(achievements.GetAll().size(), 1);
  EXPECT_EQ(Stored().Id, first);

  int heardByOld = 0;
  Listener().SubscribeOnUpdated([&](AchievementStatisticListener&) { ++heardByOld; });
  // Empties the definitions and adds another one. The next load removes the record whose
  // definition is gone and creates one for the new definition.
  world.definitions.SetTable(SerializableDataTable<AchievementDefinition>());
  world.definitions.Put(AchievementDefinition{.Id = 2, .StatisticDefinition = TrainsSent, .Stages = {1}});
  ASSERT_FALSE(api.Load().Result().HasError());
  ASSERT_EQ(achievements.GetAll().size(), 1);
  EXPECT_EQ(Stored().Definition.DefinitionId, 2);
  Raise(1);
  EXPECT_EQ(heardByOld, 0);
  EXPECT_TRUE(api.HasUnclaimedAchievements());

  const Id id = Stored().Id;
  // Gives the record to another user. The service then answers as if it did not exist, and not
  // that it belongs to someone else.
  Stored().UserId = 9;
  auto context = world.NewContext();
  EXPECT_EQ(service.CollectAchievement(context, ClaimAchievementRequest{id}).Error, "Achievement not found");
}

// Upgrading a mine counts towards the achievements of building: the server raises the statistic and the client's
// listener follows the change that comes back with the answer.
TEST_F(AchievementRoad, AMineUpgradeAdvancesTheBuilder) {
  world.definitions.Put(AchievementDefinition{
      .Id = 3, .Name = "Builder", .StatisticDefinition = MinesUpgraded, .Stages = {2}, .IncrementAfterLastStage = 2});
  ASSERT_FALSE(api.Load().Result().HasError());
  const auto& listeners = api.AchievementStatisticListeners();
  // Two achievements are loaded here, so the listener is found by its definition. The iterator
  // stays usable because nothing below reloads the API.
  const auto builder = std::ranges::find_if(
      listeners, [](const auto& entry) { return entry.second->Followed().Definition.DefinitionId == 3; });
  ASSERT_NE(builder, listeners.end());
  EXPECT_EQ(builder->second->GetCurrentProgress(), 0);

  // The gold is added on the server alone, so the client has to load its balances before it can
  // pay for the upgrades.
  EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Testing::Gold, 1000)}).HasError());
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  ASSERT_FALSE(mineApi.Upgrade(world.mineId).Result().HasError());
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, MinesUpgraded).Value, 1);
  EXPECT_EQ(builder->second->GetCurrentProgress(), 1);
  EXPECT_FALSE(builder->second->IsCompleted());
  // The mine facade takes one request of a kind a second.
  world.clock.Advance(TimeSpan::FromSeconds(1));
  ASSERT_FALSE(mineApi.Upgrade(world.mineId).Result().HasError());
  EXPECT_EQ(builder->second->GetCurrentProgress(), 2);
  EXPECT_TRUE(builder->second->IsCompleted());
}

// After a restart the server reads its table again and the client loads afresh: the stage reached and the value the
// progress counts from are kept, so a collected stage does not pay again and the next one waits for its target.
TEST_F(AchievementRoad, StagesAndStartValuesOutliveARestart) {
  ASSERT_FALSE(api.Load().Result().HasError());
  const Id id = Stored().Id;
  Raise(2);
  ASSERT_FALSE(api.CollectAchievement(id).Result().HasError());
  // A copy, since the repository is about to read its records again and a reference would not show
  // what they held before.
  const Achievement before = Stored();

  achievements.Load();
  AchievementApi restarted{services, currencyApi.Balances(), statisticsApi, world.definitions};
  ASSERT_FALSE(restarted.Load().Result().HasError());
  EXPECT_EQ(Stored(), before);
  ASSERT_EQ(restarted.AchievementStatisticListeners().size(), 1);
  const AchievementStatisticListener& listener = *restarted.AchievementStatisticListeners().at(id);
  EXPECT_EQ(listener.Followed(), before);
  // Still 5 - 3 = 2. Had the start value been taken again at loading, progress would be back at
  // zero.
  EXPECT_EQ(listener.GetCurrentProgress(), 2);
  EXPECT_FALSE(restarted.HasUnclaimedAchievements());
  EXPECT_EQ(restarted.CollectAchievement(id).Result().Error, "Achievement is not completed");
  // Progress reaches 5, the second target, so the claim pays the second amount, 200, and not the
  // first one again.
  Raise(3);
  EXPECT_TRUE(restarted.HasUnclaimedAchievements());
  const std::int32_t gold = world.Balance(Testing::Gold);
  ASSERT_FALSE(restarted.CollectAchievement(id).Result().HasError());
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 200);
}

}  // namespace
}  // namespace Tavrin::Lumex
