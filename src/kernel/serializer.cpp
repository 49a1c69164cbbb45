/*
 * Turns values into compact JSON text and fills objects from such text. Writing goes from Begin
 * through JsonTextWriter to Finish; an ISerializable met on the way calls back into the
 * Serializer's member operations, which append to that same writer. Reading first parses the
 * entire text into a tree of JsonNode, then walks it with a stack of frames, one for each object
 * being filled, from which the member operations take their values in order. The writer pointer
 * doubles as the mode flag: it is set only during a write run, and without it the member
 * operations read.
 */
#include "kernel/serializer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <unicode/uchar.h>

#include "base/json.h"
#include "base/strings.h"
#include "kernel/custom_collections.h"

namespace Tavrin {

namespace {

using Detail::As;

constexpr std::size_t FullSizeThreshold = 500;
constexpr std::size_t PartialSizeThreshold = 100;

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

std::string NumberText(double number) {
  if (std::isnan(number)) {
    return "null";
  }
  if (std::isinf(number)) {
    return number > 0 ? "Infinity" : "-Infinity";
  }
  return fmt::format("{}", number);
}

// The value arrives as 64 signed bits whatever the type. For a type whose minimum is not negative
// they are read again as unsigned, so the largest uint64, held as -1, prints as
// 18446744073709551615.
std::string IntegerText(const TypeInfo& type, const void* integer) {
  const std::int64_t value = type.Integer.Get(integer);
  return type.Integer.Minimum < 0 ? fmt::to_string(value) : fmt::to_string(static_cast<std::uint64_t>(value));
}

SerializationException NotSupported(const TypeInfo* type, std::string_view method, std::string message) {
  SerializationException error(message);
  error.Data = {{"TYPE", type != nullptr && type->Identity != nullptr ? type->Name() : "null"},
                {"METHOD", std::string(method)}};
  return error;
}

}  // namespace

const std::string* SerializationException::Find(std::string_view key) const {
  const auto found = std::ranges::find(Data, key, &std::pair<std::string, std::string>::first);
  return found == Data.end() ? nullptr : &found->second;
}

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

// Appends compact JSON; a comma goes before every member and element but the first.
class JsonTextWriter {
 public:
  explicit JsonTextWriter(Serializer& owner) : serializer(owner) {}

  std::string Take() { return std::move(text); }

  // The flag says whether something already stands before the next item on this level. Writing
  // [[1],2]: Open clears it, the first Separator writes nothing and sets it, the inner Open clears
  // it again, and after the inner Close the next Separator writes the comma.
  void Separator() {
    if (separator) {
      text += ',';
    }
    separator = true;
  }

  void Property(std::string_view name) {
    Separator();
    text += QuoteJsonText(name);
    text += ':';
  }

  void Open(char bracket) {
    text += bracket;
    separator = false;
  }

  // Setting the flag here matters for an empty container: {} adds no member that would set it, and
  // the next item of the outer level would lose its comma.
  void Close(char bracket) {
    text += bracket;
    separator = true;
  }

  void Raw(std::string_view raw) { text += raw; }

  void DateTimeText(DateTime moment, TimePrecision precision) {
    text += IsUndefined(moment) ? "\"null\"" : QuoteJsonText(FormatDateTime(moment, precision));
  }

  void TimeSpanText(TimeSpan span, TimePrecision precision) {
    text += IsUndefined(span) ? "\"null\"" : QuoteJsonText(FormatTimeSpan(span, precision));
  }

  void Object(ISerializable* value) {
    if (value == nullptr) {
      text += "null";
      return;
    }
    Open('{');
    // The object's own code now calls String, Int32 and the others on the serializer, which append
    // to this writer; a nested entity comes back to Object one level deeper.
    value->OnSerialization(serializer);
    Close('}');
  }

