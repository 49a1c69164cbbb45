// Small helpers that the library's modules share: letter case for display, short ordered identifiers, MD5 texts and a
// dependency sort.
#pragma once

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Ombrel {

enum class TextCaseFormat { Raw = 0, UpperCase = 1, LowerCase = 2, SentenceCase = 3, TitleCase = 4 };

namespace TextUtility {

// In the rules of the culture, such as "tr-TR"; the root rules when it is empty.
std::string ToCase(std::string_view text, TextCaseFormat format, std::string_view culture = {});
// Each sentence's first letter in upper case, the rest in lower case.
std::string ToSentenceCase(std::string_view text, char delimiter = '.', std::string_view culture = {});
std::string ToTitleCase(std::string_view text, std::string_view culture = {});
std::string RemoveWhitespaces(std::string_view text);
// The first characters, counted as code points.
std::string Truncate(std::string_view text, std::size_t maxChars);
// How long the UTF-8 text is in 16-bit units, the measure that stored and sent texts are limited in.
std::size_t Utf16Length(std::string_view text);
// The bytes of the longest start of the text that is at most that many 16-bit units long and ends between two
// characters, never inside one.
std::size_t Utf16PrefixSize(std::string_view text, std::size_t units);

}  // namespace TextUtility

// Identifiers over 62 characters that count up in order: "0", "1" ... "z", "10".
namespace SimpleGuid {

inline constexpr std::string_view Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string NewGuid(std::size_t length);
std::string FirstGuid(std::size_t length);
// Throws std::length_error when the successor would not fit in `maxLength` (0 for no limit).
std::string NextGuid(std::string_view previous, std::size_t maxLength = 0);
std::string NextGuidOfLength(std::string_view previous, std::size_t length);

}  // namespace SimpleGuid

// The MD5 digest as 32 lower-case hexadecimal characters.
std::string Md5Text(std::string_view bytes);

// Each item after everything it depends on, visiting in the order of `source`. With `throwOnCycle` a cycle throws
// std::logic_error naming the item; without, the cycle is cut where it was found.
template <typename Item, typename Dependencies, typename Describe>
std::vector<Item> TopologicalSort(const std::vector<Item>& source, Dependencies dependencies, bool throwOnCycle,
                                  Describe describe) {
  std::vector<Item> sorted;
  std::set<Item> visited;
  std::function<void(const Item&)> visit = [&](const Item& item) {
    if (visited.contains(item)) {
      if (throwOnCycle && std::ranges::find(sorted, item) == sorted.end()) {
        throw std::logic_error(fmt::format("Cyclic dependency found on item '{}'", describe(item)));
      }
      return;
    }
    visited.insert(item);
    for (const Item& dependency : dependencies(item)) {
      visit(dependency);
    }
    sorted.push_back(item);
  };
  for (const Item& item : source) {
    visit(item);
  }
  return sorted;
}

}  // namespace Ombrel
