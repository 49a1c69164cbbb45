// The serializer's JSON text: a compact writer that calls back into the serializer for objects, and the nodes that the
// program's JSON parser reads in its tolerant dialect, which keep members in the order they came. Only the serializer
// uses these.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "kernel/collections/custom_collections.h"
#include "kernel/serial/serializer.h"
#include "kernel/serial/string_buffer.h"

namespace Tavrin::Detail {

// The text of an integer of this type, unsigned where the type is.
std::string IntegerText(const TypeInfo& type, const void* integer);

class JsonTextWriter;

// The writer's failure. Its data names, in this order, the type ("null" without one), the method, the member, how far
// the text had been written (-1 without a writer) and the serializer's version.
SerializationException NotSupported(const TypeInfo* type, std::string_view method,
                                    const std::optional<std::string>& property, std::string message,
                                    const JsonTextWriter* writer);

// Appends compact JSON to a pooled buffer, which goes back to its pool with the writer; a comma goes before every
// member and element but the first.
class JsonTextWriter {
 public:
  explicit JsonTextWriter(Serializer& owner) : serializer(owner), buffer(StringBuffer::Take()) {}
  ~JsonTextWriter() { buffer->Dispose(); }
  JsonTextWriter(const JsonTextWriter&) = delete;
  JsonTextWriter& operator=(const JsonTextWriter&) = delete;

  std::string Take() { return buffer->ToString(true); }
  std::int32_t Written() const { return buffer->Length(); }
  const Serializer& Owner() const { return serializer; }

  void Separator() {
    if (separator) {
      buffer->Append(',');
    }
    separator = true;
  }

  void Property(std::string_view name) {
    Separator();
    buffer->Append(QuoteJsonText(name));
    buffer->Append(':');
  }

  void Open(char bracket) {
    buffer->Append(bracket);
    separator = false;
  }

  void Close(char bracket) {
    buffer->Append(bracket);
    separator = true;
  }

  void Raw(std::string_view raw) { buffer->Append(raw); }

  void DateTimeText(DateTime moment, TimePrecision precision) {
    buffer->Append(IsUndefined(moment) ? "\"null\"" : QuoteJsonText(FormatDateTime(moment, precision)));
  }

  void TimeSpanText(TimeSpan span, TimePrecision precision) {
    buffer->Append(IsUndefined(span) ? "\"null\"" : QuoteJsonText(FormatTimeSpan(span, precision)));
  }

  void Object(ISerializable* value) {
    if (value == nullptr) {
      buffer->Append("null");
      return;
    }
    Open('{');
    value->OnSerialization(serializer);
    Close('}');
  }

  // Whether a member of this type and value is left out when nulls are not included.
  bool IsOmitted(const TypeInfo& type, const void* value) const {
    if (serializer.Options().IncludeNulls) {
      return false;
    }
    switch (type.Kind) {
      case TypeKind::Nullable:
        return type.Nullable.Get(value) == nullptr;
      case TypeKind::Enum:
        return type.Integer.Get(value) == 0;
      case TypeKind::TimeSpan:
        return As<TimeSpan>(value) == TimeSpan::Zero();
      default:
        return false;
    }
  }

  void Value(const TypeInfo& type, const void* value);
  void Value(const CustomValue& value);

 private:
  void Record(const TypeInfo& type, const void* record) {
    Open('{');
    for (const FieldInfo& field : type.Fields) {
      const TypeInfo& fieldType = field.Type();
      const void* member = field.In(record);
      if (!IsOmitted(fieldType, member)) {
        Property(field.Name);
        Value(fieldType, member);
      }
    }
    Close('}');
  }

  void List(const CustomList& list) {
    Open('[');
    for (const auto& element : list) {
      Separator();
      Value(element);
    }
    Close(']');
  }

  void Table(const CustomTable& table) {
    Open('{');
    for (const auto& [key, element] : table) {
      Property(key);
      Value(element);
    }
    Close('}');
  }

  std::string KeyText(const TypeInfo& type, const void* key) const {
    if (type.Kind == TypeKind::Text) {
      return As<std::string>(key);
    }
    if (!type.Integer.Get) {
      throw NotSupported(&type, "WriteValue", std::nullopt, "Not supported type!", this);
    }
    const auto named = std::ranges::find(type.Enumerators, type.Integer.Get(key), &Enumerator::Value);
    return named == type.Enumerators.end() ? IntegerText(type, key) : std::string(named->Name);
  }

  Serializer& serializer;
  std::shared_ptr<StringBuffer> buffer;
  bool separator = false;
};

// One value of read text. Objects keep their members in the order they came, for the member operations to match.
class JsonNode {
 public:
  enum class Kinds { Null, Bool, Number, Text, Array, Object, Raw };

  Kinds Kind = Kinds::Null;
  bool Flag = false;
  // The text of a string, the digits of a number, the letters of an unquoted word.
  std::string Text;
  std::vector<JsonNode> Items;
  // An object's members, names and values at the same index.
  std::vector<std::string> Names;
  std::vector<JsonNode> Members;
};

// Reads a whole document for a value of the named type; throws SerializationException naming the type and the
// position.
JsonNode ReadJsonDocument(std::string_view text, int version, std::string typeName = "null");

// The read text as the record JSON that base/json/json.h reads through the field table.
JsonValue ToJsonValue(const JsonNode& node);

// An untyped value: a number with a point or an exponent is a double, other numbers are 32-bit when they lie strictly
// between the 32-bit bounds and 64-bit otherwise; arrays and objects become lists and tables.
CustomValue ToCustomValue(const JsonNode& node);

}  // namespace Tavrin::Detail