  // Whether a member of this type and value is left out when nulls are not included.
  bool IsOmitted(const TypeInfo& type, const void* value) const {
    if (serializer.Options().IncludeNulls) {
      return false;
    }
    // Only these three kinds are ever left out: a number 0, false or an empty text is still
    // written. Record and WriteMember ask this before they write a name; list elements and map
    // entries are written without asking, so positions and keys stay complete.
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
      // Tested before Property, since a name once appended cannot be taken back.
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

  // JSON allows only texts as names, so an integer or enumeration key is turned into one. A
  // declared value gives its name whatever EnumAsString says; without a match the digits stand, so
  // key 7 becomes "7".
  static std::string KeyText(const TypeInfo& type, const void* key) {
    if (type.Kind == TypeKind::Text) {
      return As<std::string>(key);
    }
    if (!type.Integer.Get) {
      throw NotSupported(&type, "WriteValue", "Not supported type!");
    }
    const auto named = std::ranges::find(type.Enumerators, type.Integer.Get(key), &Enumerator::Value);
    return named == type.Enumerators.end() ? IntegerText(type, key) : std::string(named->Name);
  }

  Serializer& serializer;
  std::string text;
  bool separator = false;
};

void JsonTextWriter::Value(const TypeInfo& type, const void* value) {
  // A type's own WriteJson goes before its kind, so a type that has one is never taken apart as a
  // record or list.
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
      // Numbers only: the "~Name" form comes from WriteEnum, so an enumeration inside a record,
      // list or optional stays a number even with EnumAsString.
      return Raw(IntegerText(type, value));
    case TypeKind::Float:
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
  throw NotSupported(&type, "WriteValue", "Not supported type!");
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
          // The held text is appended unquoted and unescaped, so it must already be valid JSON.
          Raw(held.IsEmpty() ? "null" : *held.ToString());
        } else {
          Value(TypeOf<Held>(), &held);
        }
      },
      value);
}

// One value of read text. Objects keep their members in the order they came, for the member operations to match.
class JsonNode {
 public:
  // Raw marks an unquoted word that is neither a keyword nor begins like a number; both
  // conversions below treat it as text.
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

// A tolerant reader of the writer's text: letter case of keywords, the word undefined, trailing commas, stray white
// space and control characters pass. Nesting and length are bounded before anything is allocated for them.
class JsonTextReader {
 public:
  // The view is not copied, so the input must outlive the reader; the nodes hold copies of their
  // texts. Fail can already be used here because position starts at 0.
  JsonTextReader(std::string_view input, int readVersion) : text(input), version(readVersion) {
    if (text.size() > MaximumJsonTextLength) {
      throw Fail("The text of " + std::to_string(text.size()) + " bytes is longer than " +
                     std::to_string(MaximumJsonTextLength) + " bytes",
                 "Read");
    }
  }

  JsonNode ReadDocument() {
    JsonNode root = ReadValue(0);
    SkipSpace();
    if (position < text.size()) {
      throw Fail(fmt::format("Unexpected character '{}' after the value.", text[position]), "Read");
    }
    return root;
  }

 private:
  static bool IsSkipped(char letter) {
    return letter == '\0' || letter == '\r' || letter == '\t' || letter == '\n' || letter == ' ';
  }

  void SkipSpace() {
    while (position < text.size() && IsSkipped(text[position])) {
      ++position;
    }
  }

  // Moves past white space for good, so position stands on the returned character and callers can
  // step over it with one increment. The -1 for the end cannot clash with a byte, which is 0 to
  // 255 here.
  int Peek() {
    SkipSpace();
    return position < text.size() ? static_cast<unsigned char>(text[position]) : -1;
  }

  SerializationException Fail(const std::string& message, std::string_view method) const {
    SerializationException error(message);
    error.Data = {{"TYPE", "null"},
                  {"METHOD", std::string(method)},
                  {"POSITION", std::to_string(position)},
                  {"VERSION", std::to_string(version)}};
    if (text.size() < FullSizeThreshold) {
      error.Data.emplace_back("JSON", std::string(text));
    } else {
      // In a text of 600 bytes that stopped at 250, the context is bytes 150 to 249, byte 250
      // between the arrows, then 251 to 350. At the end of the text a blank takes the place of the
      // stopping byte.
      const char stopped = position < text.size() ? text[position] : ' ';
      const std::size_t from = position > PartialSizeThreshold ? position - PartialSizeThreshold : 0;
      const std::string before(text.substr(from, std::min(position, text.size()) - from));
      const std::string after(position + 1 < text.size() ? text.substr(position + 1, PartialSizeThreshold) : "");
      error.Data.emplace_back("READING_STOPPED_AT_CHAR", std::string(1, stopped));
      error.Data.emplace_back("READING_STOPPED_AT_CHAR_IN_HEXA",
                              fmt::format("{:X}", static_cast<unsigned char>(stopped)));
      error.Data.emplace_back("JSON_CONTEXT", before + ">>>" + stopped + "<<<" + after);
    }
    return error;
  }

