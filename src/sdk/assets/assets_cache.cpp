/*
 * Keeps downloaded assets on disk as pairs: a data file, and beside it a JSON record that holds
 * its version and extension. Nothing stays in memory, so a lookup by key reads the record again
 * through ReadMeta, and an absent or unusable record makes the asset count as not cached. The path
 * builders in AssetsUtility make the keys, and Global turns them into real paths. Since only the
 * record knows the extension, code that deletes or moves a pair must read the record before
 * touching it.
 */
#include "sdk/assets/assets_cache.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "base/json/json.h"
#include "base/strings.h"
#include "sdk/core/files.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace fs = std::filesystem;

namespace {

fs::path Global(std::string_view relativePath) {
  return FileUtility::GetGlobalPathToFile(relativePath, TargetDirectory::PersistentDataPath);
}

// Appends rather than replaces, so a dot inside the key survives: "Temp/v1.2" gives
// "Temp/v1.2.meta".
std::string MetaPathOf(std::string_view key) {
  return std::string(key) + std::string(Cache::MetaExtension);
}

// Never reports failure to the caller: a missing file is passed over in silence, and a file that
// cannot be removed is only logged.
void RemoveFile(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) {
    return;
  }
  // False without an error means that the file vanished after the check above, which is no
  // failure.
  if (!fs::remove(path, error) && error) {
    Log::WarningFormat(
        "Error while deleting file '{0}', because of IO Exception: {1} {2} Please report if this issue persists.",
        path.string(), error.value(), error.message());
  }
}

}  // namespace

namespace AssetsUtility {

std::string GetFilePathInCache(std::string_view relativePath) {
  while (!relativePath.empty() && relativePath.front() == '/') {
    relativePath.remove_prefix(1);
  }
  return fmt::format("{}/{}", ResourcesRelativePath, relativePath);
}

std::string GetVariantCachePath(std::string_view resource, std::string_view variant) {
  return variant.empty() ? GetFilePathInCache(resource) : GetFilePathInCache(fmt::format("{}/{}", resource, variant));
}

// Units at even positions go into lane1, odd ones into lane2, with unsigned arithmetic that wraps
// at 32 bits. For "a", lane1 becomes (5381 * 33) ^ 97 = 177604, lane2 stays 5381, and the result
// is 372029373. Temporary keys contain this value, so a change to the arithmetic would leave
// earlier files under keys that no lookup builds again.
std::int32_t StableStringHash(std::string_view text) {
  const std::u16string units = Tavrin::ToUtf16(text);
  std::uint32_t lane1 = 5381;
  std::uint32_t lane2 = 5381;
  for (std::size_t index = 0; index < units.size() && units[index] != 0; ++index) {
    std::uint32_t& lane = index % 2 == 0 ? lane1 : lane2;
    lane = (lane * 33U) ^ units[index];
  }
  return static_cast<std::int32_t>(lane1 + lane2 * 1566083941U);
}

// The readable part comes from the path, but the hash covers the whole URL, so addresses that
// differ only in their query normally get different keys. The input "a" gives "Temp/a_372029373".
std::string GetTemporaryCachePathForUrl(std::string_view url) {
  // Query and fragment are cut first, since a "/" or "." inside them would mislead the two
  // searches below.
  std::string_view name = url.substr(0, url.find_first_of("?#"));
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) {
    name = name.substr(slash + 1);
  }
  // Only the last extension goes: "pack.tar.gz" becomes "pack.tar".
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) {
    name = name.substr(0, dot);
  }
  const std::int32_t hash = StableStringHash(url);
  // The absolute value of the lowest number is itself.
  const std::int64_t absolute = hash == INT32_MIN ? hash : (hash < 0 ? -static_cast<std::int64_t>(hash) : hash);
  return fmt::format("{}/{}_{}", TemporaryFilesRelativePath, name, absolute);
}

// Joins "host/" and "/maps/a.bin" to "host/maps/a.bin". The exception for an empty base passes
// through AssetsService::Url to whoever asked for the download.
std::string CombineUri(std::string_view base, std::string_view relativePart) {
  if (base.empty()) {
    throw std::invalid_argument("Server url cannot be empty.");
  }
  while (!base.empty() && base.back() == '/') {
    base.remove_suffix(1);
  }
  while (!relativePart.empty() && relativePart.front() == '/') {
    relativePart.remove_prefix(1);
  }
  return fmt::format("{}/{}", base, relativePart);
}

