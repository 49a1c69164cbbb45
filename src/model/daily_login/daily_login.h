// The daily login track: one reward a calendar day (UTC) along consecutive days. Stage n is the n-th whole day since
// the track started and pays row n of its definition; a day left unclaimed, a day without a login or the end of the
// track's lifetime starts a new track at stage 0.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/definition_set.h"
#include "model/common/empty_request.h"
#include "model/common/selection.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct DailyLoginDefinition {
  Tavrin::Id Id = 0;
  // Also the cause subcategory of what it pays.
  std::string Name;
  // Raised by 1 for every day a login is counted.
  Selection<Lumex::StatisticDefinition> StatisticDefinition;
  // Row i pays stage i, shown as day i + 1.
  std::vector<RewardRowDefinition> Rewards;
  // Not stored: always 0.
  static constexpr std::int32_t MinLevelRequirement = 0;
  std::int32_t MaxLevelRequirement = 0;
  // From the track's start.
  TimeSpan ExpirationTime = TimeSpan::FromDays(1);
};
BOOST_DESCRIBE_STRUCT(DailyLoginDefinition, (),
                      (Id, Name, StatisticDefinition, Rewards, MaxLevelRequirement, ExpirationTime))

inline constexpr std::int32_t NoStageClaimed = -1;

struct DailyLogin {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  // The midnight of the day the track started.
  DateTime LastResetDate;
  // The midnight of the last day a login was counted.
  DateTime LastLoginDay;
  std::int32_t LastClaimedStage = NoStageClaimed;
  // Empty when no definition fitted the player's level.
  Selection<DailyLoginDefinition> Definition;

  friend bool operator==(const DailyLogin&, const DailyLogin&) = default;
};
BOOST_DESCRIBE_STRUCT(DailyLogin, (), (Id, UserId, LastResetDate, LastLoginDay, LastClaimedStage, Definition))

// The rules of a track that both sides and the screens read. Whole days are truncated towards zero.
namespace DailyLoginRules {
inline constexpr std::int32_t NoNextStage = std::numeric_limits<std::int32_t>::max();

bool IsExpired(const DailyLogin& track, const DefinitionSet& definitions, DateTime now);
std::int32_t GetDayCountFromLastLogin(const DailyLogin& track, DateTime now);
// Today's stage.
std::int32_t GetCurrentStage(const DailyLogin& track, DateTime now);
bool DoesUserMissedStage(const DailyLogin& track, DateTime now);
TimeSpan GetTimeLeftToNextStage(const DailyLogin& track, DateTime now);
// NoNextStage once the last row is claimed.
std::int32_t GetNextStage(const DailyLogin& track, const DefinitionSet& definitions);
TimeSpan GetTimeLeft(const DailyLogin& track, const DefinitionSet& definitions, DateTime now);
}  // namespace DailyLoginRules

inline constexpr std::string_view DailyLoginTabKey = "DailyLoginTab";
inline constexpr std::string_view DailyLoginTimerTextKey = "DailyLogin/Tab_timer";
inline constexpr std::string_view DailyLoginDayTextKey = "DailyLogin/Day";
inline constexpr std::string_view DailyLoginRewardSource = "daily_login";
inline constexpr std::string_view DailyLoginStageClaimed = "Stage was already claimed";
// Followed by the stage.
inline constexpr std::string_view DailyLoginMissingStage = "Missing reward stage ";
inline constexpr std::string_view DailyLoginNotFound = "DailyLogin not found";

using LoadDailyLoginsRequest = EmptyRequest;

// The server pays today's stage, whatever this names.
struct ClaimDailyLoginRequest {
  std::int64_t DailyLoginStage = 0;
};
BOOST_DESCRIBE_STRUCT(ClaimDailyLoginRequest, (), (DailyLoginStage))

struct [[nodiscard]] LoadDailyLoginsResult : Result {
  std::optional<Lumex::DailyLogin> DailyLogin;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadDailyLoginsResult, (Result), (DailyLogin))

struct [[nodiscard]] ClaimDailyLoginResult : Result {
  std::optional<Lumex::Reward> Reward;
  std::int32_t LastClaimedStage = 0;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ClaimDailyLoginResult, (Result), (Reward, LastClaimedStage))

struct DailyLoginActions : ServiceActions<26> {
  static constexpr Action<LoadDailyLoginsRequest, LoadDailyLoginsResult> Load{2};
  static constexpr Action<ClaimDailyLoginRequest, ClaimDailyLoginResult> Claim{3};
};

}  // namespace Tavrin::Lumex
