/*
 * Keeps the registered types in a deque and searches it linearly by name, identity or base.
 * Lookups go through FindIf, which holds the mutex during the search and returns a pointer into
 * the deque. That pointer stays valid because entries are only ever appended, which does not move
 * a deque's elements.
 */
#include "base/types/type_registry.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace Tavrin {

bool RegisteredType::IsA(const std::type_info& base) const {
  return std::ranges::any_of(Bases, [&](const Base& each) { return *each.Identity == base; });
}

// The object must be given by the address of the registered type itself, as Create returns it.
// FromDerived restores that type before converting to the base, which may lie at another offset.
void* RegisteredType::Cast(void* object, const std::type_info& base) const {
  const auto found = std::ranges::find_if(Bases, [&](const Base& each) { return *each.Identity == base; });
  return found == Bases.end() ? nullptr : found->FromDerived(object);
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

const RegisteredType* TypeRegistry::Find(std::string_view name) const {
  return FindIf([&](const RegisteredType& type) { return type.Name == name; });
}

const RegisteredType* TypeRegistry::Find(const std::type_info& identity) const {
  return FindIf([&](const RegisteredType& type) { return *type.Type->Identity == identity; });
}

std::vector<const RegisteredType*> TypeRegistry::All() const {
  const std::scoped_lock lock(mutex);
  std::vector<const RegisteredType*> all;
  for (const auto& type : types) {
    all.push_back(&type);
  }
  return all;
}

bool TypeRegistry::IsAbstractBase(const std::type_info& identity) const {
  return FindIf([&](const RegisteredType& type) {
           return std::ranges::any_of(type.Bases,
                                      [&](const auto& base) { return base.Abstract && *base.Identity == identity; });
         }) != nullptr;
}

// The lock spans both the search and the insertion, so two threads cannot add the same name at
// once. Find locks again on the same thread, which is why the mutex is recursive. When the name
// and type are already there, the first entry stays, along with its list of bases.
void TypeRegistry::Insert(RegisteredType type) {
  const std::scoped_lock lock(mutex);
  const RegisteredType* namesake = Find(type.Name);
  if (!namesake) {
    types.push_back(std::move(type));
  } else if (namesake->Type != type.Type) {
    throw std::logic_error(fmt::format("Two types are registered as '{}'", type.Name));
  }
}

const RegisteredType* TypeRegistry::FindIf(FunctionRef<bool(const RegisteredType&)> matches) const {
  const std::scoped_lock lock(mutex);
  const auto found = std::ranges::find_if(types, matches);
  return found == types.end() ? nullptr : &*found;
}

}  // namespace Tavrin
