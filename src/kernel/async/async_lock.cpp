#include "kernel/async/async_lock.h"

#include <algorithm>
#include <stdexcept>

namespace Tavrin {

struct AsyncSemaphore::Waiter {
  TaskSource<> Admitted;
  CancellationRegistration Cancellation;
};

AsyncSemaphore::AsyncSemaphore(int initialCount, int maximumCount) : count(initialCount), maximum(maximumCount) {
  if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount) {
    throw std::out_of_range("The counts of a semaphore must lie within 0 and a positive maximum");
  }
}

AsyncSemaphore::~AsyncSemaphore() {
  std::deque<std::shared_ptr<Waiter>> abandoned;
  {
    const std::scoped_lock lock(mutex);
    abandoned.swap(waiters);
  }
  for (const auto& waiter : abandoned) {
    waiter->Cancellation.reset();
    waiter->Admitted.Cancel();
  }
}

Task<> AsyncSemaphore::WaitAsync(CancellationToken cancellation) {
  cancellation.ThrowIfCancelled();
  auto waiter = std::make_shared<Waiter>();
  {
    const std::scoped_lock lock(mutex);
    if (count > 0) {
      --count;
      return CompletedTask();
    }
    waiters.push_back(waiter);
  }
  auto task = waiter->Admitted.GetTask();
  if (cancellation.CanBeCancelled()) {
    waiter->Cancellation = cancellation.OnCancel([this, weak = std::weak_ptr<Waiter>(waiter)] {
      if (const auto cancelled = weak.lock()) {
        Forget(cancelled);
      }
    });
  }
  return task;
}

void AsyncSemaphore::Forget(const std::shared_ptr<Waiter>& waiter) {
  {
    const std::scoped_lock lock(mutex);
    const auto found = std::ranges::find(waiters, waiter);
    if (found == waiters.end()) {
      // It was admitted first.
      return;
    }
    waiters.erase(found);
  }
  waiter->Admitted.Cancel();
}

void AsyncSemaphore::Release() {
  std::shared_ptr<Waiter> admitted;
  {
    const std::scoped_lock lock(mutex);
    if (waiters.empty()) {
      if (count >= maximum) {
        throw std::logic_error("The semaphore is released more often than it was taken");
      }
      ++count;
      return;
    }
    admitted = std::move(waiters.front());
    waiters.pop_front();
  }
  admitted->Admitted.SetResult();
}

int AsyncSemaphore::CurrentCount() const {
  const std::scoped_lock lock(mutex);
  return count;
}

namespace {

// The owner keeps the semaphore alive while anyone waits on it.
Task<SemaphoreAutoRelease> WaitThenHold(AsyncSemaphore* semaphore, CancellationToken cancellation) {
  co_await semaphore->WaitAsync(std::move(cancellation));
  co_return SemaphoreAutoRelease(*semaphore);
}

}  // namespace

Task<SemaphoreAutoRelease> UsingWaitAsync(AsyncSemaphore& semaphore, CancellationToken cancellation) {
  return WaitThenHold(&semaphore, std::move(cancellation));
}

AsyncThreadLimit::AsyncThreadLimit(int maximumThreads) {
  if (maximumThreads < 1) {
    throw std::out_of_range("maximumThreads: Must be non-zero positive number");
  }
  semaphore = std::make_unique<AsyncSemaphore>(maximumThreads, maximumThreads);
}

}  // namespace Tavrin
