/*
 * One pass over a JSON text, by recursive descent, tells a JsonTextHandler of each container, name
 * and value as it is met; no tree is built here. ParseJsonText makes a Parser for one of three
 * dialects, each with its own family of functions, which share the cursor, the white space rules
 * and the escape helpers. The first fault throws a JsonSyntaxError that carries the cursor's
 * position, and the handler keeps whatever events came before it. Nesting is bounded by
 * JsonMaximumDepth, which also bounds the recursion on the stack.
 */
#include "base/json/json_text_parser.h"

#include <cctype>
#include <optional>
#include <utility>

#include "base/codecs.h"
#include "base/strings.h"

namespace Tavrin {
namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendCodePoint(std::string& out, char32_t code) {
  // UTF-8 has no form for a surrogate half, so one that reaches this point becomes U+FFFD.
  if (code >= 0xD800 && code <= 0xDFFF) {
    code = Replacement;
  }
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // U+20AC, for example, is cut into 2, 0x02 and 0x2C, and written as the bytes E2 82 AC.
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

// The length of the well-formed UTF-8 sequence at the start of the text, or 0 (RFC 3629).
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const auto within = [&](std::size_t index, unsigned low, unsigned high) {
    return index < text.size() && byte(index) >= low && byte(index) <= high;
  };
  // Reads the first byte unchecked: the text must not be empty.
  const unsigned lead = byte(0);
  // C0 and C1 are left out, as they could only begin an overlong form of an ASCII character.
  if (lead >= 0xC2 && lead <= 0xDF) {
    return within(1, 0x80, 0xBF) ? 2 : 0;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F would
    // encode a surrogate.
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : 0xBF;
    return within(1, low, high) && within(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    // After F0 a second byte below 90 would be an overlong form, and after F4 one above 8F would
    // pass U+10FFFF.
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
    return within(1, low, high) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// What a backslash and this letter stand for, where JSON gives them a meaning; \u aside.
std::optional<char> SimpleEscape(char letter) {
  switch (letter) {
    case '"':
    case '\\':
    case '/':
      return letter;
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return std::nullopt;
  }
}

std::optional<char32_t> HexUnit(std::string_view digits) {
  // The length is checked here because callers pass a substr, which comes out shorter near the end
  // of the text.
  const auto bytes = digits.size() == 4 ? FromHex(digits) : std::nullopt;
  if (!bytes) {
    return std::nullopt;
  }
  // The first byte is the high one: "20AC" gives 0x20 and 0xAC, hence 0x20AC. Without the casts a
  // char of 0xAC could be negative and spread its sign over the upper bits.
  return static_cast<char32_t>((static_cast<unsigned char>((*bytes)[0]) << 8) |
                               static_cast<unsigned char>((*bytes)[1]));
}

// A character that stands in a text as it is: printable ASCII other than the quote and the backslash.
bool IsPlainTextCharacter(char letter) {
  const auto byte = static_cast<unsigned char>(letter);
  // Bytes from 0x80 up are held back, so that StrictText checks them as UTF-8; DEL, 0x7F, passes
  // as plain.
  return byte >= 0x20 && byte < 0x80 && letter != '"' && letter != '\\';
}

class Parser {
 public:
  Parser(std::string_view input, JsonDialect chosen, JsonTextHandler& events)
      : text(input), dialect(chosen), handler(events) {}

  // False only for a blank text in the Textual dialect. The same text fails with UnexpectedEnd
  // when Strict, and is reported as a single Null when Tolerant.
  bool Document() {
    switch (dialect) {
      case JsonDialect::Strict:
        StrictValue(0);
        break;
      case JsonDialect::Tolerant:
        TolerantValue(0);
        break;
      case JsonDialect::Textual: {
        SkipSpace();
        if (AtEnd()) {
          return false;
        }
        const char opening = text[position];
        if (opening == ':') {
          Fail(JsonFault::ColonWithoutKey);
        }
        if (opening != '{' && opening != '[') {
          Fail(JsonFault::UnexpectedCharacter);
        }
        ++position;
        // Levels start at 1 where the strict depth starts at 0. With their different comparisons,
        // both allow JsonMaximumDepth containers inside one another and refuse the next.
        TextualContainer(opening == '[', 1);
        // Whatever follows the document is not read.
        return true;
      }
    }
    SkipSpace();
    if (!AtEnd()) {
      Fail(JsonFault::TrailingText);
    }
    return true;
  }

 private:
  bool AtEnd() const { return position >= text.size(); }

  bool IsSpace(char letter) const {
    switch (letter) {
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        return true;
      case '\0':
        return dialect == JsonDialect::Tolerant;
      case '\f':
      case '\v':
        return dialect == JsonDialect::Textual;
      default:
        return false;
    }
  }

  void SkipSpace() {
    while (!AtEnd() && IsSpace(text[position])) {
      ++position;
    }
  }

  // The next character that is no white space, or -1 at the end.
  int Peek() {
    SkipSpace();
    // The cast keeps a byte of 0xFF apart from the -1 that marks the end. As the white space has
    // been skipped for good, a Fail right after a Peek points at the offending character.
    return AtEnd() ? -1 : static_cast<unsigned char>(text[position]);
  }

  [[noreturn]] void Fail(JsonFault fault, std::string detail = {}) const {
    // The exception is built before the stack unwinds, so it takes inObject as it stood at the
    // fault, before any Inside restores it.
    throw JsonSyntaxError(fault, position, AtEnd() ? '\0' : text[position], std::move(detail), inObject);
  }

  // Keeps whether an object is being read for the failures inside one container.
  class Inside {
   public:
    Inside(Parser& parser, bool object) : owner(parser), outer(parser.inObject) { parser.inObject = object; }
    // Runs on return and on a throw alike. Once an array inside an object has closed, later faults
    // count as the object's again.
    ~Inside() { owner.inObject = outer; }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    Parser& owner;
    bool outer;
  };

  // The strict grammar.

  void StrictValue(std::size_t depth) {
    switch (Peek()) {
      case -1:
        Fail(JsonFault::UnexpectedEnd);
      case '{':
        return StrictObject(depth);
      case '[':
        return StrictArray(depth);
      case '"':
        // StrictText starts after the quote, while the containers and literals below start on
        // their first character.
        ++position;
        return handler.Text(StrictText());
      case 't':
        StrictLiteral("true");
        return handler.Bool(true);
      case 'f':
        StrictLiteral("false");
        return handler.Bool(false);
      case 'n':
        StrictLiteral("null");
        return handler.Null();
      default:
        return StrictNumber();
    }
  }

  void StrictLiteral(std::string_view word) {
    // Near the end substr gives fewer characters, so a cut "tru" is unequal and fails too. In
    // "truex" the literal is accepted, and the x is refused by whatever reads on.
    if (text.substr(position, word.size()) != word) {
      Fail(JsonFault::BadLiteral, std::string(word));
    }
    position += word.size();
  }

  void StrictNumber() {
    const std::size_t start = position;
    const auto digits = [&] {
      const std::size_t first = position;
      while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text[position]))) {
        ++position;
      }
      return position > first;
    };
    if (!AtEnd() && text[position] == '-') {
      ++position;
    }
    // Nothing more is taken after a leading zero: 01 is reported as the number 0, and the 1 then
    // fails as trailing text or as a missing comma.
    if (!AtEnd() && text[position] == '0') {
      ++position;
    } else if (AtEnd() || text[position] < '1' || text[position] > '9') {
      // With no minus read, this is no number at all, and since StrictValue sends every unknown
      // character here, x is a syntax error while -x is a malformed number.
      Fail(start == position ? JsonFault::UnexpectedCharacter : JsonFault::BadNumber);
    } else {
      digits();
    }
    if (!AtEnd() && text[position] == '.') {
      ++position;
      if (!digits()) {
        Fail(JsonFault::BadNumber);
      }
    }
    if (!AtEnd() && (text[position] == 'e' || text[position] == 'E')) {
      ++position;
      if (!AtEnd() && (text[position] == '+' || text[position] == '-')) {
        ++position;
      }
      if (!digits()) {
        Fail(JsonFault::BadNumber);
      }
    }
    // The digits are a view into the parsed text, spelt as they stand there; their value is left
    // to the handler.
    handler.Number(text.substr(start, position - start));
  }

  void StrictArray(std::size_t depth) { StrictContainer(depth, false); }
  void StrictObject(std::size_t depth) { StrictContainer(depth, true); }

  // An array or an object, from its opening bracket to just after its closing one; an object's member is its name,
  // a colon and its value.
  void StrictContainer(std::size_t depth, bool object) {
    // Checked before the handler hears of the container, so a refused one has no begin event.
    if (depth >= JsonMaximumDepth) {
      Fail(JsonFault::TooDeep);
    }
    const Inside inside(*this, object);
    const char closing = object ? '}' : ']';
    const auto end = [&](std::size_t count) {
      ++position;
      return object ? handler.EndObject(count) : handler.EndArray(count);
    };
    ++position;
    object ? handler.BeginObject() : handler.BeginArray();
    std::size_t count = 0;
    // Only here may a container close without a value before it. After a comma another item is
    // required, so [1,] fails at the bracket.
    if (Peek() == closing) {
      return end(count);
    }
    while (true) {
      if (object) {
        if (const int next = Peek(); next != '"') {
          Fail(next == -1 ? JsonFault::UnexpectedEnd : JsonFault::UnexpectedCharacter);
        }
        ++position;
        std::string name = StrictText();
        if (const int next = Peek(); next != ':') {
          Fail(next == -1 ? JsonFault::UnexpectedEnd : JsonFault::MissingColon, std::move(name));
        }
        ++position;
        // The name is told only once its colon has been found; the value's events come next.
        handler.Key(std::move(name));
      }
      StrictValue(depth + 1);
      ++count;
      const int next = Peek();
      if (next == closing) {
        return end(count);
      }
      if (next != ',') {
        Fail(next == -1 ? JsonFault::UnexpectedEnd : JsonFault::UnexpectedCharacter);
      }
      ++position;
    }
  }

  // From just after the opening quote to just after the closing one.
  std::string StrictText() {
    std::string out;
    while (true) {
      // Plain characters, as most texts are made of, go in a run at a time.
      const std::size_t run = position;
      while (!AtEnd() && IsPlainTextCharacter(text[position])) {
        ++position;
      }
      out.append(text.substr(run, position - run));
      if (AtEnd()) {
        Fail(JsonFault::UnterminatedText);
      }
      const char letter = text[position];
      if (letter == '"') {
        ++position;
        return out;
      }
      if (letter == '\\') {
        ++position;
        StrictEscape(out);
        continue;
      }
      const auto byte = static_cast<unsigned char>(letter);
      if (byte < 0x20) {
        Fail(JsonFault::BadText);
      }
      // A multi-byte character is checked and copied whole; a stray or cut sequence has length 0
      // and is refused, so the result is well-formed UTF-8.
      const std::size_t length = byte < 0x80 ? 1 : Utf8SequenceLength(text.substr(position));
      if (length == 0) {
        Fail(JsonFault::BadText);
      }
      out.append(text.substr(position, length));
      position += length;
    }
  }

  void StrictEscape(std::string& out) {
    if (AtEnd()) {
      Fail(JsonFault::UnterminatedEscape);
    }
    const char escaped = text[position];
    if (const auto simple = SimpleEscape(escaped)) {
      out += *simple;
      ++position;
      return;
    }
    if (escaped != 'u') {
      Fail(JsonFault::BadEscape);
    }
    ++position;
    char32_t code = EscapedUnit();
    // A low half may only follow a high one, and the branch below consumes it there, so one met
    // here stands alone.
    if (IsLowSurrogate(code)) {
      Fail(JsonFault::LoneSurrogate);
    }
    if (IsHighSurrogate(code)) {
      if (text.substr(position, 2) != "\\u") {
        Fail(JsonFault::LoneSurrogate);
      }
      position += 2;
      const char32_t low = EscapedUnit();
      if (!IsLowSurrogate(low)) {
        Fail(JsonFault::LoneSurrogate);
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendCodePoint(out, code);
  }

  // The four hexadecimal digits of a \u escape.
  char32_t EscapedUnit() {
    const std::string_view digits = text.substr(position, 4);
    const auto unit = HexUnit(digits);
    if (!unit) {
      // The position still stands on the first digit, so the fault points there, and the detail
      // holds what was found, perhaps fewer than four characters.
      Fail(JsonFault::BadUnicodeEscape, std::string(digits));
    }
    position += 4;
    return *unit;
  }

  // The tolerant grammar.

  void TolerantValue(std::size_t depth) {
    // Depth is checked for every value, single ones included, with the document itself at 0.
    if (depth > JsonMaximumDepth) {
      Fail(JsonFault::TooDeep);
    }
    const int next = Peek();
    switch (next) {
      case -1:
        // An end of text where a value is due counts as null: a blank document is Null, and {"a":
        // reports Null for a before the object fails for want of a comma or bracket.
        return handler.Null();
      case '"':
        return handler.Text(TolerantText());
      case '[':
        return TolerantArray(depth);
      case '{':
        return TolerantObject(depth);
      default:
        break;
    }
    const char lower = static_cast<char>(std::tolower(next));
    // The first letter alone picks the literal, so another word that starts like one, such as nan,
    // is refused as misspelt and never reaches Word.
    if (lower == 'n' || lower == 'u') {
      TolerantLiteral(lower == 'n' ? "null" : "undefined");
      return handler.Null();
    }
    if (lower == 't' || lower == 'f') {
      TolerantLiteral(lower == 't' ? "true" : "false");
      return handler.Bool(lower == 't');
    }
    // A number or another bare word runs to the next delimiter; white space inside it is dropped.
    const bool number = next == '-' || next == '.' || std::isdigit(next);
    std::string word;
    // A space ends the word, while a tab or line break inside it is dropped: 1, a line break and 2
    // read as 12. The word may be empty, so {"a":} reports an empty Word for a.
    while (!AtEnd() && std::string_view("\",] }").find(text[position]) == std::string_view::npos) {
      if (!IsSpace(text[position])) {
        word += text[position];
      }
      ++position;
    }
    // The handler gets a view of a local string, and must copy what it keeps beyond the call.
    return number ? handler.Number(word) : handler.Word(word);
  }

  // A literal in any letter case; one that the text cuts short still counts.
  void TolerantLiteral(std::string_view word) {
    const std::size_t start = position;
    for (const char letter : word) {
      if (AtEnd()) {
        return;
      }
      if (std::tolower(static_cast<unsigned char>(text[position])) != letter) {
        // Back to the start of the word, so that the fault points there and not at the letter that
        // differed.
        position = start;
        Fail(JsonFault::BadLiteral, std::string(word));
      }
      ++position;
    }
  }

  void TolerantArray(std::size_t depth) {
    const Inside inside(*this, false);
    handler.BeginArray();
    ++position;
    std::size_t count = 0;
    // The closing bracket is looked for again after each comma, so [1,] is accepted as one item,
    // unlike in the strict grammar.
    while (Peek() != ']') {
      if (Peek() == -1) {
        Fail(JsonFault::UnexpectedEnd);
      }
      TolerantValue(depth + 1);
      ++count;
      if (Peek() == ']') {
        break;
      }
      if (Peek() != ',') {
        Fail(JsonFault::UnexpectedCharacter);
      }
      ++position;
    }
    ++position;
    handler.EndArray(count);
  }

  void TolerantObject(std::size_t depth) {
    const Inside inside(*this, true);
    handler.BeginObject();
    ++position;
    std::size_t count = 0;
    // As with arrays, a comma before the closing brace is accepted.
    while (Peek() != '}') {
      if (Peek() != '"') {
        Fail(Peek() == -1 ? JsonFault::UnexpectedEnd : JsonFault::UnexpectedCharacter, "\"");
      }
      std::string name = TolerantText();
      if (Peek() != ':') {
        Fail(JsonFault::MissingColon, std::move(name));
      }
      ++position;
      handler.Key(std::move(name));
      TolerantValue(depth + 1);
      ++count;
      if (Peek() == '}') {
        break;
      }
      if (Peek() != ',') {
        Fail(JsonFault::UnexpectedCharacter, ",");
      }
      ++position;
    }
    ++position;
    handler.EndObject(count);
  }

  // From the opening quote to just after the closing one.
  std::string TolerantText() {
    ++position;
    std::string out;
    // Escaped code units are gathered so that a surrogate pair becomes one character.
    std::u16string units;
    const auto flushUnits = [&] {
      // Units must be written out before anything else is appended, or the escaped characters
      // would land after text that follows them.
      out += ToUtf8(units);
      units.clear();
    };
    while (true) {
      if (AtEnd()) {
        Fail(JsonFault::UnterminatedText);
      }
      const char letter = text[position++];
      if (letter == '"') {
        break;
      }
      if (letter != '\\') {
        flushUnits();
        // Raw control characters are dropped, and other bytes are copied without a check of their
        // UTF-8.
        if (static_cast<unsigned char>(letter) >= 32) {
          out += letter;
        }
        continue;
      }
      if (AtEnd()) {
        Fail(JsonFault::UnterminatedEscape);
      }
      const char escaped = text[position++];
      if (escaped == 'u' || escaped == 'U') {
        if (text.size() - position < 4) {
          Fail(JsonFault::BadUnicodeEscape, std::string(text.substr(position)));
        }
        const auto code = HexUnit(text.substr(position, 4));
        if (!code) {
          Fail(JsonFault::BadHexDigit, std::string(text.substr(position, 4)));
        }
        position += 4;
        if (*code >= 32) {
          units += static_cast<char16_t>(*code);
        }
        continue;
      }
      flushUnits();
      if (const auto simple = SimpleEscape(escaped)) {
        out += *simple;
      } else if (static_cast<unsigned char>(escaped) >= 32) {
        // An unknown escape loses only its backslash: \q becomes q.
        out += escaped;
      }
    }
    // Escapes at the very end of the text are still waiting in units.
    flushUnits();
    return out;
  }

  // The textual grammar.

  enum class Expect { Key, Colon, Value, CommaOrEnd };

  // From just after the opening bracket to just after the closing one; the document's own container is level 1.
  void TextualContainer(bool array, std::size_t level) {
    if (level > JsonMaximumDepth) {
      Fail(JsonFault::TooDeep);
    }
    const Inside inside(*this, !array);
    array ? handler.BeginArray() : handler.BeginObject();
    Expect expect = array ? Expect::Value : Expect::Key;
    std::string key;
    std::size_t count = 0;
    while (true) {
      SkipSpace();
      if (AtEnd()) {
        Fail(JsonFault::UnexpectedEnd);
      }
      const char letter = text[position];
      const bool closes = letter == (array ? ']' : '}');
      // A container closes after a value, or at once while it is empty. After a comma the count is
      // above 0, so [1,] falls through to TextualValue and fails there.
      if (closes && (expect == Expect::CommaOrEnd || (count == 0 && expect == (array ? Expect::Value : Expect::Key)))) {
        ++position;
        return array ? handler.EndArray(count) : handler.EndObject(count);
      }
      switch (expect) {
        case Expect::Key:
          if (letter == ':') {
            Fail(JsonFault::ColonWithoutKey);
          }
          if (letter != '"') {
            Fail(JsonFault::UnexpectedCharacter);
          }
          ++position;
          key = TextualText();
          expect = Expect::Colon;
          break;
        case Expect::Colon:
          if (letter != ':') {
            Fail(JsonFault::UnexpectedCharacter);
          }
          ++position;
          expect = Expect::Value;
          break;
        case Expect::Value:
          if (!array) {
            // Held back from when the name was read, so a text that ends before the value begins
            // reports no name.
            handler.Key(std::exchange(key, {}));
          }
          TextualValue(level);
          ++count;
          expect = Expect::CommaOrEnd;
          break;
        case Expect::CommaOrEnd:
          if (letter != ',') {
            Fail(JsonFault::UnexpectedCharacter);
          }
          ++position;
          expect = array ? Expect::Value : Expect::Key;
          break;
      }
    }
  }

  void TextualValue(std::size_t level) {
    const char letter = text[position];
    if (letter == '"') {
      ++position;
      return handler.Text(TextualText());
    }
    if (letter == '{' || letter == '[') {
      // Past the bracket, where TextualContainer expects to start; the letter read before tells it
      // which kind to read.
      ++position;
      return TextualContainer(letter == '[', level + 1);
    }
    if (letter == ',' || letter == '}' || letter == ']' || letter == ':') {
      Fail(JsonFault::UnexpectedCharacter);
    }
    const std::size_t start = position;
    while (!AtEnd()) {
      const char next = text[position];
      if (next == '"') {
        Fail(JsonFault::QuoteInBareValue);
      }
      // A colon does not end a bare value, so in {"a":b:c} the value is b:c.
      if (IsSpace(next) || next == ',' || next == '}' || next == ']') {
        break;
      }
      ++position;
    }
    // Numbers, true and null are told as words too: this dialect does not interpret bare values.
    handler.Word(text.substr(start, position - start));
  }

  // From just after the opening quote to just after the closing one. Control characters stay as they are.
  std::string TextualText() {
    std::string out;
    while (true) {
      if (AtEnd()) {
        Fail(JsonFault::UnterminatedText);
      }
      const char letter = text[position++];
      if (letter == '"') {
        return out;
      }
      if (letter != '\\') {
        out += letter;
        continue;
      }
      if (AtEnd()) {
        Fail(JsonFault::UnterminatedText);
      }
      const char escaped = text[position++];
      if (const auto simple = SimpleEscape(escaped)) {
        out += *simple;
        continue;
      }
      if (escaped != 'u') {
        // Steps back onto the letter after the backslash, so that the fault points at it.
        --position;
        Fail(JsonFault::BadEscape);
      }
      AppendCodePoint(out, TextualCodePoint());
    }
  }

  char32_t TextualCodePoint() {
    char32_t code = EscapedUnit();
    // A surrogate pair written as two escapes is one character; a lone half becomes U+FFFD.
    if (IsHighSurrogate(code) && text.substr(position, 2) == "\\u") {
      const auto low = HexUnit(text.substr(position + 2, 4));
      if (low && IsLowSurrogate(*low)) {
        // Six characters: the backslash, the u and four digits.
        position += 6;
        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
      }
    }
    return code;
  }

  std::string_view text;
  JsonDialect dialect;
  JsonTextHandler& handler;
  // Never goes beyond text.size(), on which the calls to substr rely, as they throw past the end.
  std::size_t position = 0;
  bool inObject = false;
};

}  // namespace

// The message is the same for every fault; a catcher that wants more builds it from the fields, as
// the position alone does not tell the line.
JsonSyntaxError::JsonSyntaxError(JsonFault fault, std::size_t position, char found, std::string detail, bool inObject)
    : JsonError("Malformed JSON"),
      Fault(fault),
      Position(position),
      Found(found),
      Detail(std::move(detail)),
      InObject(inObject) {}

bool ParseJsonText(std::string_view text, JsonDialect dialect, JsonTextHandler& handler) {
  return Parser(text, dialect, handler).Document();
}

}  // namespace Tavrin
