#include "base/async/lifetime.h"

#include <utility>

namespace Tavrin {

Lifetime::Lifetime() : life(std::make_shared<char>()) {}

Lifetime::~Lifetime() {
  EndLifetime();
}

CancellationToken Lifetime::TaskToken() const {
  const std::scoped_lock lock(tasksMutex);
  return tasks.Token();
}

void Lifetime::CancelTasks() {
  if (!IsAlive()) {
    return;
  }

  std::unique_lock lock(tasksMutex);
  CancellationSource running = std::exchange(tasks, {});
  lock.unlock();
  running.Cancel();
}

void Lifetime::EndLifetime() {
  life.reset();
  tasks.Cancel();
}

}  // namespace Tavrin
