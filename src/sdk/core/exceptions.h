// How the library reports a broken contract: it throws, or, with "diagnostics/throwExceptions" off, only logs and lets
// the caller carry on with its fallback so that a shipped game keeps running.
#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/async/event.h"

namespace Ombrel {

class PropertyTree;

class Exceptions {
 public:
  // Follows the "throwExceptions" value of the diagnostics subtree, which is "true" when there is none.
  static void Initialize(const std::shared_ptr<PropertyTree>& diagnostics);
  static void Deinitialize();

  static bool ThrowsExceptions();

  // Throws the error, or logs it and returns.
  template <typename Error>
  static void Throw(const Error& error) {
    if (ThrowsExceptions()) {
      throw error;
    }
    NotThrown(error);
  }

  static void NotThrown(const std::exception& error);

  static Tavrin::Event<const std::exception&>& WouldThrow();
};

// A count of activities under way, with events on the first raise and the last release. It belongs to one thread.
class Semaphore {
 public:
  Tavrin::Event<> Locked;
  Tavrin::Event<> Unlocked;

  void Raise();
  void Release();
  int Value() const { return value; }
  bool IsLocked() const { return value != 0; }

 private:
  int value = 0;
};

}  // namespace Ombrel
