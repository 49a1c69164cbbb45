/*
 * Runs a long-distance line through its whole life: creation, sending a train, claiming, upgrading
 * and refreshing rewards. Most tests call the server's service directly, while the last one goes
 * through the client API and compares the client's copies with the server's rows after each step.
 * Both ways work on the same repositories and the same world, whose clock moves only when a test
 * moves it, so end times and expiries can be checked exactly. Refusals are checked by comparing a
 * JSON snapshot taken before with one taken after.
 */
#include "server/long_distance/long_distance_service.h"

#include <gmock/gmock.h>

#include "client/long_distance/long_distance_api.h"
#include "framework/host/communication_hub.h"
#include "model/reward/item_received_event.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gems;
using Testing::Gold;

// Builds a table whose roll is known beforehand: it has one row with probability 1, and the least
// and greatest amounts are equal. `FixedTable(901, Gold, 10)` thus gives 10 gold whatever the
// random source yields.
RewardTableDefinition FixedTable(Id id, Id currency, std::int32_t amount) {
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  return {.Id = id, .Name = "Table", .RewardRowDefinitions = {row}};
}

// A line of two slots at level 1, whose trips pay the first of their tables (10 gold, then 2 gems; a third table is
// not authored), and three at level 2 for 50 gold, whose trips take half the time and pay both tables. Trips take an
// hour at level 1.
class LongDistanceServiceTest : public testing::Test, public Testing::ClientWorld {
 protected:
  // The definitions go in and the repositories are loaded before the line is created, since
  // creation reads the former and writes to the latter. The balances are set last, so each test
  // starts from exactly 100 gold and no gems.
  LongDistanceServiceTest() {
    world.definitions.Put(FixedTable(901, Gold, 10));
    world.definitions.Put(FixedTable(902, Gems, 2));
    world.definitions.Put(FixedTable(903, Gold, 100));
    LongDistanceDestinationSlotDefinition slot{.Id = 1, .Name = "Denver", .OnRailsTime = 60, .SumTime = 3600};
    // Table 999 has no definition on purpose: a queue entry made from these three ids holds two
    // common rewards.
    slot.RewardDefinition.CommonRewardTableIds = {901, 902, 999};
    slot.RewardDefinition.PremiumRewardTableId = 903;
    world.definitions.Put(slot);
    LongDistanceDestinationDefinition line{.Id = 1, .Name = "Line"};
    line.LevelDefinitions = {{.Level = 1, .TrainSlots = 2, .RewardSlots = 1},
                             {.Level = 2,
                              .TrainSlots = 3,
                              .RewardSlots = 2,
                              .TaskTimeMultiplier = 0.5F,
                              .UpgradePrice = {MakeTransaction(Gold, 50)}}};
    // All three entries name slot definition 1, so each slot has the same trip time and tables.
    // Level 1 opens two of them and level 2 the third.
    line.SlotDefinitionIds = {{1}, {1}, {1}};
    world.definitions.Put(line);
    destinations.Load();
    slots.Load();
    // This is an EXPECT because GoogleTest's fatal assertions cannot be used in a constructor. If
    // creation failed, `at(0)` below throws instead of reading past an empty list.
    EXPECT_FALSE(creator.Create(world.session, 1, 21).HasError());
    destinationId = destinations.GetAll().at(0)->Id;
    world.SetBalance(Gold, 100);
    world.SetBalance(Gems, 0);
  }

  // The list is a copy but the slots in it are shared with the repository. A reference taken
  // through it, such as `Slots()[0]->RewardSlots`, therefore shows later changes and stays valid
  // as long as the repository keeps that slot.
  std::vector<std::shared_ptr<LongDistanceDestinationSlot>> Slots() const { return slots.GetAll(); }
  Id SlotId(std::size_t index) const { return Slots().at(index)->Id; }
  Id TrainId(int index) const { return world.trainIds.at(static_cast<std::size_t>(index)); }

  CreateLDDAssignmentResult Send(int train, Id slot) {
    Context context = world.NewContext();
    return service.CreateAssignment(context, {.TrainId = TrainId(train), .SlotId = slot});
  }
  LongDistanceDestinationClaimAssignmentResult Claim(int train) {
    Context context = world.NewContext();
    return service.ClaimAssignment(context, {.TrainId = TrainId(train)});
  }
  UpgradeLDDLevelResult Upgrade() {
    Context context = world.NewContext();
    return service.UpgradeLevel(context, {.LongDistanceDestinationId = destinationId});
  }