  // A keyword, ignoring letter case; one that the text cuts short still counts.
  bool MatchWord(std::string_view word) {
    const std::size_t start = position;
    for (const char letter : word) {
      if (position >= text.size()) {
        return true;
      }
      if (ToLower(std::string_view(&text[position], 1))[0] != letter) {
        position = start;
        return false;
      }
      ++position;
    }
    return true;
  }

  JsonNode ReadValue(std::size_t depth) {
    // The root has depth 0 and each array or object adds one. The test comes before any recursion,
    // so deep nesting ends in an exception and not in an exhausted stack.
    if (depth > JsonMaximumDepth) {
      throw Fail("The value nests deeper than " + std::to_string(JsonMaximumDepth) + " levels", "ParseValue");
    }
    JsonNode node;
    const int next = Peek();
    switch (next) {
      case -1:
        // A missing value at the end of the text is null, which makes an empty document valid;
        // inside an object the caller then fails on the missing bracket.
        return node;
      case '"':
        node.Kind = JsonNode::Kinds::Text;
        node.Text = ReadString();
        return node;
      case '[':
        return ReadArray(depth);
      case '{':
        return ReadObject(depth);
      default:
        break;
    }
    const char lower = static_cast<char>(std::tolower(next));
    if (lower == 'n' || lower == 'u') {
      if (!MatchWord(lower == 'n' ? "null" : "undefined")) {
        throw Fail(lower == 'n' ? "Error parsing 'null' value." : "Error parsing 'undefined' value.",
                   "ParseNullOrUndefined");
      }
      return node;
    }
    if (lower == 't' || lower == 'f') {
      if (!MatchWord(lower == 't' ? "true" : "false")) {
        throw Fail("Error parsing 'true/false' value.", "ParseBoolean");
      }
      node.Kind = JsonNode::Kinds::Bool;
      node.Flag = lower == 't';
      return node;
    }
    // A number or another unquoted word runs to the next delimiter.
    node.Kind = next == '-' || next == '.' || std::isdigit(next) ? JsonNode::Kinds::Number : JsonNode::Kinds::Raw;
    // For 12 followed by a line break and a closing brace the text is "12": the break is passed
    // over but not kept, and the brace stays for the caller to judge. A space ends the word at
    // once.
    while (position < text.size() && std::string_view("\",] }").find(text[position]) == std::string_view::npos) {
      if (!IsSkipped(text[position])) {
        node.Text += text[position];
      }
      ++position;
    }
    return node;
  }

  std::string ReadString() {
    ++position;
    std::string token;
    // Escaped code units are gathered so that a surrogate pair becomes one character.
    std::u16string units;
    const auto flushUnits = [&] {
      token += ToUtf8(units);
      units.clear();
    };
    while (true) {
      if (position >= text.size()) {
        throw Fail("Unexpected termination delimiter '\"' (acceptable is '\"')!", "ParseString");
      }
      const char letter = text[position++];
      if (letter == '"') {
        break;
      }
      if (letter != '\\') {
        flushUnits();
        if (static_cast<unsigned char>(letter) >= 32) {
          token += letter;
        }
        continue;
      }
      if (position >= text.size()) {
        throw Fail("Unexpected delimiter '\\' (acceptable is '\\\\')!", "ParseString");
      }
      const char escaped = text[position++];
      if (escaped == 'u' || escaped == 'U') {
        if (text.size() - position < 4) {
          throw Fail("The \\u escape lacks its four hexadecimal digits", "ParseString");
        }
        const unsigned code = ParseHex(text.substr(position, 4));
        position += 4;
        if (code >= 32) {
          units += static_cast<char16_t>(code);
        }
        continue;
      }
      flushUnits();
      switch (escaped) {
        case 'b':
          token += '\b';
          break;
        case 'f':
          token += '\f';
          break;
        case 'n':
          token += '\n';
          break;
        case 'r':
          token += '\r';
          break;
        case 't':
          token += '\t';
          break;
        // Covers the escaped quote, backslash and slash, and lets an unknown escape such as \q
        // stand for the letter itself.
        default:
          if (static_cast<unsigned char>(escaped) >= 32) {
            token += escaped;
          }
          break;
      }
    }
    flushUnits();
    return token;
  }

