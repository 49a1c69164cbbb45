// Member-wise functions built once from a record's field table: an equality test that walks nested records, an
// element-wise test of two sequences, and the creation of the missing objects on a chain of members.
//
// A field is a value member (numbers, flags, enumerations, texts, times, optional values), a collection member (lists
// and maps, compared element by element) or a reference member (a record, held directly or by pointer). A reference
// member is expanded once per comparer: met again deeper down, or under another member, it is passed over, so a record
// that contains its own type still gives a finite test.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/types/type_info.h"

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

}  // namespace Tavrin
