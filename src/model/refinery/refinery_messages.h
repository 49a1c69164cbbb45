// What the refinery client and the refinery service say to each other: ids, requests, results and the texts of
// refusals.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/answer_fields.h"
#include "framework/protocol/records.h"
#include "model/assignment/trip.h"
#include "model/common/empty_request.h"
#include "model/common/text_with.h"
#include "model/currency/currency.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/mine/mine_toasts.h"
#include "model/refinery/refinery.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

namespace RefineryTexts {
using MineToasts::AlreadyUnlocked;
using MineToasts::CurrencyDefinitionNotFound;
using MineToasts::DefinitionNotFound;
using MineToasts::NotFound;
inline constexpr std::string_view AdPlacement = "RV_RefineryProductionSpeedup";
inline constexpr std::string_view SlotProduced = "Refinery/Production/Card/Produced";
inline constexpr std::string_view ProductionSlotToastText = "Refinery/Production/Slot/Toast/Text";

// The types in angle brackets stand for the placeholders of the text, one for one and in the same
// order. A placeholder added to a text needs its type added here too.
inline constexpr TextWith<Id> RefineryNotFound{"Refinery with id {} was not found"};
// Capital D: the production, slot and claim actions.
inline constexpr TextWith<Id> RefineryDefinitionNotFound{"Refinery Definition with id {} was not found"};
// Lower-case d: the pick-up send.
inline constexpr TextWith<Id> PickUpDefinitionNotFound{"Refinery definition with id {} was not found"};
// The number is the currency's id: a recipe slot is named by the currency it takes, not by an id
// of its own.
inline constexpr TextWith<Id> RecipeSlotNotFound{"Recipe slot definition with currency ID {} not found"};
using CurrencyTexts::NoBalance;
// The refinery's id comes first, then the currency's. Both have the same type, so the compiler
// doesn't notice a swap.
inline constexpr TextWith<Id, Id> MissingInput{"Refinery with id {} don't have {}"};
// For a currency that is there in too small an amount. The text gives neither the amount needed
// nor the amount held.
inline constexpr TextWith<Id, Id> NotEnoughInput{"Refinery with id {} don't have enough {}"};
// Names the refinery as well as the slot, whereas `SlotNotFound` gives the slot index alone.
inline constexpr TextWith<Id, std::int64_t> NoSuchSlot{"Refinery with id {} don't have slot with id {}"};
inline constexpr TextWith<std::int64_t> SlotNotFound{"Refinery slot with index {} was not found"};
inline constexpr TextWith<std::int64_t> SlotNotClaimable{"Refinery slot with index {} is not claimable"};
inline constexpr TextWith<std::int64_t> SlotLocked{"Refinery slot with index {} is locked"};
inline constexpr TextWith<std::int64_t> SlotRunning{"Refinery slot with index {} is already producing"};
inline constexpr TextWith<std::int64_t> SlotNotRunning{"Refinery slot with index {} is not producing"};
inline constexpr TextWith<Id> NoFreeSlots{"Refinery with id {} has no free slots"};
// The first number is the id of a refinery definition, the second a slot index.
inline constexpr TextWith<Id, std::int64_t> NoSlotPrice{
    "RefineryDefinition {} does not contain price definition for slot index {}"};
// This and the next two texts hold the train's id. They go from the general to the particular: no
// refinery trip at all, not a delivery, not a pick-up.
inline constexpr TextWith<Id> NotARefineryTrip{"Train with id {} is not assigned to a refinery"};
inline constexpr TextWith<Id> NotADelivery{"Train with id {} is not delivering to a refinery"};
inline constexpr TextWith<Id> NotAPickUp{"Train with id {} is not picking up from a refinery"};
}  // namespace RefineryTexts

using LoadRefineriesRequest = EmptyRequest;

struct RefineryCreateSendAssignmentRequest {
  Id TrainId = 0;
  // The recipe input the train carries.
  Id CurrencyDefinitionId = 0;
  Id RefineryId = 0;
};
// Boost.Describe takes the bases in the first list and the members in the second. A field missing
// from the second list is invisible to code that walks the description, so a new field has to be
// added in both places.
BOOST_DESCRIBE_STRUCT(RefineryCreateSendAssignmentRequest, (), (TrainId, CurrencyDefinitionId, RefineryId))

struct RefineryCreateFetchAssignmentRequest {
  // Unlike a delivery, a pick-up names no currency, so the request alone doesn't tell what the
  // train will bring back.
  Id TrainId = 0;
  Id RefineryId = 0;
};
BOOST_DESCRIBE_STRUCT(RefineryCreateFetchAssignmentRequest, (), (TrainId, RefineryId))

