// The mega box: a box of the day, picked by the player's level and the day of the week, whose stages each grant an
// amount of one currency rolled when the box was made, and whose final reward opens once a statistic has grown by a
// target since then. The box expires after its hours and the next load replaces it.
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
#include "model/common/definition_set.h"
#include "model/common/empty_request.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct BoxRewardDefinition {
  Selection<CurrencyDefinition> Reward;
  // Both included.
  std::int32_t MinAmount = 0;
  std::int32_t MaxAmount = 0;
};
BOOST_DESCRIBE_STRUCT(BoxRewardDefinition, (), (Reward, MinAmount, MaxAmount))

struct BoxStageDefinition {
  std::string Name;
  BoxRewardDefinition RewardDefinition;
};
BOOST_DESCRIBE_STRUCT(BoxStageDefinition, (), (Name, RewardDefinition))

struct BoxFinalReward {
  Selection<RewardTableDefinition> RewardTable;
};
BOOST_DESCRIBE_STRUCT(BoxFinalReward, (), (RewardTable))

struct MegaBoxDefinition {
  Tavrin::Id Id = 0;
  // Also the analytics cause's subcategory of what the box grants.
  std::string Name;
  std::string Description;
  Asset2DKeyDefinition ClosedChestAssetKey;
  Asset2DKeyDefinition OpenChestAssetKey;
  BoxFinalReward FinalReward;
  std::vector<BoxStageDefinition> Stages;
  // From the box's day; 0 or less: the box never expires.
  std::int32_t ExpirationInHours = 0;
  std::int32_t StageCooldownInSec = 0;
  Selection<Lumex::StatisticDefinition> StatisticDefinition;
  // Raised by 1 at every stage claim.
  Selection<Lumex::StatisticDefinition> AdWatchStatistic{17};
  std::int32_t StatisticTarget = 0;
  std::int32_t RequiredPlayerLevel = 0;
  // The day of the week it is given on: 1 Sunday to 7 Saturday.
  std::int32_t Order = 0;
};
BOOST_DESCRIBE_STRUCT(MegaBoxDefinition, (),
                      (Id, Name, Description, ClosedChestAssetKey, OpenChestAssetKey, FinalReward, Stages,
                       ExpirationInHours, StageCooldownInSec, StatisticDefinition, AdWatchStatistic, StatisticTarget,
                       RequiredPlayerLevel, Order))

struct BoxStage {
  std::int32_t RewardAmount = 0;

  friend bool operator==(const BoxStage&, const BoxStage&) = default;
};
BOOST_DESCRIBE_STRUCT(BoxStage, (), (RewardAmount))

struct MegaBox {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<MegaBoxDefinition> Definition;
  // The midnight (UTC) that began the day the box was made on.
  DateTime Created;
  // The next stage to claim; the number of stages once all are claimed.
  std::int32_t Stage = 0;
  DateTime LastStageClaimed;
  std::int64_t InitialStatisticValue = 0;
  bool IsClaimed = false;
  // Rolled once, when the box is made.
  std::vector<BoxStage> Stages;

  friend bool operator==(const MegaBox&, const MegaBox&) = default;
};
BOOST_DESCRIBE_STRUCT(MegaBox, (),
                      (Id, UserId, Definition, Created, Stage, LastStageClaimed, InitialStatisticValue, IsClaimed,
                       Stages))

// The rules of a box that both sides read. A box whose definition is gone counts as expired, so that the next load
// replaces it; the definition is looked up afresh each time, so a definition that arrives later is found.
namespace MegaBoxRules {
const MegaBoxDefinition* Definition(const MegaBox& box, const DefinitionSet& definitions);
bool IsTimeLimited(const MegaBox& box, const DefinitionSet& definitions);
bool IsExpired(const MegaBox& box, const DefinitionSet& definitions, DateTime now);
DateTime GetExpirationDate(const MegaBox& box, const DefinitionSet& definitions);
// Never negative.
TimeSpan GetTimeLeft(const MegaBox& box, const DefinitionSet& definitions, DateTime now);
// Negative once the cooldown has passed; the longest span without a definition.
TimeSpan GetTimeLeftForStageClaim(const MegaBox& box, const DefinitionSet& definitions, DateTime now);
bool IsStageClaimable(const MegaBox& box, const DefinitionSet& definitions, DateTime now);
// 0 without a definition.
std::int32_t GetCurrentTarget(const MegaBox& box, const DefinitionSet& definitions);
// The growth of the statistic since the box was made, at most the target; 0 without a value or a definition.
std::int32_t GetCurrentProgress(const MegaBox& box, const DefinitionSet& definitions, const Statistic* statistic);
bool IsCompleted(const MegaBox& box, const DefinitionSet& definitions, const Statistic* statistic);
inline bool AllStagesClaimed(const MegaBox& box) {
  return box.Stage >= static_cast<std::int32_t>(box.Stages.size());
}
}  // namespace MegaBoxRules

inline constexpr std::string_view MegaBoxNoValidDefinitions = "Missing valid megabox definitions";
inline constexpr std::string_view MegaBoxNoMoreStages = "No more stages available";
inline constexpr std::string_view MegaBoxStageCause = "MegaboxStage";
inline constexpr std::string_view MegaBoxNotCompleted = "Megabox/NotCompleted";
inline constexpr std::string_view MegaBoxAlreadyClaimed = "Megabox/AlreadyClaimed";
inline constexpr std::string_view MegaBoxNoValidRewards = "Megabox/NoValidRewards";
inline constexpr std::string_view MegaBoxCause = "Megabox";
inline constexpr std::string_view MegaBoxNotFound = "Megabox/NotFound";

struct ClaimMegaBoxRequest {
  std::int64_t MegaBoxId = 0;
};
BOOST_DESCRIBE_STRUCT(ClaimMegaBoxRequest, (), (MegaBoxId))

struct ClaimMegaBoxStageRequest {
  std::int64_t MegaBoxId = 0;
  // Carried along; the server does not read it.
  std::string AdToken;
};
BOOST_DESCRIBE_STRUCT(ClaimMegaBoxStageRequest, (), (MegaBoxId, AdToken))

using LoadMegaBoxsRequest = EmptyRequest;

struct [[nodiscard]] ClaimMegaBoxResult : Result {
  std::optional<Lumex::MegaBox> MegaBox;
  std::optional<Lumex::Reward> Reward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ClaimMegaBoxResult, (Result), (MegaBox, Reward))

struct [[nodiscard]] ClaimMegaBoxStageResult : Result {
  std::int32_t NextStage = 0;
  CurrencyTransactionDefinition Reward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ClaimMegaBoxStageResult, (Result), (NextStage, Reward))

struct [[nodiscard]] LoadMegaBoxResult : Result {
  std::optional<Lumex::MegaBox> MegaBox;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadMegaBoxResult, (Result), (MegaBox))

struct MegaBoxActions : ServiceActions<25> {
  static constexpr Action<ClaimMegaBoxRequest, ClaimMegaBoxResult> CollectMegaBox{1};
  static constexpr Action<ClaimMegaBoxStageRequest, ClaimMegaBoxStageResult> CollectMegaBoxStage{2};
  static constexpr Action<LoadMegaBoxsRequest, LoadMegaBoxResult> LoadMegaBox{3};
};

}  // namespace Tavrin::Lumex
