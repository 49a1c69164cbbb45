// The device's back key goes to exactly one receiver: the handler registered last, unless something blocks the key for
// the moment, in which case the press is lost. Screens and windows register their view controllers, dialogs register
// themselves once shown, and screen changes and loading dialogs block the key while they run.
#pragma once

#include <vector>

#include "base/async/event.h"

namespace Tavrin {

class IBackButtonHandler {
 public:
  virtual ~IBackButtonHandler() = default;
  virtual void OnBackButton() = 0;
};

class BackButtonManager;

// Holds a blocker for as long as it lives.
class [[nodiscard]] BackButtonBlock {
 public:
  BackButtonBlock() = default;
  BackButtonBlock(BackButtonManager* manager, const void* blocker);
  BackButtonBlock(BackButtonBlock&& other) noexcept;
  BackButtonBlock& operator=(BackButtonBlock&& other) noexcept;
  ~BackButtonBlock() { Release(); }

  void Release();

 private:
  BackButtonManager* owner = nullptr;
  const void* blocker = nullptr;
};

class BackButtonManager final : public Lifetime {
 public:
  BackButtonManager() = default;
  // Takes the key from `backPressed`, which must outlive the manager.
  explicit BackButtonManager(Event<>& backPressed);

  void RegisterHandler(IBackButtonHandler& handler);
  // Removes the last registration of the handler.
  void UnregisterHandler(IBackButtonHandler& handler);
  // A blocker may be any object; one registered twice needs two unregistrations.
  void RegisterBackButtonBlocker(const void* blocker);
  void UnregisterBackButtonBlocker(const void* blocker);
  BackButtonBlock Block(const void* blocker) { return BackButtonBlock(this, blocker); }
  void Clear();

  // The key went down.
  void OnBackKey();

  bool IsBlocked() const { return !blockers.empty(); }
  std::size_t HandlerCount() const { return handlers.size(); }

 private:
  std::vector<IBackButtonHandler*> handlers;
  std::vector<const void*> blockers;
};

}  // namespace Tavrin
