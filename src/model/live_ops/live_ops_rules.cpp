/*
 * Works out a live event's current period, its stage ladder, its scaled rewards and its quests'
 * progress from stored records, authored definitions and a time the caller passes in. The latest
 * occurrence's start is found first, and the period ends are stacked on it to tell which period
 * holds. Stage checks add up targets in ladder order, and reward scaling falls back to the
 * authored reward when it fails. Quest functions sort trips into arrived and travelling by the
 * same time; UpdateProgress is the one function here that changes a record.
 */
#include "model/live_ops/live_ops_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "framework/services/log_manager.h"
#include "model/common/bounded.h"
#include "model/live_ops/live_ops.h"

namespace Tavrin::Lumex {

std::string_view NameOf(LiveOpsEventStatus status) {
  switch (status) {
    case LiveOpsEventStatus::Announced:
      return "Announced";
    case LiveOpsEventStatus::Active:
      return "Active";
    case LiveOpsEventStatus::Ended:
      return "Ended";
    case LiveOpsEventStatus::None:
      break;
  }
  return "None";
}

namespace {

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Months run from 1 to 12; any other month makes `at` throw.
int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days.at(static_cast<std::size_t>(month - 1));
}

// Calendar months later, the day clamped to the last of a shorter month; the time of day is kept.
DateTime AddMonths(DateTime time, std::int64_t months) {
  // Counting in months from year 0 lets the division carry the year: November 2024 plus 3 gives
  // 2024 * 12 + 10 + 3 = 24301, which is year 2025, remainder 1, so February.
  const std::int64_t index = static_cast<std::int64_t>(time.Year()) * 12 + (time.Month() - 1) + months;
  const auto year = static_cast<int>(index / 12);
  const auto month = static_cast<int>(index % 12) + 1;
  // Saturating here gives the stepping loop in CalculateLatestValidStartDate a date that no longer
  // grows, which ends it.
  if (year > 9999) {
    return DateTime::MaxValue();
  }
  // 31 January plus one month is 28 February, or 29 in a leap year.
  const int day = std::min(time.Day(), DaysInMonth(year, month));
  return DateTime::FromDate(year, month, day) + time.TimeOfDay();
}

// Equal to 10,000 years of 365 days. It bounds the step before it is turned into ticks, so a huge
// authored interval never gets that far.
constexpr std::int64_t MaxStepDays = 3'650'000;

// Created on first use, so it does not depend on the order in which static objects are
// initialised.
const Logger& ExtensionLog() {
  static const Logger logger = LogManager::GetLogger("LiveOpsEventExtension");
  return logger;
}

// The period must be listed exactly once; a missing or repeated one throws std::invalid_argument.
// Only the period asked for is checked, so a schedule lacking Ended fails only when that period's
// end is needed.
TimeSpan DurationOf(const LiveOpsEventScheduleDefinition& schedule, LiveOpsEventStatus status) {
  const LiveOpsEventStateDefinition* found = nullptr;
  for (const LiveOpsEventStateDefinition& state : schedule.LiveOpsEventStates) {
    if (state.Key != status) {
      continue;
    }
    // The loop runs on after a match in order to notice a second one.
    if (found != nullptr) {
      throw std::invalid_argument(fmt::format("Schedule {} lists the period {} twice", schedule.Id, NameOf(status)));
    }
    found = &state;
  }
  if (found == nullptr) {
    throw std::invalid_argument(fmt::format("Schedule {} lacks the period {}", schedule.Id, NameOf(status)));
  }
  return found->Duration;
}

std::vector<LiveOpsEventStageDefinition> SortedStages(const LiveOpsEventDefinition& definition) {
  // Stages of one index keep their authored order.
  std::vector<std::size_t> order(definition.Stages.size());
  for (std::size_t position = 0; position < order.size(); ++position) {
    order[position] = position;
  }
  // std::sort is not stable, so equal indexes are settled by position: authored indexes 1, 0, 1
  // come out as positions 1, 0, 2.
  std::sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
    const std::int32_t leftIndex = definition.Stages[left].Index;
    const std::int32_t rightIndex = definition.Stages[right].Index;
    return leftIndex != rightIndex ? leftIndex < rightIndex : left < right;
  });
  std::vector<LiveOpsEventStageDefinition> stages;
  stages.reserve(order.size());
  for (const std::size_t position : order) {
    stages.push_back(definition.Stages[position]);
  }
  return stages;
}

}  // namespace

