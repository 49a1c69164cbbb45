// Finds record types by name, for JSON that says which class an object is. Nothing registers itself: whoever owns a
// family of classes adds them in an explicit list.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "base/types/type_info.h"

namespace Tavrin {

struct RegisteredType {
  struct Base {
    const std::type_info* Identity;
    void* (*FromDerived)(void* object);
    // Whether the base cannot be made itself: it is abstract.
    bool Abstract = false;
  };

  std::string Name;
  const TypeInfo* Type = nullptr;
  std::shared_ptr<void> (*Create)() = nullptr;

  // The type itself, and the bases that it may stand in for.
  std::vector<Base> Bases;

  bool IsA(const std::type_info& base) const;

  // The part of a created object that is a `base`; null when it has none.
  void* Cast(void* object, const std::type_info& base) const;
};

class TypeRegistry {
 public:
  // The one in which JSON looks up "poly_type".
  static TypeRegistry& Global();

  // Registers T under its class name, to be read wherever one of `Bases` is declared. Adding it again does nothing;
  // giving its name to another type throws.
  template <typename T, typename... Bases>
  void Add(std::string name = ShortTypeName(typeid(T))) {
    Insert({std::move(name), &TypeOf<T>(), &Create<T>, {BaseOf<T, T>(), BaseOf<T, Bases>()...}});
  }

  // Null when unknown. What they return stays valid as long as the registry.
  const RegisteredType* Find(std::string_view name) const;
  const RegisteredType* Find(const std::type_info& identity) const;

  // In the order of registration.
  std::vector<const RegisteredType*> All() const;

  // Whether a registered type names `identity` as an abstract base of its own.
  bool IsAbstractBase(const std::type_info& identity) const;

 private:
  template <typename T>
  static std::shared_ptr<void> Create() {
    return std::make_shared<T>();
  }

  template <typename T, typename Base>
  static RegisteredType::Base BaseOf() {
    return {&typeid(Base), [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); },
            std::is_abstract_v<Base>};
  }

  void Insert(RegisteredType type);
  const RegisteredType* FindIf(FunctionRef<bool(const RegisteredType&)> matches) const;

  mutable std::recursive_mutex mutex;
  std::deque<RegisteredType> types;
};

}  // namespace Tavrin
