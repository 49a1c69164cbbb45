#include "sdk/app/rate_me.h"

#include <memory>

#include "sdk/core/log.h"

namespace Ombrel {

void RateMeService::LaunchReviewFlow() {
  Log::InfoFormat("{0}: Launching review flow.", "AndroidRateMeService");
  platform.requestAndLaunchReviewFlow([this] { ReviewFlowFinished.Raise(); });
}

void RateMeService::LaunchReviewFlow(std::function<void()> finished) {
  // Detaches itself before it calls back, so it runs at the end of the next flow only.
  auto once = std::make_shared<Tavrin::Subscription>();
  *once = ReviewFlowFinished.Subscribe([once, finished = std::move(finished)] {
    const auto keep = finished;
    const auto self = once;
    self->Reset();
    if (keep) {
      keep();
    }
  });
  LaunchReviewFlow();
}

}  // namespace Ombrel
