// The fortune wheel: two authored wheels of weighted tiles, a free one and a premium one, each spun for one token of
// its spin currency, and the player's one record of both, which counts spins towards each wheel's guaranteed bonus.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "kernel/collections/random.h"
#include "model/common/empty_request.h"
#include "model/common/lumex_event.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct StoreDefinition;
struct StoreItemDefinition;

// One tile of a wheel. The lottery works on the tile's place in the list; `RewardIndex` only says where the wheel
// draws it.
struct FortuneWheelRewardDefinition {
  // True: the reward is the table `SelectionRewardDefinition` names; false: the inline `RewardDefinition`.
  bool IsSelectionReward = false;
  // A weight relative to the other tiles'.
  float Chance = 0;
  bool Jackpot = false;
  std::int32_t RewardIndex = 0;
  std::optional<std::string> TileColorHex;
  Selection<RewardTableDefinition> SelectionRewardDefinition;
  // The amount shown for a selection tile.
  std::int32_t SelectionRewardAmount = 0;
  RewardTableDefinition RewardDefinition;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelRewardDefinition, (),
                      (IsSelectionReward, Chance, Jackpot, RewardIndex, TileColorHex, SelectionRewardDefinition,
                       SelectionRewardAmount, RewardDefinition))

inline constexpr std::string_view FreeWheelName = "free";
inline constexpr std::string_view PremiumWheelName = "premium";
// The client knows the wheels by id.
inline constexpr Id PremiumWheelDefinitionId = 1;
inline constexpr Id FreeWheelDefinitionId = 2;

struct FortuneWheelDefinition {
  Tavrin::Id Id = 0;
  // "free" or "premium".
  std::string Name;
  Selection<StatisticDefinition> TriggerStatisticDefinition{1};
  Selection<StoreItemDefinition> StoreItemDefinition;
  // Authored, and read by nothing.
  Selection<Lumex::StoreDefinition> StoreDefinition;
  // A spin pays one unit of it; a token claim grants one.
  Selection<CurrencyDefinition> SpinCurrencyDefinition;
  std::int32_t SpinsForBonus = 0;
  // Authored, and read by nothing.
  std::int32_t LevelToUnlock = 0;
  // The tiles in lottery order; the key is stored in lower case.
  std::vector<FortuneWheelRewardDefinition> rewards;  // NOLINT(readability-identifier-naming)
  Selection<RewardTableDefinition> BonusRewardDefinition;
  // After the last free spin, the wait until a rewarded video offers the next free token.
  std::int32_t FreeAdWatchTimeSeconds = 0;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelDefinition, (),
                      (Id, Name, TriggerStatisticDefinition, StoreItemDefinition, StoreDefinition,
                       SpinCurrencyDefinition, SpinsForBonus, LevelToUnlock, rewards, BonusRewardDefinition,
                       FreeAdWatchTimeSeconds))

// The player's progress on both wheels.
struct FortuneWheel {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  // Spins not yet spent on a bonus of each wheel; they count on past `SpinsForBonus`.
  std::int32_t FreeSpins = 0;
  std::int32_t PremiumSpins = 0;
  // Stamped at every free spin.
  DateTime LastFreeSpinAdWatchTime;
  // 0 draws by weight; 1 to 12 make every spin land on the tile at that place minus one.
  std::int32_t DebugForcedReward = 0;

  friend bool operator==(const FortuneWheel&, const FortuneWheel&) = default;
};
BOOST_DESCRIBE_STRUCT(FortuneWheel, (),
                      (Id, UserId, FreeSpins, PremiumSpins, LastFreeSpinAdWatchTime, DebugForcedReward))

inline constexpr std::int32_t FortuneWheelForcedRewardCount = 12;

// The tile that a spin lands on: the forced place when it is one of the first twelve, else a draw by weight, where a
// roll on the boundary of two tiles goes to the earlier one. Null for a forced place past the end or an empty list.
const FortuneWheelRewardDefinition* RewardLottery(std::span<const FortuneWheelRewardDefinition> rewards,
                                                  std::int32_t forced, IRandom& random);

// The counter of the wheel chosen.
inline std::int32_t& SpinsOf(FortuneWheel& wheel, bool premium) {
  return premium ? wheel.PremiumSpins : wheel.FreeSpins;
}

inline constexpr std::string_view FortuneWheelDefinitionNotFound = "FortuneWheel Definition not found";
inline constexpr std::string_view FortuneWheelDefinitionMissing = "Missing definition in FortuneWheel Offer";
inline constexpr std::string_view FortuneWheelBonusNotReached = "Stage was already claimed";
inline constexpr std::string_view FortuneWheelNoRewards = "RewardLottery no rewards defined";
inline constexpr std::string_view FortuneWheelNotLoaded = "FortuneWheel not found";
// Followed by the spin currency's id.
inline constexpr std::string_view FortuneWheelNotEnoughTokens = "Not enough currency of definition ID: ";
// The sources under which the analytics report the items of a spin, of the bonus and of a token, and the debug grant.
inline constexpr std::string_view FortuneWheelSpinSource = "FortuneWheelSpin_";
inline constexpr std::string_view FortuneWheelGuaranteedSource = "FortuneWheelGuaranteed_";
inline constexpr std::string_view FortuneWheelTokenSource = "RV_FortuneWheelFreeToken";
inline constexpr std::string_view FortuneWheelDebugSource = "Debug";

