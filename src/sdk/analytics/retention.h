// How long the player has kept the game open in this run, as a chain of events: each waits its threshold after the one
// before has been sent.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/date_time.h"
#include "kernel/log/analytics_event.h"

namespace Kestro {

class RetentionSystem final : public Tavrin::Lifetime {
 public:
  struct Dependencies {
    // Waits for that long on the game's clock, or until the token is cancelled.
    std::function<Tavrin::Task<>(Tavrin::TimeSpan, Tavrin::CancellationToken)> Delay;
    // The seconds since the game started.
    std::function<double()> RunTime;
    // Takes each event as it is, without a standard header.
    std::function<void(std::shared_ptr<AAnalyticsEvent>)> Send;
  };

  explicit RetentionSystem(Dependencies dependencies);
  ~RetentionSystem() override;

  void StartTrackingRetention(std::vector<Tavrin::TimeSpan> thresholds, Tavrin::CancellationToken token = {});
  bool HasNextThreshold() const;

 private:
  Tavrin::Task<> Run();

  Dependencies dependencies;
  std::vector<Tavrin::TimeSpan> thresholds;
  std::size_t thresholdIndex = 0;
  Tavrin::CancellationToken cancellationToken;
};

}  // namespace Kestro
