#include <limits>
#include <regex>
#include <vector>

#include <fmt/format.h>

#include "base/codecs.h"
#include "base/strings.h"
#include "sdk/core/log.h"
#include "sdk/data/property_tree_json.h"

namespace Ombrel {

namespace Json {

// The reading half of the library's JSON; the writing half and the conversions are in property_tree_json.cpp.
namespace {

// The library's own reading of JSON: one pass over the text, one node for each bracket. It keeps every value as the
// text it was written as, and takes an unquoted value that is no JSON literal as text, with a complaint.
class Parser {
 public:
  explicit Parser(std::string_view json) : text(json) {}

  std::shared_ptr<PropertyTree> ParseDocument() {
    SkipWhiteSpace();
    if (position >= text.size()) {
      return std::make_shared<PropertyTree>();
    }
    const char opening = text[position];
    if (opening == ':') {
      Fail(fmt::format("JSON error at '{}' '{}': Read a ':' character, but there is no key before it.", position,
                       Excerpt()));
    }
    if (opening != '{' && opening != '[') {
      FailUnexpected(opening);
    }
    ++position;
    auto tree = std::make_shared<PropertyTree>();
    ParseNode(*tree, opening == '[', 1);
    return tree;
  }

 private:
  enum class Expect { Key, Colon, Value, CommaOrEnd };

  void ParseNode(PropertyTree& node, bool array, std::size_t depth) {
    if (depth > Tavrin::JsonMaximumDepth) {
      Fail(fmt::format("JSON error at '{}' '{}': Nested deeper than {} levels.", position, Excerpt(),
                       Tavrin::JsonMaximumDepth));
    }
    Expect expect = array ? Expect::Value : Expect::Key;
    std::string key = array ? "0" : "";
    std::size_t index = 0;
    bool empty = true;
    while (true) {
      SkipWhiteSpace();
      if (position >= text.size()) {
        Fail(fmt::format("JSON error at '{}' '{}': The text ends before its closing bracket.", position, Excerpt()));
      }
      const char c = text[position];
      const bool closes = c == (array ? ']' : '}');
      if (closes && (expect == Expect::CommaOrEnd || (empty && expect == (array ? Expect::Value : Expect::Key)))) {
        node.HasSequentialLayout = array;
        ++position;
        return;
      }
      switch (expect) {
        case Expect::Key:
          if (c == '"') {
            ++position;
            key = ReadQuoted();
            expect = Expect::Colon;
          } else if (c == ':') {
            Fail(fmt::format("JSON error at '{}' '{}': Read a ':' character, but there is no key before it.", position,
                             Excerpt()));
          } else {
            FailUnexpected(c);
          }
          break;
        case Expect::Colon:
          if (c != ':') {
            FailUnexpected(c);
          }
          ++position;
          expect = Expect::Value;
          break;
        case Expect::Value:
          ReadValue(node, key, depth);
          empty = false;
          expect = Expect::CommaOrEnd;
          break;
        case Expect::CommaOrEnd:
          if (c != ',') {
            FailUnexpected(c);
          }
          ++position;
          if (array) {
            key = std::to_string(++index);
            expect = Expect::Value;
          } else {
            expect = Expect::Key;
          }
          break;
      }
    }
  }

  void ReadValue(PropertyTree& node, const std::string& key, std::size_t depth) {
    const char c = text[position];
    if (c == '"') {
      ++position;
      node.AddProperty(key, std::make_shared<JsonProperty>(ReadQuoted(), JsonObjectType::String));
      return;
    }
    if (c == '{' || c == '[') {
      ++position;
      auto child = std::make_shared<PropertyTree>();
      ParseNode(*child, c == '[', depth + 1);
      node.AddPropertyTree(key, std::move(child));
      return;
    }
    if (c == ',' || c == '}' || c == ']' || c == ':') {
      FailUnexpected(c);
    }
    const std::size_t start = position;
    while (position < text.size()) {
      const char next = text[position];
      if (next == '"') {
        Fail(
            fmt::format("JSON error at '{}' '{}': Read a '\"' character, but currently parsing unenquoted value, this "
                        "is not allowed!",
                        position, Excerpt()));
      }
      if (IsWhiteSpace(next) || next == ',' || next == '}' || next == ']') {
        break;
      }
      ++position;
    }
    const std::string value(text.substr(start, position - start));
    node.AddProperty(key, std::make_shared<JsonProperty>(value, TypeOfUnquoted(value)));
  }