  static unsigned ParseHex(std::string_view digits) {
    unsigned code = 0;
    for (const char digit : digits) {
      code *= 16;
      if (digit >= '0' && digit <= '9') {
        code += static_cast<unsigned>(digit - '0');
      } else if (digit >= 'a' && digit <= 'f') {
        code += static_cast<unsigned>(digit - 'a' + 10);
      } else if (digit >= 'A' && digit <= 'F') {
        code += static_cast<unsigned>(digit - 'A' + 10);
      } else {
        throw std::invalid_argument("A \\u escape holds a character that is no hexadecimal digit");
      }
    }
    return code;
  }

  JsonNode ReadArray(std::size_t depth) {
    JsonNode node;
    node.Kind = JsonNode::Kinds::Array;
    ++position;
    // A comma leads back to this test, which is why a trailing one passes: in [1,] the bracket
    // ends the loop with one item.
    while (Peek() != ']') {
      if (Peek() == -1) {
        throw Fail("Unexpected end of the text, required is ']'.", "ParseList");
      }
      node.Items.push_back(ReadValue(depth + 1));
      if (Peek() == ']') {
        break;
      }
      if (Peek() != ',') {
        throw Fail(fmt::format("Unexpected character '{}', required is ','.", static_cast<char>(Peek())), "ParseList");
      }
      ++position;
    }
    ++position;
    return node;
  }

  JsonNode ReadObject(std::size_t depth) {
    JsonNode node;
    node.Kind = JsonNode::Kinds::Object;
    ++position;
    while (Peek() != '}') {
      if (Peek() != '"') {
        throw Fail(Peek() == -1
                       ? std::string("Unexpected end of the text, required is '}'.")
                       : fmt::format("Unexpected character '{}', required is '\"'.", static_cast<char>(Peek())),
                   "ParseProperty");
      }
      std::string name = ReadString();
      if (Peek() != ':') {
        throw Fail("Unterminated property string '" + name + "' (acceptable is ':')", "ParseString");
      }
      ++position;
      // Repeated names are kept as separate entries, so names and values stay in step and in the
      // order of the text.
      node.Names.push_back(std::move(name));
      node.Members.push_back(ReadValue(depth + 1));
      if (Peek() == '}') {
        break;
      }
      if (Peek() != ',') {
        throw Fail(fmt::format("Unexpected character '{}', required is ','.", static_cast<char>(Peek())),
                   "ParseTable<>");
      }
      ++position;
    }
    ++position;
    return node;
  }

