// The few file operations that saving needs. Each is checked and throws FileError, and each is one step that a test can
// make fail.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin {

// The message names the operation, the file and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IFileSystem {
 public:
  using Path = std::filesystem::path;

  virtual ~IFileSystem() = default;

  // Nothing when there is no such file. A file that exists but cannot be read throws.
  virtual std::optional<std::string> Read(const Path& file) = 0;
  virtual bool Exists(const Path& path) = 0;

  // The names in a folder, sorted; none when there is no such folder.
  virtual std::vector<std::string> List(const Path& folder) = 0;

  // Creates or overwrites. The bytes may be lost in a power cut until the file has been synced.
  virtual void Write(const Path& file, std::string_view bytes) = 0;

  // Waits until a file's bytes, or a folder's list of names, are on the disk.
  virtual void Sync(const Path& path) = 0;

  struct FileBytes {
    Path File;
    std::string_view Bytes;
  };

  // Writes and syncs each file, as Write and Sync would one after the other, but lets the disk take them all at once.
  // A failure throws and may leave some of them written.
  virtual void WriteSynced(std::span<const FileBytes> files);

  // Replaces `to` in one step.
  virtual void Rename(const Path& from, const Path& to) = 0;

  // A missing file is no error.
  virtual void Remove(const Path& file) = 0;
  virtual void CreateFolders(const Path& folder) = 0;

  // Whatever happens meanwhile, the file holds either its old bytes or all the new ones. Creates the folder if need be.
  void ReplaceAtomically(const Path& file, std::string_view bytes);
};

// The machine's own.
IFileSystem& RealFileSystem();

// Reads a file that must exist, such as shipped content.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace Tavrin
