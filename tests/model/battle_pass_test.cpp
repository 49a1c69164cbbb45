/*
 * Checks the battle pass rules on plain values: a pass record, its season definition, a schedule
 * and a clock passed in as an argument. The first tests take single rules such as point totals,
 * prices, claims and status changes. The fixture then drives whole updates, where an inactive pass
 * starts or an expired one moves along the chain of next seasons. The last tests cover the reward
 * summary, the speedup offer and the stored form of the record. Season lengths and thresholds are
 * chosen so that many cases fall exactly on a boundary.
 */
#include "model/battle_pass/battle_pass.h"

#include <gmock/gmock.h>

#include "base/json/json.h"

namespace Tavrin::Lumex {
namespace {

// Builds a season with one stage for each entry of points, each entry being that stage's own
// requirement and not a running total. The 28 days of Duration and 2 of DownTime give the 30-day
// span that the clock and speedup tests count on.
BattlePassDefinition Season(std::vector<std::int32_t> points) {
  BattlePassDefinition definition{.Id = 4, .DownTime = TimeSpan::FromDays(2), .Duration = TimeSpan::FromDays(28)};
  for (const std::int32_t required : points) {
    definition.StageDefinitions.push_back({.RequiredBattlePassPoints = required});
  }
  return definition;
}

TEST(BattlePassRules, FindTheStageThatThePointsWorkTowards) {
  const BattlePassDefinition season = Season({10, 20, 30});
  // The requirements add up to 10, 30 and 60. Reaching a sum exactly moves on to the next stage,
  // so 10 points give index 1, while 500 points stay on the last index, 2, and do not run past the
  // list.
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{0, 0},  {9, 0},  {10, 1},
                                                                    {29, 1}, {30, 2}, {500, 2}};
  for (const auto& [points, stage] : cases) {
    EXPECT_EQ(BattlePassRules::GetCurrentStageIndex(season, points), stage) << points;
  }
  // A season without stages also answers 0, so the index alone does not prove that a stage exists.
  EXPECT_EQ(BattlePassRules::GetCurrentStageIndex(Season({}), 100), 0);
  EXPECT_EQ(BattlePassRules::GetTotalRequiredPoints(season), 60);
}

TEST(BattlePassRules, RaiseTheLastStagesRequirementWithEachRepeatedClaim) {
  BattlePassDefinition season = Season({10, 20, 30});
  BattlePass pass{.LastRewardClaimedCount = 2};
  // Starts as true so that the false expected after the first call shows that the rule writes the
  // flag.
  bool isLast = true;
  // The amount is cumulative: 10 + 20 for stage index 1.
  EXPECT_EQ(BattlePassRules::GetRequiredAmount(pass, season, 1, isLast), 30);
  EXPECT_FALSE(isLast);
  // Without the repeat the earlier claims do not count.
  EXPECT_EQ(BattlePassRules::GetRequiredAmount(pass, season, 2, isLast), 60);
  EXPECT_TRUE(isLast);
  season.IsLastRewardClaimableMultipleTimes = true;
  // Two earlier claims each add the last stage's 30 again: 60 + 2 * 30 = 120.
  EXPECT_EQ(BattlePassRules::GetRequiredAmount(pass, season, 2, isLast), 120);
  EXPECT_THROW(BattlePassRules::GetRequiredAmount(pass, season, 3, isLast), std::out_of_range);
  EXPECT_THROW(BattlePassRules::GetRequiredAmount(pass, season, -1, isLast), std::out_of_range);
}

TEST(BattlePassStatus, IsNamedInRefusalsAsDeclaredAndAnUnknownValueAsUnknown) {
  EXPECT_EQ(BattlePassStatusName(BattlePassStatus::Active), "Active");
  EXPECT_EQ(BattlePassStatusName(BattlePassStatus::Inactive), "Inactive");
  EXPECT_EQ(BattlePassStatusName(BattlePassStatus::Downtime), "Downtime");
  EXPECT_EQ(BattlePassStatusName(BattlePassStatus::Expired), "Expired");
  // An enum can hold a number that none of its names cover, for instance one read from a stored
  // record, so the name lookup needs an answer for it.
  EXPECT_EQ(BattlePassStatusName(static_cast<BattlePassStatus>(7)), "Unknown");
}

TEST(BattlePassRules, PauseThenExpireTheSeasonOnTheClock) {
  const BattlePassDefinition season = Season({10});
  const DateTime start = DateTime::FromDate(2027, 1, 4);
  const TimeSpan offset = TimeSpan::FromSeconds(10);
  // The 28 days of Duration plus the 2 of DownTime.
  const DateTime end = start + TimeSpan::FromDays(30);
  struct Case {
    BattlePassStatus from;
    DateTime now;
    TimeSpan offset;
    BattlePassStatus to;
  };
  // Both limits are exclusive: at exactly 28 days the pass is still Active, and at exactly 30
  // still in Downtime. The offset is added to now, so 9 seconds before the end with an offset of
  // 10 counts as 1 second past it. An Inactive pass has no season running and keeps its status
  // whatever the time.
  const std::vector<Case> cases = {
      {BattlePassStatus::Active, start + TimeSpan::FromDays(28), {}, BattlePassStatus::Active},
      {BattlePassStatus::Active, start + TimeSpan::FromDays(29), {}, BattlePassStatus::Downtime},
      {BattlePassStatus::Downtime, end, {}, BattlePassStatus::Downtime},
      {BattlePassStatus::Downtime, end - TimeSpan::FromSeconds(9), offset, BattlePassStatus::Expired},
      // Seen for the first time after the end, it skips the down time.
      {BattlePassStatus::Active, end + TimeSpan::FromDays(1), {}, BattlePassStatus::Expired},
      {BattlePassStatus::Inactive, end + TimeSpan::FromDays(1), {}, BattlePassStatus::Inactive},
  };
  for (const Case& test : cases) {
    BattlePass pass{.StartingDate = start, .Status = test.from};
    BattlePassRules::UpdateStatus(pass, season, test.now, test.offset);
    EXPECT_EQ(pass.Status, test.to) << (test.now - start).TotalHours();
  }
}

TEST(BattlePassRules, StartSeasonsOnTheSchedulesLatestTimePoint) {
  const DateTime first = DateTime::FromDate(2027, 1, 4);
  const BattlePassScheduleDefinition schedule{.InitialStartingDate = first, .Interval = TimeSpan::FromDays(30)};
  // A time point counts from its very first instant. One millisecond before the initial date the
  // answer is a full interval earlier, so the division has to round down and not towards zero.
  EXPECT_EQ(BattlePassRules::GetLatestTimePoint(schedule, first), first);
  EXPECT_EQ(BattlePassRules::GetLatestTimePoint(schedule, first - TimeSpan::FromMilliseconds(1)),
            first - TimeSpan::FromDays(30));
  // 75 days hold two whole intervals of 30, which gives day 60.
  EXPECT_EQ(BattlePassRules::GetLatestTimePoint(schedule, first + TimeSpan::FromDays(75)),
            first + TimeSpan::FromDays(60));
  // Without an interval there is nothing to divide by, and the initial date is the answer.
  EXPECT_EQ(BattlePassRules::GetLatestTimePoint({.InitialStartingDate = first}, first + TimeSpan::FromDays(75)), first);

  const BattlePassDefinition season = Season({10, 20});
  // Filled with leftovers of an earlier season, so that the checks below show activation resetting
  // each of them.
  BattlePass pass{.IsPremiumPassActive = true,
                  .Stages = {{.ClaimedFree = true}},
                  .Status = BattlePassStatus::Expired,
                  .LastRewardClaimedCount = 3};
  BattlePassRules::ActivateBattlePass(pass, season, schedule, first + TimeSpan::FromDays(31));
  EXPECT_EQ(pass.DefinitionId, Selection<BattlePassDefinition>(4));
  // The season starts on the schedule's point at day 30, not at the moment of activation on day
  // 31, so a late start does not lengthen it.
  EXPECT_EQ(pass.StartingDate, first + TimeSpan::FromDays(30));
  EXPECT_EQ(pass.Status, BattlePassStatus::Active);
  EXPECT_FALSE(pass.IsPremiumPassActive);
  EXPECT_EQ(pass.LastRewardClaimedCount, 0);
  // The stages are built anew from the definition's two entries, and the old claim is gone.
  EXPECT_THAT(pass.Stages, testing::ElementsAre(BattlePassStage{0}, BattlePassStage{1}));

  // Clearing empties the stages and makes the pass Inactive but keeps the starting date.
  BattlePassRules::ClearBattlePass(pass, season);
  EXPECT_EQ(pass.Status, BattlePassStatus::Inactive);
  EXPECT_TRUE(pass.Stages.empty());
  EXPECT_EQ(pass.StartingDate, first + TimeSpan::FromDays(30));
}

TEST(BattlePassRules, PriceMissingPointsAtTheStagesRateRoundingHalvesToEven) {
  BattlePassStageDefinition stage{.RequiredBattlePassPoints = 100};
  stage.Price.Amount = 5;
  // The price is missing * 5 / 100: 50 points cost 2.5, which rounds to 2, and 150 cost 7.5, which
  // rounds to 8. Rounding halves up would charge 3 for the first.
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{50, 2}, {150, 8}, {100, 5}, {0, 0}, {1, 0}};
  for (const auto& [missing, price] : cases) {
    EXPECT_EQ(BattlePassRules::GetMissingPointsPrice(stage, missing), price) << missing;
  }
  // A stage that requires no points has no rate, so the price is 0 instead of a division by zero.
  EXPECT_EQ(BattlePassRules::GetMissingPointsPrice({.RequiredBattlePassPoints = 0}, 10), 0);
}

