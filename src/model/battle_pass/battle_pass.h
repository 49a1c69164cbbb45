// The battle pass: seasons of cumulative stages unlocked by pass points, each with a free and a premium reward, that
// start on a repeating schedule. The player's one record follows the current season; the rules here decide when a
// season runs, pauses and ends, and what each stage requires, for the server and the client alike.
#pragma once

#include <cstdint>
#include <functional>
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
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct StoreItemDefinition;

enum class BattlePassStatus : std::int32_t { Active = 0, Inactive = 1, Downtime = 2, Expired = 3 };
BOOST_DESCRIBE_ENUM(BattlePassStatus, Active, Inactive, Downtime, Expired)

// The status by its name, as refusals and logs give it.
std::string_view BattlePassStatusName(BattlePassStatus status);

enum class ClaimResultErrorType : std::int32_t {
  None = 0,
  NotActive = 1,
  AlreadyClaimed = 2,
  NotEnoughPoints = 3,
  PremiumNotActive = 4,
};
BOOST_DESCRIBE_ENUM(ClaimResultErrorType, None, NotActive, AlreadyClaimed, NotEnoughPoints, PremiumNotActive)

// What a player must have reached for a season to start: a level, or the last map of their continent by name.
struct BattlePassRequirement {
  // -1 switches the level test off; 0 is met by every player.
  std::int32_t RequiredInt = 0;
  // Carried, not tested.
  std::int64_t RequiredLong = 0;
  // Blank switches the map test off.
  std::string RequiredString;
};
BOOST_DESCRIBE_STRUCT(BattlePassRequirement, (), (RequiredInt, RequiredLong, RequiredString))

using BattlePassStageReward = StageRewardDefinition;

struct BattlePassStageDefinition {
  // Added to the running total of the stages before it.
  std::int32_t RequiredBattlePassPoints = 1;
  // The price of all of this stage's points; a purchase pays the missing share of it.
  CurrencyTransactionDefinition Price;
  BattlePassStageReward FreeReward;
  BattlePassStageReward PaidReward;
};
BOOST_DESCRIBE_STRUCT(BattlePassStageDefinition, (), (RequiredBattlePassPoints, Price, FreeReward, PaidReward))

struct BattlePassDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  Asset3DKeyDefinition Asset3DKey;
  Asset2DKeyDefinition Asset2DKey;
  Selection<BattlePassDefinition> NextBattlePassDefinition;
  bool IsLastRewardClaimableMultipleTimes = false;
  std::int32_t LastRewardClaimLimit = 0;
  // Holding one unit of either unlocks the premium track.
  Selection<CurrencyDefinition> PremiumBattlePassCurrencyDefinition;
  Selection<CurrencyDefinition> PremiumPlusBattlePassCurrencyDefinition;
  Selection<CurrencyDefinition> PointsCurrencyDefinition;
  BattlePassRequirement Requirement;
  std::vector<BattlePassStageDefinition> StageDefinitions;
  // After `Duration`, the time in which stages can still be claimed.
  TimeSpan DownTime;
  TimeSpan Duration;
  // What the premium offer says the premium-plus purchase gives at once.
  std::int32_t PremiumPlusInitialStagesGain = 0;
};
BOOST_DESCRIBE_STRUCT(BattlePassDefinition, (),
                      (Id, Name, Asset3DKey, Asset2DKey, NextBattlePassDefinition, IsLastRewardClaimableMultipleTimes,
                       LastRewardClaimLimit, PremiumBattlePassCurrencyDefinition,
                       PremiumPlusBattlePassCurrencyDefinition, PointsCurrencyDefinition, Requirement, StageDefinitions,
                       DownTime, Duration, PremiumPlusInitialStagesGain))

struct BattlePassSpeedupDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::int32_t StageGain = 0;
  // Authored, not tested.
  std::int32_t SeasonUsageLimit = 0;
  // A speed-up is offered only below this stage index.
  std::int32_t StageUnlockedLimit = 0;
  std::int32_t DialogStagesRemainingShowThreshold = 0;
  // Authored, not read.
  std::int32_t DialogLevelShowThreshold = 0;
  TimeSpan DialogTimeShowThreshold;
  // The share of the whole season that must have passed.
  float DialogSeasonProgressShowThreshold = 0;
  TimeSpan DialogRecurrenceThreshold;
  Selection<StatisticDefinition> LevelReachedStatistic;
  Selection<Lumex::StoreItemDefinition> StoreItemDefinition;
  // Authored, not read.
  Selection<Lumex::CurrencyDefinition> CurrencyDefinition;
};
BOOST_DESCRIBE_STRUCT(BattlePassSpeedupDefinition, (),
                      (Id, Name, StageGain, SeasonUsageLimit, StageUnlockedLimit, DialogStagesRemainingShowThreshold,
                       DialogLevelShowThreshold, DialogTimeShowThreshold, DialogSeasonProgressShowThreshold,
                       DialogRecurrenceThreshold, LevelReachedStatistic, StoreItemDefinition, CurrencyDefinition))

