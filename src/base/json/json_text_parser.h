// The program's one reader of JSON text. It walks a document once and tells a handler what it meets, in one of three
// dialects: the strict grammar that records and saves are read with; the serializer's tolerant one, which lets letter
// case, trailing commas, bare words and stray control characters pass; and the library's, which takes every value as
// the text it was written as and leaves the meaning of bare words to its caller. Each reader of the program builds its
// own values from the handler's calls and words the failures in its own terms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json/json.h"

namespace Tavrin {

enum class JsonDialect {
  // RFC 8259: white space is space, tab, CR and LF; text is well-formed UTF-8; one value and nothing after it.
  Strict,
  // Literals in any letter case and cut short by the end of the text, the word undefined for null, trailing commas,
  // empty and bare values, NUL as white space; control characters in texts are dropped, an unknown escape stands for
  // its letter. One value, or none in an empty text.
  Tolerant,
  // An object or an array at the top, and nothing read after it; form feed and vertical tab are white space too; a
  // value that is not quoted is handed over as it stands.
  Textual,
};

// Where a reading stopped, for the reader to word.
enum class JsonFault {
  // At the end of the text, where more was needed.
  UnexpectedEnd,
  // A character that does not belong where it stands.
  UnexpectedCharacter,
  // More than white space after the document.
  TrailingText,
  // The document nests deeper than it may.
  TooDeep,
  // A literal that is misspelt: Detail holds the word that was expected.
  BadLiteral,
  // A bare value that is no number, nor any literal.
  BadNumber,
  // A text without its closing quote.
  UnterminatedText,
  // A backslash that ends the text.
  UnterminatedEscape,
  // A letter after a backslash that stands for nothing: Found.
  BadEscape,
  // A \u escape without four hexadecimal digits: Detail holds what stood there.
  BadUnicodeEscape,
  // A \u escape whose digits are no hexadecimal ones.
  BadHexDigit,
  // A surrogate escape without its other half.
  LoneSurrogate,
  // A byte that is no part of well-formed UTF-8, or a control character inside a text.
  BadText,
  // A colon where a key belongs.
  ColonWithoutKey,
  // A member name without the colon after it: Detail holds the name.
  MissingColon,
  // A quote inside a bare value.
  QuoteInBareValue,
};

// Thrown by the parser, and caught by the reader around it.
class JsonSyntaxError : public JsonError {
 public:
  JsonSyntaxError(JsonFault fault, std::size_t position, char found, std::string detail, bool inObject);

  JsonFault Fault;
  // The offset of the text at which reading stopped.
  std::size_t Position;
  // The character at that offset, or NUL at the end.
  char Found;
  std::string Detail;
  // Whether the innermost container being read was an object.
  bool InObject;
};

// What the parser tells, in the order of the text. Keys come just before their values.
class JsonTextHandler {
 public:
  virtual ~JsonTextHandler() = default;

  virtual void BeginObject() = 0;
  virtual void Key(std::string name) = 0;
  virtual void EndObject(std::size_t members) = 0;
  virtual void BeginArray() = 0;
  virtual void EndArray(std::size_t items) = 0;
  virtual void Text(std::string text) = 0;
  // The digits as written: strictly valid in the strict dialect, any bare value that starts like a number in the
  // tolerant one.
  virtual void Number(std::string_view digits) = 0;
  virtual void Bool(bool value) = 0;
  virtual void Null() = 0;
  // A bare value that is neither number nor literal (tolerant), or any bare value (textual).
  virtual void Word(std::string_view word) = 0;
};

// Reads the text to its end in the dialect; throws JsonSyntaxError. In the tolerant dialect an empty text is a Null.
// In the textual one, a blank text tells nothing, and answers false.
bool ParseJsonText(std::string_view text, JsonDialect dialect, JsonTextHandler& handler);

}  // namespace Tavrin