  // Joins all currencies, destinations, slots and trains into one text, so that a single
  // comparison shows whether a refused action changed any of them. Statistics and analytics events
  // are not part of it.
  std::string Snapshot() {
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    return all + ToJson(destinations.GetAll()) + ToJson(slots.GetAll()) + ToJson(world.trains.GetAll());
  }

  // The two repositories stand before the creators and the service, which are built from them. All
  // of them work on the same rows, so what `creator` makes is what `service` finds.
  LongDistanceDestinationRepository destinations{
      std::make_shared<Testing::MemoryTable>("LongDistanceDestinationTable")};
  LongDistanceDestinationSlotRepository slots{std::make_shared<Testing::MemoryTable>("TrainSlotTable")};
  LongDistanceDestinationSlotCreator slotCreator{slots, world.trains, world.definitions, random, world.clock};
  LongDistanceDestinationCreator creator{destinations, slotCreator, world.definitions};
  LongDistanceDestinationService service{{destinations, slots, world.trains, slotCreator, world.stock, rewards,
                                          world.settings, world.definitions, world.clock}};
  Id destinationId = 0;
};

TEST_F(LongDistanceServiceTest, ANewDestinationStandsAtLevelOneWithItsSlotsAndFullQueues) {
  const auto& destination = *destinations.Get(destinationId);
  EXPECT_EQ(destination.CurrentLevel, 1);
  EXPECT_EQ(destination.MapId, 21);
  ASSERT_EQ(Slots().size(), 2U);
  const auto& queue = Slots()[0]->RewardSlots;
  ASSERT_EQ(queue.size(), 3U);
  for (std::size_t index = 0; index < queue.size(); ++index) {
    // The entries expire one day apart, counted from the creation: after one, two and three days.
    EXPECT_EQ(queue[index].Expiration, world.clock.UtcNow().AddDays(static_cast<double>(index + 1)));
    EXPECT_EQ(queue[index].CommonRewards.size(), 2U) << "the table without a definition is left out";
    EXPECT_TRUE(queue[index].PremiumReward);
  }
  EXPECT_TRUE(Slots()[0]->Assignment.empty());
  // Destination 99 has no definition. The refusal must come without a row, so the count stays at
  // the one made by the fixture.
  EXPECT_FALSE(creator.Create(world.session, 99, 21).Error.empty());
  EXPECT_EQ(destinations.GetAll().size(), 1U);
}

TEST_F(LongDistanceServiceTest, ASendFixesTheSlotsRewardAndAClaimPaysItAndRollsAFreshQueue) {
  const CreateLDDAssignmentResult sent = Send(0, SlotId(0));
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  const LongDistanceDestinationSlot& slot = *Slots()[0];
  // The send cuts the queue of three down to the entry that the trip will pay. Its expiry becomes
  // the greatest date, so no later top-up can treat it as expired while the train is away.
  ASSERT_EQ(slot.RewardSlots.size(), 1U);
  EXPECT_EQ(slot.RewardSlots[0].Expiration, DateTime::MaxValue());
  EXPECT_EQ(sent.Assignment.TimerData.StopJourneyTime, world.clock.UtcNow().AddSeconds(3600));
  ASSERT_TRUE(world.TrainAt(0).AssigneeData);
  EXPECT_EQ(world.TrainAt(0).AssigneeData->DestinationType, "LongDistanceDestination");
  // The train points at the slot, not at the line. A claim names just the train, and the slot is
  // found through this id.
  EXPECT_EQ(world.TrainAt(0).AssigneeData->DestinationId, SlotId(0));

  // One snapshot serves all four refusals below: a train already sent, a slot already taken, a
  // slot that does not exist, and a claim before the trip is over.
  const std::string before = Snapshot();
  EXPECT_EQ(Send(0, SlotId(1)).Error, fmt::format("Train with id {} is already on mission sir!", TrainId(0)));
  EXPECT_EQ(Send(1, SlotId(0)).Error,
            fmt::format("Long distance slot with id {} already has an assignment", SlotId(0)));
  EXPECT_EQ(Send(1, 999).Error, "TrainSlot with id 999 cant be found");
  EXPECT_EQ(Claim(0).Error, fmt::format("Destination with id {} is still assigned", SlotId(0)));
  EXPECT_EQ(Snapshot(), before);

  // The clock lands exactly on `StopJourneyTime`, so this also checks that a claim is accepted at
  // that very moment and not just after it.
  world.clock.Advance(TimeSpan::FromSeconds(3600));
  const LongDistanceDestinationClaimAssignmentResult claimed = Claim(0);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  // The gold goes from 100 to 110. The 2 gems of the second table stay unpaid, because level 1 has
  // `RewardSlots` 1.
  EXPECT_EQ(world.Balance(Gold), 110) << "level 1 pays the first table only";
  EXPECT_EQ(world.Balance(Gems), 0);
  EXPECT_EQ(Slots()[0]->RewardSlots.size(), 3U);
  // The fresh queue counts its days from the claim, not from the creation of the line an hour
  // earlier.
  EXPECT_EQ(Slots()[0]->RewardSlots[0].Expiration, world.clock.UtcNow().AddDays(1));
  EXPECT_TRUE(Slots()[0]->Assignment.empty());
  EXPECT_TRUE(world.TrainAt(0).IsAvailable(world.clock.UtcNow()));
  EXPECT_FALSE(Claim(0).Error.empty());
}

