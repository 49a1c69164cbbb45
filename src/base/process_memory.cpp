#include "base/process_memory.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Tavrin {

void LimitRetainedFreeMemory() {
#if defined(__GLIBC__)
  // Setting either one stops the allocator from moving both.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(OwnMappingFrom));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(KeptFreeAtMost));
#endif
}

bool ReturnFreedPages() {
#if defined(__GLIBC__)
  if constexpr (SystemAllocator) {
    return malloc_trim(0) != 0;
  }
#endif
  return false;
}

namespace {

// The thread that gives the pages back, started by the first request. It lives as long as the process, so it is
// never joined, and its state is never destroyed.
class PageReturner {
 public:
  void Request() {
    {
      const std::scoped_lock lock(mutex);
      requested = std::chrono::steady_clock::now();
      pending = true;
    }
    wake.notify_one();
  }

 private:
  friend PageReturner& Returner();
  PageReturner() {
    std::thread([this] { Run(); }).detach();
  }

  [[noreturn]] void Run() {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [this] { return pending; });
      // Each request pushes the walk back, so that it comes once the requests have stopped.
      while (std::chrono::steady_clock::now() < requested + ReturnFreedPagesAfter) {
        wake.wait_until(lock, requested + ReturnFreedPagesAfter);
      }
      pending = false;
      lock.unlock();
      ReturnFreedPages();
      lock.lock();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::chrono::steady_clock::time_point requested;
  bool pending = false;
};

PageReturner& Returner() {
  static auto* returner = new PageReturner();
  return *returner;
}

}  // namespace

void ReturnFreedPagesSoon() {
#if defined(__GLIBC__)
  // A plain test, not a discarded branch, so that the thread's code is compiled under the sanitizers too.
  if (SystemAllocator) {
    Returner().Request();
  }
#endif
}

}  // namespace Tavrin
