// Live-ops events: authored schedules that announce, run and end an event again and again, the ladder of stages that
// the growth of one statistic unlocks, and the event quests at map pins that trains supply with one resource. The
// player's event and its quests are stored on the server; the records here travel as they are stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/assignment/assignment.h"
#include "model/assignment/trip.h"
#include "model/common/empty_request.h"
#include "model/common/lumex_event.h"
#include "model/common/selection.h"
#include "model/common/text_with.h"
#include "model/currency/currency.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/map/continent.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

enum class LiveOpsEventStatus { None = 0, Announced = 1, Active = 2, Ended = 3 };
BOOST_DESCRIBE_ENUM(LiveOpsEventStatus, None, Announced, Active, Ended)

enum class LiveOpsRepetitionType { Day = 0, Week = 1, Month = 2, Year = 3 };
BOOST_DESCRIBE_ENUM(LiveOpsRepetitionType, Day, Week, Month, Year)

// "Announced", "Active", "Ended" or "None".
std::string_view NameOf(LiveOpsEventStatus status);

struct LiveOpsEventDefinition;
struct LiveOpsRewardScalingDefinition;
struct LiveOpsEventQuestDefinition;

struct LiveOpsEventStateDefinition {
  LiveOpsEventStatus Key = LiveOpsEventStatus::None;
  TimeSpan Duration;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventStateDefinition, (), (Key, Duration))

struct LiveOpsEventRepetitionDefinition {
  // Units between the starts of two occurrences; below 1 the event does not repeat.
  std::int32_t Interval = 0;
  LiveOpsRepetitionType RepetitionType = LiveOpsRepetitionType::Day;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventRepetitionDefinition, (), (Interval, RepetitionType))

struct LiveOpsEventScheduleDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  // The start of the first occurrence's Announced period, in UTC.
  DateTime EventStartDate;
  Selection<Lumex::LiveOpsEventDefinition> LiveOpsEventDefinition;
  // Announced, Active and Ended once each, in any order.
  std::vector<LiveOpsEventStateDefinition> LiveOpsEventStates;
  // Absent: one occurrence only.
  std::optional<LiveOpsEventRepetitionDefinition> RepetitionDefinition;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventScheduleDefinition, (),
                      (Id, Name, EventStartDate, LiveOpsEventDefinition, LiveOpsEventStates, RepetitionDefinition))

struct LiveOpsEventPinOptionDefinition {
  std::string Name;
  // Both included.
  std::int32_t MinLevel = 0;
  std::int32_t MaxLevel = 0;
  std::string Key;
  // The map spawn point where the pin shows.
  std::string Spawn;
  Tavrin::Id MapDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventPinOptionDefinition, (), (Name, MinLevel, MaxLevel, Key, Spawn, MapDefinitionId))

struct QuestChance {
  // A weight among the pin's quests.
  float Chance = 0;
  Selection<LiveOpsEventQuestDefinition> QuestDefinition;
};
BOOST_DESCRIBE_STRUCT(QuestChance, (), (Chance, QuestDefinition))

struct LiveOpsEventPinQuestChance {
  std::string PinKey;
  std::vector<Lumex::QuestChance> QuestChances;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventPinQuestChance, (), (PinKey, QuestChances))

using LiveOpsEventStageRewardDefinition = StageRewardDefinition;

struct LiveOpsEventStageDefinition {
  // The place in the ladder, from 0.
  std::int32_t Index = 0;
  // What the stage needs on top of the stages before it.
  std::int32_t Target = 0;
  Lumex::LiveOpsEventStageRewardDefinition LiveOpsEventStageRewardDefinition;

  // For display, counted from 1.
  std::int32_t Level() const { return Index + 1; }
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventStageDefinition, (), (Index, Target, LiveOpsEventStageRewardDefinition))

struct LiveOpsEventDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string EventNameKey;
  Asset2DKeyDefinition ButtonImage;
  Asset2DKeyDefinition PopupImage;
  Asset2DKeyDefinition ScreenImage;
  std::string PhraseKey;
  // Its growth since the event was made is the event's progress.
  Selection<Lumex::StatisticDefinition> StatisticDefinition;
  std::vector<LiveOpsEventPinOptionDefinition> PinOptions;
  std::vector<LiveOpsEventPinQuestChance> PinQuestChances;
  std::vector<LiveOpsEventStageDefinition> Stages;
  Selection<LiveOpsRewardScalingDefinition> RewardScalingDefinition;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventDefinition, (),
                      (Id, Name, EventNameKey, ButtonImage, PopupImage, ScreenImage, PhraseKey, StatisticDefinition,
                       PinOptions, PinQuestChances, Stages, RewardScalingDefinition))

