/*
 * Counts the blocks in force and reports only the step from none to some and back: two overlapping
 * blocks raise the event twice, not four times.
 */
#include "engine/input/input_blocker.h"

#include <utility>

namespace Tavrin {

InputBlock::InputBlock(InputBlocker& blocker) : owner(&blocker), ownerWatch(blocker.Watch()) {
  owner->Add(1);
}

InputBlock::InputBlock(InputBlock&& other) noexcept
    : owner(std::exchange(other.owner, nullptr)), ownerWatch(std::move(other.ownerWatch)) {}

InputBlock& InputBlock::operator=(InputBlock&& other) noexcept {
  if (this != &other) {
    Release();
    owner = std::exchange(other.owner, nullptr);
    ownerWatch = std::move(other.ownerWatch);
  }
  return *this;
}

void InputBlock::Release() {
  // Clearing the owner first makes a repeated release harmless, and the watch keeps a block that
  // outlives its blocker from touching it.
  if (auto* blocker = std::exchange(owner, nullptr); blocker && ownerWatch.IsAlive()) {
    blocker->Add(-1);
  }
}

void InputBlocker::Add(int change) {
  const bool before = IsBlocked();
  count += change;
  if (before != IsBlocked()) {
    Changed.Raise(IsBlocked());
  }
}

}  // namespace Tavrin
