// The weak handle to a scene object, a behaviour or any other Lifetime. Using an empty or dead one throws.
#pragma once

#include <concepts>
#include <cstddef>
#include <stdexcept>

#include "base/async/lifetime.h"

namespace Tavrin {

class DeadReference : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <typename T>
class Ref {
 public:
  using Target = T;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : object(target), watch(target ? target->Watch() : LifetimeWatch()) {}
  Ref(T& target) : Ref(&target) {}

  template <typename Derived>
    requires std::convertible_to<Derived*, T*>
  Ref(const Ref<Derived>& other) : Ref(static_cast<T*>(other.Get())) {}

  // Null when empty or dead.
  T* Get() const { return watch.IsAlive() ? object : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }

  T* operator->() const { return &**this; }

  T& operator*() const {
    if (!watch.IsAlive()) {
      throw DeadReference(object ? "The referenced object has been destroyed" : "The reference is empty");
    }
    return *object;
  }

  // Empty when the object is no Other.
  template <typename Other>
  Ref<Other> As() const {
    return dynamic_cast<Other*>(Get());
  }

  // Dead references equal empty ones.
  friend bool operator==(const Ref& left, const Ref& right) { return left.Get() == right.Get(); }

 private:
  T* object = nullptr;
  LifetimeWatch watch;
};

}  // namespace Tavrin