struct CurrencyMultiplierDefinition {
  Selection<CurrencyDefinition> Currency;
  float Multiplier = 0;
};
BOOST_DESCRIBE_STRUCT(CurrencyMultiplierDefinition, (), (Currency, Multiplier))

struct LiveOpsPlayerRewardMultiplierDefinition {
  // Both included; the level is the one stored in the event.
  std::int32_t PlayerLevelMin = 0;
  std::int32_t PlayerLevelMax = 0;
  std::vector<CurrencyMultiplierDefinition> Multipliers;
};
BOOST_DESCRIBE_STRUCT(LiveOpsPlayerRewardMultiplierDefinition, (), (PlayerLevelMin, PlayerLevelMax, Multipliers))

struct LiveOpsRewardScalingDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::vector<LiveOpsPlayerRewardMultiplierDefinition> Multipliers;
};
BOOST_DESCRIBE_STRUCT(LiveOpsRewardScalingDefinition, (), (Id, Name, Multipliers))

struct LiveOpsEventQuestResourceDefinition {
  // Unique within its quest.
  std::int32_t Id = 0;
  std::int32_t TargetMin = 0;
  // A target is TargetMin plus a multiple of 5, at most this.
  std::int32_t TargetMax = 0;
  std::int32_t LevelRequirement = 0;
  Selection<CurrencyDefinition> RequiredCurrency;
  Selection<CurrencyDefinition> RewardCurrency;
  // Reward units per unit of the target.
  float RewardRatio = 0;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventQuestResourceDefinition, (),
                      (Id, TargetMin, TargetMax, LevelRequirement, RequiredCurrency, RewardCurrency, RewardRatio))

struct LiveOpsEventQuestDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  // Carried in the data; no rule reads it.
  std::int32_t Amount = 0;
  // One train trip to the quest.
  TimeSpan TimeToComplete;
  std::vector<LiveOpsEventQuestResourceDefinition> ResourceDefinitions;
  std::string DestinationNameKey;
  Asset3DKeyDefinition Asset3DAnimationAddressableKey;
  Asset2DKeyDefinition AvatarPin;
  Asset2DKeyDefinition Large2DAssetKey;
  std::string NpcNameKey;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventQuestDefinition, (),
                      (Id, Name, Amount, TimeToComplete, ResourceDefinitions, DestinationNameKey,
                       Asset3DAnimationAddressableKey, AvatarPin, Large2DAssetKey, NpcNameKey))

struct LiveOpsEventStage {
  // The ladder position the claim named.
  std::int32_t Stage = 0;
  bool Claimed = false;

  friend bool operator==(const LiveOpsEventStage&, const LiveOpsEventStage&) = default;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventStage, (), (Stage, Claimed))

// The player's event; a player has at most one. Level, map and the statistic's starting value never change.
struct LiveOpsEvent {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<LiveOpsEventScheduleDefinition> ScheduleDefinition;
  // The player's level when the event was made: it picks pins and reward scaling for the whole event.
  std::int32_t PlayerLevel = 0;
  std::int64_t InitialStatisticValue = 0;
  // The stages claimed, in claim order.
  std::vector<LiveOpsEventStage> Stages;
  // The highest map reached when the event was made.
  std::optional<Selection<MapDefinition>> Map;

  friend bool operator==(const LiveOpsEvent&, const LiveOpsEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEvent, (),
                      (Id, UserId, ScheduleDefinition, PlayerLevel, InitialStatisticValue, Stages, Map))

// A quest at one pin of the player's event; its id is the destination id of the trains sent to it.
struct LiveOpsEventQuest {
  static constexpr std::string_view DestinationType = "LiveOpsEvent";

  Tavrin::Id Id = 0;
  Tavrin::Id EventId = 0;
  std::string PinKey;
  // The `Id` of the chosen resource row of the definition.
  std::int64_t ResourceDefinitionId = 0;
  Selection<LiveOpsEventQuestDefinition> Definition;
  std::int32_t GeneratedTarget = 0;
  // Trains on their way, or arrived and not yet counted, by train id.
  Assignments Assignment;
  // Units delivered and counted.
  std::int32_t CurrentProgress = 0;

