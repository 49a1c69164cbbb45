// The train screens' models over the client's copies: level rows and the highest reachable star level, the upgrade and
// evolution questions, and the catalogue's grouping by rarity.
#include "client/train/train_models.h"

#include <gmock/gmock.h>

#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using Testing::Gold;

// Four kinds over two rarities and two statuses. WithoutEra points at era 999, which has no
// definition, so no model can be built for it.
constexpr Id PremiumCommon = 601;
constexpr Id StandardEpic = 602;
constexpr Id WithoutEra = 603;
constexpr Id StandardCommon = 604;

// A chart of five star levels that need evolution 0, 0, 0, 1 and 2; the common rarity lists evolutions 0 to 2, the
// epic one only 0. Two common premium trains are owned: one at star 3 and evolution 0, one at star 1 and evolution 2.
class TrainModelsTest : public testing::Test, public Testing::ClientWorld {
 protected:
  TrainModelsTest() {
    world.definitions.Put(TrainClassDefinition{.Id = 1, .Name = "Freight"});
    world.definitions.Put(ContentEditionDefinition{.Id = 1, .Name = "Base"});
    world.definitions.Put(TrainEraDefinition{.Id = 1, .Name = "Steam"});
    world.definitions.Put(TrainRarityDefinition{
        .Id = 1, .Name = "Common", .Weight = 1, .EvolutionLevels = {{.Level = 0}, {.Level = 1}, {.Level = 2}}});
    world.definitions.Put(
        TrainRarityDefinition{.Id = 2, .Name = "Epic", .Weight = 3, .EvolutionLevels = {{.Level = 0}}});
    TrainStatusDefinition premium{.Id = 1, .Name = "Premium"};
    for (std::int32_t level = 1; level <= 5; ++level) {
      // The sell price grows by 7 a level, so a wrong row shows up in the amount: star 3 sells for
      // 21. The upgrade prices are the same in every row, 10 gold soft or 1000 hard.
      premium.UpgradeLevelPriceDefinitions.push_back({.Level = level,
                                                      .UpgradeHardPrice = {MakeTransaction(Gold, 1000)},
                                                      .UpgradeSoftPrice = {MakeTransaction(Gold, 10)},
                                                      .SellTrainPrice = {MakeTransaction(Gold, level * 7)}});
    }
    world.definitions.Put(premium);
    world.definitions.Put(TrainStatusDefinition{.Id = 2, .Name = "Standard"});
    StarLevelChartDefinition chart{.Id = 1};
    // The highest star level a train can reach is the last row whose evolution it has: evolution 0
    // stops at 3, evolution 1 at 4 and evolution 2 at 5.
    for (const auto [level, evolution] : {std::pair{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 2}}) {
      chart.StarLevels.push_back({.Level = level, .RequiredEvolutionLevel = evolution});
    }
    world.definitions.Put(chart);
    for (const auto [id, rarity, status, era] :
         {std::tuple{PremiumCommon, 1, 1, 1}, std::tuple{StandardEpic, 2, 2, 1}, std::tuple{WithoutEra, 1, 2, 999},
          std::tuple{StandardCommon, 1, 2, 1}}) {
      TrainDefinition train{.Id = id, .ClassDefinitionId = 1, .ContentEditionDefinitionId = 1, .EraDefinitionId = era};
      train.RarityDefinitionId = rarity;
      train.StatusDefinitionId = status;
      train.StarLevelChartDefinitionId = 1;
      world.definitions.Put(train);
    }
    // Both trains go into the server's world first; LoadAll then fills the client's copies. In the
    // other order the models would not find them.
    starThree = Own(3, 0);
    evolved = Own(1, 2);
    LoadAll();
  }

  // Adds a PremiumCommon train to the server's table and returns the id it got there. The client
  // sees the train only after a LoadAll.
  Id Own(std::int32_t starLevel, std::int32_t evolution) {
    Train train{.UserId = 1, .MapId = 21, .ContinentId = 11, .StarLevel = starLevel};
    train.Definition = PremiumCommon;
    train.Evolution.Level = evolution;
    return world.trains.Add(std::make_shared<Train>(train))->Id;
  }

