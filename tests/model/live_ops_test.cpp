// The rules of live-ops events: occurrences and periods, the stage ladder, reward scaling and quest deliveries.
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "model/live_ops/live_ops_rules.h"

namespace Tavrin::Lumex {
namespace {

using namespace LiveOpsEventExtension;
using namespace LiveOpsQuestExtension;

// Builds schedule 1 for event 2, the ids that the fixtures below link by. By default the periods
// take 1 + 3 + 1 = 5 days from an occurrence's start.
LiveOpsEventScheduleDefinition Schedule(DateTime start, std::optional<LiveOpsEventRepetitionDefinition> repetition,
                                        double announced = 1, double active = 3, double ended = 1) {
  LiveOpsEventScheduleDefinition schedule;
  schedule.Id = 1;
  schedule.EventStartDate = start;
  schedule.LiveOpsEventDefinition = 2;
  schedule.RepetitionDefinition = repetition;
  // Listed out of their order in time, so the rules have to find a period by its status and not by
  // its position.
  schedule.LiveOpsEventStates = {{LiveOpsEventStatus::Ended, TimeSpan::FromDays(ended)},
                                 {LiveOpsEventStatus::Announced, TimeSpan::FromDays(announced)},
                                 {LiveOpsEventStatus::Active, TimeSpan::FromDays(active)}};
  return schedule;
}

// The result is the latest start that isn't after the given time, found by stepping from the first
// start.
TEST(LiveOpsOccurrence, RollsForwardByWholeRepetitionsWithTheCalendarRule) {
  using R = LiveOpsRepetitionType;
  struct Case {
    DateTime Start;
    std::optional<LiveOpsEventRepetitionDefinition> Repetition;
    DateTime Now;
    DateTime Expected;
  };
  const DateTime march = DateTime::FromDate(2025, 3, 1);
  // Two weeks from 1 March give the 15th and the 29th, and a start counts from its own moment, so
  // the 28th still yields the 15th. Months step from the previous result: 31 January becomes 28
  // February, then 28 March, and the lost days don't come back. In the same way 29 February 2024
  // ends on 28 February 2028, although 2028 is a leap year.
  for (const Case& row : {
           Case{march, {{1, R::Day}}, DateTime::FromDate(2025, 3, 10, 12), DateTime::FromDate(2025, 3, 10)},
           Case{march, {{2, R::Week}}, DateTime::FromDate(2025, 3, 28), DateTime::FromDate(2025, 3, 15)},
           Case{march, {{2, R::Week}}, DateTime::FromDate(2025, 3, 29), DateTime::FromDate(2025, 3, 29)},
           Case{DateTime::FromDate(2025, 1, 31),
                {{1, R::Month}},
                DateTime::FromDate(2025, 3, 30),
                DateTime::FromDate(2025, 3, 28)},
           Case{DateTime::FromDate(2024, 2, 29),
                {{1, R::Year}},
                DateTime::FromDate(2028, 3, 1),
                DateTime::FromDate(2028, 2, 28)},
           // Not started yet: the smallest date; without repetition the first start whatever the time.
           Case{march, {{1, R::Day}}, DateTime::FromDate(2025, 2, 1), DateTime::MinValue()},
           Case{march, std::nullopt, DateTime::FromDate(2030, 1, 1), march},
           // An interval of 0 has no step forward: the walk stops at the first start.
           Case{march, {{0, R::Day}}, DateTime::FromDate(2030, 1, 1), march},
           Case{march, {{0, R::Month}}, DateTime::FromDate(2030, 1, 1), march},
           Case{march, {{-3, R::Week}}, DateTime::FromDate(2030, 1, 1), march},
       }) {
    EXPECT_EQ(CalculateLatestValidStartDate(Schedule(row.Start, row.Repetition), row.Now), row.Expected)
        << row.Now.ToString();
  }
}

class LiveOpsPeriods : public testing::Test {
 protected:
  LiveOpsPeriods() {
    // Repeats every seven days, since the value-initialised type counts days. The periods fill
    // five of them, which leaves two days without a status before the next occurrence.
    definitions.Put(Schedule(DateTime::FromDate(2025, 3, 1), LiveOpsEventRepetitionDefinition{7, {}}));
    event.ScheduleDefinition = 1;
  }
  DefinitionSet definitions;
  LiveOpsEvent event;
};

TEST_F(LiveOpsPeriods, EachEndBelongsToItsPeriodAndTheNextOccurrenceTakesOver) {
  // The second occurrence, one repetition after 1 March, so the cases also cover the step forward.
  const DateTime start = DateTime::FromDate(2025, 3, 8);
  struct Case {
    DateTime Now;
    LiveOpsEventStatus Status;
    TimeSpan Left;
  };
  const TimeSpan tick = TimeSpan::FromTicks(1);
  // A period includes its end: exactly one day in, the event is still announced with nothing left,
  // and a tick later it is active with three days less that tick. Day 4.5 is halfway through the
  // last period, day 6 falls in the gap. At the start itself the new occurrence already counts,
  // with its full first day ahead.
  for (const Case& row : {
           Case{start + TimeSpan::FromDays(1), LiveOpsEventStatus::Announced, {}},
           Case{start + TimeSpan::FromDays(1) + tick, LiveOpsEventStatus::Active, TimeSpan::FromDays(3) - tick},
           Case{start + TimeSpan::FromDays(4.5), LiveOpsEventStatus::Ended, TimeSpan::FromDays(0.5)},
           Case{start + TimeSpan::FromDays(6), LiveOpsEventStatus::None, {}},
           Case{start, LiveOpsEventStatus::Announced, TimeSpan::FromDays(1)},
       }) {
    const EventStateData state = GetLiveOpsEventStateData(event, definitions, row.Now);
    EXPECT_EQ(state.Status, row.Status) << row.Now.ToString();
    EXPECT_EQ(state.TimeLeft, row.Left) << row.Now.ToString();
  }
  // An event whose schedule is unknown has no status; it doesn't throw, unlike the malformed
  // schedules in the next test.
  event.ScheduleDefinition = 99;
  EXPECT_EQ(GetLiveOpsEventStateData(event, definitions, start).Status, LiveOpsEventStatus::None);
}

TEST_F(LiveOpsPeriods, AScheduleWithoutAPeriodOrWithOneTwiceIsAnError) {
  auto schedule = Schedule(DateTime::FromDate(2025, 3, 1), std::nullopt);
  // Takes away the last entry, Active. Putting the schedule again under id 1 replaces the
  // fixture's, so the event needs no change.
  schedule.LiveOpsEventStates.pop_back();
  definitions.Put(schedule);
  EXPECT_THROW(GetLiveOpsEventStateData(event, definitions, DateTime::FromDate(2025, 3, 3)), std::invalid_argument);
  // Ended is now listed twice, so its duration has no single answer.
  schedule.LiveOpsEventStates.push_back(schedule.LiveOpsEventStates.front());
  definitions.Put(schedule);
  EXPECT_THROW(GetStateDuration(event, definitions, LiveOpsEventStatus::Ended, DateTime::FromDate(2025, 3, 3)),
               std::invalid_argument);
}

// Keeps the stages in the caller's order, so a test can hand them over unsorted. Id 2 is the event
// that Schedule() refers to.
LiveOpsEventDefinition Ladder(std::vector<std::pair<std::int32_t, std::int32_t>> indexAndTarget) {
  LiveOpsEventDefinition definition;
  definition.Id = 2;
  for (const auto& [index, target] : indexAndTarget) {
    definition.Stages.push_back({.Index = index, .Target = target});
  }
  return definition;
}

TEST(LiveOpsLadder, TheStageInProgressIsTheFirstNotReachedInIndexOrder) {
  // In index order the targets are 10, 20 and 30, which accumulate to 10, 30 and 60.
  const auto ladder = Ladder({{2, 30}, {0, 10}, {1, 20}});
  struct Case {
    std::int64_t Progress;
    std::int32_t Stage;
    std::int64_t Accumulated;
  };
  // Reaching a target exactly moves on: 10 puts stage 1 in progress, with 30 as the next sum. Past
  // the end the last stage stays in progress, so 60 and 500 both give stage 2.
  for (const Case& row : {Case{0, 0, 10}, Case{10, 1, 30}, Case{59, 2, 60}, Case{60, 2, 60}, Case{500, 2, 60}}) {
    const LiveOpsStageData data = GetCurrentStageInProgress(ladder, row.Progress);
    EXPECT_EQ(data.CurrentStageInProgress, row.Stage) << row.Progress;
    EXPECT_EQ(data.AccumulatedTargets, row.Accumulated) << row.Progress;
  }
  EXPECT_EQ(GetCurrentStageInProgress(Ladder({}), 5).AccumulatedTargets, 0);
  // A stage is claimable once the progress reaches the sum up to it: stage 1 needs 10 + 20, not
  // its own 20.
  EXPECT_FALSE(IsClaimable(ladder, 1, 29));
  EXPECT_TRUE(IsClaimable(ladder, 1, 30));
  EXPECT_TRUE(IsClaimable(ladder, 0, 60));
  // An index outside the ladder throws whatever the progress, so callers need a valid stage first.
  EXPECT_THROW(IsClaimable(ladder, 3, 1000), std::out_of_range);
  EXPECT_THROW(IsClaimable(ladder, -1, 1000), std::out_of_range);

  LiveOpsEvent event;
  // A record of a stage isn't yet a claim; its flag decides. With two records for one stage, a
  // claimed one after an unclaimed one is enough.
  event.Stages = {{.Stage = 1, .Claimed = false}};
  EXPECT_FALSE(IsStageClaimed(event, 1));
  event.Stages.push_back({.Stage = 1, .Claimed = true});
  EXPECT_TRUE(IsStageClaimed(event, 1));
}

// Links the definitions that scaling walks through: the event names schedule 1, that names event
// definition 2, and that names scaling 5. If one of these ids changes, the others have to follow.
class LiveOpsScaling : public testing::Test {
 protected:
  LiveOpsScaling() {
    definitions.Put(Schedule(DateTime::FromDate(2025, 3, 1), std::nullopt));
    auto definition = Ladder({{0, 10}});
    definition.RewardScalingDefinition = 5;
    definitions.Put(definition);
    LiveOpsRewardScalingDefinition scaling{.Id = 5, .Name = "Scaling"};
    // The windows overlap from level 5 to 10, to show that the order of the list decides there.
    scaling.Multipliers = {
        {.PlayerLevelMin = 1, .PlayerLevelMax = 10, .Multipliers = {{.Currency = 1, .Multiplier = 1.5F}}},
        {.PlayerLevelMin = 5, .PlayerLevelMax = 20, .Multipliers = {{.Currency = 1, .Multiplier = 3}}}};
    definitions.Put(scaling);
    definitions.Put(TrainRarityDefinition{.Id = 1, .Name = "Rare"});
    // Of the three trains, all of one rarity, 300 drops from crates and 301 is on another map,
    // which leaves 302 as the replacement.
    for (const auto& [id, map, rate] : {std::tuple{300, 1, 0.5F}, std::tuple{301, 2, 0.0F}, std::tuple{302, 1, 0.0F}}) {
      TrainDefinition train;
      train.Id = id;
      train.RarityDefinitionId = 1;
      train.MapDefinitionId = map;
      train.DropRateFromCrate = rate;
      definitions.Put(train);
    }
    event.ScheduleDefinition = 1;
    event.PlayerLevel = 3;
    event.Map = Selection<MapDefinition>(1);
  }

