// Member-wise functions built once from a record's field table: an equality test that walks nested records, an
// element-wise test of two sequences, the creation of the missing objects on a chain of members, setters and adders
// made from a member, and DynamicObjectCopy, which copies a described record's public fields onto another one.
//
// A field is a value member (numbers, flags, enumerations, texts, times, optional values), a collection member (lists
// and maps, compared element by element) or a reference member (a record, held directly or by pointer). A reference
// member is expanded once per comparer: met again deeper down, or under another member, it is passed over, so a record
// that contains its own type still gives a finite test.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include "base/types/type_info.h"
#include "kernel/registry/type_names.h"

namespace Tavrin {

namespace Detail {

using MemberTest = std::function<bool(const void* left, const void* right)>;

// The test of two records of the type; either may be null. Fields in `visited` are passed over.
MemberTest BuildRecordComparer(const TypeInfo& type, std::set<const FieldInfo*>& visited);

// Whether two values of the type are equal, element by element and field by field.
bool ValuesAreEqual(const TypeInfo& type, const void* left, const void* right);

// Adds the record's own fields of that name.
void AddFieldsNamed(const TypeInfo& type, std::string_view name, std::set<const FieldInfo*>& found);

}  // namespace Detail

// Equal when both are the same object, or both are present and every member test holds, in field order. Members named
// in `ignoredMembers` are compared at no depth.
template <typename T>
std::function<bool(const T* left, const T* right)> CreateComparer(
    std::span<const std::string_view> ignoredMembers = {}) {
  const TypeInfo& type = TypeOf<T>();
  std::set<const FieldInfo*> visited;
  for (const auto name : ignoredMembers) {
    Detail::AddFieldsNamed(type, name, visited);
  }
  auto test = Detail::BuildRecordComparer(type, visited);
  return [test = std::move(test)](const T* left, const T* right) { return test(left, right); };
}

// Equal when both are the same sequence, or both are present with equal elements in the same order.
template <typename T>
std::function<bool(const std::vector<T>* left, const std::vector<T>* right)> CreateCollectionComparer() {
  return [](const std::vector<T>* left, const std::vector<T>* right) {
    if (left == right) {
      return true;
    }
    return left != nullptr && right != nullptr && Detail::ValuesAreEqual(TypeOf<std::vector<T>>(), left, right);
  };
}

// Creates the missing objects on a chain of pointer members, all but the last, and tells whether it created any:
// TryInitializePathToMember(profile, &Profile::Home, &Home::Garden, &Garden::Pond) creates Home and Garden when they
// are missing, never Pond.
template <typename Root, typename First, typename... Rest>
bool TryInitializePathToMember(Root& instance, First Root::* first, Rest... rest) {
  if constexpr (sizeof...(Rest) == 0) {
    return false;
  } else {
    static_assert(requires { typename First::element_type; }, "Value member in path, this wont work");
    static_assert(std::is_default_constructible_v<typename First::element_type>,
                  "Every intermediate member is made by its empty constructor");
    bool created = false;
    auto& holder = instance.*first;
    if (!holder) {
      holder = First(new typename First::element_type());
      created = true;
    }
    return TryInitializePathToMember(*holder, rest...) || created;
  }
}

// The object's own hash: the type's std::hash where it has one, else the object's identity. Members are not combined.
template <typename T>
std::function<std::int32_t(const T& object)> CreateHashGenerator() {
  return [](const T& object) {
    if constexpr (requires { std::hash<T>()(object); }) {
      return static_cast<std::int32_t>(std::hash<T>()(object));
    } else {
      return static_cast<std::int32_t>(std::hash<const T*>()(&object));
    }
  };
}

// Assigns to what the getter reaches.
template <typename TMember>
std::function<void(TMember value)> CreateSetterFromGetter(std::function<TMember&()> getter) {
  return [getter = std::move(getter)](TMember value) { getter() = std::move(value); };
}

// Assigns to the member of the instance it is given.
template <typename TInstance, typename TMember>
std::function<void(TInstance& instance, TMember value)> CreateSetterFromGetter(TMember TInstance::* getter) {
  return [getter](TInstance& instance, TMember value) { instance.*getter = std::move(value); };
}

template <typename TElement>
std::function<void(std::vector<TElement>& list, TElement element)> CreateListAdder() {
  return [](std::vector<TElement>& list, TElement element) { list.push_back(std::move(element)); };
}

// Appends to the list member of the instance it is given.
template <typename TInstance, typename TElement>
std::function<void(TInstance& instance, TElement element)> CreateListAdderFromGetter(
    std::vector<TElement> TInstance::* listGetter) {
  return [listGetter](TInstance& instance, TElement element) { (instance.*listGetter).push_back(std::move(element)); };
}

// Adds to the map member of the instance it is given. Throws std::invalid_argument for a key that is there already,
// as adding to a dictionary does.
template <typename TInstance, typename Map>
std::function<void(TInstance& instance, typename Map::key_type key, typename Map::mapped_type value)>
CreateDictionaryAdderFromGetter(Map TInstance::* dictGetter) {
  return [dictGetter](TInstance& instance, typename Map::key_type key, typename Map::mapped_type value) {
    auto& dictionary = instance.*dictGetter;
    if (dictionary.contains(key)) {
      if constexpr (fmt::is_formattable<typename Map::key_type>::value) {
        throw std::invalid_argument(fmt::format("An item with the same key has already been added. Key: {}", key));
      } else {
        throw std::invalid_argument("An item with the same key has already been added.");
      }
    }
    dictionary.emplace(std::move(key), std::move(value));
  };
}

// Copies the public fields of a described record onto another of its type, as they are: a member that refers to
// another object ends up referring to the same object in both. The copy of a type is made once per instance and kept.
// Records have fields alone, so there are no properties to copy before them; a const field cannot be written and is
// left as it is.
class DynamicObjectCopy {
 public:
  using CopyAction = std::function<void(const void* source, void* target)>;

