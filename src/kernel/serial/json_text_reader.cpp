/*
 * Builds a tree of JsonNode from JSON text and converts such a tree to record JSON or to untyped
 * values. ReadJsonDocument checks the length, lets the shared parser drive NodeBuilder through its
 * callbacks and takes the finished root. A syntax error on the way is reworded as an exception
 * that mostly carries the place and a piece of the text. ToJsonValue and ToCustomValue walk the
 * tree recursively; numbers are still digits there, so the two pick number types by rules of their
 * own.
 */
#include <limits>

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/json/json_text_parser.h"
#include "base/strings.h"
#include "kernel/serial/json_text.h"

namespace Tavrin::Detail {

namespace {

constexpr std::size_t FullSizeThreshold = 500;
constexpr std::size_t PartialSizeThreshold = 100;

// Builds the nodes of a document as the one parser reads it in its tolerant dialect.
class NodeBuilder final : public JsonTextHandler {
 public:
  JsonNode Release() { return std::move(root); }

  void BeginObject() override { Open(JsonNode::Kinds::Object); }
  // The value that follows goes into Members of this same node, so Names[i] and Members[i] belong
  // together. Both converters below rely on that pairing.
  void Key(std::string name) override { open.back().Names.push_back(std::move(name)); }
  void EndObject(std::size_t) override { Close(); }
  void BeginArray() override { Open(JsonNode::Kinds::Array); }
  void EndArray(std::size_t) override { Close(); }
  void Text(std::string text) override { Add(JsonNode::Kinds::Text, std::move(text)); }
  // The digits are copied unconverted; a number type is picked only when the node is used.
  void Number(std::string_view digits) override { Add(JsonNode::Kinds::Number, std::string(digits)); }
  void Word(std::string_view word) override { Add(JsonNode::Kinds::Raw, std::string(word)); }
  void Null() override { Add(JsonNode::Kinds::Null, {}); }

  void Bool(bool value) override {
    JsonNode node;
    node.Kind = JsonNode::Kinds::Bool;
    node.Flag = value;
    Attach(std::move(node));
  }

 private:
  void Open(JsonNode::Kinds kind) { open.emplace_back().Kind = kind; }

  void Close() {
    // The node leaves the stack before it is attached, because Attach puts it into whatever is
    // then on top, which must be its parent. In [[1]] the inner array closes into the outer one,
    // and the outer one closes on an empty stack and becomes the root.
    JsonNode node = std::move(open.back());
    open.pop_back();
    Attach(std::move(node));
  }

  void Add(JsonNode::Kinds kind, std::string text) {
    JsonNode node;
    node.Kind = kind;
    node.Text = std::move(text);
    Attach(std::move(node));
  }

  void Attach(JsonNode node) {
    if (open.empty()) {
      root = std::move(node);
    } else if (open.back().Kind == JsonNode::Kinds::Array) {
      open.back().Items.push_back(std::move(node));
    } else {
      open.back().Members.push_back(std::move(node));
    }
  }

  JsonNode root;
  // The containers begun but not yet ended, outermost first. They are held by value, so a
  // container reaches its parent only when it closes.
  std::vector<JsonNode> open;
};

// Reads the writer's text tolerantly: letter case of keywords, the word undefined, trailing commas, stray white space
// and control characters pass. Nesting and length are bounded before anything is allocated for them.
class JsonTextReader {
 public:
  JsonTextReader(std::string_view input, int readVersion, std::string readType)
      : text(input), version(readVersion), typeName(std::move(readType)) {}

  JsonNode ReadDocument() {
    // A text of exactly the maximum length still passes.
    if (text.size() > MaximumJsonTextLength) {
      throw Fail("The text of " + std::to_string(text.size()) + " bytes is longer than " +
                     std::to_string(MaximumJsonTextLength) + " bytes",
                 "Read", 0);
    }
    NodeBuilder builder;
    try {
      ParseJsonText(text, JsonDialect::Tolerant, builder);
    } catch (const JsonSyntaxError& error) {
      // Reword does not return, so Release is reached only after a complete parse.
      Reword(error);
    }
    return builder.Release();
  }

