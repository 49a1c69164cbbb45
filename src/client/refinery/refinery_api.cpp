#include "client/refinery/refinery_api.h"

namespace Tavrin::Lumex {

Task<Result> RefineryApi::Load() {
  const LoadRefineriesResult answer = co_await serviceFacade.LoadRefineries();
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  refineries.Replace(answer.Refineries);
  co_return Result();
}

Task<Result> RefineryApi::CreateSendAssignment(Id trainId, Id refineryId, Id currencyDefinitionId) {
  const RefineryCreateAssignmentResult answer = co_await serviceFacade.CreateSendAssignment(
      {.TrainId = trainId, .CurrencyDefinitionId = currencyDefinitionId, .RefineryId = refineryId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  co_return refineries.MirrorSend(answer, trainId, refineryId, clock.UtcNow());
}

Task<Result> RefineryApi::CreateFetchAssignment(Id trainId, Id refineryId) {
  const RefineryCreateAssignmentResult answer =
      co_await serviceFacade.CreateFetchAssignment({.TrainId = trainId, .RefineryId = refineryId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  co_return refineries.MirrorSend(answer, trainId, refineryId, clock.UtcNow());
}

Task<Result> RefineryApi::ClaimSendAssignment(Id trainId, bool speedup, bool seenVideo) {
  if (Result check = refineries.CheckClaim(trainId, speedup, seenVideo, clock.UtcNow()); check.HasError()) {
    co_return check;
  }
  const RefineryClaimSendAssignmentResult answer =
      co_await serviceFacade.ClaimSendAssignment({.TrainId = trainId, .Speedup = speedup, .SeenVideo = seenVideo});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  co_return refineries.MirrorClaimDelivery(answer, speedup && !seenVideo);
}

Task<Result> RefineryApi::ClaimFetchAssignment(Id trainId, bool speedup, bool seenVideo) {
  if (Result check = refineries.CheckClaim(trainId, speedup, seenVideo, clock.UtcNow()); check.HasError()) {
    co_return check;
  }
  const RefineryClaimFetchAssignmentResult answer =
      co_await serviceFacade.ClaimFetchAssignment({.TrainId = trainId, .Speedup = speedup, .SeenVideo = seenVideo});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  co_return refineries.MirrorClaimPickUp(answer, speedup && !seenVideo);
}

Task<Result> RefineryApi::StartProduction(Id refineryId, std::int32_t slotIndex) {
  if (Result check = refineries.CheckProduction(refineryId); check.HasError()) {
    co_return check;
  }
  const RefineryStartProductionResult answer =
      co_await serviceFacade.StartProduction({.RefineryId = refineryId, .RefinerySlotIndex = slotIndex});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  refineries.MirrorStart(refineryId, answer, clock.UtcNow());
  co_return Result();
}

Task<Result> RefineryApi::FinishProduction(Id refineryId, std::int32_t slotIndex) {
  if (Result check = refineries.CheckFinish(refineryId, slotIndex); check.HasError()) {
    co_return check;
  }
  const RefineryFinishProductionResult answer =
      co_await serviceFacade.FinishProduction({.RefineryId = refineryId, .SlotIndex = slotIndex});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  refineries.MirrorFinish(refineryId, answer);
  co_return Result();
}

Task<Result> RefineryApi::SpeedUpProduction(Id refineryId, std::int32_t slotIndex, bool isVideo) {
  if (Result check = refineries.CheckSpeedUp(refineryId, slotIndex, isVideo, clock.UtcNow()); check.HasError()) {
    co_return check;
  }
  const RefineryFinishProductionResult answer =
      co_await serviceFacade.SpeedUpProduction({.RefineryId = refineryId, .SlotIndex = slotIndex, .IsVideo = isVideo});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  refineries.MirrorSpeedUp(refineryId, answer);
  co_return Result();
}

Task<Result> RefineryApi::BuyProductionSlot(Id refineryId) {
  const RefineryBuyProductionSlotResult answer = co_await serviceFacade.BuyProductionSlot({.RefineryId = refineryId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  refineries.MirrorBuySlot(refineryId, answer);
  co_return Result();
}

Task<Result> RefineryApi::UpgradeRefinery(Id refineryId) {
  const RefineryUpgradeResult answer = co_await serviceFacade.UpgradeRefinery({.RefineryId = refineryId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  refineries.MirrorUpgrade(refineryId);
  co_return Result();
}

}  // namespace Tavrin::Lumex
