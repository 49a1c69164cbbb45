/*
 * Hashes, compares and orders byte strings through one ASCII-only lower-casing, so that "Key" and
 * "KEY" hash alike wherever they compare equal, as a hash table requires.
 */
#include "kernel/text/text_keys.h"

#include <algorithm>

namespace Tavrin {
namespace {

char Lower(char letter) {
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

}  // namespace

std::size_t IgnoreCaseHash::operator()(std::string_view text) const noexcept {
  // FNV-1a over the lower-cased bytes.
  std::size_t hash = 14'695'981'039'346'656'037u;
  for (const char letter : text) {
    // The unsigned cast keeps bytes above 127 from sign-extending into the hash's upper bits.
    hash = (hash ^ static_cast<unsigned char>(Lower(letter))) * 1'099'511'628'211u;
  }
  return hash;
}

bool IgnoreCaseEqual::operator()(std::string_view left, std::string_view right) const noexcept {
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) { return Lower(a) == Lower(b); });
}

bool IgnoreCaseLess::operator()(std::string_view left, std::string_view right) const noexcept {
  return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
    // Unsigned, so non-ASCII bytes sort after ASCII ones; '_' (95) comes before any letter, since
    // 'A' counts as 97.
    return static_cast<unsigned char>(Lower(a)) < static_cast<unsigned char>(Lower(b));
  });
}

}  // namespace Tavrin
