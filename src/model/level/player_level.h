// The player's experience and level. The record keeps only the experience total; the level follows from it and the
// definition's chart, whose thresholds are cumulative and listed in ascending order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/lumex_event.h"
#include "model/common/selection.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct PlayerLevelDefinition;

struct PlayerLevel {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<PlayerLevelDefinition> DefinitionId;
  // Everything earned since the record was made; a level-up does not reset it.
  std::int32_t Experience = 0;
  // Whether the reward of the last level reached was claimed; a new record has none to claim.
  bool RewardReceived = true;
  std::optional<RewardTable> Reward;

  friend bool operator==(const PlayerLevel&, const PlayerLevel&) = default;
};
BOOST_DESCRIBE_STRUCT(PlayerLevel, (), (Id, UserId, DefinitionId, Experience, RewardReceived, Reward))

struct LevelDescriptor {
  // The total experience at which the level is reached.
  std::int32_t Experience = 0;
  RewardTableDefinition RewardDefinition;
  // Granted after a rewarded video at this level.
  RewardTableDefinition AdBonusRewardDefinition;
  Selection<StatisticDefinition> AdWatchStatistic = AdWatchStatisticId;
};
BOOST_DESCRIBE_STRUCT(LevelDescriptor, (), (Experience, RewardDefinition, AdBonusRewardDefinition, AdWatchStatistic))

struct PlayerLevelDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
  // By level number, in the authored order.
  OrderedMap<std::int32_t, LevelDescriptor> Levels;
};
BOOST_DESCRIBE_STRUCT(PlayerLevelDefinition, (), (Id, Name, Asset2DKey, Levels))

// The highest level whose threshold the experience reaches, walking the chart in order; 1 before the first threshold.
std::int32_t LevelForExperience(const PlayerLevelDefinition& chart, std::int64_t experience);

// The top level of the chart, which shows as full.
std::int32_t HighestLevel(const PlayerLevelDefinition& chart);

inline constexpr std::string_view RewardAlreadyReceived = "Reward already received";
inline constexpr std::string_view RewardNotDefined = "Reward not defined!";

using LoadPlayerLevelRequest = EmptyRequest;

struct LoadPlayerLevelResult : Result {
  std::shared_ptr<Lumex::PlayerLevel> PlayerLevel;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadPlayerLevelResult, (Result), (PlayerLevel))

// The answer of both claims: the reward granted.
using ClaimLevelUpRewardResult = RewardResult;

using ClaimLevelUpBonusRewardResult = ClaimLevelUpRewardResult;

struct ExperienceGainedAnalyticsEvent : LumexEvent<ExperienceGainedAnalyticsEvent, "XP_gained", "PlayerLevelGroup"> {
  std::int32_t Amount = 0;
  std::string Trigger;
  std::int32_t PlayerLevel = 0;

  // The core log names it apart from the vendors.
  static constexpr std::string_view LogAction = "XPGained";
};
BOOST_DESCRIBE_STRUCT(ExperienceGainedAnalyticsEvent, (Kestro::AAnalyticsEvent), (Amount, Trigger, PlayerLevel))

struct LevelUpAnalyticsEvent : LumexEvent<LevelUpAnalyticsEvent, "LevelUp", "PlayerLevelGroup"> {
  std::int32_t Level = 0;

  static constexpr LogSlots Slots{.V4 = "Level"};
};
BOOST_DESCRIBE_STRUCT(LevelUpAnalyticsEvent, (Kestro::AAnalyticsEvent), (Level))

struct PlayerLevelActions : ServiceActions<101> {
  static constexpr Action<LoadPlayerLevelRequest, LoadPlayerLevelResult> Load{1};
  // Reserved: nothing answers or sends it.
  static constexpr std::uint8_t IncreaseExperience = 2;
  static constexpr Action<void, ClaimLevelUpRewardResult> ClaimLevelUpReward{3};
  static constexpr Action<void, ClaimLevelUpBonusRewardResult> ClaimLevelUpBonusReward{4};
};

}  // namespace Tavrin::Lumex