  Id starThree = 0;
  Id evolved = 0;
};

TEST_F(TrainModelsTest, TheEvolutionLevelCapsTheStarLevelAndTheQuestionsFollowTheCache) {
  const auto capped = trainApi.GetOwnedTrainModel(starThree);
  ASSERT_TRUE(capped);
  EXPECT_TRUE(capped->IsOwned());
  EXPECT_TRUE(capped->IsPremium());
  EXPECT_EQ(capped->GetCurrentLevelDefinition()->Level, 3);
  // The current row is also the highest one at evolution 0, so the train counts as fully upgraded
  // although the chart goes on to 5.
  EXPECT_EQ(capped->GetCurrentMaxLevelDefinition()->Level, 3);
  EXPECT_TRUE(capped->IsTrainMaxLevel());
  EXPECT_FALSE(capped->CanUpgrade());
  // The next row is looked up without regard to the cap: it is level 4, which needs the evolution
  // 1 the train does not have yet.
  EXPECT_EQ(capped->GetNextStarLevelDefinition()->Level, 4);
  EXPECT_EQ(capped->GetNextEvolutionLevelDefinition()->Level, 1);
  EXPECT_TRUE(capped->CanEvolve()) << "evolution 1 costs nothing";
  EXPECT_EQ(capped->GetSellPrice(), Price{MakeTransaction(Gold, 21)});

  const auto open = trainApi.GetOwnedTrainModel(evolved);
  ASSERT_TRUE(open);
  // Evolution 2 opens the whole chart to this train at star 1, so what holds the upgrade back is
  // the money and not the level.
  EXPECT_EQ(open->GetCurrentMaxLevelDefinition()->Level, 5);
  EXPECT_FALSE(open->IsTrainMaxLevel());
  EXPECT_FALSE(open->CanUpgrade()) << "no gold for the soft price";
  EXPECT_FALSE(open->HasEnoughSoftCurrencyForUpgrade);
  EXPECT_FALSE(open->GetNextEvolutionLevelDefinition()) << "the rarity lists no evolution 3";

  // Exactly the soft price. The models read the client's copies, so the new balance counts only
  // after LoadAll, and then also for the model built before it: CanUpgrade asks again at each
  // call, while the flag is a stored field.
  world.SetBalance(Gold, 10);
  LoadAll();
  EXPECT_TRUE(open->CanUpgrade());
  EXPECT_FALSE(open->HasEnoughSoftCurrencyForUpgrade) << "the flag keeps the moment the model was built";
  EXPECT_TRUE(trainApi.GetOwnedTrainModel(evolved)->HasEnoughSoftCurrencyForUpgrade);
  EXPECT_FALSE(trainApi.GetOwnedTrainModel(evolved)->HasEnoughHardCurrencyForUpgrade);

  // The model reads its train live: at star 5 there is no next price row.
  trains.Find(evolved)->StarLevel = 5;
  // The star level was changed on the client's copy alone, and the model built earlier sees it
  // without a reload. Level 5 equals the cap of evolution 2, and the price list ends there.
  EXPECT_TRUE(open->IsTrainMaxLevel());
  EXPECT_FALSE(open->GetNextLevelPriceDefinition());
  EXPECT_FALSE(trainApi.GetOwnedTrainModel(999));
}

TEST_F(TrainModelsTest, AModelOfATrainNotOwnedStartsAtTheLowestRowAndEvolutionZero) {
  const auto model = trainApi.GetUnownedTrainModel(StandardEpic);
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->IsOwned());
  EXPECT_FALSE(model->IsPremium());
  EXPECT_EQ(model->GetCurrentLevelDefinition()->Level, 1);
  // Evolution 0 is assumed for a train not owned, so the cap is 3 here as well.
  EXPECT_EQ(model->GetCurrentMaxLevelDefinition()->Level, 3);
  EXPECT_FALSE(model->CanUpgrade());
  EXPECT_FALSE(trainApi.GetUnownedTrainModel(WithoutEra)) << "a missing definition gives no model";
}

