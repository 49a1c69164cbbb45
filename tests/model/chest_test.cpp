// The map chest's rules: which table each slot of a new chest pays, and when a load sends the cursor back.
#include "model/chest/chest.h"

#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

// Hands out the rolls given, and for a pick among n the next pick given.
class ScriptedRandom final : public IRandom {
 public:
  // The names in the initializers' moves are the parameters, which hide the members of the same
  // name.
  ScriptedRandom(std::vector<double> rolls, std::vector<std::int32_t> picks = {})
      : rolls(std::move(rolls)), picks(std::move(picks)) {}
  std::int32_t Next() override { return 0; }
  // Ignores the bound, so a test must script a pick that fits its list. Asking for more picks than
  // were scripted makes at() throw, which fails the test.
  std::int32_t Next(std::int32_t /*maxValue*/) override { return picks.at(nextPick++); }
  std::int32_t Next(std::int32_t minValue, std::int32_t /*maxValue*/) override { return minValue; }
  double NextDouble() override { return rolls.at(nextRoll++); }

  // The counts let a test check how many draws the code made, not only what came of them.
  std::size_t RollsTaken() const { return nextRoll; }
  std::size_t PicksTaken() const { return nextPick; }

 private:
  std::vector<double> rolls;
  std::vector<std::int32_t> picks;
  std::size_t nextRoll = 0;
  std::size_t nextPick = 0;
};

// A chance of 1 keeps slot 0 on the normal table, 0.5 splits slot 1, and 0 sends slot 2 to a video
// table on nearly every roll.
ChestDefinition ThreeSlots() {
  return {.Id = 1,
          .RewardTableSelection = 10,
          .RewardTableSelectionsVideo = {20, 21},
          .RewardChancesPerIndex = {1, 0.5, 0}};
}

TEST(ChestSlots, TheRollAgainstEachSlotsChanceChoosesTheNormalOrAVideoTable) {
  const ChestDefinition definition = ThreeSlots();
  struct Case {
    std::size_t slot;
    double roll;
    Id table;
    bool video;
  };
  // A roll up to and including the chance takes the normal table: for slot 1, 0.5 gives table 10
  // and 0.51 a video table. A roll of exactly 0.0 therefore stays normal even at chance 0. The
  // scripted pick of 1 selects the second video table, 21.
  for (const Case& tried : {Case{0, 0.999, 10, false}, Case{1, 0.5, 10, false}, Case{1, 0.51, 21, true},
                            Case{2, 0.0, 10, false}, Case{2, 0.01, 21, true}}) {
    ScriptedRandom random({tried.roll}, {1});
    const auto [table, video] = GetRewardTableDefinition(definition, tried.slot, random);
    ASSERT_TRUE(table) << tried.slot;
    EXPECT_EQ(table->DefinitionId, tried.table) << tried.slot << " at " << tried.roll;
    EXPECT_EQ(video, tried.video) << tried.slot << " at " << tried.roll;
    EXPECT_EQ(random.PicksTaken(), video ? 1U : 0U) << "only a video slot picks among the video tables";
  }

  ChestDefinition noVideo = definition;
  noVideo.RewardTableSelectionsVideo.clear();
  ScriptedRandom random({0.7});
  const auto [table, video] = GetRewardTableDefinition(noVideo, 2, random);
  // The slot still counts as a video slot but has no table, so callers must check the table before
  // using it.
  EXPECT_FALSE(table);
  EXPECT_TRUE(video);
  EXPECT_EQ(random.PicksTaken(), 0U);
}

TEST(ChestReset, ADailyChestResetsOnALaterUtcDateAndAnHourlyOneOnceItsPeriodHasRun) {
  ChestDefinition daily = ThreeSlots();
  ChestDefinition hourly = ThreeSlots();
  hourly.ResetType = ResetType::Hourly;
  hourly.ResetTime = 3600;
  const DateTime claimed = DateTime::FromDate(2027, 1, 4, 23, 59);
  struct Case {
    const ChestDefinition* definition;
    DateTime lastClaim;
    DateTime now;
    bool resets;
  };
  // Two minutes across midnight reset the daily chest, while 30 seconds within the same date do
  // not. The hourly limit is inclusive: 3600 seconds reset, 3599 do not.
  for (const Case& tried : {
           Case{&daily, claimed, DateTime::FromDate(2027, 1, 5, 0, 1), true},
           Case{&daily, claimed, claimed.AddSeconds(30), false},
           Case{&hourly, claimed, claimed.AddSeconds(3600), true},
           Case{&hourly, claimed, claimed.AddSeconds(3599), false},
           // A chest whose slots were only refused was never claimed, and resets under either rule.
           Case{&daily, DateTime(), claimed, true},
           Case{&hourly, DateTime(), claimed, true},
       }) {
    Chest chest{.Index = 2, .NextVideoAvailable = claimed, .LastClaim = tried.lastClaim, .Rewards = {{}, {}, {}}};
    ResetIndex(chest, *tried.definition, tried.now);
    EXPECT_EQ(chest.Index, tried.resets ? 0 : 2) << tried.now.ToString();
    EXPECT_EQ(chest.LastClaim, tried.lastClaim) << "a reset moves only the cursor";
    EXPECT_EQ(chest.NextVideoAvailable, claimed);
  }
}

TEST(ChestReset, ANewChestOffersItsVideoAtOnceAndASpentOneHasNoSlot) {
  Chest chest{.Rewards = {{}, {}}};
  EXPECT_TRUE(IsAdVideoAvailable(chest, DateTime()));
  EXPECT_EQ(CurrentSlot(chest), &chest.Rewards[0]);
  // An index equal to the number of rewards means that all slots are used up.
  chest.Index = 2;
  EXPECT_EQ(CurrentSlot(chest), nullptr);
  chest.Index = -1;
  EXPECT_EQ(CurrentSlot(chest), nullptr);
}

}  // namespace
}  // namespace Tavrin::Lumex
