// The machine's file system with a fault at a chosen operation: either that call fails, or the program stops there.
// A stop tears every file that was written but not yet synced, as a power cut may.
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/file_system.h"

namespace Tavrin::Testing {

// Thrown where the program stops; not a std::exception, so that no handler of the code under test catches it.
struct Stopped {};

class FaultyFileSystem final : public IFileSystem {
 public:
  enum class Fault { FailTheCall, Stop };

  // Counts from 1; 0 never faults.
  void FaultAt(std::size_t operation, Fault kind) {
    faultAt = operation;
    fault = kind;
  }

  std::size_t Operations() const { return count; }
  const std::vector<std::string>& Log() const { return log; }

  std::optional<std::string> Read(const Path& file) override {
    Step("read", file);
    return RealFileSystem().Read(file);
  }
  bool Exists(const Path& path) override {
    Step("exists", path);
    return RealFileSystem().Exists(path);
  }
  std::vector<std::string> List(const Path& folder) override {
    Step("list", folder);
    return RealFileSystem().List(folder);
  }
  void Write(const Path& file, std::string_view bytes) override {
    Step("write", file);
    RealFileSystem().Write(file, bytes);
    unsynced.insert(file);
  }
  void Sync(const Path& path) override {
    Step("sync", path);
    RealFileSystem().Sync(path);
    unsynced.erase(path);
  }
  void Rename(const Path& from, const Path& to) override {
    Step("rename", from);
    RealFileSystem().Rename(from, to);
    if (unsynced.erase(from) > 0) {
      unsynced.insert(to);
    }
  }
  void Remove(const Path& file) override {
    Step("remove", file);
    RealFileSystem().Remove(file);
    unsynced.erase(file);
  }
  void CreateFolders(const Path& folder) override {
    Step("create", folder);
    RealFileSystem().CreateFolders(folder);
  }

 private:
  void Step(const char* operation, const Path& path) {
    if (stopped) {
      throw Stopped();
    }
    ++count;
    log.push_back(std::string(operation) + " " + path.filename().string());
    if (count != faultAt) {
      return;
    }
    if (fault == Fault::FailTheCall) {
      throw FileError(std::string("Cannot ") + operation + " " + path.string() + ": injected fault");
    }
    stopped = true;
    for (const auto& file : unsynced) {
      if (const auto bytes = RealFileSystem().Read(file)) {
        RealFileSystem().Write(file, bytes->substr(0, bytes->size() / 2));
      }
    }
    throw Stopped();
  }

  std::size_t count = 0;
  std::size_t faultAt = 0;
  Fault fault = Fault::FailTheCall;
  bool stopped = false;
  std::set<Path> unsynced;
  std::vector<std::string> log;
};

}  // namespace Tavrin::Testing