  friend bool operator==(const LiveOpsEventQuest&, const LiveOpsEventQuest&) = default;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventQuest, (),
                      (Id, EventId, PinKey, ResourceDefinitionId, Definition, GeneratedTarget, Assignment,
                       CurrentProgress))

struct EventStateData {
  LiveOpsEventStatus Status = LiveOpsEventStatus::None;
  TimeSpan TimeLeft;

  friend bool operator==(const EventStateData&, const EventStateData&) = default;
};

struct LiveOpsStageData {
  // The progress at which the stage in progress completes.
  std::int64_t AccumulatedTargets = 0;
  std::int32_t CurrentStageInProgress = 0;
  std::vector<LiveOpsEventStageDefinition> SortedStages;
};

// A stage's reward as the player's scaling leaves it.
struct LiveOpsScaledStageRewardData : StageRewardDefinition {};

// Texts of the service and the client.
namespace LiveOpsTexts {
inline constexpr std::string_view StageRewardSource = "LiveOpsStage_{0}";
inline constexpr std::string_view QuestRewardSource = "liveOps_quest_completed";
using Lumex::QuestCompletedAfterRoute;
inline constexpr TextWith<Id> EventNotFound{"ClaimStage Failed:LiveOpsEvent for user {} was not found"};
inline constexpr TextWith<Id, std::int32_t> StageAlreadyClaimed{
    "LiveOps Event {} ClaimStage Failed: Stage {} was already claimed"};
inline constexpr TextWith<Id, std::int32_t> StageNotClaimable{
    "LiveOps Event {} ClaimStage Failed: Stage {} is not claimable"};
inline constexpr TextWith<Id, std::int32_t> StageDoesNotExist{
    "LiveOps Event {} ClaimStage Failed: Stage {} does not exist"};
inline constexpr TextWith<Id> QuestNotFound{"Quest with id {} was not found"};
inline constexpr TextWith<Id> QuestNotCompleted{"Quest with id {} doesnt have completed quest yet"};
using CurrencyTexts::NoBalance;
// The client's own refusals.
inline constexpr TextWith<Id, std::int32_t> ClientStageNotClaimable{"LiveOps Event {}, Stage {} is not claimable"};
inline constexpr TextWith<Id> ClientQuestDoesNotExist{"Quest doesnt exist {}"};
inline constexpr TextWith<std::int32_t> StageSource{"LiveOpsStage_{}"};
}  // namespace LiveOpsTexts

using LoadLiveOpsEventsRequest = EmptyRequest;

struct [[nodiscard]] LoadLiveOpsEventsResult : Result {
  std::optional<LiveOpsEvent> Event;
  std::optional<std::vector<LiveOpsEventQuest>> EventQuests;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadLiveOpsEventsResult, (Result), (Event, EventQuests))

struct ClaimLiveOpsEventStageRequest {
  std::int32_t EventStageIndex = 0;
  bool IsVideo = false;
};
BOOST_DESCRIBE_STRUCT(ClaimLiveOpsEventStageRequest, (), (EventStageIndex, IsVideo))

using ClaimLiveOpsEventStageResult = RewardResult;

struct LiveOpsEventQuestCreateAssignmentRequest {
  Tavrin::Id TrainId = 0;
  Tavrin::Id QuestId = 0;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventQuestCreateAssignmentRequest, (), (TrainId, QuestId))

struct [[nodiscard]] LiveOpsEventQuestCreateAssignmentResult : Result {
  std::optional<Lumex::Assignment> Assignment;
  // Units of the resource loaded and taken from the player.
  std::int32_t CurrencyChange = 0;
  Lumex::DispatcherAssignmentRequest DispatcherAssignmentRequest;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventQuestCreateAssignmentResult, (Result),
                      (Assignment, CurrencyChange, DispatcherAssignmentRequest))

struct LiveOpsEventQuestClaimRequest {
  Tavrin::Id QuestId = 0;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventQuestClaimRequest, (), (QuestId))

struct [[nodiscard]] LiveOpsEventQuestClaimQuestResult : Result {
  std::optional<Lumex::Reward> Reward;
  // The next quest of the same pin, if one was made.
  std::optional<LiveOpsEventQuest> RegeneratedQuest;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventQuestClaimQuestResult, (Result), (Reward, RegeneratedQuest))

struct LiveOpsEventCreateAnalyticsEvent : LumexEvent<LiveOpsEventCreateAnalyticsEvent, "CreateEvent", "LiveOps"> {
  std::int64_t EventId = 0;
  std::int64_t EventDefinitionId = 0;
  std::string EventDefinitionName;