// A value with parameters, such as "image/png; q=1", matches nothing here; the download then keeps
// its extension-free name.
std::string ExtensionOfContentType(std::string_view contentType) {
  if (contentType == "video/mp4") {
    return ".mp4";
  }
  if (contentType == "text/html") {
    return ".html";
  }
  if (contentType == "image/png") {
    return ".png";
  }
  if (contentType == "image/gif") {
    return ".gif";
  }
  if (contentType == "image/jpg" || contentType == "image/jpeg") {
    return ".jpg";
  }
  return {};
}

}  // namespace AssetsUtility

namespace Cache {

// The URL changes only the wording of the warning about a file that does not open. In each failing
// case the result is the same empty one, which callers treat as not cached.
std::optional<AssetMetadata> ReadMeta(std::string_view key, std::optional<std::string_view> url) {
  const fs::path path = Global(MetaPathOf(key));
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (url) {
      Log::WarningFormat("{0}: {1} for url `{2}` during cache retrieval.", "UnauthorizedAccessException",
                         "access denied", *url);
    } else {
      Log::WarningFormat("Could not read meta file due to: {0}.", "access denied");
    }
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    Log::WarningFormat(
        "Could not read meta file due to unknown IO exception: {0} {1}. Please report if this issue "
        "persists.",
        EIO, "read failed");
    return std::nullopt;
  }
  try {
    // A malformed record ends in the handler below and counts as missing, so the asset can be
    // downloaded again over it.
    return Tavrin::FromJsonValue<AssetMetadata>(Tavrin::ParseJson(text.str()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Creates no folders: the key's folder must exist, which holds after a download because the data
// file already lies there. The error is set only on failure.
bool WriteMeta(std::string_view key, const AssetMetadata& meta, std::error_code& error) {
  std::ofstream file(Global(MetaPathOf(key)), std::ios::binary | std::ios::trunc);
  file << Tavrin::ToJson(meta);
  // Closing flushes the buffer, so the check below also sees a write that fails only at that
  // point.
  file.close();
  if (!file) {
    error = std::make_error_code(std::errc::io_error);
    return false;
  }
  return true;
}

// Answers from the record alone and does not look whether the data file exists.
std::optional<std::string> DataPathOf(std::string_view key) {
  const auto meta = ReadMeta(key);
  if (!meta) {
    return std::nullopt;
  }
  return std::string(key) + meta->fileExtension;
}

bool ContainsFile(std::string_view key) {
  const auto data = DataPathOf(key);
  std::error_code error;
  return data && fs::is_regular_file(Global(*data), error);
}

// With a requirement of 2, a record of version 1 gives false, 2 gives true, and 3 gives true with
// a warning.
bool IsCachedVersionUpToDate(std::string_view key, std::uint32_t requiredVersion) {
  const auto meta = ReadMeta(key);
  std::error_code error;
  if (!meta || !fs::is_regular_file(Global(std::string(key) + meta->fileExtension), error)) {
    if (fs::exists(Global(MetaPathOf(key)), error) && !meta) {
      Log::InfoFormat("Checking version of file {0}, but it does not exist!", key);
    }
    return false;
  }
  if (meta->fileVersion > requiredVersion) {
    Log::WarningFormat(
        "Cached resource '{0}' version is higher than required. It can cause unexpected error in future updates.", key);
  }
  return meta->fileVersion >= requiredVersion;
}

void DeleteFile(std::string_view key, bool removeEmptyDirectories) {
  // Read first: once the record is gone, nothing tells which extension the data file has.
  if (const auto meta = ReadMeta(key); meta && !meta->fileExtension.empty()) {
    RemoveFile(Global(std::string(key) + meta->fileExtension));
  }
  RemoveFile(Global(MetaPathOf(key)));
  // Covers data stored without an extension and a download that was not yet renamed.
  RemoveFile(Global(key));
  if (!removeEmptyDirectories) {
    return;
  }
  // Up to and including the top folder of the key, such as "AssetBundles".
  fs::path relative = fs::path(key).parent_path();
  // For "AssetBundles/map/hd" this visits "AssetBundles/map", then "AssetBundles", then ends on
  // the empty path. A folder with content stays and, being inside its parents, keeps them too.
  while (!relative.empty()) {
    const fs::path folder = Global(relative.string());
    std::error_code error;
    if (fs::is_directory(folder, error) && fs::is_empty(folder, error)) {
      if (!fs::remove(folder, error)) {
        return;
      }
    } else if (!fs::is_directory(folder, error)) {
      return;
    }
    relative = relative.parent_path();
  }
}

// The two keys must differ: the target is deleted before the move, and with equal keys that would
// remove the source.
bool MoveFile(std::string_view from, std::string_view to) {
  const auto meta = ReadMeta(from);
  if (!meta) {
    return false;
  }
  const fs::path source = Global(std::string(from) + meta->fileExtension);
  std::error_code error;
  if (!fs::is_regular_file(source, error)) {
    return false;
  }
  // Whatever an older download left at the new key goes first, so that the moved copy is the one that loads.
  DeleteFile(to, false);
  const fs::path target = Global(std::string(to) + meta->fileExtension);
  fs::create_directories(target.parent_path(), error);
  fs::rename(source, target, error);
  if (error) {
    return false;
  }
  // The record follows the data. If this step fails, the new key has no record and so counts as
  // not cached.
  fs::rename(Global(MetaPathOf(from)), Global(MetaPathOf(to)), error);
  return !error;
}

// A missing folder gives an empty list, while a failed read gives none, so that a cleanup can tell
// "nothing cached" from "unknown".
std::optional<std::vector<Listed>> ListCachedFiles(std::string_view folder) {
  std::vector<Listed> listed;
  const fs::path root = Global(folder);
  std::error_code error;
  if (!fs::is_directory(root, error)) {
    return listed;
  }
  const fs::path base = Global("");
  for (auto entry = fs::recursive_directory_iterator(root, error);
       !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    const fs::path& path = entry->path();
    if (!entry->is_regular_file(error) || path.extension() != MetaExtension) {
      continue;
    }
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
      Log::WarningFormat(
          "Could not read meta file due to unknown IO exception: {0} {1}. Please report if this issue persists.", EIO,
          path.string());
      return std::nullopt;
    }
    if (text.str().empty()) {
      continue;
    }
    // Drops ".meta" and uses "/" on every platform, so the key compares equal to those from the
    // path builders: "AssetBundles/map/hd.meta" yields "AssetBundles/map/hd".
    std::string key = path.lexically_relative(base).replace_extension().generic_string();
    try {
      listed.push_back(
          {.Key = std::move(key), .Meta = Tavrin::FromJsonValue<AssetMetadata>(Tavrin::ParseJson(text.str()))});
    } catch (const std::exception&) {
      // An unreadable record counts as missing; its file is fetched again.
      listed.push_back({.Key = std::move(key), .Meta = {}});
    }
  }
  if (error) {
    Log::WarningFormat(
        "Could not read meta file due to unknown IO exception: {0} {1}. Please report if this issue persists.",
        error.value(), error.message());
    return std::nullopt;
  }
  return listed;
}

// An outdated file still gets its Path, with UpToDate false. UpToDate is never true without a
// Path, and callers rely on this when they dereference it.
CachedUrl GetCachedFilePathForUrl(std::string_view url, std::uint32_t version) {
  const std::string key = AssetsUtility::GetTemporaryCachePathForUrl(url);
  const auto meta = ReadMeta(key, url);
  std::error_code error;
  if (!meta || !fs::is_regular_file(Global(key + meta->fileExtension), error)) {
    return {};
  }
  if (meta->fileVersion > version) {
    Log::WarningFormat(
        "Cached resource for URL '{0}' version is higher than required. It can cause unexpected error "
        "in future updates.",
        url);
  }
  return {.Path = key + meta->fileExtension, .UpToDate = meta->fileVersion >= version};
}

std::optional<Tavrin::DateTime> LastAccessTime(std::string_view relativePath) {
  struct stat status{};
  if (::stat(Global(relativePath).c_str(), &status) != 0) {
    return std::nullopt;
  }
  // 12 seconds and 345678901 nanoseconds give 12345 milliseconds; the finer part is cut off.
  return Tavrin::DateTime::FromUnixMilliseconds(static_cast<std::int64_t>(status.st_atim.tv_sec) * 1000 +
                                                status.st_atim.tv_nsec / 1'000'000);
}

void MarkUsed(std::string_view relativePath, Tavrin::DateTime when) {
  // Split back into seconds and nanoseconds below: 12345 becomes 12 and 345000000.
  const std::int64_t milliseconds = when.ToUnixMilliseconds();
  // The access time only; the modification time stays.
  const timespec times[2] = {{.tv_sec = milliseconds / 1000, .tv_nsec = (milliseconds % 1000) * 1'000'000},
                             {.tv_sec = 0, .tv_nsec = UTIME_OMIT}};
  ::utimensat(AT_FDCWD, Global(relativePath).c_str(), times, 0);
}

}  // namespace Cache

}  // namespace Ombrel
