#include "client/trade/trade_destination_api.h"

namespace Tavrin::Lumex {

const TradeDestination* TradeDestinationApi::GetTradeDestination(Id destinationId) {
  const TradeDestination* destination = destinations.Find(destinationId);
  if (destination == nullptr) {
    logger.Error("TradeDestination with id {Id} does not exist", destinationId);
  }
  return destination;
}

Task<Result> TradeDestinationApi::Load() {
  const LoadTradeDestinationsResult answer = co_await serviceFacade.LoadTradeDestinations();
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  destinations.Replace(answer.TradeDestinations);
  co_return Result();
}

Task<CreateAssignmentTradeResult> TradeDestinationApi::CreateAssignment(Id trainId, Id destinationId) {
  if (Result check = destinations.CheckSend(trainId); check.HasError()) {
    co_return CreateAssignmentTradeResult(check.Error);
  }
  const TradeDestinationCreateAssignmentResult answer =
      co_await serviceFacade.CreateAssignment({.TrainId = trainId, .TradeDestinationId = destinationId});
  if (answer.HasError()) {
    co_return CreateAssignmentTradeResult(answer.Error);
  }
  DataResult<Price> mirrored = destinations.MirrorSend(answer, trainId, destinationId);
  if (mirrored.HasError) {
    co_return CreateAssignmentTradeResult(mirrored.Error);
  }
  CreateAssignmentTradeResult result;
  result.Price = std::move(*mirrored.Data);
  co_return result;
}

Task<TradeDestinationClaimAssignmentResult> TradeDestinationApi::ClaimAssignment(Id trainId) {
  TradeDestinationClaimAssignmentResult answer = co_await serviceFacade.ClaimAssignment({.TrainId = trainId});
  if (answer.HasError()) {
    co_return answer;
  }
  if (Result mirrored = destinations.MirrorClaim(answer); mirrored.HasError()) {
    co_return TradeDestinationClaimAssignmentResult(mirrored.Error);
  }
  co_return answer;
}

Task<TradeDestinationClaimAllAssignmentsResult> TradeDestinationApi::ClaimAllAssignments(Id destinationId) {
  TradeDestinationClaimAllAssignmentsResult answer =
      co_await serviceFacade.ClaimAllAssignments({.TradeDestinationId = destinationId});
  if (answer.HasError()) {
    co_return answer;
  }
  if (Result mirrored = destinations.MirrorClaimAll(answer); mirrored.HasError()) {
    co_return TradeDestinationClaimAllAssignmentsResult(mirrored.Error);
  }
  co_return answer;
}

Task<TradeDestinationUnlockResult> TradeDestinationApi::Unlock(Id destinationId) {
  if (Result check = destinations.CheckUnlock(destinationId); check.HasError()) {
    if (destinations.Find(destinationId) == nullptr) {
      logger.Error("TradeDestination with id {Id} does not exist", destinationId);
    }
    co_return TradeDestinationUnlockResult(check.Error);
  }
  TradeDestinationUnlockResult answer = co_await serviceFacade.Unlock({.TradeDestinationId = destinationId});
  if (answer.HasError()) {
    logger.Error("{Error}", answer.Error);
    co_return answer;
  }
  destinations.MirrorUnlock(destinationId);
  co_return answer;
}

}  // namespace Tavrin::Lumex