  template <typename T>
  void CopyValues(const T& inputInstance, T& outputInstance) {
    auto found = cache.find(std::type_index(typeid(T)));
    if (found == cache.end()) {
      auto typed = GenerateCopyAction<T>(false);
      CopyAction untyped = [typed = std::move(typed)](const void* source, void* target) {
        typed(*static_cast<const T*>(source), *static_cast<T*>(target));
      };
      found = cache.emplace(std::type_index(typeid(T)), std::move(untyped)).first;
    }
    found->second(&inputInstance, &outputInstance);
  }

  template <typename T>
  static std::function<void(const T& source, T& target)> GenerateCopyAction(bool logInfo = false) {
    return GenerateCopyAction<T, T>(logInfo);
  }

  // The copy of TData's fields, for objects held as TOut. A polymorphic object of another class is refused with
  // std::invalid_argument.
  template <typename TData, typename TOut>
    requires std::is_base_of_v<TOut, TData>
  static std::function<void(const TOut& source, TOut& target)> GenerateCopyAction(bool logInfo = false) {
    return [logInfo](const TOut& source, TOut& target) {
      const TData& from = Narrow<TData>(source);
      TData& to = Narrow<TData>(target);
      if (logInfo) {
        std::cout << "Copy values of type '" << FullTypeName(typeid(TData)) << "'" << std::endl;
      }
      boost::mp11::mp_for_each<
          boost::describe::describe_members<TData, boost::describe::mod_public | boost::describe::mod_inherited>>(
          [&](auto member) {
            using Field = std::remove_reference_t<decltype(to.*member.pointer)>;
            if constexpr (std::is_copy_assignable_v<Field>) {
              if (logInfo) {
                std::cout << "Copy field '" << member.name << "'" << std::endl;
              }
              to.*member.pointer = from.*member.pointer;
            }
          });
    };
  }

 private:
  template <typename TData, typename TOut>
  static auto& Narrow(TOut& object) {
    using Target = std::conditional_t<std::is_const_v<TOut>, const TData, TData>;
    if constexpr (std::is_same_v<std::remove_const_t<TOut>, TData> || !std::is_polymorphic_v<TData>) {
      return static_cast<Target&>(object);
    } else {
      auto* narrowed = dynamic_cast<Target*>(&object);
      if (narrowed == nullptr) {
        throw std::invalid_argument("The object is no " + FullTypeName(typeid(TData)));
      }
      return *narrowed;
    }
  }

  std::unordered_map<std::type_index, CopyAction> cache;
};

}  // namespace Tavrin
