// Where client APIs, managers, the hub, the clock and the definitions find one another: one table from a type to the
// object registered under it. An object is found only under the very type it was registered as.
//
//   locator.Register<IMineApi>(mineApi);
//   const auto mines = locator.Get<IMineApi>();  // null, with an error line, when there is none
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/types/type_table.h"
#include "framework/services/log_manager.h"

namespace Tavrin {

class CommonLocator {
 public:
  // The one the game shares.
  static CommonLocator& Global();

  // The first registration of a type stays; a second is logged and dropped.
  template <typename T>
  void Register(std::shared_ptr<T> reference) {
    if (!reference) {
      throw std::invalid_argument("Nothing to register (reference)");
    }
    if (!Add(typeid(T), std::move(reference))) {
      LogManager::Global().Error("{ReferenceType} already exist", ShortTypeName(typeid(T)));
    }
  }

  // An object whose owner keeps it alive for as long as the locator may hand it out.
  template <typename T>
  void Register(T& object) {
    Register(std::shared_ptr<T>(std::shared_ptr<void>(), &object));
  }

  // Makes and adds an object unless its type is there. The factory runs under the lock, so it may use the locator.
  template <typename T>
  bool TryRegister(const std::function<std::shared_ptr<T>()>& factory) {
    if (!factory) {
      throw std::invalid_argument("Nothing to make the object with (factory)");
    }
    const std::scoped_lock lock(mutex);
    if (references.contains(typeid(T))) {
      return false;
    }
    std::shared_ptr<T> made;
    try {
      made = factory();
    } catch (const std::exception& error) {
      LogManager::Global().Error("Factory function exploded: {Message}", error.what());
      return false;
    }
    if (!made) {
      LogManager::Global().Error("Factory function returned null");
      return false;
    }
    Add(typeid(T), std::move(made));
    return true;
  }

  template <typename T>
  std::shared_ptr<T> Get() const {
    auto found = TryGet<T>();
    if (!found) {
      LogManager::Global().Error("Locator does not contain {ReferenceType}", ShortTypeName(typeid(T)));
    }
    return found;
  }

  // Forgets every registration, the last registered first, as a game does when it ends and a test that builds its
  // own game does first. Each object the locator alone kept goes before the ones registered ahead of it, which it
  // may still find while it goes.
  void Clear();

  // Null, silently, when there is none.
  template <typename T>
  std::shared_ptr<T> TryGet() const {
    const std::scoped_lock lock(mutex);
    const auto found = references.find(typeid(T));
    return found == references.end() ? nullptr : std::static_pointer_cast<T>(found->second);
  }

  // Points a service holder's unset member at the object registered for its type, if any; a member already set
  // stays. The locator keeps the object alive until it is cleared.
  template <typename T>
  void Fill(T*& member) const {
    if (!member) {
      member = TryGet<std::remove_const_t<T>>().get();
    }
  }

 private:
  // False, adding nothing, when the type is there.
  bool Add(std::type_index type, std::shared_ptr<void> reference);

  mutable std::recursive_mutex mutex;
  std::unordered_map<std::type_index, std::shared_ptr<void>> references;
  // The types in the order of their registration.
  std::vector<std::type_index> order;
};

}  // namespace Tavrin
