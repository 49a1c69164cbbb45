/*
 * Strict JSON text becomes a JsonValue tree here, or a run of calls on a handler that the caller
 * supplies. ParseJson feeds a DocumentBuilder through ParseJsonDocument, which drops a byte order
 * mark, refuses a blank text and turns a JsonSyntaxError into a JsonFieldError that tells the
 * line. RepeatedMembers walks the text on its own with a RepeatFinder and swallows syntax errors,
 * keeping the paths found so far. NumberValue decides which type a number gets, for the builder as
 * for other callers.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/json/document_builder.h"
#include "base/json/json.h"
#include "base/json/repeated_members.h"
#include "base/strings.h"

namespace Tavrin {
namespace {

// Follows where the parser is, to name each member that an object holds twice; a document keeps only one of them.
class RepeatFinder final : public JsonTextHandler {
 public:
  void BeginObject() override { frames.push_back({.Object = true}); }
  void EndObject(std::size_t) override { Closed(); }
  void BeginArray() override { frames.push_back({.Object = false}); }
  void EndArray(std::size_t) override { Closed(); }
  void Text(std::string) override { Value(); }
  void Number(std::string_view) override { Value(); }
  void Bool(bool) override { Value(); }
  void Null() override { Value(); }
  void Word(std::string_view) override { Value(); }

  // The name goes into the frame first, so that Path() ends with it. In {"a":[{"b":1,"b":2}]} the
  // second b is reported as a[0].b; a name that occurs three times is reported twice.
  void Key(std::string name) override {
    Frame& frame = frames.back();
    frame.Member = std::move(name);
    if (!frame.Keys.insert(frame.Member).second) {
      repeated.push_back(Path());
    }
  }

  std::vector<std::string> repeated;

 private:
  struct Frame {
    bool Object = true;
    std::set<std::string, std::less<>> Keys;
    std::string Member;
    std::size_t Index = 0;
  };

  void Closed() {
    // The container's own frame goes first, so that Value() counts it as one item of the array
    // around it and not of itself.
    frames.pop_back();
    Value();
  }

  void Value() {
    if (!frames.empty() && !frames.back().Object) {
      ++frames.back().Index;
    }
  }

  std::string Path() const {
    std::string path;
    for (const Frame& frame : frames) {
      if (frame.Object) {
        path += path.empty() ? frame.Member : "." + frame.Member;
      } else {
        path += fmt::format("[{}]", frame.Index);
      }
    }
    return path;
  }

  std::vector<Frame> frames;
};

std::string_view Described(JsonFault fault) {
  switch (fault) {
    case JsonFault::UnexpectedEnd:
      return "the text ends too early";
    case JsonFault::UnexpectedCharacter:
      return "syntax error";
    case JsonFault::TrailingText:
      return "extra data";
    case JsonFault::TooDeep:
      return "the document nests too deeply";
    case JsonFault::BadLiteral:
      return "misspelt literal";
    case JsonFault::BadNumber:
      return "malformed number";
    case JsonFault::UnterminatedText:
      return "unterminated string";
    case JsonFault::UnterminatedEscape:
    case JsonFault::BadEscape:
      return "illegal escape";
    case JsonFault::BadUnicodeEscape:
    case JsonFault::BadHexDigit:
      return "expected hex digit";
    case JsonFault::LoneSurrogate:
      return "unpaired surrogate";
    case JsonFault::BadText:
      return "illegal character in a string";
    case JsonFault::ColonWithoutKey:
    case JsonFault::MissingColon:
      return "expected colon";
    case JsonFault::QuoteInBareValue:
      return "syntax error";
  }
  return "syntax error";
}

}  // namespace

std::vector<std::string> RepeatedMembers(std::string_view text) {
  RepeatFinder finder;
  try {
    ParseJsonText(text, JsonDialect::Strict, finder);
  } catch (const JsonSyntaxError&) {
    // What was read up to the fault stands.
  }
  // A member of a local object is copied on return unless it is moved explicitly.
  return std::move(finder.repeated);
}

JsonValue NumberValue(std::string_view digits) {
  if (digits.find_first_of(".eE") == std::string_view::npos) {
    // Signed comes first, so 9223372036854775807 is an int64, 9223372036854775808 a uint64, and
    // 18446744073709551616, too large for both, ends as a double. 1.0 and 1e3 are doubles, whole
    // though they are.
    if (const auto integer = ParseNumber<std::int64_t>(digits)) {
      return *integer;
    }
    if (const auto large = ParseNumber<std::uint64_t>(digits)) {
      return *large;
    }
  }
  // Out of a double's range the nearest that strtod finds: an infinity, or zero.
  return ParseNumber<double>(digits).value_or(std::strtod(std::string(digits).c_str(), nullptr));
}

void DocumentBuilder::Number(std::string_view digits) {
  const JsonValue number = NumberValue(digits);
  if (number.is_int64()) {
    stack.push_int64(number.get_int64());
  } else if (number.is_uint64()) {
    stack.push_uint64(number.get_uint64());
  } else {
    stack.push_double(number.get_double());
  }
}

namespace {

std::string_view DocumentText(std::string_view text) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  // The mark goes before the blank check, so a text that holds nothing else is refused as empty.
  if (text.starts_with(ByteOrderMark)) {
    text.remove_prefix(ByteOrderMark.size());
  }
  if (IsBlank(text)) {
    throw JsonFieldError({}, {}, "Malformed JSON: the text is empty", "JsonParser");
  }
  return text;
}

JsonFieldError MalformedJson(std::string_view text, const JsonSyntaxError& error) {
  const auto line = std::ranges::count(text.substr(0, error.Position), '\n') + 1;
  return {{}, {}, fmt::format("Malformed JSON in line {}: {}", line, Described(error.Fault)), "JsonParser"};
}

}  // namespace

void ParseJsonDocument(std::string_view text, JsonTextHandler& handler) {
  text = DocumentText(text);
  try {
    // The handler has already had the events before the fault when this throws, so what it
    // gathered by then is incomplete.
    ParseJsonText(text, JsonDialect::Strict, handler);
  } catch (const JsonSyntaxError& error) {
    throw MalformedJson(text, error);
  }
}

JsonValue ParseJson(std::string_view text) {
  DocumentBuilder builder;
  ParseJsonDocument(text, builder);
  return builder.Release();
}

}  // namespace Tavrin