 private:
  // The serializer's words for where the reading stopped.
  [[noreturn]] void Reword(const JsonSyntaxError& error) const {
    // At the end of the text the character named is the end's mark, as the serializer has always said.
    const char found = error.Position < text.size() ? text[error.Position] : static_cast<char>(-1);
    const std::size_t at = error.Position;
    // Detail differs by fault: the word for a bad literal, the property's name for a missing
    // colon, a quotation mark where a property name had to begin.
    switch (error.Fault) {
      case JsonFault::TrailingText:
        throw Fail(fmt::format("Unexpected character '{}' after the value.", found), "Read", at);
      case JsonFault::TooDeep:
        throw Fail("The value nests deeper than " + std::to_string(JsonMaximumDepth) + " levels", "ParseValue", at);
      case JsonFault::BadLiteral:
        if (error.Detail == "null" || error.Detail == "undefined") {
          throw Fail("Error parsing '" + error.Detail + "' value.", "ParseNullOrUndefined", at);
        }
        throw Fail("Error parsing 'true/false' value.", "ParseBoolean", at);
      case JsonFault::UnterminatedText:
        throw Fail("Unexpected termination delimiter '\"' (acceptable is '\"')!", "ParseString", at);
      case JsonFault::UnterminatedEscape:
        throw Fail("Unexpected delimiter '\\' (acceptable is '\\\\')!", "ParseString", at);
      case JsonFault::BadHexDigit:
        // This fault leaves as std::invalid_argument, so a handler for SerializationException does
        // not see it, and it carries no position.
        throw std::invalid_argument("A \\u escape holds a character that is no hexadecimal digit");
      case JsonFault::MissingColon:
        throw Fail("Unterminated property string '" + error.Detail + "' (acceptable is ':')", "ParseString", at);
      case JsonFault::UnexpectedEnd:
        if (error.InObject) {
          throw Fail("Unexpected end of the text, required is '}'.", "ParseProperty", at);
        }
        throw Fail("Unexpected end of the text, required is ']'.", "ParseList", at);
      case JsonFault::UnexpectedCharacter:
        if (!error.InObject) {
          throw Fail(fmt::format("Unexpected character '{}', required is ','.", found), "ParseList", at);
        }
        if (error.Detail == "\"") {
          throw Fail(fmt::format("Unexpected character '{}', required is '\"'.", found), "ParseProperty", at);
        }
        throw Fail(fmt::format("Unexpected character '{}', required is ','.", found), "ParseTable<>", at);
      case JsonFault::BadUnicodeEscape:
        throw Fail("The \\u escape lacks its four hexadecimal digits", "ParseString", at);
      default:
        throw Fail("Malformed JSON text", "Read", at);
    }
  }

  // Returns the exception for the caller to throw. A text under 500 bytes goes into Data whole; a
  // longer one gives the character at the position and up to 100 bytes on either side.
  SerializationException Fail(const std::string& message, std::string_view method, std::size_t position) const {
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
        // For position 250 in a text of 1000 bytes, from is 150, before holds bytes 150 to 249 and
        // after holds 251 to 350. Near the start from stays 0, where the unsigned subtraction
        // would wrap round.
        const std::size_t from = position > PartialSizeThreshold ? position - PartialSizeThreshold : 0;
        // When the text ended too early the position equals its length; before is then the last
        // 100 bytes, stopped is a blank and after is empty.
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

  // Only a view, so the caller's text must outlive the reader; ReadJsonDocument uses the reader
  // within a single call.
  std::string_view text;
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
      // Integers are tried first, so whole numbers within 64 bits are not rounded through a
      // double. 9223372036854775808 is one past that range and is left to the double.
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
        // A repeated name overwrites: {"a":1,"a":2} gives a as 2.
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
      // The spelling decides, not the value: 1e3 becomes the double 1000, while 1000 becomes a
      // 32-bit integer. Plain digits have no fallback to double, so a number beyond 64 bits ends
      // in the throw below.
      if (node.Text.find_first_of(".,eE") != std::string::npos) {
        if (const auto real = ParseNumber<double>(node.Text)) {
          return *real;
        }
      } else if (const auto integer = ParseNumber<std::int64_t>(node.Text)) {
        // 2147483646 is thus held in 32 bits and 2147483647 in 64.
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
