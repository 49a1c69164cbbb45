/*
 * Turns a compressed archive into a folder of files with a catalog over it. LoadFromFile takes the
 * name from the file, refuses one in use, decompresses the whole archive in memory, unpacks it
 * into a new temporary folder and registers the bundle last. The registry holds weak pointers, so
 * a bundle lives only as long as its callers keep it; destroying it unloads it, which removes its
 * folder.
 */
#include "engine/assets/asset_bundle.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "base/codecs.h"

namespace Tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t BlockSize = 512;

std::map<std::string, std::weak_ptr<AssetBundle>, std::less<>>& LoadedBundles() {
  static std::map<std::string, std::weak_ptr<AssetBundle>, std::less<>> bundles;
  return bundles;
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << stream.rdbuf();
  return std::move(bytes).str();
}

// A header's text field ends at its first zero or at the field's end.
std::string_view Field(std::string_view header, std::size_t offset, std::size_t length) {
  std::string_view field = header.substr(offset, length);
  return field.substr(0, field.find('\0'));
}

// Spaces are skipped; any other character that is no octal digit, or a field without digits, gives
// nothing. "0000644" gives 420.
std::optional<std::size_t> Octal(std::string_view field) {
  std::size_t value = 0;
  bool any = false;
  for (const char digit : field) {
    if (digit == ' ') {
      continue;
    }
    if (digit < '0' || digit > '7') {
      return std::nullopt;
    }
    value = value * 8 + static_cast<std::size_t>(digit - '0');
    any = true;
  }
  return any ? std::optional(value) : std::nullopt;
}

// A relative path of plain names, which cannot lead out of the folder it is joined to.
bool StaysInside(const fs::path& path) {
  if (path.empty() || path.is_absolute()) {
    return false;
  }
  for (const auto& part : path) {
    // A trailing slash yields an empty last part, so a path that names a folder is refused too.
    if (part == ".." || part.empty() || part.has_root_name()) {
      return false;
    }
  }
  return true;
}

// Writes the regular files of the archive under the folder; false at the first fault.
bool Unpack(std::string_view archive, const fs::path& folder) {
  std::size_t offset = 0;
  while (offset + BlockSize <= archive.size()) {
    const std::string_view header = archive.substr(offset, BlockSize);
    // A block of zeros marks the end of the archive.
    if (header.find_first_not_of('\0') == std::string_view::npos) {
      return true;
    }
    const auto size = Octal(Field(header, 124, 12));
    if (!size || header.substr(257, 5) != "ustar") {
      return false;
    }
    const std::string prefix(Field(header, 345, 155));
    const std::string name(Field(header, 0, 100));
    // Normalised before it is checked: "a/../b" becomes "b" and is accepted, while "../b" keeps
    // its dots and is refused.
    const fs::path relative = fs::path(prefix.empty() ? name : prefix + "/" + name).lexically_normal();
    const char type = header[156];
    offset += BlockSize;
    // Checked before writing, so a size larger than the archive cannot make the write read past
    // its end.
    if (offset + *size > archive.size()) {
      return false;
    }
    // Other entries, such as folders and links, are stepped over. Folders come from the files' own
    // paths, and without links no later entry can be written through one.
    if (type == '0' || type == '\0') {
      if (!StaysInside(relative)) {
        return false;
      }
      const fs::path target = folder / relative;
      std::error_code error;
      fs::create_directories(target.parent_path(), error);
      std::ofstream file(target, std::ios::binary | std::ios::trunc);
      file.write(archive.data() + offset, static_cast<std::streamsize>(*size));
      if (!file) {
        return false;
      }
    }
    // Data is padded to whole blocks: 700 bytes advance 1024, 512 advance 512, and 0 advance
    // nothing.
    offset += (*size + BlockSize - 1) / BlockSize * BlockSize;
  }
  return true;
}

// The process id and the counter give each load a parent folder of its own, which is why clean-up
// removes the parent and not just the last folder.
fs::path UnpackFolder(std::string_view name) {
  static int next = 0;
  return fs::temp_directory_path() / "lumex-bundles" / (std::to_string(::getpid()) + "-" + std::to_string(++next)) /
         std::string(name);
}

}  // namespace

AssetBundle::AssetBundle(std::string name, fs::path folder) : name(std::move(name)), folder(std::move(folder)) {}

AssetBundle::~AssetBundle() {
  Unload();
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const fs::path& file) {
  std::string name = file.stem().string();
  // "maps.tar.gz" is the bundle "maps".
  if (const auto dot = name.find('.'); dot != std::string::npos) {
    name.resize(dot);
  }
  if (name.empty() || Loaded(name)) {
    return nullptr;
  }
  const auto bytes = ReadFile(file);
  if (!bytes) {
    return nullptr;
  }
  std::string archive;
  try {
    archive = GzipDecompress(*bytes);
  } catch (const std::exception&) {
    return nullptr;
  }
  const fs::path folder = UnpackFolder(name);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !Unpack(archive, folder)) {
    fs::remove_all(folder.parent_path(), error);
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it. From here on the destructor
  // removes the folder if a later step throws.
  std::shared_ptr<AssetBundle> bundle(new AssetBundle(name, folder));
  bundle->catalog.AddFolder(folder);
  LoadedBundles().insert_or_assign(name, bundle);
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::Loaded(std::string_view name) {
  auto& bundles = LoadedBundles();
  const auto found = bundles.find(name);
  if (found == bundles.end()) {
    return nullptr;
  }
  auto bundle = found->second.lock();
  if (!bundle) {
    bundles.erase(found);
  }
  return bundle;
}

// Works once; the destructor's call after an explicit one does nothing.
void AssetBundle::Unload() {
  if (!loaded) {
    return;
  }
  loaded = false;
  auto& bundles = LoadedBundles();
  if (const auto found = bundles.find(name); found != bundles.end() && found->second.lock().get() == this) {
    // When the destructor calls this, the weak pointer has already expired and cannot be compared
    // with `this`, so the second branch removes the entry. A living bundle that took the name
    // since is left alone.
    bundles.erase(found);
  } else if (found != bundles.end() && found->second.expired()) {
    bundles.erase(found);
  }
  std::error_code error;
  fs::remove_all(folder.parent_path(), error);
}

}  // namespace Tavrin
