// Gacha chests: granted by a reward row with their content rolled at once, opened later through the service, and the
// client's stack of them over the real request road.
#include <gmock/gmock.h>

#include "client/reward/gatcha_chest_api.h"
#include "server/reward/gatcha_chests.h"
#include "server/reward/reward_distributor.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;
constexpr Id WoodenChest = 900;
constexpr Id ChestTable = 901;

// Equal bounds fix the amount: the coal row of 30 to 30 must pay exactly 30, which the tests on
// balance and warehouse space rely on. A probability of 1 on both rows keeps gold and coal in
// every chest.
RewardRowDefinition CurrencyRow(Id currency, std::int32_t min, std::int32_t max) {
  RewardRowDefinition row{.Min = min, .Max = max, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  return row;
}

// Amount here counts chests, not content: an amount of 2 asks for two chests of the same
// definition, each with its own id.
RewardTable ChestsOf(Id definition, std::int32_t amount) {
  RewardRow row;
  row.Reference.Type = GatchaChestRewardType;
  row.Reference.SetDefinition(definition);
  row.Amount = amount;
  return RewardTable{.Rewards = {row}};
}

// A wooden chest holds 10 to 999 gold and 30 coal; the warehouse holds 100.
class GatchaChestTest : public testing::Test, public Testing::ClientWorld {
 protected:
  // The members declared below are already built when this body runs, so the repository can be
  // loaded and the service registered here. Both definitions have to be in place before the first
  // Grant, since content is rolled at granting.
  GatchaChestTest() {
    RewardTableDefinition table{.Id = ChestTable};
    table.RewardRowDefinitions = {CurrencyRow(Gold, 10, 1000), CurrencyRow(Coal, 30, 30)};
    world.definitions.Put(table);
    world.definitions.Put(
        GatchaChestDefinition{.Id = WoodenChest, .Name = "Wooden", .RewardTableDefinitionSelection = ChestTable});
    chests.Load();
    // The service is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing; an ordinary one would delete an object that was never allocated on its own.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
  }

  // A failed grant is recorded as a test failure and returns an empty list, so a caller's at(0)
  // throws instead of reading past the end.
  std::vector<GatchaChest> Grant(std::int32_t amount) {
    Context context = world.NewContext();
    auto granted = distributor.Distribute(context, ChestsOf(WoodenChest, amount), nullptr);
    EXPECT_FALSE(granted.HasError()) << granted.Error();
    return granted.HasError() ? std::vector<GatchaChest>() : granted.Data().Chests;
  }

  // Declaration order is construction order: the creator takes the repository, the distributor the
  // creator's address, and the service both repository and distributor. Moving one above what it
  // takes would hand it an object not yet built.
  GatchaChestRepository chests{std::make_shared<Testing::MemoryTable>("GatchaChestsTable")};
  GatchaChestCreator creator{chests, world.definitions, experience};
  RewardDistributor distributor{world.teller, world.keeper, experience, world.definitions,
                                nullptr,      nullptr,      nullptr,    &creator};
  GatchaChestService service{chests, distributor};
  GatchaChestApi api{services};
};

TEST_F(GatchaChestTest, ARewardRowGrantsChestsEachRolledOnItsOwn) {
  const auto granted = Grant(2);
  ASSERT_EQ(granted.size(), 2U);
  EXPECT_NE(granted[0].Id, granted[1].Id);
  // Coal is 30 in both chests, so the gold roll is what sets their contents apart.
  EXPECT_NE(granted[0].RewardTable, granted[1].RewardTable);
  EXPECT_EQ(world.Balance(Gold), 0) << "a chest gives nothing until it is opened";
  EXPECT_EQ(chests.GetByUserId(world.session.UserId).size(), 2U);

  // Nothing listed, or a definition that does not exist, makes no chest, and the table is still saved.
  EXPECT_TRUE(creator.Create(world.session, {}).empty());
  EXPECT_TRUE(creator.Create(world.session, {12345}).empty());
  EXPECT_EQ(chests.GetAll().size(), 2U);
}

TEST_F(GatchaChestTest, OpeningGivesTheStoredContentOnceEvenWhenItsTableChanged) {
  const GatchaChest chest = Grant(1).at(0);
  // Puts a table without rows under the same id, so content rolled at opening could not yield the
  // stored gold and coal.
  world.definitions.Put(RewardTableDefinition{.Id = ChestTable});
  Context context = world.NewContext();
  const auto opened = service.ClaimGatchaChest(context, {.GatchaChestId = chest.Id});
  ASSERT_FALSE(opened.HasError()) << opened.Error;
  // Index 0 is the gold, as the table lists its row first.
  EXPECT_EQ(world.Balance(Gold), chest.RewardTable.Rewards.at(0).Amount);
  EXPECT_EQ(world.Balance(Coal), 30);
  // Only the 30 coal takes up space; gold reserves none.
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 30);
  EXPECT_TRUE(service.LoadGatchaChests(world.session, {}).GatchaChest.empty());

  Context again = world.NewContext();
  EXPECT_EQ(service.ClaimGatchaChest(again, {.GatchaChestId = chest.Id}).Error,
            "Gatcha chest with id " + std::to_string(chest.Id) + " was not found");
}

