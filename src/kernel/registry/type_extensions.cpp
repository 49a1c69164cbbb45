#include "kernel/registry/type_extensions.h"

#include <limits>

#include "base/json/json.h"
#include "base/strings.h"
#include "base/types/type_registry.h"
#include "kernel/app/application_error.h"
#include "kernel/registry/type_names.h"

namespace Tavrin {

bool IsSubclass(const std::type_info* self, const std::type_info* subType, bool ifEquals) {
  if (!self || !subType) {
    return false;
  }
  if (*self == *subType) {
    return ifEquals;
  }
  const auto* registered = TypeRegistry::Global().Find(*self);
  return registered && registered->IsA(*subType);
}

const TypeInfo& ListValueType(const TypeInfo& self) {
  if (self.Kind != TypeKind::List || !self.Element) {
    throw ArgumentError("Invalid list type: '" + FullTypeName(*self.Identity) + "'");
  }
  return self.Element();
}

const TypeInfo& DictionaryKeyType(const TypeInfo& type) {
  if (type.Kind != TypeKind::Map || !type.Key) {
    throw ArgumentError("Invalid dictionary type: '" + FullTypeName(*type.Identity) + "'");
  }
  return type.Key();
}

const TypeInfo& DictionaryValueType(const TypeInfo& type) {
  if (type.Kind != TypeKind::Map || !type.Element) {
    throw ArgumentError("Invalid dictionary type: '" + FullTypeName(*type.Identity) + "'");
  }
  return type.Element();
}

PrimitiveKind ConvertibleKind(const TypeInfo& self) {
  switch (self.Kind) {
    case TypeKind::Bool:
      return PrimitiveKind::Boolean;
    case TypeKind::Float:
      return PrimitiveKind::Single;
    case TypeKind::Double:
      return PrimitiveKind::Double;
    case TypeKind::Text:
      return PrimitiveKind::String;
    case TypeKind::DateTime:
      return PrimitiveKind::DateTime;
    case TypeKind::Integer:
    case TypeKind::Enum: {
      const bool isSigned = self.Integer.Minimum < 0;
      const auto maximum = self.Integer.Maximum;
      if (maximum <= static_cast<std::uint64_t>(std::numeric_limits<std::uint8_t>::max())) {
        return isSigned ? PrimitiveKind::SByte : PrimitiveKind::Byte;
      }
      if (maximum <= static_cast<std::uint64_t>(std::numeric_limits<std::uint16_t>::max())) {
        return isSigned ? PrimitiveKind::Int16 : PrimitiveKind::UInt16;
      }
      if (maximum <= static_cast<std::uint64_t>(std::numeric_limits<std::uint32_t>::max())) {
        return isSigned ? PrimitiveKind::Int32 : PrimitiveKind::UInt32;
      }
      return isSigned ? PrimitiveKind::Int64 : PrimitiveKind::UInt64;
    }
    default:
      return PrimitiveKind::Empty;
  }
}

bool IsValueKind(TypeKind kind) {
  switch (kind) {
    case TypeKind::Bool:
    case TypeKind::Integer:
    case TypeKind::Enum:
    case TypeKind::Float:
    case TypeKind::Double:
    case TypeKind::Text:
    case TypeKind::DateTime:
    case TypeKind::TimeSpan:
    case TypeKind::Json:
      return true;
    default:
      return false;
  }
}

bool IsSerializable(const TypeInfo& type) {
  return type.Kind == TypeKind::Record || type.WriteJson != nullptr;
}

std::string PrettyFullName(const std::type_info& type) {
  return FullTypeName(type);
}

void ConvertValue(const TypeInfo& type, void* target, const JsonValue& value) {
  if (type.Kind == TypeKind::Enum && value.is_string()) {
    const std::string_view name = value.get_string();
    for (const auto& enumerator : type.Enumerators) {
      if (EqualsIgnoringCase(enumerator.Name, name)) {
        type.Integer.Set(target, enumerator.Value);
        return;
      }
    }
    throw JsonError("No enumerator '" + std::string(name) + "' in " + FullTypeName(*type.Identity));
  }
  ReadJson(type, target, value);
}

}  // namespace Tavrin
