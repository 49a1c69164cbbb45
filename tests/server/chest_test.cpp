// Map chests on the small server: a new map's chests with their slots, loads that reset the cursor, collects and
// refused videos, and the client's copy over the real request road.
#include <gmock/gmock.h>

#include "chest_parts.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;
constexpr Id WoodenChest = 1;
constexpr Id IronChest = 2;
constexpr Id GoldTable = 10;
constexpr Id CoalTable = 20;

// The single row has a probability of 1, so it is the one drawn. The tests count on exactly the
// minimum being paid, though the maximum is one higher: TableOf(GoldTable, Gold, 5) gives 5 gold.
RewardTableDefinition TableOf(Id id, Id currency, std::int32_t amount) {
  RewardRowDefinition row{.Min = amount, .Max = amount + 1, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  RewardTableDefinition table{.Id = id};
  table.RewardRowDefinitions = {row};
  return table;
}

// The player's active map holds a wooden chest: a normal slot of 5 gold, then a video slot of 30 coal. Another
// player's map has a chest of its own.
class ChestTest : public testing::Test, public Testing::ClientWorld {
 protected:
  ChestTest() {
    world.definitions.Put(TableOf(GoldTable, Gold, 5));
    world.definitions.Put(TableOf(CoalTable, Coal, 30));
    // The normal table makes the first slot and each video table one more after it, with the
    // chances matched by position: 1 for the gold, 0 for the coal. The cooldowns are in seconds,
    // the longer one after a watched video and the shorter one after a refused one.
    world.definitions.Put(ChestDefinition{.Id = WoodenChest,
                                          .Name = "WoodenChest",
                                          .RewardTableSelection = GoldTable,
                                          .RewardTableSelectionsVideo = {CoalTable},
                                          .VideoAdWatchCooldown = 1800,
                                          .VideoAdCancelCooldown = 600,
                                          .RewardChancesPerIndex = {1, 0}});
    world.definitions.Put(ChestDefinition{.Id = IronChest, .Name = "IronChest", .RewardChancesPerIndex = {1}});
    maps.Load();
    chest.Chests.Load();
    const Id own = AddMap(world.session.UserId);
    // The map's owner is what sets this chest apart: it is made with the same session and
    // definition as the player's own.
    const Id foreign = AddMap(world.session.UserId + 1);
    world.session.ActiveMapId = own;
    chestId = chest.Creator.Create(world.session, {WoodenChest}, own).at(0)->Id;
    foreignId = chest.Creator.Create(world.session, {WoodenChest}, foreign).at(0)->Id;
    // Drops the events of the two creations, so that a test sees just those it causes itself.
    world.analytics.Names.clear();
    // The chest parts own the service, so the shared pointer must not delete it.
    dispatcher.Add(std::shared_ptr<IService>(&chest.Service, [](IService*) {}));
  }

  Id AddMap(Id userId) {
    auto map = std::make_shared<Map>();
    map->UserId = userId;
    return maps.Add(map)->Id;
  }

  ChestResult Collect(Id id) {
    Context context = world.NewContext();
    return chest.Service.CollectChest(context, {.ChestId = id});
  }

  // Covers everything a collect can move here: balances, chests, the warehouse's room and the
  // statistics. Equal texts before and after a call mean that a refusal was complete.
  std::string Snapshot() {
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    return all + ToJson(chest.Chests.GetAll()) + ToJson(world.TheWarehouse()) + ToJson(world.statistics.GetAll());
  }

  Chest& TheChest() { return *chest.Chests.Get(chestId); }

  // Declared before the parts that refer to it, so it is built first and destroyed last.
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapTable")};
  Testing::ChestParts chest{*this, maps};
  Id chestId = 0;
  Id foreignId = 0;
};

TEST_F(ChestTest, AMapGetsAChestPerListedDefinitionInOrderWithItsSlotsDrawnOnce) {
  const auto made = chest.Creator.Create(world.session, {IronChest, 999, WoodenChest}, 23);
  ASSERT_EQ(made.size(), 2U) << "a definition that does not exist is skipped";
  EXPECT_EQ(made[0]->DefinitionId.DefinitionId, IronChest);
  EXPECT_EQ(made[1]->DefinitionId.DefinitionId, WoodenChest);
  EXPECT_THAT(world.analytics.Names, testing::ElementsAre("CreateChest", "CreateChest"));
  // Events come in the order of creation, so the last one belongs to the wooden chest.
  const auto& created = static_cast<const CreateChestAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(created.ChestId, made[1]->Id);
  EXPECT_EQ(created.ChestName, "WoodenChest");
  EXPECT_EQ(created.MapId, 23);

  const Chest& wooden = *made[1];
  EXPECT_EQ(wooden.Index, 0);
  EXPECT_EQ(wooden.NextVideoAvailable, DateTime::MinValue());
  ASSERT_EQ(wooden.Rewards.size(), 2U);
  EXPECT_EQ(wooden.Rewards[0], (ChestReward{.Probability = 1, .IsVideoAd = false, .RewardTableId = GoldTable}));
  // The probability of 0 is kept with the slot but does not stop it from paying: a collect that
  // reaches this slot gives the full 30 coal.
  EXPECT_EQ(wooden.Rewards[1], (ChestReward{.Probability = 0, .IsVideoAd = true, .RewardTableId = CoalTable}));

  Session onMap = world.session;
  onMap.ActiveMapId = 23;
  EXPECT_EQ(chest.Service.LoadChest(onMap, {}).Chest->Id, made[0]->Id) << "the map's first chest is served";
}

TEST_F(ChestTest, CollectsANormalSlotThenAVideoSlotThatCountsTheVideo) {
  // The test's clock stands still until it is advanced, so the time of the claim can be compared
  // exactly.
  const DateTime start = world.clock.UtcNow();
  const auto normal = Collect(chestId);
  ASSERT_FALSE(normal.HasError()) << normal.Error;
  EXPECT_EQ(world.Balance(Gold), 5);
  EXPECT_EQ(normal.Chest->Index, 1);
  EXPECT_EQ(normal.Chest->LastClaim, start);
  EXPECT_EQ(normal.Chest->NextVideoAvailable, DateTime::MinValue()) << "a normal slot leaves the video's time";
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 0);

  // Sets the two claims apart in time, so that the cooldown is seen to count from the video and
  // not from the first claim.
  world.clock.Advance(TimeSpan::FromMinutes(1));
  const auto video = Collect(chestId);
  ASSERT_FALSE(video.HasError()) << video.Error;
  EXPECT_EQ(world.Balance(Coal), 30);
  // The 5 gold collected before took no room; only the coal is counted in the warehouse.
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 30);
  EXPECT_EQ(video.Chest->Index, 2);
  EXPECT_EQ(video.Chest->NextVideoAvailable, world.clock.UtcNow().AddSeconds(1800));
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 1);
  EXPECT_EQ(video.Reward.CurrencyTransactionDefinitions.at(0).Amount, 30);

  // Spent: nothing is left until a load on a later day.
  const std::string before = Snapshot();
  EXPECT_FALSE(Collect(chestId).Error.empty());
  EXPECT_FALSE(chest.Service.CancelAd(world.session, {.ChestId = chestId}).Error.empty());
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(chest.Service.LoadChest(world.session, {}).Chest->Index, 2) << "the same day keeps the cursor";
  // The reset happens in the load and not in a collect: the first load after the day has changed
  // puts the cursor back on slot 0.
  world.clock.Advance(TimeSpan::FromDays(1));
  EXPECT_EQ(chest.Service.LoadChest(world.session, {}).Chest->Index, 0);
}

