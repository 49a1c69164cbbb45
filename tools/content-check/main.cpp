// lumex-content-check [DIR]: checks a content folder as the game reads it, the shipped one without an argument, and
// prints each finding with its file, record and field. It exits with 1 when there is one, with 2 when the folder is
// not there.
#include <filesystem>
#include <iostream>

#include "app/content_check.h"
#include "base/paths.h"

int main(int argc, char** argv) {
  using namespace Tavrin::Lumex;
  if (argc > 2) {
    std::cerr << "usage: lumex-content-check [content folder]\n";
    return 2;
  }
  const std::filesystem::path folder = argc == 2 ? std::filesystem::path(argv[1]) : Tavrin::ContentFolder();
  if (!std::filesystem::is_directory(folder)) {
    std::cerr << folder.string() << " is not a folder\n";
    return 2;
  }
  const auto findings = CheckContent(folder);
  for (const auto& finding : findings) {
    std::cout << finding << '\n';
  }
  return findings.empty() ? 0 : 1;
}
