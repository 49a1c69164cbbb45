// Clean-up that happens on every way out of a scope: return, exception or cancellation.
#pragma once

#include <utility>

namespace Tavrin {

// Runs an action when the scope ends, unless it was dismissed.
template <typename Action>
class [[nodiscard]] ScopeGuard {
 public:
  explicit ScopeGuard(Action onExit) : action(std::move(onExit)) {}
  ScopeGuard(ScopeGuard&& other) noexcept : action(std::move(other.action)), armed(std::exchange(other.armed, false)) {}
  ScopeGuard& operator=(ScopeGuard&&) = delete;

  ~ScopeGuard() {
    if (armed) {
      action();
    }
  }

  void Dismiss() { armed = false; }

 private:
  Action action;
  bool armed = true;
};

// Holds a flag up while the scope lasts.
class [[nodiscard]] ScopedFlag {
 public:
  explicit ScopedFlag(bool& target) : flag(target) { flag = true; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;
  ~ScopedFlag() { flag = false; }

 private:
  bool& flag;
};

}  // namespace Tavrin
