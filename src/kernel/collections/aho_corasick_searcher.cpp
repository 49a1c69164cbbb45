/*
 * Folds UTF-16 code units to upper case for the searcher that ignores case, and words the
 * description of a match.
 */
#include "kernel/collections/aho_corasick_searcher.h"

#include <unicode/uchar.h>

#include "base/strings.h"

namespace Tavrin {
namespace {

char16_t UpperCase(char16_t unit) {
  // Half of a surrogate pair has no case of its own, so characters beyond the basic plane match
  // exactly.
  if (unit >= 0xD800 && unit <= 0xDFFF) {
    return unit;
  }
  const UChar32 upper = u_toupper(unit);
  // A mapping that leaves the basic plane is no mapping of one unit.
  return upper <= 0xFFFF ? static_cast<char16_t>(upper) : unit;
}

}  // namespace

std::size_t UpperCaseHash::operator()(char16_t unit) const noexcept {
  // Must fold as UpperCaseEqual does: 'a' and 'A' both hash to 65.
  return UpperCase(unit);
}

bool UpperCaseEqual::operator()(char16_t left, char16_t right) const noexcept {
  return UpperCase(left) == UpperCase(right);
}

std::string DescribeMatch(int index, std::string_view word, int wordLength, std::string_view record) {
  return "Idx: " + std::to_string(index) + "\nWord (" + std::to_string(wordLength) + "): " + std::string(word) +
         "\nRecord: " + std::string(record);
}

namespace Detail {

std::string SymbolsText(const std::u16string& word) {
  return ToUtf8(word);
}

}  // namespace Detail

}  // namespace Tavrin
