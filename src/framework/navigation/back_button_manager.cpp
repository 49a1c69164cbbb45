/*
 * Passes a press of the back key to the handler registered last, unless at least one blocker is
 * held. BackButtonBlock ties a blocker to an object's lifetime by registering on construction and
 * unregistering on release. Handlers are kept as plain pointers, so each must unregister before it
 * is destroyed.
 */
#include "framework/navigation/back_button_manager.h"

#include <algorithm>
#include <utility>

namespace Tavrin {

BackButtonBlock::BackButtonBlock(BackButtonManager* manager, const void* blockerObject)
    : owner(manager), blocker(blockerObject) {
  if (owner) {
    owner->RegisterBackButtonBlocker(blocker);
  }
}

// The source loses its owner, so only one of the two unregisters the blocker.
BackButtonBlock::BackButtonBlock(BackButtonBlock&& other) noexcept
    : owner(std::exchange(other.owner, nullptr)), blocker(other.blocker) {}

BackButtonBlock& BackButtonBlock::operator=(BackButtonBlock&& other) noexcept {
  if (this != &other) {
    // The block already held is given up first, or it would stay registered for good.
    Release();
    owner = std::exchange(other.owner, nullptr);
    blocker = other.blocker;
  }
  return *this;
}

void BackButtonBlock::Release() {
  if (auto* manager = std::exchange(owner, nullptr)) {
    manager->UnregisterBackButtonBlocker(blocker);
  }
}

BackButtonManager::BackButtonManager(Event<>& backPressed) {
  backPressed.Subscribe(*this, [this] { OnBackKey(); });
}

void BackButtonManager::RegisterHandler(IBackButtonHandler& handler) {
  handlers.push_back(&handler);
}

void BackButtonManager::UnregisterHandler(IBackButtonHandler& handler) {
  // Searches from the newest: with A, B, A registered, removing A leaves A, B.
  const auto found = std::find(handlers.rbegin(), handlers.rend(), &handler);
  if (found != handlers.rend()) {
    // A reverse iterator's base lies one element further on, so it is advanced before the
    // conversion.
    handlers.erase(std::next(found).base());
  }
}

void BackButtonManager::RegisterBackButtonBlocker(const void* blocker) {
  blockers.push_back(blocker);
}

void BackButtonManager::UnregisterBackButtonBlocker(const void* blocker) {
  // Removes one entry per call, so an object registered twice blocks until it is unregistered
  // twice.
  if (const auto found = std::find(blockers.begin(), blockers.end(), blocker); found != blockers.end()) {
    blockers.erase(found);
  }
}

// Blocks still held may be released afterwards; their blocker is then not found and nothing
// happens.
void BackButtonManager::Clear() {
  handlers.clear();
  blockers.clear();
}

void BackButtonManager::OnBackKey() {
  if (!blockers.empty() || handlers.empty()) {
    return;
  }
  handlers.back()->OnBackButton();
}

}  // namespace Tavrin