TEST_F(ChestTest, ASlotTheWarehouseCannotTakeIsRefusedAndStaysToCollect) {
  // Takes the gold slot first, so that the next collect is the coal, which needs room.
  EXPECT_FALSE(Collect(chestId).HasError());
  // With 90 reserved, the 30 coal of the video slot no longer fit.
  world.TheWarehouse().ReservedCapacity = 90;
  const std::string before = Snapshot();
  const auto refused = Collect(chestId);
  EXPECT_FALSE(refused.Error.empty());
  EXPECT_EQ(Snapshot(), before) << "not marked received, no statistic, no cooldown";

  // The refusal left the cursor in place, so the same slot pays in full once there is room.
  world.TheWarehouse().ReservedCapacity = 0;
  const auto collected = Collect(chestId);
  ASSERT_FALSE(collected.HasError()) << collected.Error;
  EXPECT_EQ(world.Balance(Coal), 30);
}

TEST_F(ChestTest, ARefusedVideoSkipsTheSlotUnpaidAndKeepsTheLastClaim) {
  world.clock.Advance(TimeSpan::FromHours(2));
  // The cursor still stands on the normal gold slot. The cancel skips it all the same and starts
  // the shorter cooldown of 600 seconds.
  const auto cancelled = chest.Service.CancelAd(world.session, {.ChestId = chestId});
  ASSERT_FALSE(cancelled.HasError()) << cancelled.Error;
  EXPECT_EQ(cancelled.Chest->Index, 1);
  EXPECT_EQ(cancelled.Chest->NextVideoAvailable, world.clock.UtcNow().AddSeconds(600));
  EXPECT_EQ(cancelled.Chest->LastClaim, DateTime());
  EXPECT_EQ(world.Balance(Gold), 0);
  // Never claimed: the next load resets it, whatever the day.
  EXPECT_EQ(chest.Service.LoadChest(world.session, {}).Chest->Index, 0);
}

