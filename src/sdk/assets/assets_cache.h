// The on-device cache of downloaded assets, under the persistent data folder: configured resources in "AssetBundles",
// files fetched by URL in "Temp". Each cached file is known by its key, a relative path without extension; beside it
// lies "<key>.meta", a record of its version, content type and the extension that the data file carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"

namespace Ombrel {

struct AssetMetadata {
  std::uint32_t fileVersion = 0;
  std::string mimeType;
  // With its dot, or empty.
  std::string fileExtension;
};
BOOST_DESCRIBE_STRUCT(AssetMetadata, (), (fileVersion, mimeType, fileExtension))

namespace AssetsUtility {
inline constexpr std::string_view ResourcesRelativePath = "AssetBundles";
inline constexpr std::string_view TemporaryFilesRelativePath = "Temp";

// The relative part under "AssetBundles", without leading separators.
std::string GetFilePathInCache(std::string_view relativePath);
// "AssetBundles/<resource>", and "/<variant>" for a variant with a name.
std::string GetVariantCachePath(std::string_view resource, std::string_view variant);
// "Temp/<the URL's file name without extension>_<hash>".
std::string GetTemporaryCachePathForUrl(std::string_view url);
// The string hash that names temporary files; the same on every run.
std::int32_t StableStringHash(std::string_view text);
// The base without trailing "/", one "/", the part without leading "/"; an empty base is an argument error.
std::string CombineUri(std::string_view base, std::string_view relativePart);
// The extension given to a download of that content type, compared exactly; empty for any other.
std::string ExtensionOfContentType(std::string_view contentType);
}  // namespace AssetsUtility

namespace Cache {
inline constexpr std::string_view MetaExtension = ".meta";

// Paths are relative to the persistent data folder.
// A record that the game may not read is logged as the lookup of the URL when one is given.
std::optional<AssetMetadata> ReadMeta(std::string_view key, std::optional<std::string_view> url = {});
// False when it could not be written, with the reason.
bool WriteMeta(std::string_view key, const AssetMetadata& meta, std::error_code& error);
// The data file of a key: the key with its recorded extension; none without a record.
std::optional<std::string> DataPathOf(std::string_view key);
// Both the record and the data file it names are there.
bool ContainsFile(std::string_view key);
bool IsCachedVersionUpToDate(std::string_view key, std::uint32_t requiredVersion);
// Removes the record, the data file with its recorded extension and a bare one, then, when asked, the empty folders
// above it up to the top folder of the key.
void DeleteFile(std::string_view key, bool removeEmptyDirectories);
// Moves the record and its data file to another key, replacing what is there; only when both exist.
bool MoveFile(std::string_view from, std::string_view to);
// The key and record of every record under the folder; none when one cannot be read.
struct Listed {
  std::string Key;
  AssetMetadata Meta;
};
std::optional<std::vector<Listed>> ListCachedFiles(std::string_view folder);
// The temporary file of a URL when it is there: its data path, and whether it is at least that version.
struct CachedUrl {
  std::optional<std::string> Path;
  bool UpToDate = false;
};
CachedUrl GetCachedFilePathForUrl(std::string_view url, std::uint32_t version);

// When the data file was last used; none when it is missing.
std::optional<Tavrin::DateTime> LastAccessTime(std::string_view relativePath);
void MarkUsed(std::string_view relativePath, Tavrin::DateTime when);
}  // namespace Cache

}  // namespace Ombrel
