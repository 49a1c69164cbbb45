/*
 * Looks up fields and enumerators by exact name in the tables' spans, and shortens demangled class
 * names.
 */
#include "base/types/type_table.h"

#include <algorithm>

#include <boost/core/demangle.hpp>

namespace Tavrin {
namespace {

template <typename Entry>
const Entry* FindNamed(std::span<const Entry> entries, std::string_view name) {
  const auto found = std::ranges::find(entries, name, &Entry::Name);
  return found == entries.end() ? nullptr : &*found;
}

}  // namespace

std::string TypeInfo::Name() const {
  return ShortTypeName(*Identity);
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  return FindNamed(Fields, name);
}

const Enumerator* TypeInfo::FindEnumerator(std::string_view name) const {
  return FindNamed(Enumerators, name);
}

std::string ShortTypeName(const std::type_info& type) {
  const std::string name = boost::core::demangle(type.name());
  // The search runs backwards from the first '<', so qualifiers inside template arguments are
  // ignored: in "Tavrin::Ref<Tavrin::Id>" it starts at 11, finds 6 and leaves "Ref<Tavrin::Id>".
  // Without a '<' it starts at the end.
  const auto separator = name.rfind("::", name.find('<'));
  return separator == std::string::npos ? name : name.substr(separator + 2);
}

}  // namespace Tavrin
