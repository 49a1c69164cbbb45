/*
 * Edits a list of names in memory: removal erases every equal entry, and an append may repeat a
 * name. A missing file throws before the list changes.
 */
#include "engine/ui/fonts.h"

#include <algorithm>
#include <stdexcept>

namespace Tavrin {

void FontList::RemoveFallbackFont(std::string_view name) {
  std::erase(names, name);
}

void FontList::AppendFallbackFont(std::string name, const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) {
    throw std::runtime_error("There is no font file " + file.string());
  }
  names.push_back(std::move(name));
}

}  // namespace Tavrin