struct BattlePassScheduleDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  DateTime InitialStartingDate;
  // Between two season starts.
  TimeSpan Interval;
};
BOOST_DESCRIBE_STRUCT(BattlePassScheduleDefinition, (), (Id, Name, InitialStartingDate, Interval))

struct BattlePassStage {
  std::int32_t DefinitionSlotIndex = 0;
  bool ClaimedFree = false;
  bool ClaimedPaid = false;

  // The stage number the player sees.
  std::int32_t Level() const { return DefinitionSlotIndex + 1; }
  friend bool operator==(const BattlePassStage&, const BattlePassStage&) = default;
};
BOOST_DESCRIBE_STRUCT(BattlePassStage, (), (DefinitionSlotIndex, ClaimedFree, ClaimedPaid))

struct BattlePass {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  bool IsPremiumPassActive = false;
  Selection<BattlePassDefinition> DefinitionId;
  // One for each stage definition of the current season, in order.
  std::vector<BattlePassStage> Stages;
  DateTime StartingDate;
  BattlePassStatus Status = BattlePassStatus::Active;
  // Each claim of the last stage raises what its next claim requires.
  std::int32_t LastRewardClaimedCount = 0;
  std::int32_t SpeedupsUsedCount = 0;
  Selection<BattlePassSpeedupDefinition> SpeedupDefinition;
  Selection<BattlePassScheduleDefinition> ScheduleDefinition;

  friend bool operator==(const BattlePass&, const BattlePass&) = default;
};
BOOST_DESCRIBE_STRUCT(BattlePass, (),
                      (Id, UserId, IsPremiumPassActive, DefinitionId, Stages, StartingDate, Status,
                       LastRewardClaimedCount, SpeedupsUsedCount, SpeedupDefinition, ScheduleDefinition))

// One line of what a whole season gives: a reward's name, its picture and the amount of it over every stage.
struct BattlePassRewardSummary {
  std::string Name;
  std::string AssetKey;
  std::int32_t Max = 0;

  friend bool operator==(const BattlePassRewardSummary&, const BattlePassRewardSummary&) = default;
};

// Whether the player meets a season's requirement, asked by each side of its own state.
using BattlePassRequirementCheck = std::function<bool(const BattlePassRequirement&)>;

// The pure rules of a season. Where a definition is passed it is the pass's own.
namespace BattlePassRules {
// Level first, then the name of the last map of the player's continent; a requirement with both tests off is never met.
bool IsRequirementSatisfied(const BattlePassRequirement& requirement, std::int32_t playerLevel,
                            std::string_view lastMapName);
// The end of the season's down time.
DateTime GetTotalDuration(const BattlePass& pass, const BattlePassDefinition& definition);
// The end of the season that the pass shows, to the end of its down time. An inactive pass has no season of its own (a
// new player's starts at the earliest date): it shows the season that its schedule runs now, which its start joins.
DateTime GetShownSeasonEnd(const BattlePass& pass, const BattlePassDefinition& definition,
                           const DefinitionSet& definitions, DateTime now);
// Active or in down time.
bool IsBattlePassActive(const BattlePass& pass);
// Moves an active pass into down time or expiry; the offset brings only the expiry forward.
void UpdateStatus(BattlePass& pass, const BattlePassDefinition& definition, DateTime now, TimeSpan offset);
// The most recent season start of the schedule, earlier ones before its first start.
DateTime GetLatestTimePoint(const BattlePassScheduleDefinition& schedule, DateTime now);
void CreateStages(BattlePass& pass, const BattlePassDefinition& definition);
void ActivateBattlePass(BattlePass& pass, const BattlePassDefinition& definition,
                        const BattlePassScheduleDefinition& schedule, DateTime now);
// Parks the pass on a definition without stages, inactive.
void ClearBattlePass(BattlePass& pass, const BattlePassDefinition& definition);
// Starts an inactive pass once its season's requirement is met; with `reloadExpired`, moves an expired pass on to the
// next season whose requirement is met, at most two ahead, or parks it on the next one. True when it did either, in
// which case the caller zeroes the season's balances. A next season that the definitions lack leaves the pass alone.
bool UpdateBattlePass(BattlePass& pass, const BattlePassDefinition& current,
                      const BattlePassScheduleDefinition& schedule, const DefinitionSet& definitions,
                      const BattlePassRequirementCheck& isMet, DateTime now, bool reloadExpired);
// The stage that the points are working towards; the last once they cover every stage.
std::int32_t GetCurrentStageIndex(const BattlePassDefinition& definition, std::int32_t points);
std::int32_t GetTotalRequiredPoints(const BattlePassDefinition& definition);
// The points a player must hold to claim the stage. An index outside the stages is a broken contract.
std::int32_t GetRequiredAmount(const BattlePass& pass, const BattlePassDefinition& definition, std::int32_t stageIndex,
                               bool& isLastStage);
// Whether the index names a stage both of the pass and of its definition.
bool HasStage(const BattlePass& pass, const BattlePassDefinition& definition, std::int32_t stageIndex);
// The price of the missing points, all at this stage's rate, rounded half to even in single precision.
std::int32_t GetMissingPointsPrice(const BattlePassStageDefinition& stage, std::int32_t missingPoints);
// What the season's free and premium tracks give, one line per reward name in order of first appearance.
std::vector<BattlePassRewardSummary> GetAllRewardsList(const BattlePassDefinition& definition,
                                                       const DefinitionSet& definitions);
// The speed-up is on sale while its store item has some left, below the stage its offer stops at.
bool IsSpeedupAvailable(const BattlePassSpeedupDefinition& speedup, std::int32_t remainingCount,
                        std::int32_t stageIndex);
// Near the end of the track, late enough in the season, not too soon after the last showing, and only to a player who
// used no speed-up and did not reach the offer's level early.
bool CanShowSpeedupDialog(const BattlePass& pass, const BattlePassDefinition& definition,
                          const BattlePassSpeedupDefinition& speedup, DateTime now, std::int32_t stageIndex,
                          std::int64_t lastShownTicks, bool levelStatisticExists);
bool IsStageClaimed(const BattlePassStage& stage, bool premiumActive);
// The last index when every stage is claimed.
std::int32_t GetFirstNotClaimedStageIndex(const BattlePass& pass);
}  // namespace BattlePassRules

