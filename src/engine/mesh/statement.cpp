/*
 * Cuts a description's text into statements, one for each line that holds words, and reads their
 * words in order. A statement keeps its place for messages and a cursor that starts past the
 * keyword. Peek looks at the word under the cursor, Accept moves on if it matches, and Word takes
 * whatever is there. The number readers all go through Word and NumberIn. A word that does not fit
 * ends in Fail, which throws, so callers need no error checks between reads.
 */
#include "engine/mesh/statement.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <optional>
#include <sstream>

#include <fmt/format.h>

namespace Tavrin {
namespace {

std::optional<float> ParseNumber(std::string_view word) {
  float value = 0;
  const char* const end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  // The whole word must be the number: "12px" stops at the "p" and is refused. An empty word is an
  // error too, so IsNumberNext is false at the end of the line. from_chars accepts "inf" and
  // "nan", which the last test keeps out.
  if (error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A comment starts with a "#" that stands alone, which tells it from a colour. Quotes hold a word with blanks together.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> std::quoted(word) && word != "#";) {
    words.push_back(word);
  }
  return words;
}

}  // namespace

Statement::Statement(std::string place, std::vector<std::string> words)
    : place(std::move(place)), words(std::move(words)) {}

std::vector<Statement> Statement::ReadAll(std::string_view fileName, std::string_view text) {
  std::vector<Statement> statements;
  std::istringstream lines{std::string(text)};
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    // Keyword takes the first word unchecked, so a statement is made only from a line that has
    // one. Skipped lines still count, which keeps the numbers in messages true to the file.
    if (auto words = SplitWords(line); !words.empty()) {
      statements.emplace_back(fmt::format("{}:{}", fileName, lineNumber), std::move(words));
    }
  }
  return statements;
}

bool Statement::IsNumberNext() const {
  return ParseNumber(Peek()).has_value();
}

std::string_view Statement::Peek() const {
  return HasMore() ? std::string_view(words[next]) : std::string_view();
}

bool Statement::Accept(std::string_view word) {
  if (Peek() != word) {
    return false;
  }
  ++next;
  return true;
}

void Statement::Expect(std::string_view word) {
  if (!Accept(word)) {
    Fail(fmt::format("expected '{}', not '{}'", word, Peek()));
  }
}

void Statement::ExpectEnd() const {
  if (HasMore()) {
    Fail(fmt::format("unexpected '{}'", Peek()));
  }
}

std::string Statement::Word() {
  if (!HasMore()) {
    Fail("the line ends too early");
  }
  return words[next++];
}

float Statement::Number() {
  return NumberIn(Word());
}

float Statement::NumberIn(std::string_view text) const {
  const auto number = ParseNumber(text);
  if (!number) {
    Fail(fmt::format("expected a number, not '{}'", text));
  }
  return *number;
}

float Statement::PositiveNumber() {
  const float number = Number();
  if (number <= 0) {
    Fail(fmt::format("expected a number above 0, not {}", number));
  }
  return number;
}

int Statement::Count(int least, int most) {
  const float number = Number();
  // The range is checked while the number is still a float, so the cast below cannot overflow.
  // With limits 3 and 64, both 3 and 64 pass, while 4.5 fails because its floor is 4.
  if (number != std::floor(number) || number < static_cast<float>(least) || number > static_cast<float>(most)) {
    Fail(fmt::format("expected a whole number from {} to {}, not {}", least, most, number));
  }
  return static_cast<int>(number);
}

glm::vec2 Statement::Vector2() {
  // Braces evaluate their items from left to right, so x is the first word taken. The arguments of
  // an ordinary call have no such order.
  return {Number(), Number()};
}

glm::vec3 Statement::Vector3() {
  return {Number(), Number(), Number()};
}

void Statement::Fail(std::string_view problem) const {
  throw DescriptionError(fmt::format("{}: {}", place, problem));
}

std::string ReadDescriptionFile(const std::filesystem::path& file) {
  std::ifstream stream(file);
  if (!stream) {
    throw DescriptionError(fmt::format("{} cannot be read", file.string()));
  }

  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

}  // namespace Tavrin