  // Makes a reward of identical rows. The video flag and the name "Authored" act as markers: a
  // rebuilt reward loses the name, one handed back unchanged keeps both.
  static LiveOpsEventStageRewardDefinition Reward(std::string type, Id id, std::int32_t low, std::int32_t high,
                                                  int rows = 1) {
    LiveOpsEventStageRewardDefinition reward{.HasVideo = true};
    for (int row = 0; row < rows; ++row) {
      RewardRowDefinition each{.Min = low, .Max = high, .Probability = 1};
      each.Reference.Type = type;
      each.Reference.SetDefinition(id);
      reward.RewardDefinition.RewardRowDefinitions.push_back(each);
    }
    reward.RewardDefinition.Name = "Authored";
    return reward;
  }

  DefinitionSet definitions;
  LiveOpsEvent event;
};

TEST_F(LiveOpsScaling, CurrencyRowsScaleByTheFirstWindowOfTheEventsLevel) {
  // Level 3 takes the factor 1.5: 15 becomes 22.5 and 25 becomes 37.5, both cut to whole numbers.
  // The three rows become one, without their amounts being added up.
  const auto scaled = GetScaledStageRewardData(event, Reward("Currency", 1, 15, 25, 3), definitions);
  ASSERT_EQ(scaled.RewardDefinition.RewardRowDefinitions.size(), 1);
  EXPECT_EQ(scaled.RewardDefinition.RewardRowDefinitions[0].Min, 22);
  EXPECT_EQ(scaled.RewardDefinition.RewardRowDefinitions[0].Max, 37);
  EXPECT_TRUE(scaled.HasVideo);
  EXPECT_TRUE(scaled.RewardDefinition.Name.empty());
  event.PlayerLevel = 7;  // both windows hold it: the first wins
  EXPECT_EQ(GetScaledStageRewardData(event, Reward("Currency", 1, 10, 10), definitions)
                .RewardDefinition.RewardRowDefinitions[0]
                .Min,
            15);
  // No window holds level 30, so the reward comes back as authored, with its three rows.
  event.PlayerLevel = 30;
  EXPECT_EQ(GetScaledStageRewardData(event, Reward("Currency", 1, 15, 25, 3), definitions)
                .RewardDefinition.RewardRowDefinitions.size(),
            3);
  // The window fits, but it has no multiplier for currency 2, so the amount stays 15.
  event.PlayerLevel = 3;
  EXPECT_EQ(GetScaledStageRewardData(event, Reward("Currency", 2, 15, 25), definitions)
                .RewardDefinition.RewardRowDefinitions[0]
                .Min,
            15);
}

TEST_F(LiveOpsScaling, ATrainBecomesTheFirstOfItsRarityOnTheEventsMapThatNoCrateDrops) {
  // Train 300 supplies the rarity to look for. The replacement also loses its video, unlike a
  // scaled currency reward.
  const auto scaled = GetScaledStageRewardData(event, Reward("Train", 300, 1, 1), definitions);
  ASSERT_EQ(scaled.RewardDefinition.RewardRowDefinitions.size(), 1);
  EXPECT_EQ(scaled.RewardDefinition.RewardRowDefinitions[0].Reference.DefinitionId, 302);
  EXPECT_FALSE(scaled.HasVideo);
  // A train that can't be found leaves no rarity to search by, so the authored reward is kept; the
  // same happens below when the event has no map.
  for (const Id missing : {Id(999), Id(0)}) {
    const auto kept = GetScaledStageRewardData(event, Reward("Train", missing, 1, 1), definitions);
    EXPECT_TRUE(kept.HasVideo);
    EXPECT_EQ(kept.RewardDefinition.Name, "Authored");
  }
  event.Map.reset();
  EXPECT_EQ(GetScaledStageRewardData(event, Reward("Train", 300, 1, 1), definitions).RewardDefinition.Name, "Authored");
}

TEST(LiveOpsQuest, DeliveriesCountFromTheEndOfTheirTripAndFoldIntoTheProgress) {
  const DateTime now = DateTime::FromDate(2025, 3, 1, 12);
  LiveOpsEventQuest quest;
  quest.CurrentProgress = 10;
  quest.GeneratedTarget = 32;
  // Stores the trip under its train, so a second trip of the same train would replace the first.
  const auto trip = [&](Id train, std::int32_t amount, DateTime stop, bool claimable) {
    Assignment assignment{.TrainId = train, .RewardTable = MakeCurrencyReward(3, "", amount), .IsClaimable = claimable};
    assignment.TimerData.StopJourneyTime = stop;
    quest.Assignment.insert_or_assign(train, assignment);
  };
  trip(1, 5, now, false);
  trip(2, 7, now + TimeSpan::FromSeconds(1), false);
  trip(3, 3, now - TimeSpan::FromDays(1), true);
  // Trip 1 stops at this very moment and counts: 10 + 5 = 15. Trip 2 is incoming, and trip 3 is in
  // neither sum because it is claimable, although it ended a day ago.
  EXPECT_EQ(GetCurrentTaskProgress(quest, now), 15);
  EXPECT_EQ(GetCurrentTaskIncoming(quest, now), 7);
  EXPECT_FALSE(IsCurrentTaskFinished(quest, now));
  // Moves the 5 into the stored progress and removes trip 1 in the same step. Doing one without
  // the other would count the cargo twice or lose it.
  UpdateProgress(quest, now);
  EXPECT_EQ(quest.CurrentProgress, 15);
  EXPECT_EQ(GetCurrentTaskProgress(quest, now), 15);
  EXPECT_FALSE(quest.Assignment.contains(1));
  EXPECT_EQ(quest.Assignment.size(), 2);
  // A second later trip 2 has arrived as well, and 15 + 7 = 22 meets the target exactly, without
  // another update.
  quest.GeneratedTarget = 22;
  EXPECT_TRUE(IsCurrentTaskFinished(quest, now + TimeSpan::FromSeconds(1)));
}

TEST(LiveOpsQuest, PaysTheRatioOfItsTargetTruncatedAndTravelsWithoutItsDerivedMembers) {
  DefinitionSet definitions;
  LiveOpsEventQuestDefinition definition{.Id = 4, .Name = "Quest", .TimeToComplete = TimeSpan::FromMinutes(2)};
  definition.ResourceDefinitions = {{.Id = 7, .RequiredCurrency = 3, .RewardCurrency = 1, .RewardRatio = 0.5F}};
  definitions.Put(definition);
  LiveOpsEventQuest quest{.Id = 9, .ResourceDefinitionId = 7, .Definition = 4, .GeneratedTarget = 25};
  const RewardTable reward = GetRewardTable(quest, definitions);
  ASSERT_EQ(reward.Rewards.size(), 1);
  // 25 × 0.5 = 12.5, cut to 12 and paid in the reward currency 1. The task's own table below names
  // the required currency 3 instead.
  EXPECT_EQ(reward.Rewards[0].Amount, 12);
  EXPECT_EQ(reward.Rewards[0].Reference.DefinitionId, 1);
  EXPECT_EQ(GetTaskRewardTable(quest, definitions, 20).Rewards[0].Reference.DefinitionId, 3);
  EXPECT_EQ(GetDestinationTimer(quest, definitions).SumTime, 120);
  EXPECT_EQ(GetDestinationTimer(quest, definitions).StopDestinationTime(), -120);
  // The definition lists resource 7 alone. The lookup answers null for 8, but the reward can't be
  // worked out without it and throws.
  quest.ResourceDefinitionId = 8;
  EXPECT_EQ(GetQuestResourceDefinition(quest, definitions), nullptr);
  EXPECT_THROW(GetRewardTable(quest, definitions), std::runtime_error);

  const JsonValue json = ToJsonValue(quest);
  EXPECT_FALSE(json.as_object().contains("DestinationType"));
  JsonValue withDerived = json;
  // A derived member is left out when writing and ignored when reading, so a text that carries it
  // still gives the same quest.
  withDerived.as_object()["DestinationType"] = "Mine";
  EXPECT_EQ(FromJsonValue<LiveOpsEventQuest>(withDerived), quest);
  EXPECT_FALSE(ToJsonValue(LiveOpsEventStageDefinition{.Index = 2}).as_object().contains("Level"));
  // Levels count from 1 and indices from 0, so index 2 is level 3.
  EXPECT_EQ(LiveOpsEventStageDefinition{.Index = 2}.Level(), 3);
}

TEST(LiveOpsAnalytics, TheStageClaimWritesItsVideoFlagAsText) {
  LiveOpsEventClaimStageAnalyticsEvent claim;
  claim.IsVideo = true;
  claim.StageIndex = 2;
  const auto internal = claim.ToInternalEvent();
  ASSERT_TRUE(internal);
  EXPECT_EQ(internal->Subcategory, "LiveOps");
  EXPECT_EQ(internal->Action, "ClaimStage");
  EXPECT_EQ(internal->V3, 2);
  EXPECT_EQ(internal->S3, "true");
  // The quest claim leaves this text empty instead of writing "false".
  EXPECT_TRUE(LiveOpsQuestClaimAnalyticsEvent().ToInternalEvent()->S3.empty());
}

}  // namespace
}  // namespace Tavrin::Lumex