namespace LiveOpsEventExtension {

// Finds the start of the occurrence that `currentTime` falls in or after. A one-off schedule
// answers its start even when that lies ahead, while a repeating one that has not begun answers
// MinValue.
DateTime CalculateLatestValidStartDate(const LiveOpsEventScheduleDefinition& schedule, DateTime currentTime) {
  const DateTime start = schedule.EventStartDate;
  if (!schedule.RepetitionDefinition) {
    return start;
  }
  if (start > currentTime) {
    // Period ends counted from MinValue lie at the very beginning of the calendar, so for a
    // present-day clock they have normally all passed and the state comes out as None.
    return DateTime::MinValue();
  }
  const LiveOpsEventRepetitionDefinition& repetition = *schedule.RepetitionDefinition;
  // Without a positive interval no step moves on, and the walk would never end.
  if (repetition.Interval < 1) {
    return start;
  }
  switch (repetition.RepetitionType) {
    case LiveOpsRepetitionType::Day:
    case LiveOpsRepetitionType::Week: {
      // Fixed lengths: the number of whole steps is counted at once, so a clock far ahead costs nothing.
      const std::int64_t days = repetition.RepetitionType == LiveOpsRepetitionType::Week
                                    ? static_cast<std::int64_t>(repetition.Interval) * 7
                                    : repetition.Interval;
      // A step longer than the calendar never comes round.
      if (days > MaxStepDays) {
        return start;
      }
      const std::int64_t step = TimeSpan::FromDays(static_cast<double>(days)).Ticks();
      // Integer division drops the unfinished step: with a 14-day step and 30 days elapsed, 30 /
      // 14 = 2, so the occurrence began 28 days after the start. The check for a future start
      // above keeps the difference from being negative.
      return start + TimeSpan::FromTicks((currentTime - start).Ticks() / step * step);
    }
    case LiveOpsRepetitionType::Month:
    case LiveOpsRepetitionType::Year: {
      const std::int64_t months = repetition.RepetitionType == LiveOpsRepetitionType::Year
                                      ? static_cast<std::int64_t>(repetition.Interval) * 12
                                      : repetition.Interval;
      // Each step is added to the occurrence before, so a day clamped to a short month stays clamped.
      DateTime latest = start;
      // A monthly event starting on 31 January recurs on 28 February and then on 28 March. The
      // test against `latest` stops the walk once AddMonths is stuck at MaxValue.
      for (DateTime next = AddMonths(latest, months); next <= currentTime && next > latest;
           next = AddMonths(latest, months)) {
        latest = next;
      }
      return latest;
    }
  }
  // Reached only by a repetition type outside the enumeration.
  return start;
}

const LiveOpsEventScheduleDefinition* ScheduleOf(const LiveOpsEvent& event, const DefinitionSet& definitions) {
  return definitions.Find(event.ScheduleDefinition);
}

// The event stores only its schedule, so this takes two lookups; null if either definition is
// missing.
const LiveOpsEventDefinition* DefinitionOf(const LiveOpsEvent& event, const DefinitionSet& definitions) {
  const LiveOpsEventScheduleDefinition* schedule = ScheduleOf(event, definitions);
  return schedule == nullptr ? nullptr : definitions.Find(schedule->LiveOpsEventDefinition);
}

// Stacks the periods in the fixed order Announced, Active, Ended, whatever order the schedule
// lists them in. With durations of 2, 7 and 1 days, they end 2, 9 and 10 days after the occurrence
// starts. Throws if a period needed for the sum is missing or repeated.
DateTime GetStateEnd(const LiveOpsEventScheduleDefinition& schedule, LiveOpsEventStatus status, DateTime time) {
  if (status == LiveOpsEventStatus::None) {
    return DateTime::MinValue();
  }
  // The occurrence is chosen by `time`, so if the interval is shorter than the three periods
  // together, the new occurrence cuts off the tail of the old one.
  const DateTime latest = CalculateLatestValidStartDate(schedule, time);
  DateTime end = latest + DurationOf(schedule, LiveOpsEventStatus::Announced);
  if (status == LiveOpsEventStatus::Announced) {
    return end;
  }
  end += DurationOf(schedule, LiveOpsEventStatus::Active);
  if (status == LiveOpsEventStatus::Active) {
    return end;
  }
  return end + DurationOf(schedule, LiveOpsEventStatus::Ended);
}

// Gives the moment the period ends, not its length. A missing schedule gives MinValue, which
// GetLiveOpsEventStateData sees as a period already over.
DateTime GetStateDuration(const LiveOpsEvent& event, const DefinitionSet& definitions, LiveOpsEventStatus status,
                          DateTime time) {
  const LiveOpsEventScheduleDefinition* schedule = ScheduleOf(event, definitions);
  if (schedule == nullptr) {
    return DateTime::MinValue();
  }
  return GetStateEnd(*schedule, status, time);
}

// Takes the first period whose end has not passed, so the periods must be tried in chronological
// order: during Announced the ends of the later two are still ahead as well. With ends at days 2,
// 9 and 10, day 5 is Active with 4 days left, and day 12 is None.
EventStateData GetLiveOpsEventStateData(const LiveOpsEvent& event, const DefinitionSet& definitions, DateTime time) {
  for (const LiveOpsEventStatus status :
       {LiveOpsEventStatus::Announced, LiveOpsEventStatus::Active, LiveOpsEventStatus::Ended}) {
    const DateTime end = GetStateDuration(event, definitions, status, time);
    // The end itself still belongs to the period, with no time left.
    if (time <= end) {
      return {.Status = status, .TimeLeft = end - time};
    }
  }
  return {};
}

// An entry counts only with its flag set; an unclaimed entry for the same stage is passed over.
bool IsStageClaimed(const LiveOpsEvent& event, std::int32_t index) {
  return std::any_of(event.Stages.begin(), event.Stages.end(),
                     [&](const LiveOpsEventStage& stage) { return stage.Stage == index && stage.Claimed; });
}

// With targets 10, 20 and 30 and a value of 10, the sum after stage 0 is 10 and does not exceed
// the value, so stage 1 is in progress and completes at 30. When the whole ladder is done the last
// stage and the full total remain; an empty ladder leaves both at 0.
LiveOpsStageData GetCurrentStageInProgress(const LiveOpsEventDefinition& definition, std::int64_t currentValue) {
  LiveOpsStageData data;
  data.SortedStages = SortedStages(definition);
  for (const LiveOpsEventStageDefinition& stage : data.SortedStages) {
    data.AccumulatedTargets += stage.Target;
    data.CurrentStageInProgress = stage.Index;
    // Strictly greater, to agree with IsClaimable: a value that exactly meets the sum has
    // completed the stage.
    if (data.AccumulatedTargets > currentValue) {
      break;
    }
  }
  return data;
}

// Compares a ladder position with the number of stages; the authored Index values are not
// consulted. The negative test must come before the cast to an unsigned type.
bool HasStage(const LiveOpsEventDefinition& definition, std::int32_t stageIndex) {
  return stageIndex >= 0 && static_cast<std::size_t>(stageIndex) < definition.Stages.size();
}

// Checks progress only; whether the stage was already claimed is answered by IsStageClaimed. Call
// HasStage first for an index from a request, since one outside the ladder throws. With targets
// 10, 20 and 30, position 1 needs a value of 30.
bool IsClaimable(const LiveOpsEventDefinition& definition, std::int32_t stageIndex, std::int64_t currentValue) {
  if (!HasStage(definition, stageIndex)) {
    throw std::out_of_range(fmt::format("Stage {} is outside the ladder of {}", stageIndex, definition.Name));
  }
  const std::vector<LiveOpsEventStageDefinition> stages = SortedStages(definition);
  // Targets are 32-bit, so the sum is kept in 64 bits to leave room for a long ladder.
  std::int64_t sum = 0;
  for (std::int32_t position = 0; position <= stageIndex; ++position) {
    sum += stages[static_cast<std::size_t>(position)].Target;
  }
  return currentValue >= sum;
}

std::int64_t TotalTarget(const LiveOpsEventDefinition& definition) {
  std::int64_t sum = 0;
  for (const LiveOpsEventStageDefinition& stage : definition.Stages) {
    sum += stage.Target;
  }
  return sum;
}

namespace {

// The scaled type adds no fields of its own, so copying the base carries the whole reward over.
LiveOpsScaledStageRewardData Unscaled(const LiveOpsEventStageRewardDefinition& reward) {
  return {reward};
}

// Turns a missing definition into an exception, which GetScaledStageRewardData catches; `kind`
// serves only the message.
template <typename Definition>
const Definition& Resolve(const DefinitionSet& definitions, Id id, std::string_view kind) {
  const Definition* found = definitions.Find<Definition>(id);
  if (found == nullptr) {
    throw std::runtime_error(fmt::format("Failed to access a definition {} of type {}", id, kind));
  }
  return *found;
}

// The type of the table's first row decides the result: a train is swapped for one of the same
// rarity on the event's map, a currency amount is multiplied by the player's level window, and
// anything else stays as authored. Definitions that cannot be resolved throw.
LiveOpsScaledStageRewardData Scale(const LiveOpsEvent& event, const LiveOpsEventStageRewardDefinition& stageReward,
                                   const DefinitionSet& definitions) {
  const auto& schedule =
      Resolve<LiveOpsEventScheduleDefinition>(definitions, event.ScheduleDefinition.DefinitionId, "schedule");
  const auto& definition =
      Resolve<LiveOpsEventDefinition>(definitions, schedule.LiveOpsEventDefinition.DefinitionId, "event");
  const RewardTableDefinition& source =
      stageReward.IsSelectionReward
          ? Resolve<RewardTableDefinition>(definitions, stageReward.SelectionRewardDefinition.DefinitionId, "reward")
          : stageReward.RewardDefinition;
  if (source.RewardRowDefinitions.empty()) {
    return Unscaled(stageReward);
  }
  // Only this row is read, and a table rebuilt below holds a single row.
  const RewardRowDefinition& row = source.RewardRowDefinitions.front();
  LiveOpsScaledStageRewardData scaled = Unscaled(stageReward);
  if (row.Reference.Type == TrainRewardType) {
    const TrainDefinition* train = definitions.Find<TrainDefinition>(row.Reference.DefinitionId);
    const auto trains = definitions.All<TrainDefinition>();
    if (train == nullptr || trains.empty()) {
      throw std::runtime_error(
          fmt::format("Invalid train definition {} in live ops setup", row.Reference.DefinitionId));
    }
    const auto& rarity =
        Resolve<TrainRarityDefinition>(definitions, train->RarityDefinitionId.DefinitionId, "rarity").Name;
    if (!event.Map) {
      throw std::runtime_error(fmt::format("Event {} has no map", event.Id));
    }
    // Map ids below 1 count as map 1.
    const Id map = event.Map->DefinitionId >= 1 ? event.Map->DefinitionId : 1;
    // Rarities are compared by name, not by id. The first match in the order of `trains` wins, so
    // the same definitions in the same order give the same train.
    const auto replacement = std::find_if(trains.begin(), trains.end(), [&](const auto& each) {
      const TrainRarityDefinition* eachRarity = definitions.Find(each->RarityDefinitionId);
      return each->MapDefinitionId == map && eachRarity != nullptr && eachRarity->Name == rarity &&
             each->DropRateFromCrate == 0;
    });
    if (replacement == trains.end()) {
      throw std::runtime_error(fmt::format("No train of rarity {} on map {} for live ops", rarity, map));
    }
    // Exactly one train, whatever amounts the authored row held.
    RewardRowDefinition substituted{.Min = 1, .Max = 1, .Probability = 1};
    substituted.Reference.Type = row.Reference.Type;
    substituted.Reference.SetDefinition((*replacement)->Id);
    scaled.HasVideo = false;
    scaled.RewardDefinition = RewardTableDefinition{};
    scaled.RewardDefinition.RewardRowDefinitions = {substituted};
    return scaled;
  }
  if (row.Reference.Type != CurrencyRewardType) {
    return scaled;
  }
  // Looked up only for currency, so a train reward does not need a scaling definition. A missing
  // one throws, whereas a level outside the windows or an unlisted currency simply leaves the
  // reward unscaled.
  const auto& scaling =
      Resolve<LiveOpsRewardScalingDefinition>(definitions, definition.RewardScalingDefinition.DefinitionId, "scaling");
  // Where windows overlap, the first one listed applies, even if it lacks the currency and a later
  // one has it.
  const auto window = std::find_if(scaling.Multipliers.begin(), scaling.Multipliers.end(), [&](const auto& each) {
    return each.PlayerLevelMin <= event.PlayerLevel && event.PlayerLevel <= each.PlayerLevelMax;
  });
  if (window == scaling.Multipliers.end()) {
    return scaled;
  }
  const auto multiplier = std::find_if(window->Multipliers.begin(), window->Multipliers.end(), [&](const auto& each) {
    return each.Currency.DefinitionId == row.Reference.DefinitionId;
  });
  if (multiplier == window->Multipliers.end()) {
    return scaled;
  }
  RewardRowDefinition one{.Reference = row.Reference, .Probability = row.Probability};
  // Single precision, as authored.
  one.Min = ClampToInt32(static_cast<double>(std::floor(multiplier->Multiplier * static_cast<float>(row.Min))));
  one.Max = ClampToInt32(static_cast<double>(std::floor(multiplier->Multiplier * static_cast<float>(row.Max))));
  scaled.RewardDefinition = RewardTableDefinition{};
  scaled.RewardDefinition.RewardRowDefinitions = {one};
  return scaled;
}

}  // namespace

// Failures derived from std::exception are logged and answered with the authored reward, so
// callers get a usable reward rather than an exception.
LiveOpsScaledStageRewardData GetScaledStageRewardData(const LiveOpsEvent& event,
                                                      const LiveOpsEventStageRewardDefinition& stageReward,
                                                      const DefinitionSet& definitions) {
  try {
    return Scale(event, stageReward, definitions);
  } catch (const std::exception& failure) {
    ExtensionLog().Error("GetScaledStageRewardData: {Error}", std::string(failure.what()));
    return Unscaled(stageReward);
  }
}

// One pin key may appear in several options for different level ranges, so key and level must both
// match; the first such option wins. The pointer refers into the definitions. Null means a missing
// definition or no option for that level.
const LiveOpsEventPinOptionDefinition* GetSpawnKeyData(const LiveOpsEvent& event, const LiveOpsEventQuest& quest,
                                                       const DefinitionSet& definitions) {
  const LiveOpsEventDefinition* definition = DefinitionOf(event, definitions);
  if (definition == nullptr) {
    return nullptr;
  }
  for (const LiveOpsEventPinOptionDefinition& option : definition->PinOptions) {
    if (option.Key == quest.PinKey && option.MinLevel <= event.PlayerLevel && event.PlayerLevel <= option.MaxLevel) {
      return &option;
    }
  }
  return nullptr;
}

// Looks at the level alone, for a pin of any key.
bool HasPinOptionFor(const LiveOpsEventDefinition& definition, std::int32_t level) {
  return std::any_of(definition.PinOptions.begin(), definition.PinOptions.end(),
                     [&](const auto& option) { return option.MinLevel <= level && level <= option.MaxLevel; });
}

}  // namespace LiveOpsEventExtension

