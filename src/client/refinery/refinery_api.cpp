/*
 * Runs the refinery requests: trips out and back, their claims, production, slots and upgrades.
 * Each call gives the send step a test, the request and a mirror, with tests and mirrors working
 * on the one cache that the load fills. Load, the two sends, the slot purchase and the upgrade
 * pass an empty test and leave any refusal to the server. Both kinds of claim share one template,
 * and the claim of a train picks between them.
 */
#include "client/refinery/refinery_api.h"

#include "client/destination/send_step.h"

namespace Tavrin::Lumex {

Task<Result> RefineryApi::Load() {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(RefineryActions::LoadRefineries, {}); },
      [&](const LoadRefineriesResult& answer) { refineries.Replace(answer.Refineries); });
}

Task<RefineryCreateAssignmentResult> RefineryApi::CreateSendAssignment(Id trainId, Id refineryId,
                                                                       Id currencyDefinitionId) {
  co_return co_await SendChecked<RefineryCreateAssignmentResult>(
      {},
      [&] {
        return serviceFacade.Ask(
            RefineryActions::CreateSendAssignment,
            {.TrainId = trainId, .CurrencyDefinitionId = currencyDefinitionId, .RefineryId = refineryId});
      },
      [&](const RefineryCreateAssignmentResult& answer) {
        // The mirror's own Result is handed back to the send step, unlike in the calls whose
        // mirror returns nothing. The time is read when the answer is there, not when the request
        // was made.
        return refineries.MirrorSend(answer, trainId, refineryId, clock.UtcNow());
      });
}

Task<Result> RefineryApi::CreateFetchAssignment(Id trainId, Id refineryId) {
  // A pick-up gets the same kind of answer as a delivery and shares its mirror, but the caller
  // receives only the Result.
  co_return co_await SendChecked<Result>(
      {},
      [&] {
        return serviceFacade.Ask(RefineryActions::CreateFetchAssignment,
                                 {.TrainId = trainId, .RefineryId = refineryId});
      },
      [&](const RefineryCreateAssignmentResult& answer) {
        return refineries.MirrorSend(answer, trainId, refineryId, clock.UtcNow());
      });
}

// The train is taken by value, so its id and assignee data do not depend on the cached train,
// which may change while the claim is awaited.
Task<Result> RefineryApi::ClaimTrip(Train train) {
  // Without assignee data, or with a refinery that is not cached, this is null and the trip is
  // claimed as a delivery.
  const Refinery* refinery = train.AssigneeData ? refineries.Find(train.AssigneeData->DestinationId) : nullptr;
  // A pick-up stays listed until it is claimed, where a delivery leaves its list once its load is in the store.
  if (refinery != nullptr && refinery->IsPickUp(train.Id)) {
    co_return co_await ClaimFetchAssignment(train.Id);
  }
  co_return co_await ClaimSendAssignment(train.Id);
}

// Answer is deduced from both the action and the mirror, so pairing an action with the mirror of
// another answer type does not compile.
template <typename Answer>
Task<Result> RefineryApi::Claim(
    ServiceAction<RefineryActions::ServiceId, RefineryClaimAssignmentRequest, Answer> action, Id trainId,
    std::optional<PaidBy> speedup, Result (RefineryCache::*mirror)(const Answer&, bool)) {
  co_return co_await SendChecked<Result>(
      refineries.CheckClaim(trainId, speedup, clock.UtcNow()),
      [&] {
        // The optional splits into two flags: none gives false and false, Currency true and false,
        // Video true and true. An empty optional never equals a value, so it needs no test of its
        // own. The mirror's flag is true for Currency alone.
        return serviceFacade.Ask(
            action, {.TrainId = trainId, .Speedup = speedup.has_value(), .SeenVideo = speedup == PaidBy::Video});
      },
      [&](const Answer& answer) { return (refineries.*mirror)(answer, speedup == PaidBy::Currency); });
}

Task<Result> RefineryApi::ClaimSendAssignment(Id trainId, std::optional<PaidBy> speedup) {
  // Claim's task is passed on without a coroutine here; Claim takes its arguments by value, so
  // nothing in it refers back to this call.
  return Claim(RefineryActions::ClaimSendAssignment, trainId, speedup, &RefineryCache::MirrorClaimDelivery);
}

Task<Result> RefineryApi::ClaimFetchAssignment(Id trainId, std::optional<PaidBy> speedup) {
  return Claim(RefineryActions::ClaimFetchAssignment, trainId, speedup, &RefineryCache::MirrorClaimPickUp);
}

Task<RefineryStartProductionResult> RefineryApi::StartProduction(Id refineryId, std::int32_t slotIndex) {
  // Only the refinery is tested here. The slot index goes to the server as given, and the mirror
  // takes the slot from the answer instead.
  co_return co_await SendChecked<RefineryStartProductionResult>(
      refineries.CheckProduction(refineryId),
      [&] {
        return serviceFacade.Ask(RefineryActions::StartProduction,
                                 {.RefineryId = refineryId, .RefinerySlotIndex = slotIndex});
      },
      [&](const RefineryStartProductionResult& answer) { refineries.MirrorStart(refineryId, answer, clock.UtcNow()); });
}

Task<RefineryFinishProductionResult> RefineryApi::FinishProduction(Id refineryId, std::int32_t slotIndex) {
  // The test looks at the slot as well as the refinery but, unlike the speed-up's, is given no
  // time.
  co_return co_await SendChecked<RefineryFinishProductionResult>(
      refineries.CheckFinish(refineryId, slotIndex),
      [&] {
        return serviceFacade.Ask(RefineryActions::FinishProduction, {.RefineryId = refineryId, .SlotIndex = slotIndex});
      },
      [&](const RefineryFinishProductionResult& answer) { refineries.MirrorFinish(refineryId, answer); });
}

Task<RefineryFinishProductionResult> RefineryApi::SpeedUpProduction(Id refineryId, std::int32_t slotIndex,
                                                                    bool isVideo) {
  co_return co_await SendChecked<RefineryFinishProductionResult>(
      refineries.CheckSpeedUp(refineryId, slotIndex, isVideo, clock.UtcNow()),
      [&] {
        // One action serves both ways of paying, and IsVideo tells them apart. The mirror is not
        // given the flag and works from the answer.
        return serviceFacade.Ask(RefineryActions::SpeedUpProductionAds,
                                 {.RefineryId = refineryId, .SlotIndex = slotIndex, .IsVideo = isVideo});
      },
      [&](const RefineryFinishProductionResult& answer) { refineries.MirrorSpeedUp(refineryId, answer); });
}

Task<Result> RefineryApi::BuyProductionSlot(Id refineryId) {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(RefineryActions::BuyProductionSlot, {.RefineryId = refineryId}); },
      [&](const RefineryBuyProductionSlotResult& answer) { refineries.MirrorBuySlot(refineryId, answer); });
}

Task<Result> RefineryApi::UpgradeRefinery(Id refineryId) {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(RefineryActions::Upgrade, {.RefineryId = refineryId}); },
      [&](const RefineryUpgradeResult&) { refineries.MirrorUpgrade(refineryId); });
}

}  // namespace Tavrin::Lumex