using LoadFortuneWheelRequest = EmptyRequest;

// An action on the free or the premium wheel.
struct FortuneWheelRequest {
  bool Premium = false;
};
BOOST_DESCRIBE_STRUCT(FortuneWheelRequest, (), (Premium))
using SpinFortuneWheelRequest = FortuneWheelRequest;
using ReceiveGuaranteedFortuneWheelRewardRequest = FortuneWheelRequest;
using ClaimTokenRequest = FortuneWheelRequest;

// The server reads none of the flags: the action decides.
struct DebugFortuneWheelRequest {
  bool AddSpins = false;
  bool AddTokens = false;
  bool IterateReward = false;
};
BOOST_DESCRIBE_STRUCT(DebugFortuneWheelRequest, (), (AddSpins, AddTokens, IterateReward))

struct [[nodiscard]] LoadFortuneWheelResult : Result {
  std::optional<Lumex::FortuneWheel> FortuneWheel;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadFortuneWheelResult, (Result), (FortuneWheel))

struct [[nodiscard]] SpinFortuneWheelResult : Result {
  std::optional<Lumex::Reward> Reward;
  std::optional<Lumex::FortuneWheelRewardDefinition> FortuneWheelRewardDefinition;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(SpinFortuneWheelResult, (Result), (Reward, FortuneWheelRewardDefinition))

struct [[nodiscard]] ReceiveGuaranteedFortuneWheelRewardResult : Result {
  std::optional<Lumex::Reward> Reward;
  std::int32_t Spins = 0;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ReceiveGuaranteedFortuneWheelRewardResult, (Result), (Reward, Spins))

using ClaimFortuneWheelTokenResult = Result;

struct [[nodiscard]] DebugFortuneWheelResult : Result {
  std::int32_t ForcedReward = 0;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(DebugFortuneWheelResult, (Result), (ForcedReward))

struct FortuneWheelSpinAnalyticsEvent : LumexEvent<FortuneWheelSpinAnalyticsEvent, "FortuneWheelSpin", "Spin"> {
  static constexpr std::string_view Category = "FortuneWheel";

  // "Premium" or "Free".
  std::string Source;
  std::string Reward;
  std::int64_t Amount = 0;
  // "Premium_token" or "Free_token".
  std::string Price;

  static constexpr LogSlots Slots{.V1 = "Amount", .S1 = "Source", .S2 = "Reward", .WithSessionId = false};
  // The price takes the fourth text, where other events log the session.
  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    auto internal = LumexEvent::ToInternalEvent();
    internal->S4 = Price;
    return internal;
  }
};
BOOST_DESCRIBE_STRUCT(FortuneWheelSpinAnalyticsEvent, (Kestro::AAnalyticsEvent), (Source, Reward, Amount, Price))

struct FortuneWheelClaimBonusRewardAnalyticsEvent
    : LumexEvent<FortuneWheelClaimBonusRewardAnalyticsEvent, "FortuneWheelBonus", "Bonus"> {
  static constexpr std::string_view Category = "FortuneWheel";

  // "Premium_wheel" or "Free_wheel".
  std::string BonusType;

  static constexpr LogSlots Slots{.S1 = "BonusType", .WithSessionId = false};
};
BOOST_DESCRIBE_STRUCT(FortuneWheelClaimBonusRewardAnalyticsEvent, (Kestro::AAnalyticsEvent), (BonusType))

struct FortuneWheelActions : ServiceActions<109> {
  static constexpr Action<LoadFortuneWheelRequest, LoadFortuneWheelResult> Load{1};
  static constexpr Action<SpinFortuneWheelRequest, SpinFortuneWheelResult> SpinTheWheel{2};
  static constexpr Action<ReceiveGuaranteedFortuneWheelRewardRequest, ReceiveGuaranteedFortuneWheelRewardResult>
      ReceiveGuaranteedReward{3};
  static constexpr Action<ClaimTokenRequest, ClaimFortuneWheelTokenResult> ReceiveToken{4};
  static constexpr Action<DebugFortuneWheelRequest, DebugFortuneWheelResult> DebugSpins{11};
  static constexpr Action<DebugFortuneWheelRequest, DebugFortuneWheelResult> DebugTokens{12};
  static constexpr Action<DebugFortuneWheelRequest, DebugFortuneWheelResult> DebugIterateReward{13};
};

}  // namespace Tavrin::Lumex
