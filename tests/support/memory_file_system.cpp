#include "support/memory_file_system.h"

#include <algorithm>

#include <fmt/format.h>

namespace Tavrin::Testing {

MemoryFileSystem::MemoryFileSystem() {
  folders.insert("/");
}

IFileSystem::Path MemoryFileSystem::Normal(const Path& path) {
  Path normal = std::filesystem::absolute(path).lexically_normal();
  if (normal.has_filename() || normal == normal.root_path()) {
    return normal;
  }
  return normal.parent_path();
}

void MemoryFileSystem::Fail(std::string_view operation, const Path& path, std::string_view reason) {
  throw FileError(fmt::format("Could not {} {}: {}", operation, path.string(), reason));
}

std::optional<std::string> MemoryFileSystem::Read(const Path& file) {
  const std::scoped_lock lock(mutex);
  const Path at = Normal(file);
  if (folders.contains(at)) {
    Fail("read", file, "Is a directory");
  }
  const auto found = files.find(at);
  if (found == files.end()) {
    return std::nullopt;
  }
  return found->second;
}

bool MemoryFileSystem::Exists(const Path& path) {
  const std::scoped_lock lock(mutex);
  const Path at = Normal(path);
  return files.contains(at) || folders.contains(at);
}

std::vector<std::string> MemoryFileSystem::List(const Path& folder) {
  const std::scoped_lock lock(mutex);
  const Path at = Normal(folder);
  std::vector<std::string> names;
  for (const auto& [path, bytes] : files) {
    if (path.parent_path() == at) {
      names.push_back(path.filename());
    }
  }
  for (const Path& path : folders) {
    if (path != at && path.parent_path() == at) {
      names.push_back(path.filename());
    }
  }
  std::ranges::sort(names);
  return names;
}

void MemoryFileSystem::Write(const Path& file, std::string_view bytes) {
  const std::scoped_lock lock(mutex);
  const Path at = Normal(file);
  if (!folders.contains(at.parent_path())) {
    Fail("create", file, "No such file or directory");
  }
  if (folders.contains(at)) {
    Fail("create", file, "Is a directory");
  }
  files.insert_or_assign(at, std::string(bytes));
}

void MemoryFileSystem::Sync(const Path& path) {
  const std::scoped_lock lock(mutex);
  const Path at = Normal(path);
  if (!files.contains(at) && !folders.contains(at)) {
    Fail("sync", path, "No such file or directory");
  }
}

void MemoryFileSystem::Rename(const Path& from, const Path& to) {
  const std::scoped_lock lock(mutex);
  const auto found = files.find(Normal(from));
  const Path target = Normal(to);
  if (found == files.end() || !folders.contains(target.parent_path())) {
    Fail("rename", from, "No such file or directory");
  }
  std::string bytes = std::move(found->second);
  files.erase(found);
  files.insert_or_assign(target, std::move(bytes));
}

void MemoryFileSystem::Remove(const Path& file) {
  const std::scoped_lock lock(mutex);
  files.erase(Normal(file));
}

void MemoryFileSystem::CreateFolders(const Path& folder) {
  const std::scoped_lock lock(mutex);
  for (Path at = Normal(folder); !folders.contains(at); at = at.parent_path()) {
    if (files.contains(at)) {
      Fail("create", folder, "Not a directory");
    }
    folders.insert(at);
  }
}

}  // namespace Tavrin::Testing
