/*
 * Hands SendChecked three parts for each request to the service: a Result tested beforehand, a
 * lambda that asks, and a lambda that mirrors the answer into the cache. An empty Result means
 * there is nothing to test on the client first, as with the load and the claims. Sends and unlocks
 * take theirs from the cache's own checks. ClaimTrip goes through ClaimAssignment, so a claim made
 * by either way is mirrored once and alike.
 */
#include "client/trade/trade_destination_api.h"

#include "client/destination/cached_copies.h"
#include "client/destination/send_step.h"

namespace Tavrin::Lumex {

const TradeDestination* TradeDestinationApi::GetTradeDestination(Id destinationId) {
  return FindLogged(destinations, destinationId, logger, "TradeDestination with id {Id} does not exist");
}

Task<Result> TradeDestinationApi::Load() {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(TradeDestinationActions::LoadTradeDestinations, {}); },
      [&](const LoadTradeDestinationsResult& answer) { destinations.Replace(answer.TradeDestinations); });
}

Task<CreateAssignmentTradeResult> TradeDestinationApi::CreateAssignment(Id trainId, Id destinationId) {
  using Out = CreateAssignmentTradeResult;
  co_return co_await SendChecked<Out>(
      destinations.CheckSend(trainId),
      [&] {
        return serviceFacade.Ask(TradeDestinationActions::CreateAssignment,
                                 {.TrainId = trainId, .TradeDestinationId = destinationId});
      },
      [&](const TradeDestinationCreateAssignmentResult& answer) {
        // Fails when the train, the destination or a definition is not in the client's copies,
        // although the server has made the assignment by then. The failure becomes this call's
        // error, and no price is filled in.
        DataResult<Price> mirrored = destinations.MirrorSend(answer, trainId, destinationId);
        if (mirrored.HasError()) {
          return Out(mirrored.Error());
        }
        Out result;
        result.Price = std::move(mirrored.Data());
        return result;
      });
}

Task<TradeDestinationClaimAssignmentResult> TradeDestinationApi::ClaimAssignment(Id trainId) {
  co_return co_await SendChecked<TradeDestinationClaimAssignmentResult>(
      {}, [&] { return serviceFacade.Ask(TradeDestinationActions::ClaimAssignment, {.TrainId = trainId}); },
      [&](const TradeDestinationClaimAssignmentResult& answer) { return destinations.MirrorClaim(answer); });
}

Task<TradeDestinationClaimAllAssignmentsResult> TradeDestinationApi::ClaimAllAssignments(Id destinationId) {
  co_return co_await SendChecked<TradeDestinationClaimAllAssignmentsResult>(
      {},
      [&] {
        return serviceFacade.Ask(TradeDestinationActions::ClaimAllAssignments, {.TradeDestinationId = destinationId});
      },
      [&](const TradeDestinationClaimAllAssignmentsResult& answer) { return destinations.MirrorClaimAll(answer); });
}

Task<TradeDestinationUnlockResult> TradeDestinationApi::Unlock(Id destinationId) {
  Result check = destinations.CheckUnlock(destinationId);
  // CheckUnlock also fails for a missing definition or a price out of reach, so the lookup is
  // repeated to log only an uncached destination. This has to come before check is moved from
  // below.
  if (check.HasError() && destinations.Find(destinationId) == nullptr) {
    logger.Error("TradeDestination with id {Id} does not exist", destinationId);
  }
  co_return co_await SendChecked<TradeDestinationUnlockResult>(
      std::move(check),
      [&] { return serviceFacade.Ask(TradeDestinationActions::Unlock, {.TradeDestinationId = destinationId}); },
      [&](const TradeDestinationUnlockResult&) { destinations.MirrorUnlock(destinationId); }, RefusalLog{logger, {}});
}

Task<Result> TradeDestinationApi::ClaimTrip(Train train) {
  // The train is taken by value, so the coroutine owns its copy across the await. The claim's
  // fuller answer is cut down to its Error, which is all that the interface returns.
  const TradeDestinationClaimAssignmentResult answer = co_await ClaimAssignment(train.Id);
  co_return Result(answer.Error);
}

}  // namespace Tavrin::Lumex
