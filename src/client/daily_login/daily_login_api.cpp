/*
 * Loads the login track and mirrors a claimed stage: the reward first, then the last claimed stage
 * as the answer gives it. An error answer changes nothing here.
 */
#include "client/daily_login/daily_login_api.h"

namespace Tavrin::Lumex {

Task<Result> DailyLoginApi::Load() {
  const LoadDailyLoginsResult answer = co_await serviceFacade.Ask(DailyLoginActions::Load, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  track = answer.DailyLogin;
  // Without a track this is false. Each successful load decides afresh, even after
  // SetAutoPopupSeen has cleared it.
  autoPopup = track && DailyLoginRules::GetCurrentStage(*track, clock.UtcNow()) ==
                           DailyLoginRules::GetNextStage(*track, definitions);
  co_return Result();
}

Task<ClaimDailyLoginResult> DailyLoginApi::ClaimStage(std::int64_t stage) {
  ClaimDailyLoginResult answer = co_await serviceFacade.Ask(DailyLoginActions::Claim, {stage});
  if (answer.HasError()) {
    co_return answer;
  }
  if (answer.Reward) {
    RewardApi::Take(rewards, stock, levels, *answer.Reward, std::string(DailyLoginRewardSource));
  }
  if (track) {
    track->LastClaimedStage = answer.LastClaimedStage;
  }
  co_return answer;
}

}  // namespace Tavrin::Lumex
