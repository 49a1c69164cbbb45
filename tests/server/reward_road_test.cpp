// The reward API over the real road: a claimed episode reward brings the client everything the server granted, trains,
// dispatchers and gacha chests with the ids the server gave them, and reports each item received.
#include <gmock/gmock.h>

#include "client/episode/episode_api.h"
#include "episode_world.h"
#include "model/reward/item_received_event.h"
#include "server/map/continent_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;
constexpr Id FreeTrain = 201;
constexpr Id RareRarity = 7;
constexpr Id WoodenChest = 70;
// Names the purchase definition, not the dispatcher, which is found through it at index 2 of
// centre 400.
constexpr Id ThirdDispatcher = 80;

// Equal bounds and a probability of 1 leave nothing to chance, so the test can expect exact
// amounts.
RewardRowDefinition Row(std::string_view type, Id id, std::int32_t amount) {
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = std::string(type);
  row.Reference.SetDefinition(id);
  return row;
}

// Client and server live in one process here: the client APIs come from ClientWorld, and their
// requests reach the episode service once it is added to the dispatcher.
class RewardRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  RewardRoad() {
    // Starts from a train definition the world already has, so fields not set here keep working
    // values.
    TrainDefinition train = *world.definitions.Find<TrainDefinition>(Testing::TrainDefinitionId);
    train.Id = FreeTrain;
    train.Name = "Comet";
    train.MapDefinitionId = IndependentMapId;
    train.RarityDefinitionId = RareRarity;
    world.definitions.Put(train);
    world.definitions.Put(TrainRarityDefinition{.Id = RareRarity, .Name = "Rare"});
    // This is what the chest holds, not what the claim pays. The 5 gold must not show among the
    // items reported by the claim, since the chest arrives unopened.
    world.definitions.Put(RewardTableDefinition{.Id = 960, .RewardRowDefinitions = {Row(CurrencyRewardType, Gold, 5)}});
    world.definitions.Put(
        GatchaChestDefinition{.Id = WoodenChest, .Name = "Wooden", .RewardTableDefinitionSelection = 960});
    TrainDispatchingCenterDefinition center = *world.definitions.Find<TrainDispatchingCenterDefinition>(400);
    // Gives the centre exactly three places, so that index 2 exists for the purchase definition
    // below.
    center.Dispatchers.resize(3);
    center.Dispatchers[2].PurchaseOptions = {
        {.ExpirationType = ExpirationType::Temporary, .ExpirationTimeMinutes = 60}};
    world.definitions.Put(center);
    world.definitions.Put(TrainDispatcherPurchaseDefinition{
        .Id = ThirdDispatcher, .PurchaseOption = {.DefinitionId = 400, .DispatcherDefinitionIndex = 2}});
    // Fills the table of the episode's reward node with one row for each kind of grant that the
    // claim has to carry back to the client.
    world.definitions.Put(RewardTableDefinition{
        .Id = Testing::GraphRewardTableId,
        .RewardRowDefinitions = {Row(CurrencyRewardType, Coal, 20), Row(TrainRewardType, FreeTrain, 1),
                                 Row(DispatcherRewardType, ThirdDispatcher, 1),
                                 Row(GatchaChestRewardType, WoodenChest, 1)}});
    // The service belongs to a member of this fixture, so the shared pointer gets an empty deleter
    // and never destroys it.
    dispatcher.Add(std::shared_ptr<IService>(&parts.service, [](IService*) {}));
    graph = parts.service.CreateGraph(world.session, Testing::EpisodeDefinitionId).value();
  }

  // Walks the test episode's tutorial up to its reward node.
  Id ReachReward() {
    EXPECT_FALSE(api.LoadGraph(graph).Result().HasError());
    // The first open step is looked up anew in each round, because completing one changes which
    // step is open. The keys must come in this order.
    for (const char* key : {"Mine", "Skip"}) {
      const Id step = api.Onboarding().Entities().begin()->first;
      EXPECT_FALSE(api.Onboarding().CompleteOnboardingStep(step, key).Result().HasError());
    }
    EXPECT_TRUE(api.Rewards().IsRewardAvailable());
    // Falls back to 0 when no reward is there, so a broken walk shows as a failed claim instead of
    // a null dereference.
    return api.Rewards().GetReward() ? api.Rewards().GetReward()->Id : 0;
  }

  Xoshiro256p trainRandom{5};
  TrainCreator trainCreator{world.trains, world.definitions, trainRandom, world.analytics};
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapsTable")};
  GatchaChestRepository chests{std::make_shared<Testing::MemoryTable>("GatchaChestTable")};
  GatchaChestCreator chestCreator{chests, world.definitions, experience};
  // The distributor keeps to the creators and maps declared above it, and the episode parts below
  // take its address, so this order of members matters.
  RewardDistributor fullRewards{world.teller,  world.keeper, experience,         world.definitions,
                                &trainCreator, &maps,        &world.dispatchers, &chestCreator};
  Testing::EpisodeParts parts{world, &fullRewards, &experience};
  EpisodeApi api{services, statisticsApi, rewardApi, world.definitions};
  Id graph = 0;
};

TEST_F(RewardRoad, AClaimedGraphRewardBringsItsTrainsDispatchersAndChests) {
  maps.Load();
  chests.Load();
  const Id reward = ReachReward();
  // Drops the events of the tutorial walk, so that the list read at the end holds what the claim
  // alone reported.
  world.analytics.Names.clear();
  world.analytics.Events.clear();
  const std::int32_t coal = currencyApi.Balances().Get(Coal).Amount;

  const PluginResponseData claimed = api.Rewards().ClaimReward(reward).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;

  EXPECT_EQ(currencyApi.Balances().Get(Coal).Amount, coal + 20);
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
  ASSERT_EQ(world.trains.GetAll().size(), 4U);
  // Each train on the server must have an equal copy on the client under the same id. The pointer
  // is asserted before it is dereferenced.
  for (const auto& train : world.trains.GetAll()) {
    ASSERT_NE(trains.Find(train->Id), nullptr) << train->Id;
    EXPECT_EQ(*trains.Find(train->Id), *train);
  }
  EXPECT_EQ(ToJson(trains.Center), ToJson(*world.centers.GetAll().at(0)));
  EXPECT_EQ(trains.Center.ObtainedDispatchers.size(), 3U);
  ASSERT_EQ(gatchaChestApi.Chests().size(), 1U);
  // Whole records are compared, so the id the server gave the chest has to match as well.
  EXPECT_EQ(gatchaChestApi.Chests().at(0), *chests.GetByUserId(1).at(0));

  std::vector<std::string> items;
  for (const auto& event : world.analytics.Events) {
    // Other analytics events share this list, and the cast passes over them.
    if (const auto* item = dynamic_cast<const ItemReceivedAnalyticsEvent*>(event.get())) {
      items.push_back(item->ItemType + " " + item->ItemName + " " + item->Rarity.value_or("-") + " " + item->Source);
    }
  }
  // Order and count are both exact. Four rows give three reports, as the dispatcher purchase
  // brings no item event, and the train is the one item with a rarity.
  EXPECT_THAT(items, testing::ElementsAre("Currency Coal - episode_reward", "Train Comet Rare episode_reward",
                                          "GatchaChest Wooden - episode_reward"));
}

}  // namespace
}  // namespace Tavrin::Lumex
