/*
 * Derives folders from the running executable's own path, not the working directory: /a/bin/run
 * gives /a/content.
 */
#include "base/paths.h"

namespace Tavrin {

std::filesystem::path InstallFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::filesystem::path ContentFolder() {
  return InstallFolder() / "content";
}

std::filesystem::path GeneratedFolder() {
  return InstallFolder() / "generated";
}

}  // namespace Tavrin
