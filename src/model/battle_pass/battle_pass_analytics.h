// The events that the battle pass sends to the core event log: a stage's points bought, a stage claimed, and the
// unlock of the pass, which nothing sends yet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view BattlePassAnalyticsSubcategory = "BattlePassGroup";

struct BuyStageBattlePassAnalyticsEvent : LumexEvent<BuyStageBattlePassAnalyticsEvent> {
  static constexpr std::string_view Name = "BuyBattlePassStage";
  static constexpr std::string_view Subcategory = BattlePassAnalyticsSubcategory;

  std::int64_t BattlePassId = 0;
  std::int64_t BattlePassDefinitionId = 0;
  std::int32_t StageIndex = 0;
  std::int32_t Price = 0;
};
BOOST_DESCRIBE_STRUCT(BuyStageBattlePassAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (BattlePassId, BattlePassDefinitionId, StageIndex, Price))

struct ClaimBattlePassStageAnalyticsEvent : LumexEvent<ClaimBattlePassStageAnalyticsEvent> {
  static constexpr std::string_view Name = "ClaimBattlePassStage";
  static constexpr std::string_view Subcategory = BattlePassAnalyticsSubcategory;

  std::int64_t BattlePassDefinitionId = 0;
  std::int32_t StageIndex = 0;
  bool IsFree = false;
  bool IsPaid = false;
  bool IsVideo = false;
};
BOOST_DESCRIBE_STRUCT(ClaimBattlePassStageAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (BattlePassDefinitionId, StageIndex, IsFree, IsPaid, IsVideo))

struct UnlockBattlePassAnalyticsEvent : LumexEvent<UnlockBattlePassAnalyticsEvent> {
  static constexpr std::string_view Name = "UnlockBattlePass";
  static constexpr std::string_view Subcategory = BattlePassAnalyticsSubcategory;

  std::int64_t BattlePassId = 0;
  std::int64_t BattlePassDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(UnlockBattlePassAnalyticsEvent, (Kestro::AAnalyticsEvent), (BattlePassId, BattlePassDefinitionId))

}  // namespace Tavrin::Lumex