TEST(BattlePassRules, KnowAStageOnlyWhenBothThePassAndItsDefinitionHaveIt) {
  const BattlePassDefinition season = Season({10, 20});
  // The pass has one stage and the season two, so index 1 fails on the pass's side; the empty
  // season in the last check fails on the definition's side.
  const BattlePass pass{.Stages = {{0}}};
  EXPECT_TRUE(BattlePassRules::HasStage(pass, season, 0));
  EXPECT_FALSE(BattlePassRules::HasStage(pass, season, 1));
  EXPECT_FALSE(BattlePassRules::HasStage(pass, season, -1));
  EXPECT_FALSE(BattlePassRules::HasStage(pass, Season({}), 0));
}

TEST(BattlePassRules, FindTheFirstStageLeftToClaimOnEitherTrack) {
  // Stage 1 has its free reward claimed but not its premium one, so it is finished only while the
  // premium pass is off. Turning that on moves the answer back from 2 to 1.
  BattlePass pass{.Stages = {{0, true, true}, {1, true, false}, {2, false, false}}};
  EXPECT_EQ(BattlePassRules::GetFirstNotClaimedStageIndex(pass), 2);
  pass.IsPremiumPassActive = true;
  EXPECT_EQ(BattlePassRules::GetFirstNotClaimedStageIndex(pass), 1);
  pass.Stages = {{0, true, true}};
  // With everything claimed the answer is 0, the same as for a pass without stages, so callers
  // cannot read 0 as proof that something is left to claim.
  EXPECT_EQ(BattlePassRules::GetFirstNotClaimedStageIndex(pass), 0);
  EXPECT_EQ(BattlePassRules::GetFirstNotClaimedStageIndex(BattlePass{}), 0);
}

