// The store's in-app review: it asks the store for its rating prompt, shows it, and calls back once the flow is over.
// The desktop has no store, so its flow ends at once.
#pragma once

#include <functional>
#include <vector>

namespace Tavrin {

class IReviewFlowPlatform {
 public:
  virtual ~IReviewFlowPlatform() = default;

  // `finished` runs once, when the store's flow is over.
  virtual void requestAndLaunchReviewFlow(std::function<void()> finished) = 0;
};

class DesktopReviewFlowPlatform final : public IReviewFlowPlatform {
 public:
  void requestAndLaunchReviewFlow(std::function<void()> finished) override {
    if (finished) {
      finished();
    }
  }
};

// Keeps the flows it was asked for; `Finish` ends the oldest.
class RecordingReviewFlowPlatform final : public IReviewFlowPlatform {
 public:
  void requestAndLaunchReviewFlow(std::function<void()> finished) override {
    ++Launches;
    Pending.push_back(std::move(finished));
  }
  void Finish() {
    auto finished = std::move(Pending.front());
    Pending.erase(Pending.begin());
    if (finished) {
      finished();
    }
  }

  int Launches = 0;
  std::vector<std::function<void()>> Pending;
};

}  // namespace Tavrin
