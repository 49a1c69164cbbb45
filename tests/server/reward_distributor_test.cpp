/*
 * Runs reward rows and tables through a RewardDistributor built over an in-memory server world,
 * and checks both the result it returns and the state it leaves behind. The fixture seeds two
 * train definitions that share a map, a rarity and an upgrade status, and tests add or replace
 * definitions before they call Distribute. One world and one context last for a whole test, so a
 * second grant sees the trains and balances that the first one left. That is how duplicates arise
 * here.
 */
#include "server/reward/reward_distributor.h"

#include <algorithm>
#include <set>

#include <gmock/gmock.h>

#include "model/train/train_analytics.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gold;

// Builds a table with a single row, so an amount of 2 asks for the same definition twice within
// one grant. The first test gets its duplicate this way, without a second call.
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
    // The two trains differ in id and name alone. Sharing rarity 50 and map 800 is what lets one
    // take the place of the other in the change list test.
    for (const Id id : {Id{210}, Id{211}}) {
      TrainDefinition train;
      train.Id = id;
      train.Name = id == 210 ? "Rocket" : "Comet";
      train.MapDefinitionId = 800;
      train.RarityDefinitionId = 50;
      train.StatusDefinitionId = 310;
      world.definitions.Put(train);
    }
    TrainStatusDefinition status;
    status.Id = 310;
    // A level 1 train sells for 25 gold, the sum that the duplicate test expects to find on the
    // balance.
    status.UpgradeLevelPriceDefinitions = {{.Level = 1, .SellTrainPrice = {MakeTransaction(Gold, 25)}}};
    world.definitions.Put(status);
    // The map's record id differs from its definition's id.
    maps.Add(std::make_shared<Map>(Map{.UserId = 1, .Definition = 800}));
    // The session needs the id the repository holds for the map, so the record is added first and
    // its id read back.
    world.session.ActiveMapId = maps.GetAll().at(0)->Id;
  }

  Testing::ServerWorld world;
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapTable")};
  PlayerLevelRepository levels{std::make_shared<Testing::MemoryTable>("PlayerLevelTable")};
  // The fixed seed makes the draws repeat from run to run.
  Xoshiro256p random{5};
  ExperienceDistributor experience{levels, world.trains, world.definitions, random};
  TrainCreator creator{world.trains, world.definitions, random, world.analytics};
  // Members are built in the order they are declared, so the distributor must stay below the
  // experience, creator and maps that it is handed. The null sits where the reward road's fixture
  // passes its chest creator, and no test here grants a chest row.
  RewardDistributor rewards{world.teller,       world.keeper, experience, world.definitions, &creator, &maps,
                            &world.dispatchers, nullptr,      &random};
  Context context = world.NewContext();
};

TEST_F(RewardDistributorTest, GivesANewTrainOnTheMapsRecordAndPaysADuplicateAsItsSellPrice) {
  const auto granted = rewards.Distribute(context, TrainsOf(210, 2), nullptr);
  ASSERT_FALSE(granted.HasError()) << granted.Error();
  const auto& given = granted.Data().TrainReceiveResults;
  ASSERT_EQ(given.size(), 2);
  EXPECT_EQ(given[0].TrainReceiveType, TrainReceiveType::Receive);
  EXPECT_EQ(given[0].Train->MapId, world.session.ActiveMapId);
  // Keeps the map's definition id from being stored where its record id belongs.
  EXPECT_NE(given[0].Train->MapId, 800);
  EXPECT_EQ(given[1].TrainReceiveType, TrainReceiveType::Convert);
  // The converted result points at the train already owned, so no second record stands behind it.
  EXPECT_EQ(given[1].Train->Id, given[0].Train->Id);
  EXPECT_EQ(world.Balance(Gold), 25);
  // The new train is told once, with its id, definition and name alone; the converted duplicate is not.
  ASSERT_EQ(std::ranges::count(world.analytics.Names, "CreateTrain"), 1);
  // Names and Events run in parallel, so the position of a name is also the position of its event.
  // The count asserted above guarantees that the search finds something, and the name makes the
  // cast that follows valid.
  const auto created = std::ranges::find(world.analytics.Names, "CreateTrain") - world.analytics.Names.begin();
  const auto& event = static_cast<const CreateTrainAnalyticsEvent&>(*world.analytics.Events.at(created));
  EXPECT_EQ(event.TrainId, given[0].Train->Id);
  EXPECT_EQ(event.TrainDefinitionId, 210);
  EXPECT_EQ(event.TrainName, "Rocket");
  EXPECT_EQ(event.TrainRarity, "");
  EXPECT_EQ(event.StarLevel, 0);
}

TEST_F(RewardDistributorTest, AStoresChangeListGivesAnotherTrainOfTheRarityInsteadOfADuplicate) {
  // Makes 210 an owned train, so that asking for it again would otherwise be a duplicate worth 25
  // gold.
  ASSERT_FALSE(rewards.Distribute(context, TrainsOf(210, 1), nullptr).HasError());
  auto change = std::make_shared<TrainChangeData>();
  change->TrainDefinitionIds = {210, 211};
  // The change list travels on the context and not as an argument of Distribute, so it is added
  // after the first grant and applies to the second.
  context.Add(change);
  const auto granted = rewards.Distribute(context, TrainsOf(210, 1), nullptr);
  ASSERT_EQ(granted.Data().TrainReceiveResults.size(), 1);
  EXPECT_EQ(granted.Data().TrainReceiveResults[0].TrainReceiveType, TrainReceiveType::Receive);
  EXPECT_EQ(granted.Data().TrainReceiveResults[0].Train->Definition.DefinitionId, 211);
  // A conversion would have paid 25 gold, so zero shows that the swap took its place.
  EXPECT_EQ(world.Balance(Gold), 0);
}

