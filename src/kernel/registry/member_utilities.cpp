#include "kernel/registry/member_utilities.h"

#include <string>

#include <boost/json/value.hpp>

#include "kernel/registry/type_extensions.h"

namespace Tavrin::Detail {
namespace {

std::vector<std::pair<const void*, const void*>> Entries(const TypeInfo& type, const void* collection) {
  std::vector<std::pair<const void*, const void*>> entries;
  type.Collection.ForEach(collection,
                          [&](const void* key, const void* element) { entries.emplace_back(key, element); });
  return entries;
}

}  // namespace

bool ValuesAreEqual(const TypeInfo& type, const void* left, const void* right) {
  switch (type.Kind) {
    case TypeKind::Bool:
      return As<bool>(left) == As<bool>(right);
    case TypeKind::Integer:
    case TypeKind::Enum:
      return type.Integer.Get(left) == type.Integer.Get(right);
    case TypeKind::Float:
      return As<float>(left) == As<float>(right);
    case TypeKind::Double:
      return As<double>(left) == As<double>(right);
    case TypeKind::Text:
      return As<std::string>(left) == As<std::string>(right);
    case TypeKind::DateTime:
      return As<DateTime>(left) == As<DateTime>(right);
    case TypeKind::TimeSpan:
      return As<TimeSpan>(left) == As<TimeSpan>(right);
    case TypeKind::Json:
      return As<JsonValue>(left) == As<JsonValue>(right);
    case TypeKind::Nullable: {
      const void* leftElement = type.Nullable.Get(left);
      const void* rightElement = type.Nullable.Get(right);
      if (leftElement == nullptr || rightElement == nullptr) {
        return leftElement == rightElement;
      }
      return ValuesAreEqual(type.Element(), leftElement, rightElement);
    }
    case TypeKind::List:
    case TypeKind::Map: {
      const auto leftEntries = Entries(type, left);
      const auto rightEntries = Entries(type, right);
      if (leftEntries.size() != rightEntries.size()) {
        return false;
      }
      for (std::size_t index = 0; index < leftEntries.size(); ++index) {
        if (type.Kind == TypeKind::Map &&
            !ValuesAreEqual(type.Key(), leftEntries[index].first, rightEntries[index].first)) {
          return false;
        }
        if (!ValuesAreEqual(type.Element(), leftEntries[index].second, rightEntries[index].second)) {
          return false;
        }
      }
      return true;
    }
    case TypeKind::Record:
      for (const FieldInfo& field : type.Fields) {
        if (!ValuesAreEqual(field.Type(), field.In(left), field.In(right))) {
          return false;
        }
      }
      return true;
    case TypeKind::Reference:
    case TypeKind::Opaque:
      break;
  }
  throw std::invalid_argument("A " + type.Name() + " has no equality to compare it by");
}

MemberTest BuildRecordComparer(const TypeInfo& type, std::set<const FieldInfo*>& visited) {
  std::vector<MemberTest> tests;
  for (const FieldInfo& field : type.Fields) {
    if (visited.contains(&field)) {
      continue;
    }
    const TypeInfo& fieldType = field.Type();
    const bool heldByPointer = fieldType.Kind == TypeKind::Nullable && fieldType.Element().Kind == TypeKind::Record;
    if (fieldType.Kind == TypeKind::Record || heldByPointer) {
      visited.insert(&field);
      auto inner = BuildRecordComparer(heldByPointer ? fieldType.Element() : fieldType, visited);
      tests.push_back(
          [&field, &fieldType, heldByPointer, inner = std::move(inner)](const void* left, const void* right) {
            const void* leftMember = field.In(left);
            const void* rightMember = field.In(right);
            return heldByPointer ? inner(fieldType.Nullable.Get(leftMember), fieldType.Nullable.Get(rightMember))
                                 : inner(leftMember, rightMember);
          });
      continue;
    }
    const bool isValue = IsValueKind(fieldType.Kind) || fieldType.Kind == TypeKind::Nullable;
    if (!isValue && fieldType.Kind != TypeKind::List && fieldType.Kind != TypeKind::Map) {
      throw std::invalid_argument("The member " + std::string(field.Name) + " of " + type.Name() +
                                  " has no equality to compare it by");
    }
    tests.push_back([&field, &fieldType](const void* left, const void* right) {
      return ValuesAreEqual(fieldType, field.In(left), field.In(right));
    });
  }
  return [tests = std::move(tests)](const void* left, const void* right) {
    if (left == right) {
      return true;
    }
    if (left == nullptr || right == nullptr) {
      return false;
    }
    for (const auto& test : tests) {
      if (!test(left, right)) {
        return false;
      }
    }
    return true;
  };
}

void AddFieldsNamed(const TypeInfo& type, std::string_view name, std::set<const FieldInfo*>& found) {
  for (const FieldInfo& field : type.Fields) {
    if (field.Name == name) {
      found.insert(&field);
    }
  }
}

}  // namespace Tavrin::Detail