struct RefineryStartProductionRequest {
  Id RefineryId = 0;
  // The same kind of index is called `SlotIndex` in the finish request. Code that goes by the
  // described names sees two different fields, so the names can't be exchanged.
  std::int64_t RefinerySlotIndex = 0;
};
BOOST_DESCRIBE_STRUCT(RefineryStartProductionRequest, (), (RefineryId, RefinerySlotIndex))

struct RefineryFinishProductionRequest {
  Id RefineryId = 0;
  std::int64_t SlotIndex = 0;
};
BOOST_DESCRIBE_STRUCT(RefineryFinishProductionRequest, (), (RefineryId, SlotIndex))

// An action on one refinery.
struct RefineryRequest {
  // The four aliases below are this one type. A field added here reaches unlock, claim-all, slot
  // purchase and upgrade alike, and functions can't be overloaded on the aliases.
  Id RefineryId = 0;
};
BOOST_DESCRIBE_STRUCT(RefineryRequest, (), (RefineryId))
using RefineryUnlockRequest = RefineryRequest;
using RefineryClaimAllAssignmentsRequest = RefineryRequest;
using RefineryBuyProductionSlotRequest = RefineryRequest;
using RefineryUpgradeRequest = RefineryRequest;

// A claim of a delivery or of a pick-up.
struct RefineryClaimAssignmentRequest {
  Id TrainId = 0;
  // Claim before arrival.
  bool Speedup = false;
  // The early claim was paid by a rewarded video.
  bool SeenVideo = false;
};
// Deliveries and pick-ups share this type through the aliases below, so the request itself doesn't
// say which is claimed. The action does: 7 for a pick-up, 11 for a delivery.
BOOST_DESCRIBE_STRUCT(RefineryClaimAssignmentRequest, (), (TrainId, Speedup, SeenVideo))
using RefineryClaimFetchAssignmentRequest = RefineryClaimAssignmentRequest;
using RefineryClaimSendAssignmentRequest = RefineryClaimAssignmentRequest;

struct RefineryProductionSpeedupRequest {
  Id RefineryId = 0;
  // Has 32 bits here but 64 in the start and finish requests, so an index taken from one of those
  // is narrowed on its way into this field.
  std::int32_t SlotIndex = 0;
  // Sped up by a rewarded video instead of paid.
  bool IsVideo = false;
};
BOOST_DESCRIBE_STRUCT(RefineryProductionSpeedupRequest, (), (RefineryId, SlotIndex, IsVideo))

struct [[nodiscard]] LoadRefineriesResult : Result {
  std::vector<std::shared_ptr<Refinery>> Refineries;

  using Result::Result;
};
// Naming `Result` as the base lets code that walks the description go on to the base, besides the
// field listed here.
BOOST_DESCRIBE_STRUCT(LoadRefineriesResult, (Result), (Refineries))

struct [[nodiscard]] RefineryCreateAssignmentResult : Result {
  // The type is written with `Lumex::` because the member has the same name and hides the type
  // inside the struct. The other members named after their types need this too.
  std::shared_ptr<Lumex::Refinery> Refinery;
  std::shared_ptr<Lumex::Train> Train;
  Lumex::DispatcherAssignmentRequest DispatcherAssignmentRequest;
  CurrencyTransactionDefinition BattlePassReward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(RefineryCreateAssignmentResult, (Result),
                      (Refinery, Train, DispatcherAssignmentRequest, BattlePassReward))
inline auto RequiredAnswerFields(const RefineryCreateAssignmentResult& /*answer*/) {
  // Names `Refinery` as the field this answer must have. The parameter is unused and only selects
  // the overload by its type. A further required field would be one more member pointer in the
  // tuple.
  return std::tuple{&RefineryCreateAssignmentResult::Refinery};
}

// Carries the one slot concerned, not the whole refinery as the answers to sending a train do.
struct [[nodiscard]] RefineryStartProductionResult : Result {
  RefineryProductionSlot Production;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(RefineryStartProductionResult, (Result), (Production))

// The answer of a claim (the emptied slot and what it paid) and of a speed-up (the moved slot, the seconds skipped and
// the price, none when a video paid).
struct [[nodiscard]] RefineryFinishProductionResult : Result {
  Lumex::RefineryProductionSlot RefineryProductionSlot;
  CurrencyTransactionDefinition ProductionReward;
  // In seconds. It starts at 0, so an answer that skips no time can leave it alone.
  double TimeSpeedUp = 0;
  SpeedupResult SpeedupPrice;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(RefineryFinishProductionResult, (Result),
                      (RefineryProductionSlot, ProductionReward, TimeSpeedUp, SpeedupPrice))

using RefineryUnlockResult = Result;

// Builds on `ClaimAssignmentResult`, so it also has the fields of that base. The answer to a
// delivery claim builds on the plain `Result` and has no such part.
struct [[nodiscard]] RefineryClaimFetchAssignmentResult : ClaimAssignmentResult {
  std::shared_ptr<Lumex::Train> Train;
  std::shared_ptr<Lumex::Refinery> Refinery;
  // Empty unless the claim paid to finish early.
  SpeedupResult SpeedupPrice;
  // The counterpart of the `DispatcherAssignmentRequest` in the answer to sending a train: one
  // goes with the start of a trip, the other with its end.
  Lumex::DispatcherReleaseRequest DispatcherReleaseRequest;

