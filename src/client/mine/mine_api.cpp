/*
 * Each call hands SendChecked a check made on the cached copies, a lambda that asks the server and
 * a lambda that writes the answer into MineCache. Where the check is an empty result, the client
 * tests nothing itself and the server alone decides. The lambdas capture the parameters by
 * reference, which holds because each method is a coroutine that keeps them in its frame until the
 * awaited send is over.
 */
#include "client/mine/mine_api.h"

#include "client/destination/send_step.h"

namespace Tavrin::Lumex {

Task<Result> MineApi::Load() {
  // Uses Ask where the calls that change something use AskOnce, because a load repeated within a
  // second has to go through.
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(MineActions::LoadMines, {}); },
      [&](const LoadMinesResult& answer) { mines.Replace(answer.Mines); });
}

Task<MineCreateAssignmentResult> MineApi::CreateAssignment(Id trainId, Id mineId) {
  co_return co_await SendChecked<MineCreateAssignmentResult>(
      mines.CheckSend(trainId, mineId, clock.UtcNow()),
      [&] { return serviceFacade.AskOnce(MineActions::CreateAssignment, {.TrainId = trainId, .MineId = mineId}); },
      [&](const MineCreateAssignmentResult& answer) {
        // The clock is read again here: the answer comes later than the check, and trips may have
        // ended in between.
        return mines.MirrorSend(answer, trainId, mineId, clock.UtcNow());
      });
}

Task<Result> MineApi::ClaimAssignment(Id trainId, std::optional<PaidBy> speedup) {
  co_return co_await SendChecked<Result>(
      mines.CheckClaim(trainId, speedup, clock.UtcNow()),
      [&] {
        // Two flags are made from one optional: no speed-up gives false and false, Video gives
        // true and true, Currency gives true and false. Only Currency makes the mirror below book
        // a price.
        return serviceFacade.AskOnce(
            MineActions::ClaimAssignment,
            {.TrainId = trainId, .Speedup = speedup.has_value(), .IsVideoAd = speedup == PaidBy::Video});
      },
      [&](const MineClaimAssignmentResult& answer) { return mines.MirrorClaim(answer, speedup == PaidBy::Currency); });
}

Task<Result> MineApi::ClaimAllAssignments(Id mineId) {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.AskOnce(MineActions::ClaimAllAssignments, {.MineId = mineId}); },
      [&](const MineClaimAllAssignmentsResult& answer) { return mines.MirrorClaimAll(answer); });
}

Task<MineClaimAllTrainsAssignmentResult> MineApi::ClaimAllTrainsAssignments(std::vector<Id> trainIds) {
  // The lambda moves the ids into the request, so it can serve one send only. The mirror takes the
  // answer as non-const because it writes errors into the entries of single trains.
  co_return co_await SendChecked<MineClaimAllTrainsAssignmentResult>(
      {},
      [&] { return serviceFacade.AskOnce(MineActions::ClaimAllTrainsAssignments, {.TrainIds = std::move(trainIds)}); },
      [&](MineClaimAllTrainsAssignmentResult& answer) { mines.MirrorClaimAllTrains(answer); });
}

Task<Result> MineApi::Unlock(Id mineId) {
  co_return co_await SendChecked<Result>(
      mines.CheckUnlock(mineId), [&] { return serviceFacade.AskOnce(MineActions::Unlock, {.MineId = mineId}); },
      [&](const MineUnlockResult&) { mines.MirrorUnlock(mineId); });
}

Task<Result> MineApi::Upgrade(Id mineId) {
  co_return co_await SendChecked<Result>(
      mines.CheckUpgrade(mineId), [&] { return serviceFacade.AskOnce(MineActions::Upgrade, {.MineId = mineId}); },
      [&](const MineUpgradeResult& answer) { mines.MirrorUpgrade(mineId, answer); });
}

Task<Result> MineApi::Replenish(Id mineId, bool video) {
  co_return co_await SendChecked<Result>(
      mines.CheckReplenish(mineId, video, clock.UtcNow()),
      [&] { return serviceFacade.AskOnce(MineActions::Replenish, {.MineId = mineId, .IsVideo = video}); },
      [&](const MineReplenishResult& answer) { mines.MirrorReplenish(mineId, video, answer); });
}

}  // namespace Tavrin::Lumex
