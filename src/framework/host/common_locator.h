// Where client APIs, managers, the hub, the clock and the definitions find one another: the program's service table
// (kernel/registry/service_table.h) from a type to the object registered under it, where the first registration of a
// type stays. An object is found only under the very type it was registered as. The locator shares
// the ownership of an object registered with a `shared_ptr`, and only points at one that its owner lends:
//
//   locator.Register<IMineApi>(mineApi);          // shared: `Get` and `TryGet` hand out owners
//   locator.Lend<ConsentManager>(*this);          // lent: its owner keeps it alive
//   const auto mines = locator.Get<IMineApi>();  // null, with an error line, when there is none
//   IMineApi* borrowed = locator.Find<IMineApi>();
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <typeindex>

#include "base/types/type_table.h"
#include "framework/services/log_manager.h"
#include "kernel/registry/service_table.h"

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
    T* object = reference.get();
    if (!Add(typeid(T), Entry{.Owner = std::move(reference), .Object = object})) {
      LogManager::Global().Error("{ReferenceType} already exist", ShortTypeName(typeid(T)));
    }
  }

  // An object whose owner keeps it alive for as long as the locator may hand it out, which it does only through
  // `Find`. The first registration of a type stays, as with `Register`.
  template <typename T>
  void Lend(T& object) {
    if (!Add(typeid(T), Entry{.Owner = nullptr, .Object = &object})) {
      LogManager::Global().Error("{ReferenceType} already exist", ShortTypeName(typeid(T)));
    }
  }

  // Makes and adds an object unless its type is there. The factory runs while other registrations wait, so it may use
  // the locator.
  template <typename T>
  bool TryRegister(const std::function<std::shared_ptr<T>()>& factory) {
    if (!factory) {
      throw std::invalid_argument("Nothing to make the object with (factory)");
    }
    const std::scoped_lock lock(registering);
    if (references.Contains(typeid(T))) {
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
    T* object = made.get();
    Add(typeid(T), Entry{.Owner = std::move(made), .Object = object});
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

  // Null, silently, when there is none. A lent object comes without ownership: it lives for as long as its owner keeps
  // it, and a caller that only uses it asks `Find`.
  template <typename T>
  std::shared_ptr<T> TryGet() const {
    const auto found = references.Find(typeid(T));
    return found ? std::shared_ptr<T>(found->Owner, static_cast<T*>(found->Object)) : nullptr;
  }

  // The object registered for the type, shared or lent, borrowed for as long as the locator keeps it; null, silently,
  // when there is none.
  template <typename T>
  T* Find() const {
    const auto found = references.Find(typeid(T));
    return found ? static_cast<T*>(found->Object) : nullptr;
  }

  // Points a service holder's unset member at the object registered for its type, if any; a member already set
  // stays. The locator keeps a shared object alive until it is cleared.
  template <typename T>
  void Fill(T*& member) const {
    if (!member) {
      member = Find<std::remove_const_t<T>>();
    }
  }

 private:
  struct Entry {
    // Null for a lent object.
    std::shared_ptr<void> Owner;
    void* Object = nullptr;
  };

  // False, adding nothing, when the type is there.
  bool Add(std::type_index type, Entry entry);

  // Keeps a registration from coming between TryRegister's look and its adding.
  std::recursive_mutex registering;
  ServiceTable<Entry> references;
};

}  // namespace Tavrin