  std::string_view text;
  std::size_t position = 0;
  int version;
};

// The read text as the record JSON that base/json.h reads through the field table.
JsonValue ToJsonValue(const JsonNode& node) {
  switch (node.Kind) {
    case JsonNode::Kinds::Null:
      return nullptr;
    case JsonNode::Kinds::Bool:
      return node.Flag;
    case JsonNode::Kinds::Number:
      // Integers are tried first, since a double would round whole numbers above 2^53; what fails
      // here is tried as a double.
      if (const auto integer = ParseNumber<std::int64_t>(node.Text)) {
        return *integer;
      }
      if (const auto real = ParseNumber<double>(node.Text)) {
        return *real;
      }
      throw std::invalid_argument("'" + node.Text + "' is no number");
    case JsonNode::Kinds::Text:
    case JsonNode::Kinds::Raw:
      return JsonValue(node.Text);
    case JsonNode::Kinds::Array: {
      JsonArray array;
      for (const auto& item : node.Items) {
        array.push_back(ToJsonValue(item));
      }
      return array;
    }
    case JsonNode::Kinds::Object: {
      JsonObject object;
      for (std::size_t index = 0; index < node.Names.size(); ++index) {
        // Assignment by name, so of two members with the same name the last one stays.
        object[node.Names[index]] = ToJsonValue(node.Members[index]);
      }
      return object;
    }
  }
  return nullptr;
}

// An untyped value: a number with a point or an exponent is a double, other numbers are 32-bit when they lie strictly
// between the 32-bit bounds and 64-bit otherwise; arrays and objects become lists and tables.
CustomValue ToCustomValue(const JsonNode& node) {
  switch (node.Kind) {
    case JsonNode::Kinds::Null:
      return std::monostate();
    case JsonNode::Kinds::Bool:
      return node.Flag;
    case JsonNode::Kinds::Number: {
      // The spelling decides, not the value: 2.0 and 1e3 become doubles, 2 a 32-bit integer.
      if (node.Text.find_first_of(".,eE") != std::string::npos) {
        if (const auto real = ParseNumber<double>(node.Text)) {
          return *real;
        }
      } else if (const auto integer = ParseNumber<std::int64_t>(node.Text)) {
        // The bounds themselves go to 64 bits: 2147483646 is still 32-bit, 2147483647 is not.
        if (*integer > std::numeric_limits<std::int32_t>::min() &&
            *integer < std::numeric_limits<std::int32_t>::max()) {
          return static_cast<std::int32_t>(*integer);
        }
        return *integer;
      }
      throw std::invalid_argument("'" + node.Text + "' is no number");
    }
    case JsonNode::Kinds::Text:
    case JsonNode::Kinds::Raw:
      return node.Text;
    case JsonNode::Kinds::Array: {
      auto list = std::make_shared<CustomList>();
      for (const auto& item : node.Items) {
        list->Add(ToCustomValue(item));
      }
      return list;
    }
    case JsonNode::Kinds::Object: {
      auto table = std::make_shared<CustomTable>();
      for (std::size_t index = 0; index < node.Names.size(); ++index) {
        table->Add(node.Names[index], ToCustomValue(node.Members[index]));
      }
      return table;
    }
  }
  return std::monostate();
}

}  // namespace Detail

// The node belongs to the tree that Deserialize holds for the length of the call; Next is the
// index of the first member not yet taken.
struct Serializer::ReadFrame {
  const Detail::JsonNode* Object;
  std::size_t Next = 0;
};

// Defined here, where JsonTextWriter and ReadFrame are complete; the header only declares them,
// and unique_ptr and vector need the full types to destroy their contents.
Serializer::Serializer() = default;
Serializer::~Serializer() = default;

bool Serializer::IsNullable(const TypeInfo& type) {
  return type.Kind == TypeKind::Nullable;
}

void Serializer::Begin(int runVersion, SerializationOptions runOptions) {
  version = runVersion;
  options = runOptions;
  frames.clear();
  writer = std::make_unique<Detail::JsonTextWriter>(*this);
}

std::string Serializer::Finish() {
  std::string text = writer->Take();
  writer.reset();
  return text;
}

void Serializer::WriteObject(ISerializable& value) {
  try {
    writer->Object(&value);
  } catch (...) {
    // The writer marks write mode, so it has to go after a failure too, or a later member
    // operation would still take the serializer for writing; the partial text is lost with it.
    writer.reset();
    throw;
  }
}

void Serializer::WriteRoot(ISerializable* value) {
  if (value != nullptr || options.IncludeNulls) {
    WriteObject(*value);
  }
}

void Serializer::WriteRoot(const TypeInfo& type, const void* value) {
  try {
    // At the root only an absent optional can be left out, which yields the empty text. An
    // enumeration of 0 or a zero span is written here, though as members both would be omitted.
    if (!(type.Kind == TypeKind::Nullable && type.Nullable.Get(value) == nullptr) || options.IncludeNulls) {
      writer->Value(type, value);
    }
  } catch (...) {
    writer.reset();
    throw;
  }
}

void Serializer::String(std::string_view name, std::optional<std::string>& value,
                        const std::function<std::optional<std::string>()>& defaultValue) {
  if (IsWriting()) {
    if (value || options.IncludeNulls) {
      writer->Property(name);
      writer->Raw(value ? QuoteJsonText(*value) : "null");
    }
    return;
  }
  const auto* node = TakeMember(name);
  // A null in the text counts like a missing member, so both lead to the callback. An unquoted
  // number is taken by its digits: 12 gives "12".
  if (node != nullptr && node->Kind != Detail::JsonNode::Kinds::Null) {
    value = node->Text;
  } else {
    value = defaultValue ? defaultValue() : std::nullopt;
  }
}

