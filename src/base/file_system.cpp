/*
 * Carries out file operations through POSIX calls and std::filesystem, and turns failures into a
 * FileError by way of Fail. OpenFile owns its descriptor, so a throw midway still closes it.
 * ReplaceAtomically is built from the virtual steps and depends on their order. PosixFileSystem
 * keeps no state between calls, so one shared instance is enough.
 */
#include "base/file_system.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace Tavrin {
namespace {

using Path = IFileSystem::Path;

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// The default reason is evaluated at each call, so errno is read before the message is built. No
// other system call may come between the failure and Fail.
[[noreturn]] void Fail(std::string_view operation, const Path& path, std::error_code reason = LastError()) {
  throw FileError(fmt::format("Cannot {} {}: {}", operation, path.string(), reason.message()));
}

// Repeats a system call that a signal interrupted.
auto Uninterrupted(const auto& call) {
  auto result = call();
  while (result < 0 && errno == EINTR) {
    result = call();
  }
  return result;
}

class OpenFile {
 public:
  OpenFile(const Path& path, int flags)
      : descriptor(Uninterrupted([&] { return ::open(path.c_str(), flags | O_CLOEXEC, 0666); })) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // Drops the result of Close, so code that writes has to call Close itself to learn of a failure.
  ~OpenFile() { Close(); }

  bool IsOpen() const { return descriptor >= 0; }
  int Descriptor() const { return descriptor; }

  // Some file systems report a failed write only now.
  bool Close() { return !IsOpen() || ::close(std::exchange(descriptor, -1)) == 0; }

 private:
  // Negative when opening failed or after Close, so that the same number is never closed twice.
  int descriptor;
};

// A write may take fewer bytes than offered: if 4,096 of 10,000 are taken, the next round offers
// the other 5,904.
void WriteWhole(const OpenFile& output, const Path& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto count = Uninterrupted([&] { return ::write(output.Descriptor(), bytes.data(), bytes.size()); });
    if (count < 0) {
      Fail("write", file);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

class PosixFileSystem final : public IFileSystem {
 public:
  std::optional<std::string> Read(const Path& file) override {
    const OpenFile input(file, O_RDONLY);
    if (!input.IsOpen()) {
      if (errno == ENOENT) {
        return std::nullopt;
      }
      Fail("open", file);
    }

    std::string bytes;
    std::array<char, 64 * 1024> block;
    // A count of 0 is the end of the file and stops the loop; a negative one enters it and throws.
    while (const auto count = Uninterrupted([&] { return ::read(input.Descriptor(), block.data(), block.size()); })) {
      if (count < 0) {
        Fail("read", file);
      }
      bytes.append(block.data(), static_cast<std::size_t>(count));
    }
    return bytes;
  }

  bool Exists(const Path& path) override {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (error) {
      Fail("look for", path, error);
    }
    return exists;
  }

  std::vector<std::string> List(const Path& folder) override {
    std::vector<std::string> names;
    std::error_code error;
    // On an error the iterator becomes the end, so the loop stops and the error is judged after
    // it.
    for (std::filesystem::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
      names.push_back(entry->path().filename());
    }
    if (error && error != std::errc::no_such_file_or_directory) {
      Fail("list", folder, error);
    }
    std::ranges::sort(names);
    return names;
  }

  void Write(const Path& file, std::string_view bytes) override {
    OpenFile output(file, O_WRONLY | O_CREAT | O_TRUNC);
    if (!output.IsOpen()) {
      Fail("create", file);
    }
    WriteWhole(output, file, bytes);
    if (!output.Close()) {
      Fail("write", file);
    }
  }

  // Every file's bytes are sent to the disk before the first sync waits, so that the disk writes them together; each
  // file stays open from its write to its sync.
  void WriteSynced(std::span<const FileBytes> files) override {
    // OpenFile can be neither copied nor moved, which suits a deque, as growing at its end leaves
    // the elements in place.
    std::deque<OpenFile> outputs;
    for (const auto& [file, bytes] : files) {
      const auto& output = outputs.emplace_back(file, O_WRONLY | O_CREAT | O_TRUNC);
      if (!output.IsOpen()) {
        Fail("create", file);
      }
      WriteWhole(output, file, bytes);
      // Only a hint: where it fails, the sync below still waits for the bytes, or reports why they were lost.
      ::sync_file_range(output.Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
      if (Uninterrupted([&] { return ::fsync(outputs[index].Descriptor()); }) != 0) {
        Fail("sync", files[index].File);
      }
      if (!outputs[index].Close()) {
        Fail("write", files[index].File);
      }
    }
  }

  void Sync(const Path& path) override {
    // Read-only, because a folder cannot be opened for writing; fsync also covers bytes written
    // through an earlier descriptor.
    const OpenFile file(path, O_RDONLY);
    if (!file.IsOpen() || Uninterrupted([&] { return ::fsync(file.Descriptor()); }) != 0) {
      Fail("sync", path);
    }
  }

  void Rename(const Path& from, const Path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      Fail("rename", from);
    }
  }

  void Remove(const Path& file) override {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
      Fail("remove", file);
    }
  }

  void CreateFolders(const Path& folder) override {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      Fail("create", folder, error);
    }
  }
};

}  // namespace

void IFileSystem::WriteSynced(std::span<const FileBytes> files) {
  for (const auto& [file, bytes] : files) {
    Write(file, bytes);
    Sync(file);
  }
}

void IFileSystem::ReplaceAtomically(const Path& file, std::string_view bytes) {
  const Path folder = file.has_parent_path() ? file.parent_path() : ".";
  // Beside the target, since a rename cannot cross file systems. A leftover from a broken attempt
  // is simply overwritten.
  const Path aside = file.string() + ".tmp";

  CreateFolders(folder);
  Write(aside, bytes);
  // Must come before the rename, or after a power cut the name could lead to bytes that never
  // reached the disk.
  Sync(aside);
  Rename(aside, file);
  // Makes the rename itself last. If this step throws, the file already holds the new bytes.
  Sync(folder);
}

IFileSystem& RealFileSystem() {
  static PosixFileSystem fileSystem;
  return fileSystem;
}

std::string ReadFile(const std::filesystem::path& file) {
  auto bytes = RealFileSystem().Read(file);
  if (!bytes) {
    Fail("open", file, std::make_error_code(std::errc::no_such_file_or_directory));
  }
  // The string lies inside the optional, so without the move it would be copied.
  return std::move(*bytes);
}

}  // namespace Tavrin
