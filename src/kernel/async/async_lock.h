// Awaitable locks and limits. A caller awaits a slot, runs its section and lets the handle go, which gives the slot
// back on every path, failures included. Neither is re-entrant.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "base/async/cancellation.h"
#include "base/async/task.h"

namespace Tavrin {

// A counting semaphore whose waits are tasks. Waiters are admitted in the order they came.
class AsyncSemaphore {
 public:
  AsyncSemaphore(int initialCount, int maximumCount);
  ~AsyncSemaphore();

  AsyncSemaphore(const AsyncSemaphore&) = delete;
  AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

  // Takes one slot, at once when one is free. Cancelling the token before then ends the task cancelled and takes
  // nothing.
  Task<> WaitAsync(CancellationToken cancellation = {});
  // Gives one slot back, or hands it to the first waiter. Throws std::logic_error above the maximum.
  void Release();
  int CurrentCount() const;

 private:
  struct Waiter;

  void Forget(const std::shared_ptr<Waiter>& waiter);

  mutable std::mutex mutex;
  int count;
  const int maximum;
  std::deque<std::shared_ptr<Waiter>> waiters;
};

// Gives its slot back when it is disposed or destroyed, once however often that happens and from whatever thread.
class SemaphoreAutoRelease {
 public:
  SemaphoreAutoRelease() = default;
  explicit SemaphoreAutoRelease(AsyncSemaphore& held) : semaphore(&held) {}
  SemaphoreAutoRelease(SemaphoreAutoRelease&& other) noexcept : semaphore(other.semaphore.exchange(nullptr)) {}
  SemaphoreAutoRelease& operator=(SemaphoreAutoRelease&& other) noexcept {
    if (this != &other) {
      Dispose();
      semaphore.store(other.semaphore.exchange(nullptr));
    }
    return *this;
  }
  ~SemaphoreAutoRelease() { Dispose(); }

  void Dispose() {
    if (AsyncSemaphore* held = semaphore.exchange(nullptr)) {
      held->Release();
    }
  }

 private:
  std::atomic<AsyncSemaphore*> semaphore = nullptr;
};

Task<SemaphoreAutoRelease> UsingWaitAsync(AsyncSemaphore& semaphore, CancellationToken cancellation = {});

// One holder at a time. The owner outlives every holder.
class AsyncLock {
 public:
  Task<SemaphoreAutoRelease> Lock(CancellationToken cancellation = {}) {
    return UsingWaitAsync(semaphore, std::move(cancellation));
  }

 private:
  AsyncSemaphore semaphore{1, 1};
};

// At most `maximumThreads` holders at a time; throws std::out_of_range for fewer than one.
class AsyncThreadLimit {
 public:
  explicit AsyncThreadLimit(int maximumThreads);

  Task<SemaphoreAutoRelease> Limit(CancellationToken cancellation = {}) {
    return UsingWaitAsync(*semaphore, std::move(cancellation));
  }

 private:
  std::unique_ptr<AsyncSemaphore> semaphore;
};

}  // namespace Tavrin
