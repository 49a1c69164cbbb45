#include "client/mine/mine_api.h"

namespace Tavrin::Lumex {

Task<Result> MineApi::Load() {
  const LoadMinesResult answer = co_await serviceFacade.LoadMines();
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  mines.Replace(answer.Mines);
  co_return Result();
}

Task<Result> MineApi::CreateAssignment(Id trainId, Id mineId) {
  const MineCreateAssignmentResult answer =
      co_await serviceFacade.CreateAssignment({.TrainId = trainId, .MineId = mineId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  co_return mines.MirrorSend(answer, trainId, mineId, clock.UtcNow());
}

Task<Result> MineApi::ClaimAssignment(Id trainId, bool speedup, bool video) {
  if (Result check = mines.CheckClaim(trainId, speedup, video, clock.UtcNow()); check.HasError()) {
    co_return check;
  }
  const MineClaimAssignmentResult answer =
      co_await serviceFacade.ClaimAssignment({.TrainId = trainId, .Speedup = speedup, .IsVideoAd = video});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  co_return mines.MirrorClaim(answer, speedup && !video);
}

Task<Result> MineApi::ClaimAllAssignments(Id mineId) {
  const MineClaimAllAssignmentsResult answer = co_await serviceFacade.ClaimAllAssignments({.MineId = mineId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  co_return mines.MirrorClaimAll(answer);
}

Task<MineClaimAllTrainsAssignmentResult> MineApi::ClaimAllTrainsAssignments(std::vector<Id> trainIds) {
  MineClaimAllTrainsAssignmentResult answer =
      co_await serviceFacade.ClaimAllTrainsAssignments({.TrainIds = std::move(trainIds)});
  if (!answer.HasError()) {
    mines.MirrorClaimAllTrains(answer);
  }
  co_return answer;
}

Task<Result> MineApi::Unlock(Id mineId) {
  if (Result check = mines.CheckUnlock(mineId); check.HasError()) {
    co_return check;
  }
  const MineUnlockResult answer = co_await serviceFacade.Unlock({.MineId = mineId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  mines.MirrorUnlock(mineId);
  co_return Result();
}

Task<Result> MineApi::Upgrade(Id mineId) {
  if (Result check = mines.CheckUpgrade(mineId); check.HasError()) {
    co_return check;
  }
  const MineUpgradeResult answer = co_await serviceFacade.Upgrade({.MineId = mineId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  mines.MirrorUpgrade(mineId, answer);
  co_return Result();
}

Task<Result> MineApi::Replenish(Id mineId, bool video) {
  if (Result check = mines.CheckReplenish(mineId, video); check.HasError()) {
    co_return check;
  }
  const MineReplenishResult answer = co_await serviceFacade.Replenish({.MineId = mineId, .IsVideo = video});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  mines.MirrorReplenish(mineId, video, answer);
  co_return Result();
}

}  // namespace Tavrin::Lumex
