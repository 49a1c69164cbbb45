// An observable value: setting a different value raises its change events.
#pragma once

#include <utility>

#include "base/async/event.h"

namespace Ombrel {

template <typename T>
class SmartProperty {
 public:
  SmartProperty() = default;
  explicit SmartProperty(T value) : storedValue(std::move(value)) {}
  SmartProperty(const SmartProperty&) = delete;
  SmartProperty& operator=(const SmartProperty&) = delete;
  virtual ~SmartProperty() = default;

  // The new value.
  Tavrin::Event<const T&> ValueChanged;
  // The new value, then the previous one.
  Tavrin::Event<const T&, const T&> ValueChangedFrom;

  const T& Value() const { return storedValue; }

  void SetValue(T value) {
    if (value == storedValue) {
      return;
    }
    T previous = std::exchange(storedValue, std::move(value));
    SendUpdateEvent(previous);
  }

  // Stores without telling anyone; true when the value changed.
  bool Update(T value) {
    if (value == storedValue) {
      return false;
    }
    storedValue = std::move(value);
    return true;
  }

  // Tells everyone as if the value had just changed from `previous`: the hook first, then the typed events, then the
  // untyped one.
  void SendUpdateEvent(const T& previous) {
    ValueChange();
    ValueChanged.Raise(storedValue);
    ValueChangedFrom.Raise(storedValue, previous);
    RaiseUntypedValueChanged();
  }

 protected:
  // Runs first on every change notification.
  virtual void ValueChange() {}
  // Runs last, for a subclass that is also seen without its type.
  virtual void RaiseUntypedValueChanged() {}

 private:
  T storedValue{};
};

}  // namespace Ombrel
