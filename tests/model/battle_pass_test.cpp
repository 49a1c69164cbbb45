#include "model/battle_pass/battle_pass.h"

#include <gmock/gmock.h>

#include "base/json.h"

namespace Tavrin::Lumex {
namespace {

BattlePassDefinition Season(std::vector<std::int32_t> points) {
  BattlePassDefinition definition{.Id = 4, .DownTime = TimeSpan::FromDays(2), .Duration = TimeSpan::FromDays(28)};
  for (const std::int32_t required : points) {
    definition.StageDefinitions.push_back({.RequiredBattlePassPoints = required});
  }
  return definition;
}

TEST(BattlePassRules, FindTheStageThatThePointsWorkTowards) {
  const BattlePassDefinition season = Season({10, 20, 30});
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{0, 0},  {9, 0},  {10, 1},
                                                                    {29, 1}, {30, 2}, {500, 2}};
  for (const auto& [points, stage] : cases) {
    EXPECT_EQ(BattlePassRules::GetCurrentStageIndex(season, points), stage) << points;
  }
  EXPECT_EQ(BattlePassRules::GetCurrentStageIndex(Season({}), 100), 0);
  EXPECT_EQ(BattlePassRules::GetTotalRequiredPoints(season), 60);
}

TEST(BattlePassRules, RaiseTheLastStagesRequirementWithEachRepeatedClaim) {
  BattlePassDefinition season = Season({10, 20, 30});
  BattlePass pass{.LastRewardClaimedCount = 2};
  bool isLast = true;
  EXPECT_EQ(BattlePassRules::GetRequiredAmount(pass, season, 1, isLast), 30);
  EXPECT_FALSE(isLast);
  // Without the repeat the earlier claims do not count.
  EXPECT_EQ(BattlePassRules::GetRequiredAmount(pass, season, 2, isLast), 60);
  EXPECT_TRUE(isLast);
  season.IsLastRewardClaimableMultipleTimes = true;
  EXPECT_EQ(BattlePassRules::GetRequiredAmount(pass, season, 2, isLast), 120);
  EXPECT_THROW(BattlePassRules::GetRequiredAmount(pass, season, 3, isLast), std::out_of_range);
  EXPECT_THROW(BattlePassRules::GetRequiredAmount(pass, season, -1, isLast), std::out_of_range);
}

TEST(BattlePassRules, PauseThenExpireTheSeasonOnTheClock) {
  const BattlePassDefinition season = Season({10});
  const DateTime start = DateTime::FromDate(2027, 1, 4);
  const TimeSpan offset = TimeSpan::FromSeconds(10);
  const DateTime end = start + TimeSpan::FromDays(30);
  struct Case {
    BattlePassStatus from;
    DateTime now;
    TimeSpan offset;
    BattlePassStatus to;
  };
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
  EXPECT_EQ(BattlePassRules::GetLatestTimePoint(schedule, first), first);
  EXPECT_EQ(BattlePassRules::GetLatestTimePoint(schedule, first - TimeSpan::FromMilliseconds(1)),
            first - TimeSpan::FromDays(30));
  EXPECT_EQ(BattlePassRules::GetLatestTimePoint(schedule, first + TimeSpan::FromDays(75)),
            first + TimeSpan::FromDays(60));
  EXPECT_EQ(BattlePassRules::GetLatestTimePoint({.InitialStartingDate = first}, first + TimeSpan::FromDays(75)), first);

  const BattlePassDefinition season = Season({10, 20});
  BattlePass pass{.IsPremiumPassActive = true,
                  .Stages = {{.ClaimedFree = true}},
                  .Status = BattlePassStatus::Expired,
                  .LastRewardClaimedCount = 3};
  BattlePassRules::ActivateBattlePass(pass, season, schedule, first + TimeSpan::FromDays(31));
  EXPECT_EQ(pass.DefinitionId, Selection<BattlePassDefinition>(4));
  EXPECT_EQ(pass.StartingDate, first + TimeSpan::FromDays(30));
  EXPECT_EQ(pass.Status, BattlePassStatus::Active);
  EXPECT_FALSE(pass.IsPremiumPassActive);
  EXPECT_EQ(pass.LastRewardClaimedCount, 0);
  EXPECT_THAT(pass.Stages, testing::ElementsAre(BattlePassStage{0}, BattlePassStage{1}));

  BattlePassRules::ClearBattlePass(pass, season);
  EXPECT_EQ(pass.Status, BattlePassStatus::Inactive);
  EXPECT_TRUE(pass.Stages.empty());
  EXPECT_EQ(pass.StartingDate, first + TimeSpan::FromDays(30));
}

TEST(BattlePassRules, PriceMissingPointsAtTheStagesRateRoundingHalvesToEven) {
  BattlePassStageDefinition stage{.RequiredBattlePassPoints = 100};
  stage.Price.Amount = 5;
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {{50, 2}, {150, 8}, {100, 5}, {0, 0}, {1, 0}};
  for (const auto& [missing, price] : cases) {
    EXPECT_EQ(BattlePassRules::GetMissingPointsPrice(stage, missing), price) << missing;
  }
  EXPECT_EQ(BattlePassRules::GetMissingPointsPrice({.RequiredBattlePassPoints = 0}, 10), 0);
}

TEST(BattlePassRules, KnowAStageOnlyWhenBothThePassAndItsDefinitionHaveIt) {
  const BattlePassDefinition season = Season({10, 20});
  const BattlePass pass{.Stages = {{0}}};
  EXPECT_TRUE(BattlePassRules::HasStage(pass, season, 0));
  EXPECT_FALSE(BattlePassRules::HasStage(pass, season, 1));
  EXPECT_FALSE(BattlePassRules::HasStage(pass, season, -1));
  EXPECT_FALSE(BattlePassRules::HasStage(pass, Season({}), 0));
}

TEST(BattlePassRules, FindTheFirstStageLeftToClaimOnEitherTrack) {
  BattlePass pass{.Stages = {{0, true, true}, {1, true, false}, {2, false, false}}};
  EXPECT_EQ(BattlePassRules::GetFirstNotClaimedStageIndex(pass), 2);
  pass.IsPremiumPassActive = true;
  EXPECT_EQ(BattlePassRules::GetFirstNotClaimedStageIndex(pass), 1);
  pass.Stages = {{0, true, true}};
  EXPECT_EQ(BattlePassRules::GetFirstNotClaimedStageIndex(pass), 0);
  EXPECT_EQ(BattlePassRules::GetFirstNotClaimedStageIndex(BattlePass{}), 0);
}

TEST(BattlePassRecord, StoresStatusesAsNumbersAndLeavesTheStageLevelOut) {
  const BattlePass pass{.Id = 7, .Stages = {{.DefinitionSlotIndex = 2}}, .Status = BattlePassStatus::Downtime};
  const std::string json = ToJson(pass);
  EXPECT_THAT(json, testing::HasSubstr(R"("Status":2)"));
  EXPECT_THAT(json, testing::Not(testing::HasSubstr("Level")));
  EXPECT_EQ(FromJson<BattlePass>(json), pass);
  EXPECT_EQ(pass.Stages[0].Level(), 3);
}

}  // namespace
}  // namespace Tavrin::Lumex