TEST(BattlePassRules, MeetARequirementByLevelOrElseByTheLastMapsName) {
  struct Case {
    BattlePassRequirement Requirement;
    std::int32_t Level;
    std::string_view LastMap;
    bool Met;
  };
  // A RequiredInt of -1 turns the level test off, which is why level 30 does not help against a
  // map that differs. With both set, either one is enough: level 4 misses 5, but the map Ohio
  // still meets the requirement.
  const std::vector<Case> cases = {
      {{.RequiredInt = 0}, 1, "", true},
      {{.RequiredInt = 5}, 4, "", false},
      {{.RequiredInt = 5}, 5, "", true},
      {{.RequiredInt = 5, .RequiredString = "Ohio"}, 4, "Ohio", true},
      {{.RequiredInt = -1, .RequiredString = "Ohio"}, 30, "California", false},
      {{.RequiredInt = -1, .RequiredString = "Ohio"}, 1, "Ohio", true},
      // Both tests off: never met.
      {{.RequiredInt = -1, .RequiredString = "  "}, 30, "  ", false},
      {{.RequiredInt = -1}, 30, "", false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(BattlePassRules::IsRequirementSatisfied(each.Requirement, each.Level, each.LastMap), each.Met)
        << each.Requirement.RequiredInt << " '" << each.Requirement.RequiredString << "' at " << each.Level;
  }
}

// Three seasons in a ring, 4 to 5 to 6 and back to 4, each needing a level equal to its Id. The
// pass begins on season 4, Inactive but carrying a claim, a premium flag and a claim count, so a
// test can tell a real restart from a change of status alone.
class BattlePassSeasons : public testing::Test {
 protected:
  BattlePassSeasons() {
    for (const Id id : {4, 5, 6}) {
      BattlePassDefinition season = Season({10, 20});
      season.Id = id;
      season.NextBattlePassDefinition = id == 6 ? 4 : id + 1;
      season.Requirement.RequiredInt = static_cast<std::int32_t>(id);
      definitions.Put(season);
    }
    pass.DefinitionId = 4;
    // The stages must exist before the next line can mark the first one claimed.
    BattlePassRules::CreateStages(pass, *Definition(4));
    pass.Stages[0].ClaimedFree = true;
  }

  const BattlePassDefinition* Definition(Id id) const { return definitions.Find<BattlePassDefinition>(id); }
  // Looks the definition up again on each call, because a renewal changes the pass's DefinitionId.
  // The result is dereferenced unchecked, so the pass must point at a season that is in
  // definitions.
  bool Update(std::int32_t level, bool reloadExpired) {
    return BattlePassRules::UpdateBattlePass(
        pass, *Definition(pass.DefinitionId.DefinitionId), schedule, definitions,
        [level](const BattlePassRequirement& requirement) { return level >= requirement.RequiredInt; }, now,
        reloadExpired);
  }

  DefinitionSet definitions;
  // Declared ahead of schedule and now, whose initializers read it; members are initialized in
  // declaration order.
  const DateTime start = DateTime::FromDate(2027, 1, 4);
  const BattlePassScheduleDefinition schedule{
      .Id = 1, .InitialStartingDate = start, .Interval = TimeSpan::FromDays(30)};
  DateTime now = start + TimeSpan::FromDays(45);
  BattlePass pass{.IsPremiumPassActive = true, .Status = BattlePassStatus::Inactive, .LastRewardClaimedCount = 3};
};

TEST_F(BattlePassSeasons, StartAnInactivePassOnceItsRequirementIsMet) {
  EXPECT_FALSE(Update(3, true));
  EXPECT_EQ(pass.Status, BattlePassStatus::Inactive);
  // reloadExpired matters only to an expired pass, so false does not hold back this start.
  EXPECT_TRUE(Update(4, false));
  EXPECT_EQ(pass.Status, BattlePassStatus::Active);
  // Day 45 lies in the interval that began on day 30.
  EXPECT_EQ(pass.StartingDate, start + TimeSpan::FromDays(30));
  EXPECT_FALSE(pass.IsPremiumPassActive);
  EXPECT_EQ(pass.LastRewardClaimedCount, 0);
  EXPECT_THAT(pass.Stages, testing::ElementsAre(BattlePassStage{0}, BattlePassStage{1}));
  // Running, it is left alone.
  EXPECT_FALSE(Update(30, true));
}

TEST_F(BattlePassSeasons, RenewAnExpiredPassOnlyWhenAskedToAndAtMostTwoSeasonsAhead) {
  struct Case {
    std::int32_t Level;
    Id Definition;
    BattlePassStatus Status;
    std::size_t Stages;
  };
  // From season 4, level 5 meets season 5. Level 6 meets both 5 and 6 and still gets the nearer
  // one. Level 4 meets neither, so the pass waits on season 5, Inactive and with its stages
  // emptied.
  for (const Case& each : {Case{5, 5, BattlePassStatus::Active, 2}, Case{6, 5, BattlePassStatus::Active, 2},
                           Case{4, 5, BattlePassStatus::Inactive, 0}}) {
    pass.DefinitionId = 4;
    pass.Status = BattlePassStatus::Expired;
    EXPECT_FALSE(Update(each.Level, false));
    EXPECT_EQ(pass.Status, BattlePassStatus::Expired);
    EXPECT_TRUE(Update(each.Level, true)) << each.Level;
    EXPECT_EQ(pass.Status, each.Status) << each.Level;
    EXPECT_EQ(pass.Stages.size(), each.Stages) << each.Level;
  }
  // Level 6 meets only the second next season, which it skips to.
  pass.DefinitionId = 4;
  pass.Status = BattlePassStatus::Expired;
  // Stores a changed copy of season 5 under the same Id, because Definition hands out a pointer to
  // const.
  definitions.Put([&] {
    BattlePassDefinition hard = *Definition(5);
    hard.Requirement.RequiredInt = 9;
    return hard;
  }());
  EXPECT_TRUE(Update(6, true));
  EXPECT_EQ(pass.DefinitionId, Selection<BattlePassDefinition>(6));
  // A next season that the definitions lack leaves the pass expired.
  definitions.Put([&] {
    BattlePassDefinition broken = *Definition(6);
    broken.NextBattlePassDefinition = 99;
    return broken;
  }());
  // The pass is on season 6 now, whose next is 99. Level 30 would meet each stored season, so only
  // the failed lookup can stop the renewal.
  pass.Status = BattlePassStatus::Expired;
  EXPECT_FALSE(Update(30, true));
  EXPECT_EQ(pass.Status, BattlePassStatus::Expired);
}

TEST(BattlePassRules, SumASeasonsRewardsByNameInTheOrderTheyFirstAppear) {
  DefinitionSet definitions;
  // Gems are stored before Coins, while the result below lists Coins first: the order comes from
  // the stages, not from the definitions.
  for (const auto& [id, name] : {std::pair{Id{9}, "Gems"}, std::pair{Id{10}, "Coins"}}) {
    CurrencyDefinition currency;
    currency.Id = id;
    currency.Name = name;
    currency.Asset2DKey.Asset2DKey = std::string("Icon_") + name;
    definitions.Put(currency);
  }
  definitions.Put(
      RewardTableDefinition{.Id = 3, .Name = "Pouch", .RewardInfo = {.Name = "Pouch", .Asset2DKey = "Icon_Pouch"}});
  // Makes a track reward with a single currency row. Min and Max differ so that the total shows
  // which one is summed.
  const auto currency = [](Id id, std::int32_t max) {
    BattlePassStageReward track;
    RewardRowDefinition row{.Min = 1, .Max = max, .Probability = 1};
    row.Reference.Type = CurrencyRewardType;
    row.Reference.SetDefinition(id);
    track.RewardDefinition.RewardRowDefinitions = {row};
    return track;
  };
  // A selection reward names a reward table instead of a currency, and counts as one piece each
  // time it appears.
  BattlePassStageReward pouch{.IsSelectionReward = true, .SelectionRewardDefinition = 3};
  BattlePassDefinition season = Season({10, 10, 10});
  season.StageDefinitions[0].FreeReward = currency(10, 100);
  season.StageDefinitions[0].PaidReward = currency(9, 5);
  season.StageDefinitions[1].FreeReward = pouch;
  season.StageDefinitions[1].PaidReward = currency(10, 50);
  season.StageDefinitions[2].FreeReward = pouch;
  // Within a stage the free track is read before the paid one. Coins add up their Max values, 100
  // + 50 = 150, the pouch appears on two stages, and the third stage's unset paid reward adds no
  // entry.
  EXPECT_THAT(BattlePassRules::GetAllRewardsList(season, definitions),
              testing::ElementsAre(BattlePassRewardSummary{"Coins", "Icon_Coins", 150},
                                   BattlePassRewardSummary{"Gems", "Icon_Gems", 5},
                                   BattlePassRewardSummary{"Pouch", "Icon_Pouch", 2}));
}

TEST(BattlePassRules, OfferTheSpeedupLateInTheSeasonNearTheEndOfTheTrack) {
  const BattlePassDefinition season = Season({10, 10, 10, 10, 10});
  const DateTime start = DateTime::FromDate(2027, 1, 4);
  const BattlePass pass{.StartingDate = start};
  const BattlePassSpeedupDefinition speedup{.StageUnlockedLimit = 3,
                                            .DialogStagesRemainingShowThreshold = 2,
                                            .DialogSeasonProgressShowThreshold = 0.5F,
                                            .DialogRecurrenceThreshold = TimeSpan::FromDays(1)};
  // Day 15 is exactly half of the 30 days that Duration and DownTime make together, and meets the
  // 0.5 threshold. Measured against Duration alone, the check one second earlier would still pass.
  const DateTime late = start + TimeSpan::FromDays(15);
  const std::int64_t longAgo = 0;
  // Stage index 3 of 5 leaves two stages, just within the threshold; index 2 leaves three.
  EXPECT_TRUE(BattlePassRules::CanShowSpeedupDialog(pass, season, speedup, late, 3, longAgo, false));
  // Too far from the end, too early in the season, shown too recently, or the level reached early.
  EXPECT_FALSE(BattlePassRules::CanShowSpeedupDialog(pass, season, speedup, late, 2, longAgo, false));
  EXPECT_FALSE(
      BattlePassRules::CanShowSpeedupDialog(pass, season, speedup, late - TimeSpan::FromSeconds(1), 3, longAgo, false));
  // Shown 23 hours before, less than the one-day recurrence.
  const std::int64_t shown = (late - TimeSpan::FromHours(23)).Ticks();
  EXPECT_FALSE(BattlePassRules::CanShowSpeedupDialog(pass, season, speedup, late, 3, shown, false));
  EXPECT_FALSE(BattlePassRules::CanShowSpeedupDialog(pass, season, speedup, late, 3, longAgo, true));
  BattlePass used = pass;
  // One speedup already used on this pass is enough to withhold the dialog.
  used.SpeedupsUsedCount = 1;
  EXPECT_FALSE(BattlePassRules::CanShowSpeedupDialog(used, season, speedup, late, 3, longAgo, false));

  // The last argument must stay below StageUnlockedLimit, so 2 passes and 3 does not. A first
  // argument of 0 refuses by itself.
  EXPECT_TRUE(BattlePassRules::IsSpeedupAvailable(speedup, 1, 2));
  EXPECT_FALSE(BattlePassRules::IsSpeedupAvailable(speedup, 1, 3));
  EXPECT_FALSE(BattlePassRules::IsSpeedupAvailable(speedup, 0, 0));
}

TEST(BattlePassRecord, StoresStatusesAsNumbersAndLeavesTheStageLevelOut) {
  const BattlePass pass{.Id = 7, .Stages = {{.DefinitionSlotIndex = 2}}, .Status = BattlePassStatus::Downtime};
  const std::string json = ToJson(pass);
  // Statuses are saved as numbers, so renumbering the enum would change the meaning of stored
  // passes.
  EXPECT_THAT(json, testing::HasSubstr(R"("Status":2)"));
  EXPECT_THAT(json, testing::Not(testing::HasSubstr("Level")));
  EXPECT_EQ(FromJson<BattlePass>(json), pass);
  // The level is worked out as the slot index plus one, which is why it need not be stored.
  EXPECT_EQ(pass.Stages[0].Level(), 3);
}

}  // namespace
}  // namespace Tavrin::Lumex
