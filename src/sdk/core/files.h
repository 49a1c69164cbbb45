// The library's file access: every path is relative to one of the application's folders. Shipped assets are read
// only. Writes replace a file in one step, so that a failure leaves the old file whole, and report the failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace Ombrel {

enum class TargetDirectory { Global = 0, DataPath = 1, PersistentDataPath = 2, Cache = 3, StreamingAssets = 4 };

// The application's folders. Set once at start, read from any thread.
struct ApplicationPaths {
  std::filesystem::path DataPath;
  std::filesystem::path PersistentDataPath;
  std::filesystem::path TemporaryCachePath;
  std::filesystem::path StreamingAssetsPath;
};

class FileUtility {
 public:
  static void SetPaths(ApplicationPaths paths);
  static const ApplicationPaths& Paths();

  // For tests that fail file operations one at a time.
  static void SetFileSystem(Tavrin::IFileSystem* files);

  static std::filesystem::path GetGlobalPathToFile(std::string_view relativePath, TargetDirectory target);
  static bool FileExists(std::string_view relativePath, TargetDirectory target);

  // None when there is no such file, or it cannot be read.
  static std::optional<std::string> ReadTextFile(std::string_view relativePath, TargetDirectory target);

  static std::optional<std::vector<std::uint8_t>> ReadBinaryFile(std::string_view relativePath, TargetDirectory target);

  // False, with the reason logged, when the file could not be written; it then keeps its old bytes. Missing parent
  // folders are made.
  static bool WriteTextFile(std::string_view relativePath, std::string_view text, TargetDirectory target);
  static bool WriteBinaryFile(std::string_view relativePath, std::span<const std::uint8_t> data,
                              TargetDirectory target);
  // The same on a thread of their own; the callback runs there once the write has ended, told whether it worked.
  static void WriteBinaryFileAsync(std::string relativePath, std::vector<std::uint8_t> data, TargetDirectory target,
                                   std::function<void(bool)> callback);
  static void WriteTextFileAsync(std::string relativePath, std::string text, TargetDirectory target,
                                 std::function<void(bool)> callback);
  static bool DeleteFile(std::string_view relativePath, TargetDirectory target);
  static bool DirectoryExists(std::string_view relativePath, TargetDirectory target);
  static bool CreateDirectory(std::string_view relativePath, TargetDirectory target);
  // With everything in it.
  static bool DeleteDirectory(std::string_view relativePath, TargetDirectory target);
  static bool MoveFile(std::string_view from, std::string_view to, TargetDirectory target);

  // Joins the non-empty parts with "/", adding none after a part that ends with one.
  static std::string CombinePath(std::initializer_list<std::string_view> parts);
  static std::string FixPathFileProtocol(std::string_view path);

  // A system error code in the failure form of exception codes (facility 7, failure bit set), and back; a value
  // without that prefix is returned as it is.
  static constexpr std::int32_t GetHResultFromErrorCode(std::int32_t code) {
    return static_cast<std::int32_t>(0x80070000U | (static_cast<std::uint32_t>(code) & 0xFFFFU));
  }
  static constexpr std::int32_t GetErrorCodeFromHresult(std::int32_t hResult) {
    const auto bits = static_cast<std::uint32_t>(hResult);
    return (bits & 0xFFFF0000U) == 0x80070000U ? static_cast<std::int32_t>(bits & 0xFFFFU) : hResult;
  }
};

// What the library knows of the running application.
struct Application {
  // Without a window, as the server alone and the tools run; set at start.
  static inline bool IsBatchMode = false;
  static constexpr bool ApplicationIsPlaying = true;
  static constexpr bool IsDevelopmentBuild = false;
};

}  // namespace Ombrel