TEST_F(LongDistanceServiceTest, AnUpgradePaysOpensTheNextSlotsAndShortensTrips) {
  world.SetBalance(Gold, 40);
  const std::string before = Snapshot();
  EXPECT_FALSE(Upgrade().Error.empty());
  EXPECT_EQ(Snapshot(), before);

  // The upgrade costs 50, so 40 gold was refused above, and 60 leaves the 10 checked below.
  world.SetBalance(Gold, 60);
  const UpgradeLDDLevelResult upgraded = Upgrade();
  ASSERT_FALSE(upgraded.HasError()) << upgraded.Error;
  EXPECT_EQ(destinations.Get(destinationId)->CurrentLevel, 2);
  ASSERT_TRUE(upgraded.Slots);
  // The answer carries just the slot that the upgrade opened, although the line now has three.
  EXPECT_EQ(upgraded.Slots->size(), 1U);
  EXPECT_EQ(Slots().size(), 3U);
  EXPECT_EQ(world.Balance(Gold), 10);
  EXPECT_EQ(Upgrade().Error, "Cannot upgrade the LDD, because it is on maximum level");

  const CreateLDDAssignmentResult sent = Send(0, SlotId(2));
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  // Level 2 multiplies the trip time by 0.5, so 3600 seconds become 1800.
  EXPECT_EQ(sent.Assignment.TimerData.StopJourneyTime, world.clock.UtcNow().AddSeconds(1800));
  EXPECT_EQ(sent.Assignment.RewardTable.Rewards.size(), 2U);
}

TEST_F(LongDistanceServiceTest, LoadAndRefreshTopUpFreeQueuesOnlyAndSaveOnlyOnRefresh) {
  ASSERT_FALSE(Send(0, SlotId(0)).HasError());
  const DateTime last = Slots()[1]->RewardSlots.back().Expiration;
  // Slot 1's entries expire after one, two and three days. A day and a minute drops the first and
  // keeps the other two, so one new entry is rolled, a day after the last: it expires on day four.
  // Slot 0's trip took an hour and is long over, but it has not been claimed, so its single reward
  // has to stay.
  world.clock.Advance(TimeSpan::FromDays(1) + TimeSpan::FromMinutes(1));
  Session session = world.session;
  const LoadResult loaded = service.Load(session, {});
  ASSERT_EQ(loaded.Slots.size(), 2U);
  EXPECT_EQ(loaded.Destinations.size(), 1U);
  const auto& queue = Slots()[1]->RewardSlots;
  ASSERT_EQ(queue.size(), 3U);
  EXPECT_EQ(queue.back().Expiration, last.AddDays(1)) << "rolled after the last entry left";
  EXPECT_EQ(Slots()[0]->RewardSlots.size(), 1U) << "a slot under way keeps its trip's reward";

  // The unknown id 999 is passed over without an error. The busy slot is still answered, with its
  // reward unchanged, so two slots come back for three ids.
  const RefreshRewardsResult refreshed = service.RefreshRewards(session, {.SlotIds = {SlotId(0), 999, SlotId(1)}});
  EXPECT_FALSE(refreshed.HasError());
  ASSERT_EQ(refreshed.Slots.size(), 2U);
  EXPECT_EQ(Slots()[0]->RewardSlots.size(), 1U);
  EXPECT_EQ(Slots()[0]->RewardSlots[0].Expiration, DateTime::MaxValue());
}

