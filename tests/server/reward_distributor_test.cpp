#include "server/reward/reward_distributor.h"

#include <gmock/gmock.h>

#include "server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gold;

RewardTable TrainsOf(Id definition, std::int32_t amount) {
  RewardRow row;
  row.Reference.Type = TrainRewardType;
  row.Reference.SetDefinition(definition);
  row.Amount = amount;
  return RewardTable{.Rewards = {row}};
}

class RewardDistributorTest : public testing::Test {
 protected:
  RewardDistributorTest() {
    for (const Id id : {Id{210}, Id{211}}) {
      TrainDefinition train;
      train.Id = id;
      train.MapDefinitionId = 800;
      train.RarityDefinitionId = 50;
      train.StatusDefinitionId = 310;
      world.definitions.Put(train);
    }
    TrainStatusDefinition status;
    status.Id = 310;
    status.UpgradeLevelPriceDefinitions = {{.Level = 1, .SellTrainPrice = {MakeTransaction(Gold, 25)}}};
    world.definitions.Put(status);
    // The map's record id differs from its definition's id.
    maps.Add(std::make_shared<Map>(Map{.UserId = 1, .Definition = 800}));
    world.session.ActiveMapId = maps.GetAll().at(0)->Id;
  }

  Testing::ServerWorld world;
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapTable")};
  PlayerLevelRepository levels{std::make_shared<Testing::MemoryTable>("PlayerLevelTable")};
  Xoshiro256p random{5};
  ExperienceDistributor experience{levels, world.trains, world.definitions, random};
  TrainCreator creator{world.trains, world.definitions, random};
  RewardDistributor rewards{world.teller, world.keeper, experience,        world.definitions,
                            &creator,     &maps,        &world.dispatchers};
  Context context = world.NewContext();
};

TEST_F(RewardDistributorTest, GivesANewTrainOnTheMapsRecordAndPaysADuplicateAsItsSellPrice) {
  const auto granted = rewards.Distribute(context, TrainsOf(210, 2), nullptr);
  ASSERT_FALSE(granted.HasError) << granted.Error;
  const auto& given = granted.Data->TrainReceiveResults;
  ASSERT_EQ(given.size(), 2);
  EXPECT_EQ(given[0].TrainReceiveType, TrainReceiveType::Receive);
  EXPECT_EQ(given[0].Train->MapId, world.session.ActiveMapId);
  EXPECT_NE(given[0].Train->MapId, 800);
  EXPECT_EQ(given[1].TrainReceiveType, TrainReceiveType::Convert);
  EXPECT_EQ(given[1].Train->Id, given[0].Train->Id);
  EXPECT_EQ(world.Balance(Gold), 25);
}

TEST_F(RewardDistributorTest, AStoresChangeListGivesAnotherTrainOfTheRarityInsteadOfADuplicate) {
  ASSERT_FALSE(rewards.Distribute(context, TrainsOf(210, 1), nullptr).HasError);
  auto change = std::make_shared<TrainChangeData>();
  change->TrainDefinitionIds = {210, 211};
  context.Add(change);
  const auto granted = rewards.Distribute(context, TrainsOf(210, 1), nullptr);
  ASSERT_EQ(granted.Data->TrainReceiveResults.size(), 1);
  EXPECT_EQ(granted.Data->TrainReceiveResults[0].TrainReceiveType, TrainReceiveType::Receive);
  EXPECT_EQ(granted.Data->TrainReceiveResults[0].Train->Definition.DefinitionId, 211);
  EXPECT_EQ(world.Balance(Gold), 0);
}

TEST_F(RewardDistributorTest, ADispatcherRowBuysAPurchaseForTheCentreOfItsDefinition) {
  TrainDispatchingCenterDefinition center = *world.definitions.Find<TrainDispatchingCenterDefinition>(400);
  center.Dispatchers.push_back(
      {.PurchaseOptions = {{.ExpirationType = ExpirationType::Temporary, .ExpirationTimeMinutes = 60}}});
  world.definitions.Put(center);
  world.definitions.Put(TrainDispatcherPurchaseDefinition{
      .Id = 450, .PurchaseOption = {.DefinitionId = 400, .DispatcherDefinitionIndex = 2, .PurchaseIndex = 0}});
  RewardRow row;
  row.Reference.Type = DispatcherRewardType;
  row.Reference.SetDefinition(450);
  row.Amount = 1;
  const auto granted = rewards.Distribute(context, RewardTable{.Rewards = {row}}, nullptr);
  ASSERT_FALSE(granted.HasError) << granted.Error;
  ASSERT_EQ(granted.Data->DispatcherPurchases.size(), 1);
  EXPECT_EQ(granted.Data->DispatcherPurchases[0].ExistingAssignmentTrainId, -1);
  EXPECT_EQ(world.centers.GetAll().at(0)->ObtainedDispatchers.size(), 3);
}

}  // namespace
}  // namespace Tavrin::Lumex
