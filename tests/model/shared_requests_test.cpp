// Requests of one shape share one record: each request still travels under the keys, and in the order, that the
// server reads.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.h"
#include "model/factory/factory_messages.h"
#include "model/fortune_wheel/fortune_wheel.h"
#include "model/long_distance/long_distance.h"
#include "model/mine/mine_messages.h"
#include "model/refinery/refinery_messages.h"
#include "model/trade/trade_destination.h"

namespace Tavrin::Lumex {
namespace {

template <typename Request>
std::string Sent(Request request) {
  return ToJson(request);
}

TEST(SharedRequests, EachTravelsUnderItsOwnKeysInTheirOrder) {
  const std::vector<std::pair<std::string_view, std::pair<std::string, std::string>>> rows = {
      {"MineClaimAllAssignmentsRequest", {Sent(MineClaimAllAssignmentsRequest{.MineId = 7}), R"({"MineId":7})"}},
      {"MineUnlockRequest", {Sent(MineUnlockRequest{.MineId = 7}), R"({"MineId":7})"}},
      {"MineUpgradeRequest", {Sent(MineUpgradeRequest{.MineId = 7}), R"({"MineId":7})"}},
      {"RefineryUnlockRequest", {Sent(RefineryUnlockRequest{.RefineryId = 7}), R"({"RefineryId":7})"}},
      {"RefineryClaimAllAssignmentsRequest",
       {Sent(RefineryClaimAllAssignmentsRequest{.RefineryId = 7}), R"({"RefineryId":7})"}},
      {"RefineryBuyProductionSlotRequest",
       {Sent(RefineryBuyProductionSlotRequest{.RefineryId = 7}), R"({"RefineryId":7})"}},
      {"RefineryUpgradeRequest", {Sent(RefineryUpgradeRequest{.RefineryId = 7}), R"({"RefineryId":7})"}},
      {"RefineryClaimFetchAssignmentRequest",
       {Sent(RefineryClaimFetchAssignmentRequest{.TrainId = 7, .Speedup = true}),
        R"({"TrainId":7,"Speedup":true,"SeenVideo":false})"}},
      {"RefineryClaimSendAssignmentRequest",
       {Sent(RefineryClaimSendAssignmentRequest{.TrainId = 7, .SeenVideo = true}),
        R"({"TrainId":7,"Speedup":false,"SeenVideo":true})"}},
      {"UpgradeLDDLevelRequest",
       {Sent(UpgradeLDDLevelRequest{.LongDistanceDestinationId = 7}), R"({"LongDistanceDestinationId":7})"}},
      {"CheckStateRequest",
       {Sent(CheckStateRequest{.LongDistanceDestinationId = 7}), R"({"LongDistanceDestinationId":7})"}},
      {"SpinFortuneWheelRequest", {Sent(SpinFortuneWheelRequest{.Premium = true}), R"({"Premium":true})"}},
      {"ReceiveGuaranteedFortuneWheelRewardRequest",
       {Sent(ReceiveGuaranteedFortuneWheelRewardRequest{.Premium = true}), R"({"Premium":true})"}},
      {"ClaimTokenRequest", {Sent(ClaimTokenRequest{.Premium = false}), R"({"Premium":false})"}},
      {"TradeDestinationClaimAllAssignmentsRequest",
       {Sent(TradeDestinationClaimAllAssignmentsRequest{.TradeDestinationId = 7}), R"({"TradeDestinationId":7})"}},
      {"TradeDestinationUnlockRequest",
       {Sent(TradeDestinationUnlockRequest{.TradeDestinationId = 7}), R"({"TradeDestinationId":7})"}},
      {"FactorySpeedUpProductionRequest",
       {Sent(FactorySpeedUpProductionRequest{.FactoryId = 7}), R"({"FactoryId":7})"}},
      {"FactoryBuyQueueSlotRequest", {Sent(FactoryBuyQueueSlotRequest{.FactoryId = 7}), R"({"FactoryId":7})"}},
  };
  for (const auto& [name, sentAndExpected] : rows) {
    EXPECT_EQ(sentAndExpected.first, sentAndExpected.second) << name;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