TEST_F(RewardDistributorTest, ARarityRowDrawsADroppableTrainOfThatRarityNameOnThePlayersMaps) {
  // Two rarity ids carry the same name. The row asks for 51, yet train 210 of rarity 50 must be
  // drawn too, because the match goes by name.
  world.definitions.Put(TrainRarityDefinition{.Id = 50, .Name = "Rare"});
  world.definitions.Put(TrainRarityDefinition{.Id = 51, .Name = "Rare"});
  // Each tuple is id, rarity, map and drop rate. Trains 210 and 212 qualify, 211 fails on its drop
  // rate of 0, and 213 fails on map 801.
  for (auto [id, rarity, map, drop] :
       {std::tuple{Id{210}, Id{50}, Id{800}, 1.0F}, std::tuple{Id{211}, Id{51}, Id{800}, 0.0F},
        std::tuple{Id{212}, Id{51}, Id{800}, 0.5F}, std::tuple{Id{213}, Id{50}, Id{801}, 1.0F}}) {
    TrainDefinition train;
    train.Id = id;
    train.MapDefinitionId = map;
    train.RarityDefinitionId = rarity;
    train.StatusDefinitionId = 310;
    train.DropRateFromCrate = drop;
    world.definitions.Put(train);
  }
  RewardRow row;
  row.Reference.Type = GlobalTrainRarityRewardType;
  row.Reference.SetDefinition(51);
  // Six draws are enough for both eligible trains to turn up with this seed. Another seed, or a
  // change in how many random numbers are used before this point, could leave one out and break
  // the comparison of sets.
  row.Amount = 6;
  const auto granted = rewards.Distribute(context, row, nullptr);
  ASSERT_FALSE(granted.HasError()) << granted.Error();
  ASSERT_EQ(granted.Data().TrainReceiveResults.size(), 6);
  std::set<Id> drawn;
  for (const auto& given : granted.Data().TrainReceiveResults) {
    drawn.insert(given.Train->Definition.DefinitionId);
  }
  // Not 211, which does not drop, nor 213, of a map the player does not have.
  EXPECT_EQ(drawn, (std::set<Id>{210, 212}));

  // A rarity without a definition yields an empty list of trains.
  row.Reference.SetDefinition(99);
  EXPECT_TRUE(rewards.Distribute(context, row, nullptr).Data().TrainReceiveResults.empty());
}

TEST_F(RewardDistributorTest, OneRowGivesWhatTheSameRowInATableGives) {
  TrainDefinition independent = *world.definitions.Find<TrainDefinition>(210);
  independent.Id = 215;
  // The independent map id must end up on the granted train as it is, where the first test's train
  // takes the active map's record id.
  independent.MapDefinitionId = IndependentMapId;
  world.definitions.Put(independent);
  const auto train = rewards.Distribute(context, TrainsOf(215, 1).Rewards.at(0), nullptr);
  ASSERT_FALSE(train.HasError()) << train.Error();
  ASSERT_EQ(train.Data().TrainReceiveResults.size(), 1);
  EXPECT_EQ(train.Data().TrainReceiveResults[0].Train->MapId, IndependentMapId);

  // Currency 777 has no definition, so the row must fail.
  RewardRow missing;
  missing.Reference.Type = CurrencyRewardType;
  missing.Reference.SetDefinition(777);
  missing.Amount = 5;
  // Trains and warehouse are compared as JSON before and after, so a failed row that had changed
  // either would show.
  const std::string before = ToJson(world.trains.Table()) + ToJson(world.TheWarehouse());
  EXPECT_TRUE(rewards.Distribute(context, missing, nullptr).HasError());
  EXPECT_EQ(ToJson(world.trains.Table()) + ToJson(world.TheWarehouse()), before);
}

TEST_F(RewardDistributorTest, ADispatcherRowBuysAPurchaseForTheCentreOfItsDefinition) {
  // The centre is copied, extended and put back under its own id. The new dispatcher has to land
  // at index 2, the index named by purchase 450, so the world's centre must come with two
  // dispatchers.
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
  // One row alone buys it too.
  const auto granted = rewards.Distribute(context, row, nullptr);
  ASSERT_FALSE(granted.HasError()) << granted.Error();
  ASSERT_EQ(granted.Data().DispatcherPurchases.size(), 1);
  EXPECT_EQ(granted.Data().DispatcherPurchases[0].ExistingAssignmentTrainId, -1);
  // Reads the player's stored centre, which shows that the purchase reached the record and not
  // just the returned data.
  EXPECT_EQ(world.centers.GetAll().at(0)->ObtainedDispatchers.size(), 3);
}

}  // namespace
}  // namespace Tavrin::Lumex
