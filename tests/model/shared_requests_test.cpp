// Requests and answers of one shape share one record: each still travels under the keys, and in the order, that the
// other side reads.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/json.h"
#include "model/battle_pass/battle_pass.h"
#include "model/construction/construction_messages.h"
#include "model/depot/train_station.h"
#include "model/factory/factory_messages.h"
#include "model/fortune_wheel/fortune_wheel.h"
#include "model/level/player_level.h"
#include "model/live_ops/live_ops.h"
#include "model/long_distance/long_distance.h"
#include "model/map/continent.h"
#include "model/mine/mine_messages.h"
#include "model/quest_station/quest_station_messages.h"
#include "model/refinery/refinery_messages.h"
#include "model/trade/trade_destination.h"
#include "model/train/train_messages.h"

namespace Tavrin::Lumex {
namespace {

// Turns a request into its JSON text at once, so requests of unrelated types can sit in one table
// as plain strings.
template <typename Request>
std::string Sent(Request request) {
  return ToJson(request);
}

// Whole strings are compared, so a renamed key, a changed order, or an added or dropped field
// fails. Comparing parsed JSON objects by value could miss a change of order.
TEST(SharedRequests, EachTravelsUnderItsOwnKeysInTheirOrder) {
  // Each row holds the request's name, the text it produced and the text expected. The id is 7
  // throughout, so what tells requests of one shape apart is the key it travels under, such as
  // MineId, RefineryId or TrainId. Flags left at false are written too: a request with Speedup set
  // still carries SeenVideo as false. A request without fields becomes an empty object, not null
  // or an empty text.
  const std::vector<std::pair<std::string_view, std::pair<std::string, std::string>>> rows = {
      {"LoadMinesRequest", {Sent(LoadMinesRequest{}), "{}"}},
      {"CompleteMapRequest", {Sent(CompleteMapRequest{}), "{}"}},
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
      {"EvolveTrainRequest", {Sent(EvolveTrainRequest{.TrainId = 7}), R"({"TrainId":7})"}},
      {"SellTrainRequest", {Sent(SellTrainRequest{.TrainId = 7}), R"({"TrainId":7})"}},
      {"ClaimRewardRequest", {Sent(ClaimRewardRequest{.TrainId = 7}), R"({"TrainId":7})"}},
      {"TradeDestinationClaimAssignmentRequest",
       {Sent(TradeDestinationClaimAssignmentRequest{.TrainId = 7}), R"({"TrainId":7})"}},
      {"ConstructionSpeedupAssignmentRequest",
       {Sent(ConstructionSpeedupAssignmentRequest{.TrainId = 7, .SeenVideo = true}),
        R"({"TrainId":7,"SeenVideo":true})"}},
      {"QuestStationSpeedupAssignmentRequest",
       {Sent(QuestStationSpeedupAssignmentRequest{.TrainId = 7}), R"({"TrainId":7,"SeenVideo":false})"}},
  };
  // The name is what identifies the request in a failure report, since its type is gone by this
  // point.
  for (const auto& [name, sentAndExpected] : rows) {
    EXPECT_EQ(sentAndExpected.first, sentAndExpected.second) << name;
  }
}

// The names of an answer's members, in the order that it sends them.
template <typename Answer>
std::vector<std::string> KeysOf(const Answer& answer) {
  // Held in a local because the loop below walks a reference into it; calling as_object on a
  // temporary in the loop header could leave that reference dangling.
  const JsonValue sent = ToJsonValue(answer);
  std::vector<std::string> keys;
  for (const auto& member : sent.as_object()) {
    // Builds a string of its own for each key, since the returned list outlives the value that
    // owns the members.
    keys.emplace_back(member.key());
  }
  return keys;
}

// Some answers are built from an error text and others are left at their defaults, and both must
// list all their keys: a refusal does not shorten the answer. The values themselves are not looked
// at.
TEST(SharedAnswers, EachTravelsUnderItsOwnKeysInTheirOrder) {
  // Quest station and construction deliveries have to present these same six keys, so a field
  // added to one of them alone fails here.
  const std::vector<std::string> delivery = {
      "Error", "ContextData", "Assignment", "CurrencyChange", "DispatcherAssignmentRequest", "BattlePassReward"};
  EXPECT_EQ(KeysOf(QuestStationCreateAssignmentResult("Refused")), delivery);
  EXPECT_EQ(KeysOf(ConstructionCreateAssignmentResult{}), delivery);
  // Level, live event and construction bonus claims share this shape: the two keys that open every
  // answer in this test, then the reward.
  const std::vector<std::string> reward = {"Error", "ContextData", "Reward"};
  EXPECT_EQ(KeysOf(ClaimLevelUpRewardResult{}), reward);
  EXPECT_EQ(KeysOf(ClaimLiveOpsEventStageResult{}), reward);
  EXPECT_EQ(KeysOf(ConstructionBonusRewardResult{}), reward);
  // A claim-all answer keeps the single TrainId beside the Trains list, and its release requests
  // go under a plural key, unlike the one request of a speed-up.
  const std::vector<std::string> claimAll = {"Error",   "ContextData", "RewardTable",
                                             "TrainId", "Trains",      "DispatcherReleaseRequests"};
  // Takes the list by value, so each call extends its own copy, and claimAll and speedup stay as
  // they are for the next comparison. It also states the rule on order: a key that one kind adds
  // comes after all the shared ones.
  auto withLast = [](std::vector<std::string> keys, std::string last) {
    keys.push_back(std::move(last));
    return keys;
  };
  EXPECT_EQ(KeysOf(MineClaimAllAssignmentsResult("Refused")), withLast(claimAll, "Mine"));
  EXPECT_EQ(KeysOf(RefineryClaimAllAssignmentsResult{}), withLast(claimAll, "Refinery"));
  // The construction answer sends exactly these; the quest station's adds one flag of its own
  // behind them.
  const std::vector<std::string> speedup = {
      "Error", "ContextData", "RewardTable", "TrainId", "Train", "SpeedupPrice", "DispatcherReleaseRequest"};
  EXPECT_EQ(KeysOf(ConstructionSpeedupAssignmentResult{}), speedup);
  EXPECT_EQ(KeysOf(QuestStationSpeedupAssignmentResult("Refused")), withLast(speedup, "ShouldReleaseDispatcher"));
  // An answer with nothing to hand over still carries both opening keys, whether it was refused or
  // left at its defaults.
  const std::vector<std::string> bare = {"Error", "ContextData"};
  EXPECT_EQ(KeysOf(MineUnlockResult{}), bare);
  EXPECT_EQ(KeysOf(RefineryUpgradeResult("Refused")), bare);
  EXPECT_EQ(KeysOf(TradeDestinationUnlockResult{}), bare);
  EXPECT_EQ(KeysOf(ClaimFortuneWheelTokenResult{}), bare);
}

TEST(SharedDefinitions, AStageRewardIsReadUnderTheSameKeysInThePassAndTheLiveEvent) {
  const std::vector<std::string> stageReward = {"HasVideo", "IsSelectionReward", "SelectionRewardDefinition",
                                                "RewardDefinition"};
  // The two records set different flags, yet both list all four keys, so members left at their
  // defaults are written as well.
  EXPECT_EQ(KeysOf(BattlePassStageReward{.HasVideo = true}), stageReward);
  EXPECT_EQ(KeysOf(LiveOpsEventStageRewardDefinition{.IsSelectionReward = true}), stageReward);
  // The text leaves out RewardDefinition, so reading must accept a stage without that key. The
  // selection is an object that holds DefinitionId, not a bare number.
  const auto read = FromJson<LiveOpsEventStageRewardDefinition>(
      R"({"HasVideo":true,"IsSelectionReward":true,"SelectionRewardDefinition":{"DefinitionId":5}})");
  EXPECT_TRUE(read.HasVideo);
  EXPECT_EQ(read.SelectionRewardDefinition.DefinitionId, 5);
}

// A text that several kinds refuse with is written once, and each kind's table still names it.
TEST(SharedTexts, EachKindRefusesInTheWordsItDidBefore) {
  // Refinery refusals use keys under Mine, so a lookup by the refinery's own name would not find
  // them.
  EXPECT_EQ(RefineryTexts::NotFound, "UI/Toasts/Mine/NotFound");
  // Compares the two tables with each other and not with a literal: this catches one of them
  // drifting away, but not a new wording that reaches both.
  EXPECT_EQ(RefineryTexts::CurrencyDefinitionNotFound, MineTexts::CurrencyDefinitionNotFound);
  EXPECT_EQ(RefineryTexts::AlreadyUnlocked, "UI/Toasts/Mine/AlreadyUnlocked");
  EXPECT_EQ(MineTexts::DefinitionNotFound, "UI/Toasts/Mine/DefinitionNotFound");
  // Texts that carry an id are built by a call, and the whole sentence is compared, so any edit to
  // its wording fails here.
  EXPECT_EQ(TradeTexts::FullWarehouse(4), "This map with id:4 have full warehouse capacity");
  EXPECT_EQ(MineTexts::NoAssigneeData(5), TradeTexts::NoAssigneeData(5));
  EXPECT_EQ(QuestStationTexts::NoBalance(6), "User does not have currency with id: 6");
  EXPECT_EQ(LiveOpsTexts::NoBalance(6), RefineryTexts::NoBalance(6));
  // Ties the quest station's text to the live event's; the next check ties that one to the
  // literal, so together they pin both.
  EXPECT_EQ(QuestStationTexts::CompletedAfterTrainRoute, LiveOpsTexts::QuestCompletedAfterRoute);
  EXPECT_EQ(LiveOpsTexts::QuestCompletedAfterRoute, "Quest will be completed after train end route");
}

}  // namespace
}  // namespace Tavrin::Lumex
