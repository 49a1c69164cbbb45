/*
 * Writes values as JSON text, guided by the TypeInfo that describes them. Value picks the form by
 * the type's kind and calls itself for list elements, map entries and nullable contents. The
 * overload for CustomValue unpacks the alternative it holds and hands plain ones back to the typed
 * overload. A type's own WriteJson takes precedence over its kind, and a registered convertor is
 * asked only when nothing else fits.
 */
#include <cmath>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <unicode/uchar.h>

#include "base/json/json.h"
#include "base/strings.h"
#include "kernel/serial/json_text.h"

namespace Tavrin {

namespace {

bool IsWrittenRaw(char16_t unit) {
  switch (u_charType(unit)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
      return true;
    default:
      // White space stays as it is too, vertical tab and next-line included.
      return unit == 0x0B || unit == 0x85;
  }
}

// JSON has no NaN or infinity: NaN becomes null, and the infinities become bare words that a
// strict JSON reader refuses.
std::string NumberText(double number) {
  if (std::isnan(number)) {
    return "null";
  }
  if (std::isinf(number)) {
    return number > 0 ? "Infinity" : "-Infinity";
  }
  return fmt::format("{}", number);
}

}  // namespace

std::string QuoteJsonText(std::string_view text) {
  std::string quoted = "\"";
  for (const char16_t unit : ToUtf16(text)) {
    switch (unit) {
      case u'\b':
        quoted += "\\b";
        continue;
      case u'\t':
        quoted += "\\t";
        continue;
      case u'\n':
        quoted += "\\n";
        continue;
      case u'\f':
        quoted += "\\f";
        continue;
      case u'\r':
        quoted += "\\r";
        continue;
      case u'\\':
        quoted += "\\\\";
        continue;
      case u'"':
        quoted += "\\\"";
        continue;
      default:
        break;
    }
    if (unit == u'/' || IsWrittenRaw(unit)) {
      quoted += ToUtf8(std::u16string_view(&unit, 1));
    } else {
      quoted += fmt::format("\\u{:04x}", static_cast<unsigned>(unit));
    }
  }
  return quoted + "\"";
}

namespace Detail {

// Get hands the integer over as signed 64 bits, so the type's minimum tells how to read it. An
// unsigned 18446744073709551615 arrives as -1, and the cast back restores it.
std::string IntegerText(const TypeInfo& type, const void* integer) {
  const std::int64_t value = type.Integer.Get(integer);
  return type.Integer.Minimum < 0 ? fmt::to_string(value) : fmt::to_string(static_cast<std::uint64_t>(value));
}

// Returns the exception for the caller to throw. Without a writer the position is given as -1 and
// the version as 0.
SerializationException NotSupported(const TypeInfo* type, std::string_view method,
                                    const std::optional<std::string>& property, std::string message,
                                    const JsonTextWriter* writer) {
  SerializationException error(message);
  error.Data = {{"TYPE", type != nullptr && type->Identity != nullptr ? type->Name() : "null"},
                {"METHOD", std::string(method)},
                {"PROPERTY", property.value_or("null")},
                {"POSITION", std::to_string(writer != nullptr ? writer->Written() : -1)},
                {"VERSION", std::to_string(writer != nullptr ? writer->Owner().Version() : 0)}};
  return error;
}

void JsonTextWriter::Value(const TypeInfo& type, const void* value) {
  if (type.WriteJson) {
    JsonValue json;
    type.WriteJson(value, json);
    Raw(boost::json::serialize(json));
    return;
  }
  switch (type.Kind) {
    case TypeKind::Bool:
      return Raw(As<bool>(value) ? "true" : "false");
    case TypeKind::Integer:
    case TypeKind::Enum:
      return Raw(IntegerText(type, value));
    case TypeKind::Float:
      // The float is widened to double first, so 0.1f is written as 0.10000000149011612.
      return Raw(NumberText(As<float>(value)));
    case TypeKind::Double:
      return Raw(NumberText(As<double>(value)));
    case TypeKind::Text:
      return Raw(QuoteJsonText(As<std::string>(value)));
    case TypeKind::DateTime:
      return DateTimeText(As<DateTime>(value), TimePrecision::Auto);
    case TypeKind::TimeSpan:
      return TimeSpanText(As<TimeSpan>(value), TimePrecision::Auto);
    case TypeKind::Json:
      return Raw(boost::json::serialize(As<JsonValue>(value)));
    case TypeKind::Nullable: {
      const void* element = type.Nullable.Get(value);
      return element == nullptr ? Raw("null") : Value(type.Element(), element);
    }
    case TypeKind::List:
      Open('[');
      type.Collection.ForEach(value, [&](const void*, const void* element) {
        Separator();
        Value(type.Element(), element);
      });
      return Close(']');
    case TypeKind::Map:
      Open('{');
      type.Collection.ForEach(value, [&](const void* key, const void* element) {
        Property(KeyText(type.Key(), key));
        Value(type.Element(), element);
      });
      return Close('}');
    case TypeKind::Record:
      return Record(type, value);
    case TypeKind::Reference:
      break;
    // An opaque type is written here when it is one of the untyped values; another one needs a
    // convertor, as a reference does.
    case TypeKind::Opaque:
      if (type.Is<CustomList>()) {
        return List(As<CustomList>(value));
      }
      if (type.Is<CustomTable>()) {
        return Table(As<CustomTable>(value));
      }
      if (type.Is<CustomValue>()) {
        return Value(As<CustomValue>(value));
      }
      break;
  }
  if (auto* convertor = type.Identity != nullptr ? serializer.Options().TryGetConvertor(*type.Identity) : nullptr) {
    Open('{');
    // Serialize takes a plain void* because ReadMember fills values through the same call; the
    // cast relies on the convertor not changing the value while writing. The braces are set here,
    // so the convertor adds only members.
    convertor->Serialize(serializer, const_cast<void*>(value));
    return Close('}');
  }
  throw NotSupported(&type, "WriteValue", std::nullopt, "Not supported type!", this);
}

void JsonTextWriter::Value(const CustomValue& value) {
  std::visit(
      [&](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          Raw("null");
        } else if constexpr (std::is_same_v<Held, std::shared_ptr<CustomList>>) {
          held ? List(*held) : Raw("null");
        } else if constexpr (std::is_same_v<Held, std::shared_ptr<CustomTable>>) {
          held ? Table(*held) : Raw("null");
        } else if constexpr (std::is_same_v<Held, Unknown>) {
          // The held text goes out as it stands, neither quoted nor parsed, so it must itself be
          // JSON for the document to stay valid.
          Raw(held.IsEmpty() ? "null" : *held.ToString());
        } else {
          Value(TypeOf<Held>(), &held);
        }
      },
      value);
}

}  // namespace Detail

}  // namespace Tavrin