TEST_F(GatchaChestTest, AChestTheWarehouseCannotTakeOrAnothersChestStaysClosed) {
  const GatchaChest chest = Grant(1).at(0);
  // 90 reserved plus 30 coal makes 120, over the capacity of 100. The gold alone would need no
  // space, yet it must not be paid either: a refused chest gives nothing and stays stored.
  world.TheWarehouse().ReservedCapacity = 90;
  Context context = world.NewContext();
  EXPECT_TRUE(service.ClaimGatchaChest(context, {.GatchaChestId = chest.Id}).HasError());
  EXPECT_EQ(world.Balance(Gold), 0);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 90);
  ASSERT_TRUE(chests.Get(chest.Id));

  // With the space freed, the coal would fit, so the second refusal can come only from the chest
  // belonging to another user.
  world.TheWarehouse().ReservedCapacity = 0;
  Session stranger = world.session;
  stranger.UserId = 77;
  Context foreign{stranger, {}};
  EXPECT_TRUE(service.ClaimGatchaChest(foreign, {.GatchaChestId = chest.Id}).HasError());
  EXPECT_TRUE(chests.Get(chest.Id));
}

TEST_F(GatchaChestTest, TheClientsStackFollowsLoadsClaimsAndAdditions) {
  EXPECT_FALSE(api.AreAnyChestsAvailable());
  EXPECT_EQ(api.GetNextGatchaChest(), nullptr);
  const auto granted = Grant(3);
  // The grant happened on the server side; loading brings the three chests into the client's
  // stack.
  api.Load().Result();
  ASSERT_EQ(api.GetAmountOfChestsInStack(), 3);
  EXPECT_EQ(api.GetNextGatchaChest()->Id, granted[0].Id);

  // Claiming the middle chest shows that the stack drops the one with the claimed id, not the
  // front one, and keeps the others in order.
  const auto reward = api.ClaimGatchaChest(granted[1].Id).Result();
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(reward->CurrencyTransactionDefinitions.size(), 2U);
  ASSERT_EQ(api.GetAmountOfChestsInStack(), 2);
  EXPECT_EQ(api.Chests()[0].Id, granted[0].Id);
  EXPECT_EQ(api.Chests()[1].Id, granted[2].Id);

  // A second claim of the same chest fails, which the client sees as an empty optional, and the
  // stack keeps its two chests.
  EXPECT_FALSE(api.ClaimGatchaChest(granted[1].Id).Result().has_value());
  EXPECT_EQ(api.GetAmountOfChestsInStack(), 2);
  // The server no longer holds this chest, yet the count rises from 2 to 3: Add puts the given
  // chest on the client's stack without needing a stored one.
  api.Add(granted[1]);
  EXPECT_EQ(api.GetAmountOfChestsInStack(), 3);
}

}  // namespace
}  // namespace Tavrin::Lumex
