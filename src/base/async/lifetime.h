// The base of objects whose death others must notice: when one dies its member coroutines are cancelled, its event
// subscriptions end and every Ref to it turns dead.
#pragma once

#include <memory>
#include <mutex>

#include "base/async/cancellation.h"

namespace Tavrin {

// Tells whether an object still lives, without keeping it alive. One made by default watches nothing and is dead.
class LifetimeWatch {
 public:
  LifetimeWatch() = default;

  bool IsAlive() const { return !life.expired(); }

 private:
  friend class Lifetime;
  explicit LifetimeWatch(const std::shared_ptr<void>& watched) : life(watched) {}

  std::weak_ptr<void> life;
};

class Lifetime {
 public:
  Lifetime();
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime();

  bool IsAlive() const { return life != nullptr; }
  LifetimeWatch Watch() const { return LifetimeWatch(life); }

  // Cancelled together with the member coroutines that are running now.
  CancellationToken TaskToken() const;

  // Unwinds the waiting member coroutines here and now. The object lives on and may start new ones.
  void CancelTasks();

  // Dies ahead of destruction. By the time ~Lifetime runs the derived members are gone, so a class whose coroutines
  // hold scope guards over its members calls this first in its own destructor.
  void EndLifetime();

 private:
  std::shared_ptr<void> life;
  mutable std::mutex tasksMutex;
  CancellationSource tasks;
};

}  // namespace Tavrin
