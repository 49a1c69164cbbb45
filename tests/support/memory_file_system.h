// A file system held in memory, for tests whose subject is not the disk: it keeps what is written and answers as the
// disk would, a write into a folder that was never made failing as it does there, but it never waits for a sync. The
// save's own fault tests keep the real disk.
#pragma once

#include <map>
#include <mutex>
#include <set>

#include "base/file_system.h"

namespace Tavrin::Testing {

class MemoryFileSystem final : public IFileSystem {
 public:
  MemoryFileSystem();

  std::optional<std::string> Read(const Path& file) override;
  bool Exists(const Path& path) override;
  std::vector<std::string> List(const Path& folder) override;
  void Write(const Path& file, std::string_view bytes) override;
  void Sync(const Path& path) override;
  void Rename(const Path& from, const Path& to) override;
  void Remove(const Path& file) override;
  void CreateFolders(const Path& folder) override;

 private:
  static Path Normal(const Path& path);
  [[noreturn]] static void Fail(std::string_view operation, const Path& path, std::string_view reason);

  std::mutex mutex;
  std::map<Path, std::string> files;
  std::set<Path> folders;
};

}  // namespace Tavrin::Testing