TEST_F(ChestTest, AnUnknownOrAnotherPlayersChestIsRefusedAndChangesNothing) {
  const std::string before = Snapshot();
  // Another player's chest gets the very text of one that does not exist, so the answer does not
  // tell the two apart.
  for (const Id id : {Id{12345}, foreignId}) {
    EXPECT_EQ(Collect(id).Error, ChestTexts::NotFound(id));
    EXPECT_EQ(chest.Service.CancelAd(world.session, {.ChestId = id}).Error, ChestTexts::NotFound(id));
  }
  // Only this copy of the session is on a map without chests; the world's session stays as the
  // snapshot's calls left it.
  Session nowhere = world.session;
  nowhere.ActiveMapId = 99;
  EXPECT_EQ(chest.Service.LoadChest(nowhere, {}).Error, ChestTexts::NoneOnMap(99));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ChestTest, TheClientMirrorsEachAnswerAndTakesInTheRewardUnderTheChestsCause) {
  // The API collects the chest it has cached, so before the first load there is no id to send.
  ASSERT_FALSE(chest.Api.CollectChest().Result().Error.empty()) << "nothing is cached before a load";
  ASSERT_FALSE(chest.Api.Load().Result().HasError());
  ASSERT_TRUE(chest.Api.Chest());
  EXPECT_EQ(chest.Api.Chest()->Id, chestId);

  const auto collected = chest.Api.CollectChest().Result();
  ASSERT_FALSE(collected.HasError()) << collected.Error;
  EXPECT_EQ(currencyApi.Balances().Get(Gold).Amount, 5);
  EXPECT_EQ(chest.Api.Chest()->Index, 1);
  // The claim time is taken from the server's record and not from a clock of the client's.
  EXPECT_EQ(chest.Api.Chest()->LastClaim, TheChest().LastClaim);
  ASSERT_FALSE(world.analytics.Events.empty());
  const auto& claimed = static_cast<const ClaimChestAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(claimed.EventName(), "ChestClaimed");
  EXPECT_EQ(claimed.ChestSource, "ChestCollect_WoodenChest");
  EXPECT_EQ(claimed.ChestId, chestId);

  // The cursor is now on the coal slot, which the cancel passes by without paying.
  const auto cancelled = chest.Api.CancelChest().Result();
  ASSERT_FALSE(cancelled.HasError()) << cancelled.Error;
  EXPECT_EQ(world.analytics.Names.back(), "ChestCanceled");
  EXPECT_EQ(static_cast<const CancelChestAnalyticsEvent&>(*world.analytics.Events.back()).ChestSource,
            "ChestCollect_WoodenChest");
  EXPECT_EQ(currencyApi.Balances().Get(Coal).Amount, 0) << "a refused video gives nothing";
  // Compares the whole record, so a field that the client failed to take over would show.
  EXPECT_EQ(*chest.Api.Chest(), TheChest());

  // A refused answer changes nothing on the client; a failed load keeps the chest cached before.
  const std::size_t events = world.analytics.Events.size();
  // Both slots are used up by now, one collected and one cancelled, so the server refuses.
  EXPECT_FALSE(chest.Api.CollectChest().Result().Error.empty());
  EXPECT_EQ(world.analytics.Events.size(), events);
  // Moves the player to a map without a chest, which makes the next load fail.
  world.session.ActiveMapId = 99;
  EXPECT_FALSE(chest.Api.Load().Result().Error.empty());
  EXPECT_EQ(*chest.Api.Chest(), TheChest());
}

}  // namespace
}  // namespace Tavrin::Lumex
