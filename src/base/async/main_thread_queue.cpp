#include "base/async/main_thread_queue.h"

#include <condition_variable>
#include <stdexcept>
#include <utility>

namespace Tavrin {

struct MainThreadQueue::Completion {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Finished = false;
  std::exception_ptr Failure;

  void Finish(std::exception_ptr failure) {
    {
      const std::scoped_lock lock(Mutex);
      Finished = true;
      Failure = std::move(failure);
    }
    Changed.notify_all();
  }
};

MainThreadQueue::~MainThreadQueue() {
  Close(std::make_exception_ptr(std::runtime_error("The main-thread queue is gone")));
}

bool MainThreadQueue::Post(std::function<void()> work) {
  const std::scoped_lock lock(mutex);
  if (closed) {
    return false;
  }
  items.push_back({std::move(work), nullptr});
  ++count;
  return true;
}

void MainThreadQueue::PostAndWait(std::function<void()> work) {
  auto done = std::make_shared<Completion>();
  {
    const std::scoped_lock lock(mutex);
    if (closed) {
      std::rethrow_exception(closed);
    }
    items.push_back({std::move(work), done});
    ++count;
  }
  std::exception_ptr failure;
  {
    std::unique_lock lock(done->Mutex);
    done->Changed.wait(lock, [&] { return done->Finished; });
    // Taken out, so that the failure ends on this thread, which alone goes on using it.
    failure = std::move(done->Failure);
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
}

std::size_t MainThreadQueue::Run(const FailureHandler& failed) {
  if (count.load() == 0) {
    return 0;
  }
  auto batch = Take();
  for (auto& item : batch) {
    std::exception_ptr failure;
    try {
      item.Work();
    } catch (...) {
      failure = std::current_exception();
    }
    if (item.Done) {
      item.Done->Finish(std::move(failure));
    } else if (failure && failed) {
      failed(failure);
    }
    // The work goes now, so that what it holds dies on this thread before the next runs.
    item.Work = nullptr;
  }
  return batch.size();
}

void MainThreadQueue::Close(std::exception_ptr failure) {
  if (!failure) {
    failure = std::make_exception_ptr(std::runtime_error("The main-thread queue is closed"));
  }
  std::vector<Item> dropped;
  {
    const std::scoped_lock lock(mutex);
    closed = failure;
    dropped.swap(items);
    count = 0;
  }
  // Outside the lock: dropped work may unwind coroutines, which may try to queue again.
  for (auto& item : dropped) {
    item.Work = nullptr;
    if (item.Done) {
      item.Done->Finish(failure);
    }
  }
}

std::size_t MainThreadQueue::Pending() const {
  return count.load();
}

std::vector<MainThreadQueue::Item> MainThreadQueue::Take() {
  const std::scoped_lock lock(mutex);
  count = 0;
  return std::exchange(items, {});
}

}  // namespace Tavrin
