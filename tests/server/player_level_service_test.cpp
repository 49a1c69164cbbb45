/*
 * Drives level gains and reward claims against an in-memory server world, on a chart of three
 * levels whose gold rewards differ. Experience enters through the distributor, which raises the
 * level in the session, runs the handler and gathers the rewards in the player's stored record. A
 * claim through the service then pays what was gathered into the balances and marks the record as
 * received. Session, record and balances are shared by both halves, so a claim pays nothing unless
 * a gain has reached a level first.
 */
#include "server/level/player_level_service.h"

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "server/reward/reward_distributor.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;

// Min equals Max, so the amount is fixed and the expected balances can be worked out exactly,
// whatever the random generator draws.
RewardTableDefinition Pays(Id currency, std::int32_t amount) {
  RewardTableDefinition table;
  RewardRowDefinition row;
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  row.Min = row.Max = amount;
  row.Probability = 1;
  table.RewardRowDefinitions.push_back(row);
  return table;
}

class PlayerLevelTest : public testing::Test {
 protected:
  PlayerLevelTest() {
    PlayerLevelDefinition chart;
    chart.Id = 700;
    // Thresholds are running totals, not steps from one level to the next: 300 experience passes
    // both 100 and 250 and ends at level 3, and 100 followed by 150 hits 250 exactly, which
    // already counts as level 3.
    for (const auto& [level, threshold] : std::vector<std::pair<int, int>>{{1, 0}, {2, 100}, {3, 250}}) {
      LevelDescriptor descriptor;
      descriptor.Experience = threshold;
      // Ten gold per level number lets a sum tell which levels were paid: 20 + 30 = 50 means
      // levels 2 and 3, without the 10 of the starting level.
      descriptor.RewardDefinition = Pays(Gold, level * 10);
      chart.Levels.insert_or_assign(level, descriptor);
    }
    // Level 2 alone gets bonus rows, so the bonus claim is refused at level 1 and pays 1 gold at
    // level 2.
    chart.Levels.at(2).AdBonusRewardDefinition = Pays(Gold, 1);
    world.definitions.Put(chart);
    // Record() dereferences a lookup by user id 1, so this record must exist before a test body
    // runs.
    CreatePlayerLevel(levels, world.session, 700);
  }

  Testing::ServerWorld world;
  // Members are initialised in the order of declaration: the repository and the generator have to
  // stand above the distributor built from them, and both distributors above the service.
  PlayerLevelRepository levels{std::make_shared<Testing::MemoryTable>("PlayerLevelTable")};
  Xoshiro256p random{1};
  // Filled by the handler with the session's level at the moment of each call. {2, 3} therefore
  // shows that the session climbs one level at a time; a jump straight to 3 would leave a
  // different list.
  std::vector<std::int32_t> handled;
  ExperienceDistributor experience{levels, world.trains, world.definitions, random,
                                   [this](Session& session) { handled.push_back(session.PlayerLevel); }};
  RewardDistributor rewards{world.teller, world.keeper, experience, world.definitions};
  PlayerLevelService service{experience, rewards, world.collector};
  PlayerLevel& Record() { return *levels.GetPlayerLevelByUserId(1); }
};

TEST_F(PlayerLevelTest, AGainPastSeveralLevelsRunsTheHandlerForEachAndPaysEveryLevelReached) {
  EXPECT_TRUE(experience.IncreaseExperience(world.session, 300));
  EXPECT_EQ(world.session.PlayerLevel, 3);
  EXPECT_EQ(handled, (std::vector<std::int32_t>{2, 3}));
  EXPECT_FALSE(Record().RewardReceived);
  // The result says whether a level was reached, not whether the call worked, so a gain of 0 gives
  // false.
  EXPECT_FALSE(experience.IncreaseExperience(world.session, 0));

  Context context = world.NewContext();
  const ClaimLevelUpRewardResult claimed = service.ClaimLevelUpReward(context);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(world.Balance(Gold), 20 + 30) << "level 2's reward and level 3's";
  EXPECT_EQ(service.ClaimLevelUpReward(context).Error, "Reward already received");
}

