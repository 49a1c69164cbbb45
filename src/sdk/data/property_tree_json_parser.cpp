/*
 * Reads JSON text into a property tree. ParseJsonText walks the text and calls TreeBuilder, which
 * keeps a stack of open objects and arrays, adds values to the innermost one and hangs each
 * finished tree in its parent. Release gives out the outermost tree once the parser has returned.
 * A syntax error leaves the parser as JsonSyntaxError and reaches the caller reworded as
 * InvalidJsonFormat.
 */
#include <algorithm>
#include <regex>
#include <vector>

#include <fmt/format.h>

#include "base/json/json_text_parser.h"
#include "sdk/core/log.h"
#include "sdk/data/property_tree_json.h"

namespace Ombrel {

namespace Json {

// The reading half of the library's JSON; the writing half and the conversions are in property_tree_json.cpp.
namespace {

// Builds the library's tree from the one parser's textual reading: every value stays the text it was written as, and
// an array's members take their indices as keys.
class TreeBuilder final : public Tavrin::JsonTextHandler {
 public:
  // root is set when the outermost bracket closes, so it is still null after a text without one.
  std::shared_ptr<PropertyTree> Release() { return root ? root : std::make_shared<PropertyTree>(); }

  void BeginObject() override { Open(false); }
  void BeginArray() override { Open(true); }
  void Key(std::string name) override { open.back().PendingKey = std::move(name); }
  void EndObject(std::size_t) override { Close(); }
  void EndArray(std::size_t) override { Close(); }
  void Text(std::string text) override { Add(std::move(text), JsonObjectType::String); }
  void Word(std::string_view word) override { Add(std::string(word), TypeOfUnquoted(std::string(word))); }
  // The textual reading tells every bare value as a word.
  void Number(std::string_view) override {}
  void Bool(bool) override {}
  void Null() override {}

 private:
  struct Frame {
    std::shared_ptr<PropertyTree> Tree;
    bool Array = false;
    std::size_t Next = 0;
    std::string PendingKey;

    // Call it once for each member, since it uses up an index or the pending key. Values and trees
    // draw on the same counter, so [5,{},7] gets the keys "0", "1" and "2".
    std::string TakeKey() { return Array ? std::to_string(Next++) : std::move(PendingKey); }
  };

  void Open(bool array) { open.push_back(Frame{.Tree = std::make_shared<PropertyTree>(), .Array = array}); }

  void Close() {
    // The frame is taken off first, so that open.back() below is the parent, whose pending key has
    // waited there while the child was open.
    Frame closed = std::move(open.back());
    open.pop_back();
    closed.Tree->HasSequentialLayout = closed.Array;
    if (open.empty()) {
      root = std::move(closed.Tree);
    } else {
      open.back().Tree->AddPropertyTree(open.back().TakeKey(), std::move(closed.Tree));
    }
  }

  // Needs an open frame. The type also decides the quotes on writing: JsonProperty sets
  // EnquoteValue for String alone, so a quoted "5" and a bare 5 stay apart.
  void Add(std::string value, JsonObjectType type) {
    open.back().Tree->AddProperty(open.back().TakeKey(), std::make_shared<JsonProperty>(std::move(value), type));
  }

  static JsonObjectType TypeOfUnquoted(const std::string& value) {
    // The whole value must match, so -0.5e3 is a number while 01 and 1. are not. Those are logged
    // and kept as String, and so come out quoted when written.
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

  std::shared_ptr<PropertyTree> root;
  std::vector<Frame> open;
};

std::string_view Excerpt(std::string_view text, std::size_t position) {
  // Up to ten characters before the position and thirty in all: position 50 shows 40 to 69,
  // position 5 starts at 0. The min keeps substr from throwing when the start lies past the end.
  const std::size_t start = position >= 10 ? position - 10 : 0;
  return text.substr(std::min(start, text.size()), 30);
}

// The library's words for where the reading stopped.
[[noreturn]] void Reword(std::string_view text, const Tavrin::JsonSyntaxError& error) {
  using Tavrin::JsonFault;
  const auto at = [&](std::string_view what) {
    return fmt::format("JSON error at '{}' '{}': {}", error.Position, Excerpt(text, error.Position), what);
  };
  switch (error.Fault) {
    case JsonFault::ColonWithoutKey:
      throw InvalidJsonFormat(at("Read a ':' character, but there is no key before it."));
    case JsonFault::TooDeep:
      throw InvalidJsonFormat(at(fmt::format("Nested deeper than {} levels.", Tavrin::JsonMaximumDepth)));
    case JsonFault::UnexpectedEnd:
      throw InvalidJsonFormat(at("The text ends before its closing bracket."));
    case JsonFault::QuoteInBareValue:
      throw InvalidJsonFormat(
          at("Read a '\"' character, but currently parsing unenquoted value, this is not allowed!"));
    case JsonFault::UnterminatedText:
      throw InvalidJsonFormat(at("The text ends inside a quoted text."));
    case JsonFault::BadEscape:
      throw InvalidJsonFormat(fmt::format("The incoming character '{}' ({}) is not a valid escaped character!",
                                          error.Found, static_cast<int>(static_cast<unsigned char>(error.Found))));
    case JsonFault::BadUnicodeEscape:
      throw InvalidJsonFormat(
          fmt::format("The incoming unicode sequence '0x{}' can not be parsed to an integer!", error.Detail));
    default:
      throw InvalidJsonFormat(
          at(fmt::format("Read a '{}' character, but because currently not parsing neither key, nor value, this is not "
                         "allowed.",
                         error.Found)));
  }
}

}  // namespace

std::shared_ptr<PropertyTree> GetPropertyTreeFromJson(std::string_view text) {
  TreeBuilder builder;
  try {
    Tavrin::ParseJsonText(text, Tavrin::JsonDialect::Textual, builder);
  } catch (const Tavrin::JsonSyntaxError& error) {
    // Reword does not return, so Release below is reached only after a full parse, and the
    // half-built tree goes with the builder.
    Reword(text, error);
  }
  return builder.Release();
}

}  // namespace Json

}  // namespace Ombrel