TEST_F(TrainModelsTest, TheCatalogueGroupsByRarityWeightHeaviestFirstOwnedBeforeNotOwned) {
  const TrainModelWrapper catalogue =
      trainApi.GetAllTrainModelsByDefinitionId({PremiumCommon, StandardEpic, WithoutEra});
  ASSERT_EQ(catalogue.OwnedTrainModels.size(), 1);
  // The first half of each pair is the rarity's weight, not its id: common has 1 for both, but
  // epic has id 2 and weight 3, and 3 is what its group shows below.
  EXPECT_EQ(catalogue.OwnedTrainModels[0].first, 1);
  ASSERT_EQ(catalogue.OwnedTrainModels[0].second.size(), 2) << "two trains of one kind, one group";
  // Only StandardEpic is left: PremiumCommon is owned, and WithoutEra gives no model and is
  // dropped without an error.
  ASSERT_EQ(catalogue.NotOwnedTrainModel.size(), 1);
  EXPECT_EQ(catalogue.NotOwnedTrainModel[0].first, 3);

  std::vector<Id> order;
  for (const TrainModel* model : catalogue.GetTrainModels()) {
    // Two owned trains can share a kind, so an owned model is told apart by its train's id, one
    // not owned by its definition's id.
    order.push_back(model->IsOwned() ? model->Train()->Id : model->Definitions().Train->Id);
  }
  // Weight orders the groups only within the owned and the not owned part. The epic kind is
  // heavier than the common trains but comes last, because nobody owns it.
  EXPECT_THAT(order, ElementsAre(starThree, evolved, StandardEpic));

  // A common and an epic kind, neither owned, asked for lightest first: the heavier group still comes first.
  const TrainModelWrapper unowned = trainApi.GetAllTrainModelsByDefinitionId({StandardCommon, StandardEpic});
  ASSERT_EQ(unowned.NotOwnedTrainModel.size(), 2);
  EXPECT_EQ(unowned.NotOwnedTrainModel[0].first, 3);
  EXPECT_EQ(unowned.NotOwnedTrainModel[1].first, 1);

  const auto collection = trainApi.GetCollectionModel();
  ASSERT_TRUE(collection);
  std::vector<Id> notOwned;
  for (const TrainModel& model : collection->NotOwnedTrains) {
    notOwned.push_back(model.Definitions().Train->Id);
  }
  // The collection takes no list of ids. PremiumCommon is missing here because it is owned,
  // WithoutEra because it has no model.
  EXPECT_THAT(notOwned, ElementsAre(StandardEpic, StandardCommon));
  std::vector<Id> owned;
  for (const TrainModel& model : collection->OwnedTrains) {
    owned.push_back(model.Train()->Id);
  }
  EXPECT_THAT(owned, ElementsAre(starThree, evolved)) << "the world's trains of a kind without rarity give none";
}

TEST(TrainRarityColors, NamedRaritiesHaveTheirColoursAndAnyOtherTheDefaults) {
  // The colour stands in parentheses because the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(TrainRarityColors::GetPrimaryColor("Legendary"), (RarityColor{0.953F, 0.8F, 0.522F, 1}));
  EXPECT_EQ(TrainRarityColors::GetSecondaryColor("Rare"), (RarityColor{0.562F, 0.69F, 0.8F, 1}));
  EXPECT_EQ(TrainRarityColors::GetPrimaryColor("Mythic"), TrainRarityColors::GetDefaultPrimaryColor());
  // The lookup goes by the name as written: lower-case "common" gets the default, as an unknown
  // name does.
  EXPECT_EQ(TrainRarityColors::GetSecondaryColor("common"), TrainRarityColors::GetDefaultSecondaryColor());
}

}  // namespace
}  // namespace Tavrin::Lumex
