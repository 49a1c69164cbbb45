// Keeps the player's input away from the game while something plays out. Blocks nest, and each ends with its scope.
#pragma once

#include "base/async/event.h"

namespace Tavrin {

class InputBlocker;

class [[nodiscard]] InputBlock {
 public:
  InputBlock() = default;
  explicit InputBlock(InputBlocker& blocker);
  InputBlock(InputBlock&& other) noexcept;
  InputBlock& operator=(InputBlock&& other) noexcept;
  ~InputBlock() { Release(); }

  void Release();

 private:
  InputBlocker* owner = nullptr;
  LifetimeWatch ownerWatch;
};

class InputBlocker final : public Lifetime {
 public:
  bool IsBlocked() const { return count > 0; }
  InputBlock Block() { return InputBlock(*this); }

  // Raised when blocking starts and when it ends.
  Event<bool> Changed;

 private:
  friend class InputBlock;

  void Add(int change);

  int count = 0;
};

}  // namespace Tavrin
