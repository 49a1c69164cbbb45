/*
 * Trims, splits, joins and recases text byte by byte, and leaves conversion between UTF-8 and
 * UTF-16 to ICU. Working on bytes is enough because every byte of a multi-byte UTF-8 character is
 * 0x80 or above, so none is mistaken for an ASCII letter or space.
 */
#include "base/strings.h"

#include <algorithm>

#include <fmt/format.h>
#include <unicode/unistr.h>

namespace Tavrin {
namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

char LowerCase(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

char UpperCase(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

}  // namespace

bool IsBlank(std::string_view text) {
  return Trim(text).empty();
}

// The result is a view into the same characters, so it must not outlive them.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(WhiteSpace);
  if (first == std::string_view::npos) {
    return {};
  }
  // For "  ab " the first kept index is 2 and the last is 3, giving a length of 3 - 2 + 1 = 2.
  return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

std::string ToLower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), LowerCase);
  return lower;
}

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), UpperCase);
  return upper;
}

bool EqualsIgnoringCase(std::string_view left, std::string_view right) {
  return std::ranges::equal(left, right, {}, LowerCase, LowerCase);
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
    pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // What follows the last separator is a piece too, so "a," gives "a" and "".
  pieces.emplace_back(text);
  return pieces;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
  return fmt::format("{}", fmt::join(pieces, separator));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  // An empty `from` would be found at 0 forever without shortening the text, hence the check.
  // Inserted text is not searched again: replacing "aa" by "b" in "aaa" gives "ba".
  for (auto found = text.find(from); !from.empty() && found != std::string_view::npos; found = text.find(from)) {
    replaced.append(text.substr(0, found)).append(to);
    text.remove_prefix(found + from.size());
  }
  return replaced.append(text);
}

std::u16string ToUtf16(std::string_view text) {
  const auto wide = icu::UnicodeString::fromUTF8(text);
  return {wide.getBuffer(), static_cast<std::size_t>(wide.length())};
}

std::string ToUtf8(std::u16string_view text) {
  std::string narrow;
  icu::UnicodeString(text.data(), static_cast<std::int32_t>(text.size())).toUTF8String(narrow);
  return narrow;
}

}  // namespace Tavrin
