#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Tavrin {

// A mistake in a model or map file. The message names the file and the line.
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line of a model or map file, read word by word. Copy it to read it again.
class Statement {
 public:
  Statement(std::string place, std::vector<std::string> words);

  // Splits a file into its statements, leaving out blank lines and comments.
  static std::vector<Statement> ReadAll(std::string_view fileName, std::string_view text);

  const std::string& Keyword() const { return words.front(); }
  bool HasMore() const { return next < words.size(); }
  bool IsNumberNext() const;

  // The next word without taking it; empty at the end of the line.
  std::string_view Peek() const;

  // Takes the next word if it is this one.
  bool Accept(std::string_view word);
  void Expect(std::string_view word);
  void ExpectEnd() const;

  std::string Word();
  float Number();
  float PositiveNumber();
  int Count(int least, int most);
  glm::vec2 Vector2();
  glm::vec3 Vector3();

  // A number that is written inside one of the words.
  float NumberIn(std::string_view text) const;

  [[noreturn]] void Fail(std::string_view problem) const;

 private:
  std::string place;
  std::vector<std::string> words;
  std::size_t next = 1;
};

// The text of a model or map file. Throws DescriptionError when it cannot be read.
std::string ReadDescriptionFile(const std::filesystem::path& file);

}  // namespace Tavrin