  using ClaimAssignmentResult::ClaimAssignmentResult;
};
BOOST_DESCRIBE_STRUCT(RefineryClaimFetchAssignmentResult, (ClaimAssignmentResult),
                      (Train, Refinery, SpeedupPrice, DispatcherReleaseRequest))

struct [[nodiscard]] RefineryClaimAllAssignmentsResult : ClaimAllTripsResult {
  // One refinery for the whole answer, since the request names a single refinery however many
  // trips are claimed.
  std::shared_ptr<Lumex::Refinery> Refinery;

  using ClaimAllTripsResult::ClaimAllTripsResult;
};
BOOST_DESCRIBE_STRUCT(RefineryClaimAllAssignmentsResult, (ClaimAllTripsResult), (Refinery))

struct [[nodiscard]] RefineryBuyProductionSlotResult : Result {
  // The `SlotIndex` of the slot bought.
  std::int64_t UnlockedSlotId = 0;
  // A single transaction, so the price of a slot is in one currency.
  CurrencyTransactionDefinition UnlockPrice;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(RefineryBuyProductionSlotResult, (Result), (UnlockedSlotId, UnlockPrice))

using RefineryUpgradeResult = Result;

struct [[nodiscard]] RefineryClaimSendAssignmentResult : Result {
  std::shared_ptr<Lumex::Train> Train;
  std::shared_ptr<Lumex::Refinery> Refinery;
  SpeedupResult SpeedupPrice;
  Lumex::DispatcherReleaseRequest DispatcherReleaseRequest;

  using Result::Result;
};
// The bases listed differ between the two claim answers: `Result` here, `ClaimAssignmentResult`
// for the pick-up. The list has to follow the struct if its base changes.
BOOST_DESCRIBE_STRUCT(RefineryClaimSendAssignmentResult, (Result),
                      (Train, Refinery, SpeedupPrice, DispatcherReleaseRequest))

struct RefineryActions : ServiceActions<40> {
  // The number in braces tells the action apart within service 40. The numbers 1 to 12 are taken,
  // with 6 and 8 held by the two plain constants, so the next free one is 13.
  static constexpr Action<LoadRefineriesRequest, LoadRefineriesResult> LoadRefineries{1};
  // Sending for a delivery and for a pick-up have different requests but the same answer type, so
  // a change to that answer affects both.
  static constexpr Action<RefineryCreateSendAssignmentRequest, RefineryCreateAssignmentResult> CreateSendAssignment{2};
  static constexpr Action<RefineryCreateFetchAssignmentRequest, RefineryCreateAssignmentResult> CreateFetchAssignment{
      3};
  static constexpr Action<RefineryStartProductionRequest, RefineryStartProductionResult> StartProduction{4};
  static constexpr Action<RefineryFinishProductionRequest, RefineryFinishProductionResult> FinishProduction{5};
  // Declared for the client, but the server has no action for it.
  static constexpr std::uint8_t Unlock = 6;
  static constexpr Action<RefineryClaimFetchAssignmentRequest, RefineryClaimFetchAssignmentResult> ClaimFetchAssignment{
      7};
  // Declared for the client, but the server has no action for it.
  static constexpr std::uint8_t ClaimAllFetchAssignment = 8;
  static constexpr Action<RefineryBuyProductionSlotRequest, RefineryBuyProductionSlotResult> BuyProductionSlot{9};
  // Answers with a plain `Result`, which has no field for the refinery as it is after the upgrade.
  static constexpr Action<RefineryUpgradeRequest, RefineryUpgradeResult> Upgrade{10};
  static constexpr Action<RefineryClaimSendAssignmentRequest, RefineryClaimSendAssignmentResult> ClaimSendAssignment{
      11};
  // Despite its name it also serves paid speed-ups: `IsVideo` in the request tells the two apart.
  // It shares its answer type with `FinishProduction`.
  static constexpr Action<RefineryProductionSpeedupRequest, RefineryFinishProductionResult> SpeedUpProductionAds{12};
};

}  // namespace Tavrin::Lumex
