/*
 * Checks how a destination slot picks, drops and pins its reward entries, how an entry's tables
 * merge into one payout, and which defaults the definitions carry. Each slot test fills
 * RewardSlots through Entry and passes the time in, so results don't depend on the real clock. An
 * assignment in the slot changes the rules: expiry then stops mattering.
 */
#include "model/long_distance/long_distance.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

const DateTime Noon = DateTime::FromDate(2027, 1, 4, 12);

// Gives the entry one currency table per amount, named after that amount, so a merged payout shows
// which tables it came from. Without amounts the entry has an expiration but no rewards.
LongDistanceDestinationSlotReward Entry(DateTime expiration, std::vector<std::int32_t> amounts = {}) {
  LongDistanceDestinationSlotReward entry;
  entry.Expiration = expiration;
  for (const std::int32_t amount : amounts) {
    RewardTable table = MakeCurrencyReward(1, "Table" + std::to_string(amount), amount);
    entry.CommonRewards.push_back(std::move(table));
  }
  return entry;
}

TEST(LongDistanceSlot, TheCurrentRewardIsTheEarliestThatHasNotExpired) {
  LongDistanceDestinationSlot slot;
  slot.RewardSlots = {Entry(Noon.AddHours(2)), Entry(Noon), Entry(Noon.AddHours(1))};
  EXPECT_EQ(GetCurrentSlotReward(slot, Noon), &slot.RewardSlots[1]) << "expiring exactly now still counts";
  // At 12:01 the noon entry is out, and 13:00 at index 2 beats 14:00 at index 0, so the choice
  // goes by date and not by position.
  EXPECT_EQ(GetCurrentSlotReward(slot, Noon.AddMinutes(1)), &slot.RewardSlots[2]) << "out of order";
  EXPECT_EQ(GetCurrentSlotReward(slot, Noon.AddHours(3)), nullptr);

  RemoveExpiredRewards(slot, Noon.AddMinutes(90));
  ASSERT_EQ(slot.RewardSlots.size(), 1U);
  EXPECT_EQ(slot.RewardSlots[0].Expiration, Noon.AddHours(2));
}

TEST(LongDistanceSlot, ASlotUnderWayKeepsItsTripRewardWhateverTheTime) {
  LongDistanceDestinationSlot slot;
  slot.RewardSlots = {Entry(Noon), Entry(Noon.AddHours(1))};
  // The entry handed in is an element of the vector that gets cut down to one.
  KeepOnlyTripReward(slot, slot.RewardSlots[1]);
  slot.Assignment.insert_or_assign(5, Assignment{.TrainId = 5});
  ASSERT_EQ(slot.RewardSlots.size(), 1U);
  EXPECT_EQ(slot.RewardSlots[0].Expiration, DateTime::MaxValue());
  EXPECT_EQ(GetCurrentSlotReward(slot, DateTime::MaxValue()), &slot.RewardSlots[0]);
  // Puts back a date that is nine days past at the calls below, so only the assignment can keep
  // the entry alive.
  slot.RewardSlots[0].Expiration = Noon;
  RemoveExpiredRewards(slot, Noon.AddDays(9));
  EXPECT_EQ(slot.RewardSlots.size(), 1U);
  EXPECT_EQ(GetCurrentSlotReward(slot, Noon.AddDays(9)), &slot.RewardSlots[0]);
}

TEST(LongDistanceSlot, ATripPaysTheFirstTablesItsLevelAllows) {
  const LongDistanceDestinationSlotReward entry = Entry(Noon, {10, 20, 30});
  // Level 2 joins the tables of 10 and 20 in authored order. The merged table takes its RewardInfo
  // from the first of them.
  const RewardTable two = GetRewardTableByLevel(entry, 2);
  ASSERT_EQ(two.Rewards.size(), 2U);
  EXPECT_EQ(two.Rewards[1].Amount, 20);
  ASSERT_TRUE(two.RewardInfo);
  EXPECT_EQ(two.RewardInfo->Name, "Table10");
  EXPECT_EQ(GetRewardTableByLevel(entry, 9).Rewards.size(), 3U) << "no more than the entry has";
  EXPECT_TRUE(GetRewardTableByLevel(Entry(Noon), 2).Rewards.empty());
}

TEST(LongDistanceDefinitions, StartWithTheirDefaults) {
  const LongDistanceDestinationSlotDefinition slot;
  EXPECT_EQ(slot.PregeneratedRewardsAmount, 3);
  EXPECT_EQ(slot.OnRailsTime, 5.0F);
  EXPECT_EQ(slot.SumTime, 15.0F);
  EXPECT_EQ(slot.Times().StopDestinationTime(), 5.0F);
  EXPECT_EQ(slot.RewardDefinition.ExpirationInMinutes, 1440);
  EXPECT_EQ(LongDistanceDestinationLevelDefinition().TaskTimeMultiplier, 1.0F);
  EXPECT_EQ(LongDistanceDestinationSlotDefinitionSelection().DefinitionId, 0);

  LongDistanceDestinationDefinition line;
  // Level 1 stands twice and level 2 is absent: the lookup stops at the first match, giving 1
  // train slot and not 9, and a gap gives null.
  line.LevelDefinitions = {{.Level = 1, .TrainSlots = 1}, {.Level = 3}, {.Level = 1, .TrainSlots = 9}};
  EXPECT_EQ(line.LevelRow(1)->TrainSlots, 1) << "the first row of a level";
  EXPECT_EQ(line.LevelRow(2), nullptr);
}

}  // namespace
}  // namespace Tavrin::Lumex
