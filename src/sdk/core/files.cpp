#include "sdk/core/files.h"

#include <fmt/format.h>

#include "sdk/core/log.h"
#include "sdk/core/threads.h"

namespace Ombrel {

namespace {

ApplicationPaths paths;
Tavrin::IFileSystem* fileSystem = nullptr;

Tavrin::IFileSystem& Files() {
  return fileSystem ? *fileSystem : Tavrin::RealFileSystem();
}

bool RefuseShipped(TargetDirectory target, std::string_view message) {
  if (target == TargetDirectory::StreamingAssets) {
    Log::Error(message);
    return true;
  }
  return false;
}

constexpr std::string_view NoWrites = "You can't write to Streaming assets in runtime!";
constexpr std::string_view NoChanges = "You can't modify Streaming Assets in runtime!";

// A change of the files in the target: refused with its message in the shipped folder, and false, with the error
// logged, when the file system fails.
template <typename Change>
bool ChangeFiles(TargetDirectory target, std::string_view refusal, Change&& change) {
  if (RefuseShipped(target, refusal)) {
    return false;
  }
  try {
    return change();
  } catch (const Tavrin::FileError& error) {
    Log::Error(error.what());
    return false;
  }
}

}  // namespace

void FileUtility::SetPaths(ApplicationPaths chosen) {
  paths = std::move(chosen);
}

const ApplicationPaths& FileUtility::Paths() {
  return paths;
}

void FileUtility::SetFileSystem(Tavrin::IFileSystem* files) {
  fileSystem = files;
}

std::filesystem::path FileUtility::GetGlobalPathToFile(std::string_view relativePath, TargetDirectory target) {
  switch (target) {
    case TargetDirectory::Global:
      return relativePath;
    case TargetDirectory::DataPath:
      return paths.DataPath / relativePath;
    case TargetDirectory::PersistentDataPath:
      return paths.PersistentDataPath / relativePath;
    case TargetDirectory::Cache:
      return paths.TemporaryCachePath / relativePath;
    case TargetDirectory::StreamingAssets:
      return paths.StreamingAssetsPath / relativePath;
  }
  throw std::out_of_range("target");
}

bool FileUtility::FileExists(std::string_view relativePath, TargetDirectory target) {
  try {
    return Files().Exists(GetGlobalPathToFile(relativePath, target));
  } catch (const Tavrin::FileError&) {
    return false;
  }
}

std::optional<std::string> FileUtility::ReadTextFile(std::string_view relativePath, TargetDirectory target) {
  try {
    return Files().Read(GetGlobalPathToFile(relativePath, target));
  } catch (const Tavrin::FileError& error) {
    Log::Error(error.what());
    return std::nullopt;
  }
}

std::optional<std::vector<std::uint8_t>> FileUtility::ReadBinaryFile(std::string_view relativePath,
                                                                     TargetDirectory target) {
  const std::optional<std::string> bytes = ReadTextFile(relativePath, target);
  if (!bytes) {
    return std::nullopt;
  }
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

bool FileUtility::WriteTextFile(std::string_view relativePath, std::string_view text, TargetDirectory target) {
  return ChangeFiles(target, NoWrites, [&] {
    const auto path = GetGlobalPathToFile(relativePath, target);
    if (!path.has_parent_path()) {
      Log::Error("Can't get parent directory of target path " + path.string());
      return false;
    }
    Files().CreateFolders(path.parent_path());
    Files().ReplaceAtomically(path, text);
    return true;
  });
}

bool FileUtility::WriteBinaryFile(std::string_view relativePath, std::span<const std::uint8_t> data,
                                  TargetDirectory target) {
  return WriteTextFile(relativePath, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), target);
}

void FileUtility::WriteBinaryFileAsync(std::string relativePath, std::vector<std::uint8_t> data, TargetDirectory target,
                                       std::function<void(bool)> callback) {
  auto written = std::make_shared<bool>(false);
  ThreadUtility::RunMethodInThread(
      "WriteBinaryFileAsync",
      [relativePath = std::move(relativePath), data = std::move(data), target, written] {
        *written = WriteBinaryFile(relativePath, data, target);
      },
      [callback = std::move(callback), written] {
        if (callback) {
          callback(*written);
        }
      });
}

void FileUtility::WriteTextFileAsync(std::string relativePath, std::string text, TargetDirectory target,
                                     std::function<void(bool)> callback) {
  WriteBinaryFileAsync(std::move(relativePath), std::vector<std::uint8_t>(text.begin(), text.end()), target,
                       std::move(callback));
}

bool FileUtility::DeleteFile(std::string_view relativePath, TargetDirectory target) {
  return ChangeFiles(target, NoChanges, [&] {
    Files().Remove(GetGlobalPathToFile(relativePath, target));
    return true;
  });
}

bool FileUtility::DirectoryExists(std::string_view relativePath, TargetDirectory target) {
  std::error_code error;
  return std::filesystem::is_directory(GetGlobalPathToFile(relativePath, target), error);
}

bool FileUtility::CreateDirectory(std::string_view relativePath, TargetDirectory target) {
  return ChangeFiles(target, NoChanges, [&] {
    Files().CreateFolders(GetGlobalPathToFile(relativePath, target));
    return true;
  });
}

bool FileUtility::DeleteDirectory(std::string_view relativePath, TargetDirectory target) {
  if (RefuseShipped(target, NoChanges)) {
    return false;
  }
  std::error_code error;
  std::filesystem::remove_all(GetGlobalPathToFile(relativePath, target), error);
  if (error) {
    Log::ErrorFormat("Cannot delete the folder {}: {}", relativePath, error.message());
    return false;
  }
  return true;
}

bool FileUtility::MoveFile(std::string_view from, std::string_view to, TargetDirectory target) {
  return ChangeFiles(target, NoChanges, [&] {
    const auto source = GetGlobalPathToFile(from, target);
    const auto destination = GetGlobalPathToFile(to, target);
    if (!Files().Exists(source)) {
      return false;
    }
    if (Files().Exists(destination)) {
      Log::Error("Cannot move file to the occupied path.");
      return false;
    }
    Files().CreateFolders(destination.parent_path());
    Files().Rename(source, destination);
    return true;
  });
}

std::string FileUtility::CombinePath(std::initializer_list<std::string_view> parts) {
  std::string path;
  for (const std::string_view part : parts) {
    if (part.empty()) {
      continue;
    }
    if (!path.empty() && !path.ends_with('/')) {
      path += '/';
    }
    path += part;
  }
  return path;
}

std::string FileUtility::FixPathFileProtocol(std::string_view path) {
  if (path.find("://") != std::string_view::npos) {
    return std::string(path);
  }
  return "file://" + std::string(path);
}

}  // namespace Ombrel