// Two gains with no claim between them: level 3's reward must join level 2's in the record, not
// replace it.
TEST_F(PlayerLevelTest, ALevelReachedBeforeTheLastRewardWasClaimedAddsItsOwn) {
  ASSERT_TRUE(experience.IncreaseExperience(world.session, 100));
  ASSERT_TRUE(experience.IncreaseExperience(world.session, 150));
  EXPECT_EQ(world.session.PlayerLevel, 3);

  // The record is stored as before: one table to claim.
  const PlayerLevel stored = FromJson<PlayerLevel>(ToJson(Record()));
  ASSERT_TRUE(stored.Reward);
  // One entry from each level in a single table, still there after a round trip through JSON.
  EXPECT_EQ(stored.Reward->Rewards.size(), 2);

  Context context = world.NewContext();
  ASSERT_FALSE(service.ClaimLevelUpReward(context).HasError());
  EXPECT_EQ(world.Balance(Gold), 20 + 30);
}

TEST_F(PlayerLevelTest, ASessionThatHasNotLoadedTheLevelTakesNoLevelTwice) {
  ASSERT_TRUE(experience.IncreaseExperience(world.session, 150));
  Context context = world.NewContext();
  ASSERT_FALSE(service.ClaimLevelUpReward(context).HasError());
  handled.clear();

  // A new run: the session starts at 0 until the level is loaded.
  world.session.PlayerLevel = 0;
  // The total goes from 150 to 160, still short of 250. The gain brings the session from 0 back to
  // level 2 without running the handler and without reopening the reward already claimed.
  EXPECT_FALSE(experience.IncreaseExperience(world.session, 10));
  EXPECT_TRUE(handled.empty());
  EXPECT_TRUE(Record().RewardReceived);
  EXPECT_EQ(world.session.PlayerLevel, 2);
}

TEST_F(PlayerLevelTest, TheRewardIsClaimedOnce) {
  Context context = world.NewContext();
  // A new player at level 1 counts as having received the reward, so the starting level cannot be
  // claimed.
  EXPECT_EQ(service.ClaimLevelUpReward(context).Error, "Reward already received");
  ASSERT_TRUE(experience.IncreaseExperience(world.session, 100));
  const ClaimLevelUpRewardResult claimed = service.ClaimLevelUpReward(context);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(world.Balance(Gold), 20);
  EXPECT_EQ(service.ClaimLevelUpReward(context).Error, "Reward already received");
}

TEST_F(PlayerLevelTest, ARewardTheWarehouseCannotTakeStaysToBeClaimed) {
  PlayerLevelDefinition chart = *world.definitions.Find<PlayerLevelDefinition>(700);
  chart.Levels.at(2).RewardDefinition = Pays(Coal, 500);
  // The chart has to change before the gain, since the gain is what puts the level's reward into
  // the record.
  world.definitions.Put(chart);
  ASSERT_TRUE(experience.IncreaseExperience(world.session, 100));
  Context context = world.NewContext();
  EXPECT_EQ(service.ClaimLevelUpReward(context).Error, "Not enough space in warehouse");
  EXPECT_FALSE(Record().RewardReceived);
  EXPECT_EQ(world.Balance(Coal), 0);

  // With room for the 500 coal the same claim goes through: the refusal had neither marked the
  // reward as received nor paid a part of it.
  world.TheWarehouse().ResourceCapacity = 1000;
  ASSERT_FALSE(service.ClaimLevelUpReward(context).HasError());
  EXPECT_EQ(world.Balance(Coal), 500);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 500);
}

// Unlike the level's reward, the bonus may be claimed again at the same level: two claims pay 1
// gold each and raise the statistic to 2, while the refused one before them leaves it at 0.
TEST_F(PlayerLevelTest, TheBonusNeedsRowsAndCountsEachVideo) {
  Context context = world.NewContext();
  EXPECT_EQ(service.ClaimLevelUpBonusReward(context).Error, "Reward not defined!");
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 17).Value, 0);
  ASSERT_TRUE(experience.IncreaseExperience(world.session, 100));
  ASSERT_FALSE(service.ClaimLevelUpBonusReward(context).HasError());
  ASSERT_FALSE(service.ClaimLevelUpBonusReward(context).HasError());
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 17).Value, 2);
  EXPECT_EQ(world.Balance(Gold), 2);
}

}  // namespace
}  // namespace Tavrin::Lumex
