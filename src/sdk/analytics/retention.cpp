/*
 * Runs one detached coroutine that waits out the thresholds one by one and sends an event after
 * each. The waits add up: thresholds of 1 and 5 minutes send events about 1 and 6 minutes after
 * the start, with ThresholdMinutes of 1 and 5.
 */
#include "sdk/analytics/retention.h"

#include "sdk/analytics/analytics_events.h"

namespace Kestro {

RetentionSystem::RetentionSystem(Dependencies given) : dependencies(std::move(given)) {}

RetentionSystem::~RetentionSystem() {
  EndLifetime();
}

void RetentionSystem::StartTrackingRetention(std::vector<Tavrin::TimeSpan> chosen, Tavrin::CancellationToken token) {
  cancellationToken = std::move(token);
  thresholds = std::move(chosen);
  thresholdIndex = 0;
  Run().Detach();
}

bool RetentionSystem::HasNextThreshold() const {
  return thresholdIndex < thresholds.size();
}

Tavrin::Task<> RetentionSystem::Run() {
  while (HasNextThreshold() && !cancellationToken.IsCancelled()) {
    const Tavrin::TimeSpan threshold = thresholds[thresholdIndex++];
    co_await dependencies.Delay(threshold, cancellationToken);
    // The wait also ends on cancellation, so without this second check a cancelled run would send
    // an event too early.
    if (cancellationToken.IsCancelled()) {
      co_return;
    }
    auto event = std::make_shared<RetentionThresholdEvent>();
    event->ThresholdMinutes = threshold.TotalMinutes();
    event->RunTime = dependencies.RunTime();
    dependencies.Send(std::move(event));
  }
}

}  // namespace Kestro
