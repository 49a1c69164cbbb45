// What a screen does once the player has watched a rewarded video: the claim, spin or replenish that the video pays
// for, on the screen that asked, while that screen still stands. The ads manager says itself when no video is ready.
#pragma once

#include <string>
#include <utility>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "client/ads/ads_manager.h"

namespace Tavrin::Lumex {

// Shows the video of `placement` and, once it was watched, runs `then(state)` while `state` still stands. Without an
// ads manager nothing is shown and nothing runs.
template <typename State, typename Then>
void AfterRewardedVideo(AdsManager* ads, std::string placement, State& state, Then then) {
  if (!ads) {
    return;
  }
  ads->ShowAd(std::move(placement), [self = Ref<State>(&state), then = std::move(then)] {
    if (self) {
      Detach(then(*self));
    }
  });
}

// A track's claim made again as a video's once the video was watched: `claim` is the state's claim of the event's
// base, which the event extends only to say that it waits for the video.
template <typename State, typename Claim, typename VideoClaim>
void ClaimAfterVideo(AdsManager* ads, std::string placement, State& state, Task<> (State::*claim)(Claim),
                     const VideoClaim& event) {
  AfterRewardedVideo(ads, std::move(placement), state, [claim, event](State& self) {
    Claim made = event;
    made.IsVideo = true;
    return (self.*claim)(made);
  });
}

}  // namespace Tavrin::Lumex