// A new player's first season.
inline constexpr Id FirstBattlePassDefinitionId = 4;

struct LoadBattlePassRequest {
  // An expired pass may move on to the next season.
  bool ShouldReloadExpired = false;
};
BOOST_DESCRIBE_STRUCT(LoadBattlePassRequest, (), (ShouldReloadExpired))

struct BattlePassClaimRequest {
  Tavrin::Id BattlePassId = 0;
  std::int32_t StageIndex = 0;
  bool IsFree = false;
  bool IsPaid = false;
  bool IsVideo = false;
};
BOOST_DESCRIBE_STRUCT(BattlePassClaimRequest, (), (BattlePassId, StageIndex, IsFree, IsPaid, IsVideo))

struct BattlePassBuyStageRequest {
  Tavrin::Id BattlePassId = 0;
  std::int32_t StageIndex = 0;
  // The missing points are granted without charging the price.
  bool ForFree = false;
};
BOOST_DESCRIBE_STRUCT(BattlePassBuyStageRequest, (), (BattlePassId, StageIndex, ForFree))

struct [[nodiscard]] LoadBattlePassResult : Result {
  std::optional<BattlePass> CurrentBattlePass;
  // The season's points and premium balances were reset.
  bool ResetCurrencies = false;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadBattlePassResult, (Result), (CurrentBattlePass, ResetCurrencies))

struct [[nodiscard]] BattlePassClaimResult : Result {
  // One for each claimed track.
  std::vector<Reward> Rewards;
  std::optional<Lumex::BattlePass> BattlePass;
  // Set by the client's own refusals only.
  ClaimResultErrorType ErrorType = ClaimResultErrorType::None;

  using Result::Result;
  BattlePassClaimResult(std::string error, ClaimResultErrorType type) : Result(std::move(error)), ErrorType(type) {}
};
BOOST_DESCRIBE_STRUCT(BattlePassClaimResult, (Result), (Rewards, BattlePass, ErrorType))

struct [[nodiscard]] BattlePassBuyStageResult : Result {
  // The client refused: the price's balance is too low.
  bool NotEnoughCurrency = false;
  std::vector<Reward> Rewards;
  CurrencyTransactionDefinition BattlePassPointsReward;
  std::optional<Lumex::BattlePass> BattlePass;

  using Result::Result;
  BattlePassBuyStageResult(std::string error, bool notEnoughCurrency)
      : Result(std::move(error)), NotEnoughCurrency(notEnoughCurrency) {}
};
BOOST_DESCRIBE_STRUCT(BattlePassBuyStageResult, (Result),
                      (NotEnoughCurrency, Rewards, BattlePassPointsReward, BattlePass))

struct BattlePassActions : ServiceActions<88> {
  static constexpr Action<LoadBattlePassRequest, LoadBattlePassResult> Load{1};
  static constexpr Action<BattlePassClaimRequest, BattlePassClaimResult> ClaimStage{2};
  static constexpr Action<BattlePassBuyStageRequest, BattlePassBuyStageResult> BuyStage{3};
};

}  // namespace Tavrin::Lumex
