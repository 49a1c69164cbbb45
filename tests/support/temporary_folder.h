// A fresh folder that disappears with its test.
#pragma once

#include <filesystem>

namespace Tavrin::Testing {

class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// The tests/ folder of the checkout, for files that tests read.
std::filesystem::path FixtureFolder();

}  // namespace Tavrin::Testing
