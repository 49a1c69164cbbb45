// A process-wide default instance held weakly: its owner decides how long it lives, and an ask after it is gone finds
// or makes another. It is read and set under its own lock, so any thread may ask.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace Tavrin {

template <typename T>
class WeakDefault {
 public:
  // Null while none is held or the held one is gone.
  std::shared_ptr<T> Get() const {
    const std::scoped_lock lock(mutex);
    return held.lock();
  }

  void Set(const std::shared_ptr<T>& instance) {
    const std::scoped_lock lock(mutex);
    held = instance;
  }

  void Reset() { Set(nullptr); }

  // The held instance, or else the one that `make` answers, held from then on. `make` runs under the lock, so two
  // threads never make one each; what it throws leaves nothing held.
  template <typename Make>
  std::shared_ptr<T> GetOrMake(Make&& make) {
    const std::scoped_lock lock(mutex);
    if (auto alive = held.lock()) {
      return alive;
    }
    std::shared_ptr<T> made = std::forward<Make>(make)();
    held = made;
    return made;
  }

 private:
  mutable std::mutex mutex;
  std::weak_ptr<T> held;
};

}  // namespace Tavrin
