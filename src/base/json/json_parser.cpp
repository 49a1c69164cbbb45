#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <boost/json/value_stack.hpp>
#include <fmt/format.h>

#include "base/json/json.h"
#include "base/json/json_field_error.h"
#include "base/json/json_text_parser.h"
#include "base/json/repeated_members.h"
#include "base/strings.h"

namespace Tavrin {
namespace {

// Builds the document. Integers stay 64-bit, unsigned where they only fit so, and fractions are read exactly, so
// that a saved number comes back as it was.
class DocumentBuilder final : public JsonTextHandler {
 public:
  DocumentBuilder() : stack({}, scratch.data(), scratch.size()) { stack.reset(); }

  JsonValue Release() { return stack.release(); }

  void BeginObject() override {}
  void Key(std::string name) override { stack.push_key(name); }
  void EndObject(std::size_t members) override { stack.push_object(members); }
  void BeginArray() override {}
  void EndArray(std::size_t items) override { stack.push_array(items); }
  void Text(std::string text) override { stack.push_string(text); }
  void Bool(bool value) override { stack.push_bool(value); }
  void Null() override { stack.push_null(); }
  void Word(std::string_view) override {}

  void Number(std::string_view digits) override {
    if (digits.find_first_of(".eE") == std::string_view::npos) {
      if (const auto integer = ParseNumber<std::int64_t>(digits)) {
        stack.push_int64(*integer);
        return;
      }
      if (const auto large = ParseNumber<std::uint64_t>(digits)) {
        stack.push_uint64(*large);
        return;
      }
    }
    // Out of a double's range the nearest that strtod finds: an infinity, or zero.
    stack.push_double(ParseNumber<double>(digits).value_or(std::strtod(std::string(digits).c_str(), nullptr)));
  }

 private:
  // The stack's room for the values not yet placed in their container: a small document, such as a request's, needs
  // no more, and a larger one grows past it onto the heap.
  alignas(boost::json::value) std::array<unsigned char, 1024> scratch;
  boost::json::value_stack stack;
};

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
  return std::move(finder.repeated);
}

JsonValue ParseJson(std::string_view text) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(ByteOrderMark)) {
    text.remove_prefix(ByteOrderMark.size());
  }
  if (IsBlank(text)) {
    throw JsonFieldError({}, {}, "Malformed JSON: the text is empty", "JsonParser");
  }
  DocumentBuilder builder;
  try {
    ParseJsonText(text, JsonDialect::Strict, builder);
  } catch (const JsonSyntaxError& error) {
    const auto line = std::ranges::count(text.substr(0, error.Position), '\n') + 1;
    throw JsonFieldError({}, {}, fmt::format("Malformed JSON in line {}: {}", line, Described(error.Fault)),
                         "JsonParser");
  }
  return builder.Release();
}

}  // namespace Tavrin
