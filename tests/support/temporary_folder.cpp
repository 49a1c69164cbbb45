#include "support/temporary_folder.h"

#include "base/crypto.h"
#include "base/paths.h"

namespace Tavrin::Testing {
namespace {

// Saves are synced to the disk request by request, which a long test would spend most of its time waiting for.
std::filesystem::path FastestScratchFolder() {
  const std::filesystem::path memory = "/dev/shm";
  return std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
}

}  // namespace

TemporaryFolder::TemporaryFolder() : path(FastestScratchFolder() / ("lumex-" + NewGuid())) {
  std::filesystem::create_directories(path);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::filesystem::path FixtureFolder() {
  return InstallFolder() / "fixtures";
}

}  // namespace Tavrin::Testing
