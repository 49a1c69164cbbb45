/*
 * Turns a described value into JSON text in one recursive pass that appends to a single string.
 * The kind in the type's description picks the form: Write comes back to itself for what records,
 * collections and nullables hold, while values that are JSON already recurse through WriteValue.
 * Both paths share Open, Close and BeginElement, which place brackets, commas and line breaks by
 * depth and isEmpty, so each Open needs its Close. Alongside, place follows the fields and entries
 * being written, for the message of a failure.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/json/json_field_error.h"
#include "base/strings.h"
#include "base/types/type_registry.h"

namespace Tavrin {
namespace {

using Detail::As;

std::string IntegerText(const TypeInfo& type, const void* integer) {
  // Get hands over 64 signed bits whatever the type, so a type without negative values is cast
  // back: the largest unsigned 64-bit number arrives as -1 and is written as 18446744073709551615.
  const std::int64_t value = type.Integer.Get(integer);
  return type.Integer.Minimum < 0 ? fmt::to_string(value) : fmt::to_string(static_cast<std::uint64_t>(value));
}

std::string KeyText(const TypeInfo& type, const void* key) {
  if (type.Kind == TypeKind::Text) {
    return As<std::string>(key);
  }
  // An enumerator goes out by name, the first in the list if two share a value. A value without a
  // name, or a plain number, falls back to its digits.
  const auto named = std::ranges::find(type.Enumerators, type.Integer.Get(key), &Enumerator::Value);
  return named == type.Enumerators.end() ? IntegerText(type, key) : std::string(named->Name);
}

class JsonWriter {
 public:
  // Room for a request or an answer of a few members, so that the text grows but seldom.
  explicit JsonWriter(JsonLayout chosen) : layout(chosen) { text.reserve(128); }

  std::string TakeText() { return std::move(text); }

  void Write(const TypeInfo& type, const void* object) {
    if (type.BeforeSerialize) {
      type.BeforeSerialize(object);
    }
    // A type's own hook takes precedence over its kind. Its result goes to WriteValue and not back
    // to Write, which would call the hook again without end.
    if (type.WriteJson) {
      JsonValue json;
      type.WriteJson(object, json);
      WriteValue(json);
      return;
    }

    switch (type.Kind) {
      case TypeKind::Bool:
        return WriteBool(As<bool>(object));
      case TypeKind::Integer:
      case TypeKind::Enum:
        return Append(IntegerText(type, object));
      case TypeKind::Float:
        return WriteReal(As<float>(object));
      case TypeKind::Double:
        return WriteReal(As<double>(object));
      case TypeKind::Text:
        return WriteText(As<std::string>(object));
      case TypeKind::DateTime:
        return WriteText(As<DateTime>(object).ToString());
      case TypeKind::TimeSpan:
        return WriteText(As<TimeSpan>(object).ToString());
      case TypeKind::Json:
        return WriteValue(As<JsonValue>(object));
      case TypeKind::Nullable:
        return WriteNullable(type, object);
      case TypeKind::List:
      case TypeKind::Map:
        return WriteCollection(type, object);
      case TypeKind::Record:
        return WriteRecord(type, object, {});
      case TypeKind::Reference:
      case TypeKind::Opaque:
        Fail(fmt::format("{} has no JSON form; does it lack a BOOST_DESCRIBE_STRUCT?", type.Name()));
    }
  }

 private:
  void WriteRecord(const TypeInfo& type, const void* record, std::string_view marker) {
    Open('{');
    for (const FieldInfo& field : type.Fields) {
      BeginField(field.Name);
      place.Enter(std::string_view(field.Name));
      Write(field.Type(), field.In(record));
      place.Leave();
    }
    if (!marker.empty()) {
      BeginMember(JsonTypeMarker);
      WriteText(marker);
    }
    Close('}');
  }

  void WriteNullable(const TypeInfo& type, const void* holder) {
    const void* element = type.Nullable.Get(holder);
    if (!element) {
      return Append("null");
    }

    const DynamicObject actual = type.Nullable.GetDynamic ? type.Nullable.GetDynamic(holder) : DynamicObject();
    // Without a dynamic identity, or with the declared one, the declared type says all there is,
    // and no type marker is needed.
    if (!actual.Identity || *actual.Identity == *type.Element().Identity) {
      return Write(type.Element(), element);
    }

    // What could not be read back must not be written.
    const RegisteredType* registered = TypeRegistry::Global().Find(*actual.Identity);
    if (!registered || !registered->IsA(*type.Element().Identity)) {
      Fail(fmt::format("{} is not registered as a {}", ShortTypeName(*actual.Identity), type.Element().Name()));
    }
    // The address is that of the whole object, as its registered type describes it; the element
    // may be a base part that lies elsewhere within it. The registered name goes in as the marker.
    WriteRecord(*registered->Type, actual.Address, registered->Name);
  }

  void WriteCollection(const TypeInfo& type, const void* collection) {
    Open(type.Key ? '{' : '[');
    std::size_t index = 0;
    type.Collection.ForEach(collection, [&](const void* key, const void* element) {
      std::string keyText;
      if (key) {
        // KeyText calls Integer.Get for every key that is not a text, so a key type without that
        // function has to be stopped here.
        if (type.Key().Kind != TypeKind::Text && !type.Key().Integer.Get) {
          Fail(fmt::format("A {} cannot be the key of a JSON object", type.Key().Name()));
        }
        // The text is declared outside the branch because place is handed a view of it, which must
        // hold until Leave.
        keyText = KeyText(type.Key(), key);
        BeginMember(keyText);
        place.Enter(std::string_view(keyText));
      } else {
        BeginElement();
        place.Enter(index);
      }
      ++index;
      Write(type.Element(), element);
      place.Leave();
    });
    Close(type.Key ? '}' : ']');
  }

  // Enters nothing into place, so a failure inside is reported at the field or entry that holds
  // the whole JSON value.
  void WriteValue(const JsonValue& json) {
    switch (json.kind()) {
      case boost::json::kind::null:
        return Append("null");
      case boost::json::kind::bool_:
        return WriteBool(json.get_bool());
      case boost::json::kind::int64:
        return Append(fmt::to_string(json.get_int64()));
      case boost::json::kind::uint64:
        return Append(fmt::to_string(json.get_uint64()));
      case boost::json::kind::double_:
        return WriteReal(json.get_double());
      case boost::json::kind::string:
        return WriteText(json.get_string());
      case boost::json::kind::array:
        return WriteArray(json.get_array());
      case boost::json::kind::object:
        return WriteObject(json.get_object());
    }
  }

  void WriteArray(const JsonArray& array) {
    Open('[');
    for (const JsonValue& element : array) {
      BeginElement();
      WriteValue(element);
    }
    Close(']');
  }

  void WriteObject(const JsonObject& object) {
    Open('{');
    for (const auto& member : object) {
      BeginMember(member.key());
      WriteValue(member.value());
    }
    Close('}');
  }

  void WriteBool(bool value) { Append(value ? "true" : "false"); }

  // The shortest digits that read back as the same number. JSON has no word for the others, so they become texts.
  template <typename Real>
  void WriteReal(Real number) {
    if (!std::isfinite(number)) {
      return WriteText(std::isnan(number) ? "NaN" : number > 0 ? "Infinity" : "-Infinity");
    }
    // Real stays a float for floats: 0.1f gives 0.1, where widening it first would give
    // 0.10000000149011612.
    const std::string digits = fmt::to_string(number);
    Append(digits);
    // A whole number keeps a sign of being real, so 3 becomes 3.0; 0.5 and 1e+20 show it already.
    if (digits.find_first_of(".e") == std::string::npos) {
      Append(".0");
    }
  }

  void WriteText(std::string_view value) {
    // Malformed UTF-8 is mended on the way out, or the parser would refuse the whole file.
    const bool isAscii = std::ranges::all_of(value, [](unsigned char byte) { return byte < 0x80; });
    const std::string mended = isAscii ? std::string() : ToUtf8(ToUtf16(value));

    text += '"';
    // Characters that stand as they are go in at once, a run at a time; only those that need an escape one by one.
    std::string_view rest = isAscii ? value : mended;
    while (!rest.empty()) {
      // For ab"c the first round copies ab and escapes the quote; the second copies c and stops,
      // as no character is left at rest[plain].
      const auto plain = static_cast<std::size_t>(std::ranges::find_if(rest, NeedsEscape) - rest.begin());
      text.append(rest.data(), plain);
      if (plain == rest.size()) {
        break;
      }
      WriteCharacter(rest[plain]);
      rest.remove_prefix(plain + 1);
    }
    text += '"';
  }

  static bool NeedsEscape(char character) {
    // The cast matters where char is signed: bytes of multibyte UTF-8 would be negative there, and
    // pass for control characters.
    return static_cast<unsigned char>(character) < ' ' || character == '"' || character == '\\';
  }

  void WriteCharacter(char character) {
    constexpr std::string_view Escaped = "\"\\\b\f\n\r\t";
    constexpr std::string_view Letters = "\"\\bfnrt";

    if (static_cast<unsigned char>(character) >= ' ' && character != '"' && character != '\\') {
      text += character;
    } else if (const auto index = Escaped.find(character); index != std::string_view::npos) {
      text += {'\\', Letters[index]};
    } else {
      Append(fmt::format("\\u{:04x}", static_cast<int>(character)));
    }
  }

  void Open(char bracket) {
    // Counts before writing, so a value that holds itself ends in a failure instead of exhausting
    // the stack.
    if (++depth > JsonMaximumDepth) {
      Fail("The value is nested too deeply; does it contain itself?");
    }
    text += bracket;
    isEmpty = true;
  }

  void Close(char bracket) {
    // Depth drops first, so that the closing bracket lines up with the line that opened it. An
    // empty container gets no break and stays {} or [].
    --depth;
    if (!isEmpty) {
      BreakLine();
    }
    text += bracket;
    // The enclosing container now has at least this entry; left true after an inner [], the flag
    // would lose the comma before the next one.
    isEmpty = false;
  }

  void BeginElement() {
    // Reads the flag and clears it in one step: the first entry gets no comma, each later one
    // does.
    if (!std::exchange(isEmpty, false)) {
      text += ',';
    }
    BreakLine();
  }

  void BeginMember(std::string_view name) {
    BeginElement();
    WriteText(name);
    Append(layout == JsonLayout::Indented ? ": " : ":");
  }

  // A member's name is a C++ name, which needs no escape.
  void BeginField(std::string_view name) {
    BeginElement();
    text += '"';
    text += name;
    Append(layout == JsonLayout::Indented ? "\": " : "\":");
  }

  void BreakLine() {
    if (layout == JsonLayout::Indented) {
      text += '\n';
      text.append(2 * depth, ' ');
    }
  }

  void Append(std::string_view piece) { text += piece; }

  [[noreturn]] void Fail(std::string_view message) const { place.Fail(message, "JsonWriter"); }

  JsonLayout layout;
  JsonPlace place;
  std::string text;
  std::size_t depth = 0;

  // Whether the innermost open object or array has no entry yet.
  bool isEmpty = true;
};

}  // namespace

std::string WriteJson(const TypeInfo& type, const void* object, JsonLayout layout) {
  // A fresh writer for each call starts with depth, place and text empty, so nothing is carried
  // over from a call that failed midway.
  JsonWriter writer(layout);
  writer.Write(type, object);
  return writer.TakeText();
}

}  // namespace Tavrin