namespace LiveOpsQuestExtension {

// Null covers both a missing quest definition and a missing row; RowOf is the variant that throws.
const LiveOpsEventQuestResourceDefinition* GetQuestResourceDefinition(const LiveOpsEventQuest& quest,
                                                                      const DefinitionSet& definitions) {
  const LiveOpsEventQuestDefinition* definition = definitions.Find(quest.Definition);
  if (definition == nullptr) {
    return nullptr;
  }
  for (const LiveOpsEventQuestResourceDefinition& row : definition->ResourceDefinitions) {
    if (static_cast<std::int64_t>(row.Id) == quest.ResourceDefinitionId) {
      return &row;
    }
  }
  return nullptr;
}

// The definition sets the travel time and no train is consulted, so both fields carry the same
// seconds.
TripTimes GetDestinationTimer(const LiveOpsEventQuest& quest, const DefinitionSet& definitions) {
  const LiveOpsEventQuestDefinition* definition = definitions.Find(quest.Definition);
  if (definition == nullptr) {
    return {};
  }
  const auto seconds = static_cast<float>(definition->TimeToComplete.TotalSeconds());
  return {.OnRailsTime = seconds, .SumTime = seconds};
}

namespace {

const LiveOpsEventQuestResourceDefinition& RowOf(const LiveOpsEventQuest& quest, const DefinitionSet& definitions) {
  const LiveOpsEventQuestResourceDefinition* row = GetQuestResourceDefinition(quest, definitions);
  if (row == nullptr) {
    throw std::runtime_error(fmt::format("Quest {} has no resource row {}", quest.Id, quest.ResourceDefinitionId));
  }
  return *row;
}

// Adds up all rows without looking at what they refer to.
std::int32_t AmountOf(const Assignment& trip) {
  std::int32_t amount = 0;
  for (const RewardRow& row : trip.RewardTable.Rewards) {
    amount = BoundedAdd(amount, row.Amount);
  }
  return amount;
}

}  // namespace

// A ratio of 0.5 on a target of 25 gives 12.5, which becomes 12. A missing row gives 0.
std::int32_t RewardAmount(const LiveOpsEventQuest& quest, const DefinitionSet& definitions) {
  const LiveOpsEventQuestResourceDefinition* row = GetQuestResourceDefinition(quest, definitions);
  if (row == nullptr) {
    return 0;
  }
  // Single precision, truncated.
  return ClampToInt32(static_cast<double>(row->RewardRatio * static_cast<float>(quest.GeneratedTarget)));
}

// A missing row throws through RowOf, so the 0 that RewardAmount gives in that case never reaches
// a table.
RewardTable GetRewardTable(const LiveOpsEventQuest& quest, const DefinitionSet& definitions) {
  return MakeCurrencyTable(RowOf(quest, definitions).RewardCurrency.DefinitionId, RewardAmount(quest, definitions));
}

// Uses the currency the quest requires, not the one it pays, and takes the amount from the caller.
RewardTable GetTaskRewardTable(const LiveOpsEventQuest& quest, const DefinitionSet& definitions, std::int32_t amount) {
  return MakeCurrencyTable(RowOf(quest, definitions).RequiredCurrency.DefinitionId, amount);
}

// Describes a certain, fixed reward as one row: probability 1 and equal bounds. A currency missing
// from the definitions only leaves the name unset.
std::vector<RewardRowDefinition> GetRewardRowDefinitions(const LiveOpsEventQuest& quest,
                                                         const DefinitionSet& definitions) {
  const LiveOpsEventQuestResourceDefinition& row = RowOf(quest, definitions);
  RewardRowDefinition shown{.Probability = 1};
  shown.Reference.Type = CurrencyRewardType;
  shown.Reference.SetDefinition(row.RewardCurrency.DefinitionId);
  if (const CurrencyDefinition* currency = definitions.Find(row.RewardCurrency)) {
    shown.Reference.Name = currency->Name;
  }
  shown.Min = shown.Max = RewardAmount(quest, definitions);
  return {shown};
}

// Adds arrived trips to the counted units without changing the quest, so the answer is the same
// just before and just after UpdateProgress at one time. With 20 counted, 15 arrived and 10
// travelling, progress is 35 and GetCurrentTaskIncoming gives 10. Trips marked claimable enter
// neither figure.
std::int32_t GetCurrentTaskProgress(const LiveOpsEventQuest& quest, DateTime currentTime) {
  std::int32_t progress = quest.CurrentProgress;
  for (const auto& [trainId, trip] : quest.Assignment) {
    if (!trip.IsClaimable && trip.HasAssignmentEnded(currentTime)) {
      progress = BoundedAdd(progress, AmountOf(trip));
    }
  }
  return progress;
}

std::int32_t GetCurrentTaskIncoming(const LiveOpsEventQuest& quest, DateTime currentTime) {
  std::int32_t incoming = 0;
  for (const auto& [trainId, trip] : quest.Assignment) {
    if (!trip.IsClaimable && !trip.HasAssignmentEnded(currentTime)) {
      incoming = BoundedAdd(incoming, AmountOf(trip));
    }
  }
  return incoming;
}

// Moves arrived trips into CurrentProgress and removes them. The removal is what prevents double
// counting: a second call at the same time finds nothing to add.
void UpdateProgress(LiveOpsEventQuest& quest, DateTime currentTime) {
  std::vector<Id> arrived;
  for (const auto& [trainId, trip] : quest.Assignment) {
    if (!trip.IsClaimable && trip.HasAssignmentEnded(currentTime)) {
      quest.CurrentProgress = BoundedAdd(quest.CurrentProgress, AmountOf(trip));
      arrived.push_back(trainId);
    }
  }
  // Erased after the walk, because erasing inside the range loop could invalidate its iterators.
  for (const Id trainId : arrived) {
    quest.Assignment.erase(trainId);
  }
}

// Arrived trips count at once, so UpdateProgress need not run first.
bool IsCurrentTaskFinished(const LiveOpsEventQuest& quest, DateTime currentTime) {
  return GetCurrentTaskProgress(quest, currentTime) >= quest.GeneratedTarget;
}

}  // namespace LiveOpsQuestExtension

}  // namespace Tavrin::Lumex
