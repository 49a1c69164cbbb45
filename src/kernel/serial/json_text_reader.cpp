#include <limits>

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/strings.h"
#include "kernel/serial/json_text.h"

namespace Tavrin::Detail {

namespace {

constexpr std::size_t FullSizeThreshold = 500;
constexpr std::size_t PartialSizeThreshold = 100;

// A tolerant reader of the writer's text: letter case of keywords, the word undefined, trailing commas, stray white
// space and control characters pass. Nesting and length are bounded before anything is allocated for them.
class JsonTextReader {
 public:
  JsonTextReader(std::string_view input, int readVersion, std::string readType)
      : text(input), version(readVersion), typeName(std::move(readType)) {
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

  int Peek() {
    SkipSpace();
    return position < text.size() ? static_cast<unsigned char>(text[position]) : -1;
  }

  SerializationException Fail(const std::string& message, std::string_view method) const {
    SerializationException error(message);
    error.Data = {{"TYPE", typeName},
                  {"METHOD", std::string(method)},
                  {"POSITION", std::to_string(position)},
                  {"VERSION", std::to_string(version)}};
    if (text.size() < FullSizeThreshold) {
      error.Data.emplace_back("JSON", std::string(text));
    } else {
      try {
        const char stopped = position < text.size() ? text[position] : ' ';
        const std::size_t from = position > PartialSizeThreshold ? position - PartialSizeThreshold : 0;
        const std::string before(text.substr(from, std::min(position, text.size()) - from));
        const std::string after(position + 1 < text.size() ? text.substr(position + 1, PartialSizeThreshold) : "");
        std::vector<std::pair<std::string, std::string>> context{
            {"READING_STOPPED_AT_CHAR", std::string(1, stopped)},
            {"READING_STOPPED_AT_CHAR_IN_HEXA", fmt::format("{:X}", static_cast<unsigned char>(stopped))},
            {"JSON_CONTEXT", before + ">>>" + stopped + "<<<" + after}};
        error.Data.insert(error.Data.end(), context.begin(), context.end());
      } catch (const std::exception& failure) {
        // The failure is reported all the same, with what stopped its context.
        error.Data.emplace_back("JSON_ERROR", failure.what());
      }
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
    if (depth > JsonMaximumDepth) {
      throw Fail("The value nests deeper than " + std::to_string(JsonMaximumDepth) + " levels", "ParseValue");
    }
    JsonNode node;
    const int next = Peek();
    switch (next) {
      case -1:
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
  std::string typeName;
};

}  // namespace

JsonNode ReadJsonDocument(std::string_view text, int version, std::string typeName) {
  return JsonTextReader(text, version, std::move(typeName)).ReadDocument();
}

// The read text as the record JSON that base/json/json.h reads through the field table.
JsonValue ToJsonValue(const JsonNode& node) {
  switch (node.Kind) {
    case JsonNode::Kinds::Null:
      return nullptr;
    case JsonNode::Kinds::Bool:
      return node.Flag;
    case JsonNode::Kinds::Number:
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
      if (node.Text.find_first_of(".,eE") != std::string::npos) {
        if (const auto real = ParseNumber<double>(node.Text)) {
          return *real;
        }
      } else if (const auto integer = ParseNumber<std::int64_t>(node.Text)) {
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

}  // namespace Tavrin::Detail
