#include "kernel/collections/collection_extensions.h"

#include <algorithm>

namespace Tavrin {

std::string Replace(std::string_view text, std::string_view oldChars, char newChar) {
  std::string replaced(text);
  std::ranges::replace_if(
      replaced, [&](char letter) { return oldChars.find(letter) != std::string_view::npos; }, newChar);
  return replaced;
}

}  // namespace Tavrin
