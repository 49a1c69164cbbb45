// The events that the battle pass sends to the core event log: a stage's points bought, a stage claimed, and the
// unlock of the pass, which nothing sends yet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "model/common/lumex_event.h"

namespace Tavrin::Lumex {

// What the events of a pass unlocked and of a stage bought hold first: the pass and its definition.
struct BattlePassEventData {
  std::int64_t BattlePassId = 0;
  std::int64_t BattlePassDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(BattlePassEventData, (), (BattlePassId, BattlePassDefinitionId))

struct BuyStageBattlePassAnalyticsEvent
    : LumexEvent<BuyStageBattlePassAnalyticsEvent, "BuyBattlePassStage", "BattlePassGroup">,
      BattlePassEventData {
  std::int32_t StageIndex = 0;
  std::int32_t Price = 0;
};
BOOST_DESCRIBE_STRUCT(BuyStageBattlePassAnalyticsEvent, (Kestro::AAnalyticsEvent, BattlePassEventData),
                      (StageIndex, Price))

struct ClaimBattlePassStageAnalyticsEvent
    : LumexEvent<ClaimBattlePassStageAnalyticsEvent, "ClaimBattlePassStage", "BattlePassGroup"> {
  std::int64_t BattlePassDefinitionId = 0;
  std::int32_t StageIndex = 0;
  bool IsFree = false;
  bool IsPaid = false;
  bool IsVideo = false;
};
BOOST_DESCRIBE_STRUCT(ClaimBattlePassStageAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (BattlePassDefinitionId, StageIndex, IsFree, IsPaid, IsVideo))

using UnlockBattlePassAnalyticsEvent = LumexDataEvent<"UnlockBattlePass", "BattlePassGroup", BattlePassEventData>;

}  // namespace Tavrin::Lumex