// The client's copies over the real request road: the lookups of the line's screen, the refusal of a busy train, and
// the mirror of each answer.
TEST_F(LongDistanceServiceTest, TheClientMirrorsEachAnswerAndFindsLevelsInListOrder) {
  dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
  LoadAll();
  LongDistanceDestinationApi api{services, stock, trains, world.definitions, rewardApi};
  ASSERT_FALSE(api.Load().Result().HasError());
  // Compares the client's slots, the line's level, the first train and the gold balance with the
  // server's. Called after each step, it catches an answer that the client applied in part or to
  // the wrong row; the trace puts the step's name into a failure.
  const auto expectMirrored = [&](std::string_view step) {
    SCOPED_TRACE(step);
    std::vector<LongDistanceDestinationSlot> held;
    for (const auto& slot : Slots()) {
      held.push_back(*slot);
    }
    EXPECT_EQ(ToJson(api.AllSlots()), ToJson(held));
    EXPECT_EQ(api.GetById(destinationId)->CurrentLevel, destinations.Get(destinationId)->CurrentLevel);
    EXPECT_EQ(ToJson(*trains.Find(TrainId(0))), ToJson(world.TrainAt(0)));
    EXPECT_EQ(currencyApi.Balances().Get(Gold).Amount, world.Balance(Gold));
  };
  EXPECT_EQ(api.GetByMapId(21)->Id, destinationId);
  EXPECT_EQ(api.GetSlotsByLongDistanceDestinationId(destinationId)->size(), 2U);
  EXPECT_EQ(api.GetNextLevelDefinition(destinationId)->Level, 2);

  // Every entry of the first slot's queue has expired: the trip's reward is the one the server rolled.
  world.clock.Advance(TimeSpan::FromDays(4));
  // The furthest entry expired after three days, so the server has to roll a new reward during the
  // send, and the client must take it from the answer instead of keeping its own old queue.
  ASSERT_FALSE(api.CreateAssignment(destinationId, TrainId(0), SlotId(0)).Result().HasError());
  expectMirrored("sent with an expired queue");
  EXPECT_EQ(api.CreateAssignment(destinationId, TrainId(0), SlotId(1)).Result().Error, TrainNotAvailable);

  world.clock.Advance(TimeSpan::FromSeconds(3600));
  // Named at the wrong slot, the claim still changes the slot the train travelled to.
  const auto claimed = api.ClaimReward(TrainId(0), SlotId(1)).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  expectMirrored("claimed");
  // The reward came in through the client's reward API, which reports each item under the line's source.
  std::vector<std::string> sources;
  for (const auto& event : world.analytics.Events) {
    // The list holds events of several types. The cast gives null for the others, which are
    // skipped.
    if (const auto* item = dynamic_cast<const ItemReceivedAnalyticsEvent*>(event.get())) {
      sources.push_back(item->ItemName + " " + item->Source);
    }
  }
  EXPECT_THAT(sources, testing::Contains(testing::EndsWith(" long_distance_reward")));

  // The 100 gold plus 10 from the trip pay the price of 50. That leaves 60, enough for the same
  // price again, so the second upgrade below fails for the level and not for the money.
  ASSERT_FALSE(api.UpgradeLevel(destinationId).Result().HasError());
  expectMirrored("upgraded");
  EXPECT_EQ(api.GetSlotsByLongDistanceDestinationId(destinationId)->back(), SlotId(2)) << "added after the others";
  EXPECT_TRUE(api.IsMaxLevel(destinationId));
  // A line that the client does not know counts as being at its top level, so there is no next
  // level to offer.
  EXPECT_TRUE(api.IsMaxLevel(999));
  EXPECT_FALSE(api.UpgradeLevel(destinationId).Result().Error.empty());

  world.clock.Advance(TimeSpan::FromDays(2));
  ASSERT_FALSE(api.RefreshRewards({SlotId(1), 999}).Result().HasError());
  expectMirrored("refreshed");

  // The state query is sent, and the server, which has no such action, fails it: the player reads the game's own
  // words for that, and the server's stay in the log.
  LongDistanceDestinationServiceFacade facade{services};
  EXPECT_EQ(facade.Ask(LongDistanceActions::CheckState, {.LongDistanceDestinationId = destinationId}).Result().Error,
            ErrorAnswerText(500));

  // Rows are read in list order: the first row above the current level wins.
  LongDistanceDestinationDefinition unsorted = *world.definitions.Find<LongDistanceDestinationDefinition>(1);
  // The line stands at level 2, so the first row is not above it and the second, level 4, is
  // taken. A search for the nearest higher level would give 3.
  unsorted.LevelDefinitions = {{.Level = 2}, {.Level = 4}, {.Level = 3}};
  world.definitions.Put(unsorted);
  EXPECT_EQ(api.GetNextLevelDefinition(destinationId)->Level, 4);
}

}  // namespace
}  // namespace Tavrin::Lumex