void Serializer::Int32(std::string_view name, std::int32_t& value, const std::function<std::int32_t()>& defaultValue) {
  if (IsWriting()) {
    writer->Property(name);
    writer->Raw(std::to_string(value));
    return;
  }
  const auto* node = TakeMember(name);
  if (node == nullptr || node->Kind == Detail::JsonNode::Kinds::Null) {
    value = defaultValue ? defaultValue() : 0;
    return;
  }
  const auto number = ParseNumber<std::int32_t>(node->Text);
  // Stricter than Boolean, which falls back on its default: a quoted "5" is refused here although
  // its text would parse.
  if (node->Kind != Detail::JsonNode::Kinds::Number || !number) {
    throw std::invalid_argument("'" + node->Text + "' is no 32-bit number");
  }
  value = *number;
}

void Serializer::Boolean(std::string_view name, bool& value, const std::function<bool()>& defaultValue) {
  if (IsWriting()) {
    writer->Property(name);
    writer->Raw(value ? "true" : "false");
    return;
  }
  const auto* node = TakeMember(name);
  // A value of another kind gives the default without an error. TakeMember has moved past it all
  // the same, so the members after it still match.
  if (node != nullptr && node->Kind == Detail::JsonNode::Kinds::Bool) {
    value = node->Flag;
  } else {
    value = defaultValue ? defaultValue() : false;
  }
}

void Serializer::TimeSpan(std::string_view name, Tavrin::TimeSpan& value, TimePrecision precision,
                          const std::function<Tavrin::TimeSpan()>& defaultValue) {
  if (IsWriting()) {
    if (value != Tavrin::TimeSpan::Zero() || options.IncludeNulls) {
      writer->Property(name);
      writer->TimeSpanText(value, precision);
    }
    return;
  }
  const auto* node = TakeMember(name);
  if (node == nullptr || node->Kind != Detail::JsonNode::Kinds::Text) {
    value = defaultValue ? defaultValue() : Tavrin::TimeSpan::Zero();
    return;
  }
  // The writer leaves out the seconds at the coarser precisions.
  std::string text = node->Text;
  // With one colon, "12:30" becomes "12:30:00"; "1.02:03:04" has two and stays.
  if (std::ranges::count(text, ':') == 1) {
    text += ":00";
  }
  // Text that does not parse gives zero, not the callback's default, which serves only missing
  // members and values that are not text.
  value = Tavrin::TimeSpan::Parse(text).value_or(Tavrin::TimeSpan::Zero());
}

void Serializer::WriteEnum(std::string_view name, std::int64_t number, const char* declaredName) {
  if (number == 0 && !options.IncludeNulls) {
    return;
  }
  writer->Property(name);
  if (options.EnumAsString) {
    // A value without a declared name keeps its number: 7 becomes "~7", which ReadEnum accepts.
    writer->Raw(QuoteJsonText("~" + (declaredName != nullptr ? std::string(declaredName) : std::to_string(number))));
  } else {
    writer->Raw(std::to_string(number));
  }
}

std::optional<std::int64_t> Serializer::ReadEnum(std::string_view name, const TypeInfo& type) {
  const auto* node = TakeMember(name);
  if (node == nullptr || node->Kind == Detail::JsonNode::Kinds::Null) {
    return std::nullopt;
  }
  // The options must match those of the writer: without EnumAsString a text such as "~Red" is no
  // number and throws. With it, names are tried first, ignoring case, then digits, so plain
  // numbers are read too.
  if (options.EnumAsString) {
    const std::string text = ReplaceAll(node->Text, "~", "");
    for (const Enumerator& enumerator : type.Enumerators) {
      if (EqualsIgnoringCase(enumerator.Name, text)) {
        return enumerator.Value;
      }
    }
    if (const auto number = ParseNumber<std::int64_t>(text)) {
      return number;
    }
    throw std::invalid_argument("'" + text + "' names no value of " + type.Name());
  }
  const auto number = ParseNumber<std::int32_t>(node->Text);
  if (!number) {
    throw std::invalid_argument("'" + node->Text + "' is no 32-bit number");
  }
  return *number;
}

void Serializer::WriteMember(std::string_view name, const TypeInfo& type, const void* value) {
  if (writer->IsOmitted(type, value)) {
    return;
  }
  writer->Property(name);
  writer->Value(type, value);
}