  static constexpr LogSlots Slots{.V1 = "EventId", .V2 = "EventDefinitionId", .S2 = "EventDefinitionName"};
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventCreateAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (EventId, EventDefinitionId, EventDefinitionName))

struct LiveOpsEventClaimStageAnalyticsEvent
    : LumexEvent<LiveOpsEventClaimStageAnalyticsEvent, "ClaimStage", "LiveOps"> {
  std::int64_t EventId = 0;
  std::int64_t DefinitionId = 0;
  std::int32_t StageIndex = 0;
  bool IsVideo = false;
  std::string DefinitionName;

  static constexpr LogSlots Slots{
      .V1 = "EventId", .V2 = "DefinitionId", .V3 = "StageIndex", .S2 = "DefinitionName", .S3 = "IsVideo"};
};
BOOST_DESCRIBE_STRUCT(LiveOpsEventClaimStageAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (EventId, DefinitionId, StageIndex, IsVideo, DefinitionName))

// What the events of a live-event quest hold first: the quest and the pin it stands on.
struct LiveOpsQuestEventData {
  std::int64_t QuestId = 0;
  std::string PinKey;
};
BOOST_DESCRIBE_STRUCT(LiveOpsQuestEventData, (), (QuestId, PinKey))

struct LiveOpsQuestCreateAnalyticsEvent : LumexEvent<LiveOpsQuestCreateAnalyticsEvent, "CreateQuest", "LiveOps">,
                                          LiveOpsQuestEventData {
  std::int64_t ResourceDefinitionId = 0;
  std::int32_t GeneratedTarget = 0;
  std::string QuestDefinitionName;

  static constexpr LogSlots Slots{.V1 = "QuestId",
                                  .V2 = "GeneratedTarget",
                                  .V3 = "ResourceDefinitionId",
                                  .S1 = "PinKey",
                                  .S2 = "QuestDefinitionName"};
};
BOOST_DESCRIBE_STRUCT(LiveOpsQuestCreateAnalyticsEvent, (Kestro::AAnalyticsEvent, LiveOpsQuestEventData),
                      (ResourceDefinitionId, GeneratedTarget, QuestDefinitionName))

struct LiveOpsQuestSendTrainAnalyticsEvent : LumexEvent<LiveOpsQuestSendTrainAnalyticsEvent, "SendTrain", "LiveOps">,
                                             LiveOpsQuestEventData {
  std::int32_t ResourcesSent = 0;
  std::int64_t TrainDefinitionId = 0;
  std::int64_t ResourceDefinitionId = 0;

  static constexpr LogSlots Slots{
      .V1 = "QuestId", .V2 = "TrainDefinitionId", .V3 = "ResourceDefinitionId", .V4 = "ResourcesSent", .S1 = "PinKey"};
};
BOOST_DESCRIBE_STRUCT(LiveOpsQuestSendTrainAnalyticsEvent, (Kestro::AAnalyticsEvent, LiveOpsQuestEventData),
                      (ResourcesSent, TrainDefinitionId, ResourceDefinitionId))

struct LiveOpsQuestClaimAnalyticsEvent : LumexEvent<LiveOpsQuestClaimAnalyticsEvent, "ClaimQuest", "LiveOps">,
                                         LiveOpsQuestEventData {
  std::int32_t Objective = 0;
};
BOOST_DESCRIBE_STRUCT(LiveOpsQuestClaimAnalyticsEvent, (Kestro::AAnalyticsEvent, LiveOpsQuestEventData), (Objective))

struct LiveOpsEventActions : ServiceActions<28> {
  static constexpr Action<LoadLiveOpsEventsRequest, LoadLiveOpsEventsResult> Load{1};
  static constexpr Action<ClaimLiveOpsEventStageRequest, ClaimLiveOpsEventStageResult> ClaimStage{2};
  static constexpr Action<LiveOpsEventQuestCreateAssignmentRequest, LiveOpsEventQuestCreateAssignmentResult>
      CreateAssignment{3};
  static constexpr Action<LiveOpsEventQuestClaimRequest, LiveOpsEventQuestClaimQuestResult> ClaimQuest{4};
};

}  // namespace Tavrin::Lumex
