// Content fetched after the game shipped: a gzip-compressed tar archive whose files become a catalog of their own, as
// a folder of content/ would. A bundle is named after its file without the extension, and a name is loaded once:
// loading a second bundle of a loaded name fails until the first is unloaded. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_catalog.h"

namespace Tavrin {

class AssetBundle {
 public:
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;
  ~AssetBundle();

  // None when the file is no such archive, an entry would leave the bundle's folder, or the name is loaded.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& file);
  // The loaded bundle of the name, or none.
  static std::shared_ptr<AssetBundle> Loaded(std::string_view name);

  const std::string& Name() const { return name; }
  const AssetCatalog& Catalog() const { return catalog; }
  // What the catalog's entries point into.
  const std::filesystem::path& Folder() const { return folder; }
  // Forgets the name and removes the unpacked files; what was already read from them stays with its reader.
  void Unload();

 private:
  AssetBundle(std::string name, std::filesystem::path folder);

  std::string name;
  std::filesystem::path folder;
  AssetCatalog catalog;
  bool loaded = true;
};

}  // namespace Tavrin
