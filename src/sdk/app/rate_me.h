// The store's rating prompt: the service launches the store's review flow and tells its listeners when the flow is
// over.
#pragma once

#include <functional>

#include "base/async/event.h"
#include "platform/services/review_flow.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

class IRateMeService : public virtual ICoreService {
 public:
  Tavrin::Event<> ReviewFlowFinished;

  virtual void LaunchReviewFlow() = 0;
  // `finished` runs once, when the flow that this call or an earlier one launched is over.
  virtual void LaunchReviewFlow(std::function<void()> finished) = 0;
};

class RateMeService final : public CoreService, public IRateMeService {
 public:
  explicit RateMeService(Tavrin::IReviewFlowPlatform& platform) : platform(platform) {}

  void LaunchReviewFlow() override;
  void LaunchReviewFlow(std::function<void()> finished) override;

 private:
  Tavrin::IReviewFlowPlatform& platform;
};

}  // namespace Ombrel
