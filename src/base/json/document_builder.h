// The parts of reading a JSON document that its two readers share: the tree that ParseJson builds from the parser's
// calls, and the words of a text that does not parse. ReadJsonText builds such a tree only for the values it does not
// read straight into their fields.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <boost/json/value_stack.hpp>

#include "base/json/json_field_error.h"
#include "base/json/json_text_parser.h"

namespace Tavrin {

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
  void Number(std::string_view digits) override;

 private:
  // The stack's room for the values not yet placed in their container: a small document, such as a request's, needs
  // no more, and a larger one grows past it onto the heap.
  alignas(boost::json::value) std::array<unsigned char, 1024> scratch;
  boost::json::value_stack stack;
};

// The number as the document keeps it.
JsonValue NumberValue(std::string_view digits);

// Parses a whole document, without its byte order mark, in the strict dialect into the handler. Throws
// JsonFieldError for a text of white space alone, and for one that does not parse, naming the line.
void ParseJsonDocument(std::string_view text, JsonTextHandler& handler);

}  // namespace Tavrin