  static JsonObjectType TypeOfUnquoted(const std::string& value) {
    static const std::regex Number(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?)");
    if (value == "true" || value == "false") {
      return JsonObjectType::Boolean;
    }
    if (value == "null") {
      return JsonObjectType::Null;
    }
    if (std::regex_match(value, Number)) {
      return JsonObjectType::Number;
    }
    Log::Error(
        fmt::format("The value {} is not a proper unescaped value in JSON. This will throw exceptions in future "
                    "updates",
                    value));
    return JsonObjectType::String;
  }

  // From just after the opening quote to just after the closing one.
  std::string ReadQuoted() {
    std::string out;
    while (true) {
      if (position >= text.size()) {
        Fail(fmt::format("JSON error at '{}' '{}': The text ends inside a quoted text.", position, Excerpt()));
      }
      const char c = text[position++];
      if (c == '"') {
        return out;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (position >= text.size()) {
        Fail(fmt::format("JSON error at '{}' '{}': The text ends inside a quoted text.", position, Excerpt()));
      }
      const char escaped = text[position++];
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          out += escaped;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          AppendCodePoint(out, ReadUnicodeEscape());
          break;
        default:
          Fail(fmt::format("The incoming character '{}' ({}) is not a valid escaped character!", escaped,
                           static_cast<int>(static_cast<unsigned char>(escaped))));
      }
    }
  }

  char32_t ReadUnicodeEscape() {
    const std::string_view digits = text.substr(position, 4);
    const auto unit = digits.size() == 4 ? Tavrin::FromHex(std::string(digits)) : std::nullopt;
    if (!unit) {
      Fail(fmt::format("The incoming unicode sequence '0x{}' can not be parsed to an integer!", digits));
    }
    position += 4;
    char32_t code = (static_cast<unsigned char>((*unit)[0]) << 8) | static_cast<unsigned char>((*unit)[1]);
    // A surrogate pair written as two escapes is one character.
    if (code >= 0xD800 && code <= 0xDBFF && text.substr(position, 2) == "\\u") {
      const auto low = Tavrin::FromHex(std::string(text.substr(position + 2, 4)));
      if (low && low->size() == 2) {
        const char32_t second = (static_cast<unsigned char>((*low)[0]) << 8) | static_cast<unsigned char>((*low)[1]);
        if (second >= 0xDC00 && second <= 0xDFFF) {
          position += 6;
          code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
        }
      }
    }
    return code;
  }

  static void AppendCodePoint(std::string& out, char32_t code) {
    if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  static bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

  void SkipWhiteSpace() {
    while (position < text.size() && IsWhiteSpace(text[position])) {
      ++position;
    }
  }

  std::string_view Excerpt() const {
    const std::size_t start = position >= 10 ? position - 10 : 0;
    return text.substr(std::min(start, text.size()), 30);
  }

  [[noreturn]] void FailUnexpected(char c) const {
    Fail(
        fmt::format("JSON error at '{}' '{}': Read a '{}' character, but because currently not parsing neither key, "
                    "nor value, this is not allowed.",
                    position, Excerpt(), c));
  }

  [[noreturn]] static void Fail(const std::string& message) { throw InvalidJsonFormat(message); }

  std::string_view text;
  std::size_t position = 0;
};

}  // namespace

std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text) {
  return Parser(text).ParseDocument();
}

}  // namespace Json

}  // namespace Ombrel