// False tells Value to use its fallback, for a missing member and for a null alike. Untyped
// targets are built straight from the nodes; any other type goes through ToJsonValue to ReadJson,
// which fills it by its TypeInfo.
bool Serializer::ReadMember(std::string_view name, const TypeInfo& type, void* value) {
  const auto* node = TakeMember(name);
  if (node == nullptr || node->Kind == Detail::JsonNode::Kinds::Null) {
    return false;
  }
  if (type.Is<CustomValue>()) {
    As<CustomValue>(value) = Detail::ToCustomValue(*node);
    return true;
  }
  if (type.Is<CustomList>() || type.Is<CustomTable>()) {
    auto read = Detail::ToCustomValue(*node);
    if (type.Is<CustomList>()) {
      const auto* list = std::get_if<std::shared_ptr<CustomList>>(&read);
      if (list == nullptr) {
        throw std::invalid_argument("The member " + std::string(name) + " is no list");
      }
      As<CustomList>(value) = **list;
    } else {
      const auto* table = std::get_if<std::shared_ptr<CustomTable>>(&read);
      if (table == nullptr) {
        throw std::invalid_argument("The member " + std::string(name) + " is no table");
      }
      As<CustomTable>(value) = **table;
    }
    return true;
  }
  ReadJson(type, value, Detail::ToJsonValue(*node));
  return true;
}

void Serializer::WriteEntity(std::string_view name, ISerializable* value) {
  if (value == nullptr && !options.IncludeNulls) {
    return;
  }
  writer->Property(name);
  writer->Object(value);
}

bool Serializer::ReadEntity(std::string_view name, ISerializable& value) {
  const auto* node = TakeMember(name);
  // Anything but an object counts as missing and leaves the target as it was; Entity then chooses
  // the fallback.
  if (node == nullptr || node->Kind != Detail::JsonNode::Kinds::Object) {
    return false;
  }
  ReadObject(*node, value);
  return true;
}

// Looks only at the next member, never ahead. With {"a":1,"c":3} and requests for a, b, c: a
// matches and Next becomes 1, b meets c and gets null without moving, then c matches. Asked for c
// before a, the reader gets null for c, takes a, and leaves c over, which ReadObject reports.
const Detail::JsonNode* Serializer::TakeMember(std::string_view name) {
  if (frames.empty()) {
    throw std::logic_error("The serializer is neither writing nor reading");
  }
  auto& frame = frames.back();
  if (frame.Next >= frame.Object->Names.size() || !EqualsIgnoringCase(frame.Object->Names[frame.Next], name)) {
    return nullptr;
  }
  // The pointer goes to the node, not to the frame, so it stays valid when a nested ReadObject
  // makes frames grow.
  return &frame.Object->Members[frame.Next++];
}

void Serializer::ReadObject(const Detail::JsonNode& node, ISerializable& target) {
  frames.push_back({&node});
  target.OnSerialization(*this);
  const ReadFrame frame = frames.back();
  frames.pop_back();
  // A member that was not asked for in its turn stops the matching, so it and all after it are
  // left over. An unknown name therefore fails the same way as a wrong order.
  if (frame.Next < node.Names.size()) {
    auto error = SerializationException("Not found property '" + node.Names[frame.Next] +
                                        "': the members come in another order than they are read.");
    error.Data = {
        {"METHOD", "ParseProperty"}, {"PROPERTY", node.Names[frame.Next]}, {"VERSION", std::to_string(version)}};
    throw error;
  }
}

void Serializer::Deserialize(std::string_view text, ISerializable& target, int readVersion,
                             SerializationOptions readOptions) {
  version = readVersion;
  options = readOptions;
  writer.reset();
  frames.clear();
  const Detail::JsonNode root = Detail::JsonTextReader(text, readVersion).ReadDocument();
  if (root.Kind == Detail::JsonNode::Kinds::Null) {
    // Neither an empty text nor null touches the target: OnSerialization is not run, so no
    // defaults are set. With {} it runs, and the members it asks for take their fallbacks.
    return;
  }
  if (root.Kind != Detail::JsonNode::Kinds::Object) {
    throw SerializationException("Unaccepted character, required is '{'.");
  }
  ReadObject(root, target);
}

}  // namespace Tavrin
