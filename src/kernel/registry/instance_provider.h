// The application's registry, published to the whole program once the application has prepared. Any code may ask it
// for a service by type and hand pooled objects back. Between the start of an application's creation and the end of
// its prepare step nothing is published: TryGet finds nothing there, and Release and Remove do nothing.
#pragma once

#include <memory>

#include "kernel/registry/instance_locator.h"

namespace Tavrin {

class InstanceProvider {
 public:
  // Publishes a locator; null publishes none.
  static void SetLocator(std::shared_ptr<InstanceLocator> locator);
  static std::shared_ptr<InstanceLocator> Locator();
  static bool IsReady();

  // Throws for an unregistered type, and an InvalidOperationError while nothing is published.
  template <typename T>
  static std::shared_ptr<T> Get() {
    return Required()->template Get<T>();
  }

  template <typename T>
  static std::shared_ptr<T> TryGet() {
    const auto locator = Locator();
    return locator ? locator->template TryGet<T>() : nullptr;
  }

  template <typename T>
  static void Release(const std::shared_ptr<T>& instance) {
    if (const auto locator = Locator()) {
      locator->Release(instance);
    }
  }

  template <typename T>
  static void Remove(const std::shared_ptr<T>& instance) {
    if (const auto locator = Locator()) {
      locator->Remove(instance);
    }
  }

  // Shrinks every pool by the share; the application does so once an hour.
  static void Clear(int percent = 30);

  // Disposes the published locator and publishes a new, empty one.
  static void Reset();

  // Disposes every worker and the published locator, and publishes none.
  static void Destroy();

 private:
  static std::shared_ptr<InstanceLocator> Required();
};

}  // namespace Tavrin
