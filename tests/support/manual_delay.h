// Pauses that pass only when a test moves its clock, and end early when cancelled.
#pragma once

#include <memory>
#include <vector>

#include "base/clock.h"
#include "framework/host/communication_hub.h"

namespace Tavrin::Testing {

class ManualDelay {
 public:
  explicit ManualDelay(ManualClock& clock) : clock(clock) {}

  Delay AsDelay() {
    return [this](TimeSpan span, CancellationToken cancellation) { return Wait(span, std::move(cancellation)); };
  }

  // The pauses asked for, in milliseconds, in order.
  std::vector<std::int64_t> Asked;

  // Moves the clock by whole steps, ending each pause that is due on the way.
  void Advance(TimeSpan span, TimeSpan step = TimeSpan::FromMilliseconds(100)) {
    for (TimeSpan moved; moved < span; moved += step) {
      clock.Advance(step);
      EndDue();
    }
  }

  std::size_t Pending() const { return pauses.size(); }

 private:
  struct Pause {
    DateTime Due;
    TaskSource<> Done;
    CancellationRegistration OnCancel;
  };

  Task<> Wait(TimeSpan span, CancellationToken cancellation) {
    Asked.push_back(span.Ticks() / TimeSpan::TicksPerMillisecond);
    auto pause = std::make_shared<Pause>(Pause{clock.UtcNow() + span, {}, nullptr});
    const TaskSource<> done = pause->Done;
    pause->OnCancel = cancellation.OnCancel([done] { done.SetResult(); });
    pauses.push_back(pause);
    return done.GetTask();
  }

  void EndDue() {
    std::vector<std::shared_ptr<Pause>> due;
    std::erase_if(pauses, [&](const std::shared_ptr<Pause>& pause) {
      if (pause->Done.IsDone() || pause->Due <= clock.UtcNow()) {
        due.push_back(pause);
        return true;
      }
      return false;
    });
    for (const auto& pause : due) {
      pause->Done.SetResult();
    }
  }

  ManualClock& clock;
  std::vector<std::shared_ptr<Pause>> pauses;
};

}  // namespace Tavrin::Testing
