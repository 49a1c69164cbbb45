/*
 * Turns the catalog list of a config asset into load calls on the asset manager. Initialize must
 * run first, as it fetches the asset manager that the other steps use. Both load methods read the
 * config, resolve a folder through FolderOf and pass it on.
 */
#include "framework/content/catalogs_manager.h"

#include <algorithm>

#include "base/json/json.h"

namespace Tavrin {

CatalogsManager::CatalogsManager(CommonLocator& locator, std::filesystem::path cacheFolder)
    : locator(locator), cacheFolder(std::move(cacheFolder)) {}

Task<> CatalogsManager::Initialize() {
  assetManager = locator.Get<AssetManager>();
  if (!assetManager) {
    throw std::logic_error("The catalogs manager needs the asset manager to have started first");
  }
  // The pointer is built on an empty owner, so it never deletes the manager; whoever owns the
  // manager must keep it alive while the locator can hand it out.
  locator.Register<ICatalogsManager>(std::shared_ptr<ICatalogsManager>(std::shared_ptr<void>(), this));
  return CompletedTask();
}

Task<std::optional<CatalogsConfig>> CatalogsManager::ReadConfig() {
  try {
    co_return FromJson<CatalogsConfig>(co_await assetManager->LoadText(std::string(CatalogsConstants::ConfigName)));
  } catch (const std::exception&) {
    logger.Error("Missing a Catalogs config at \"{Path}\" path.", CatalogsConstants::ConfigRuntimePath);
  }
  co_return std::nullopt;
}

std::filesystem::path CatalogsManager::FolderOf(const DlcCatalogDefinition& catalog) const {
  // Normalised before the check: "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b"
  // and is refused.
  const std::filesystem::path relative = std::filesystem::path(catalog.LoadPath).lexically_normal();
  const bool leaves = relative.empty() || relative.is_absolute() || relative.has_root_name() ||
                      std::ranges::any_of(relative, [](const std::filesystem::path& part) { return part == ".."; });
  if (leaves) {
    throw std::invalid_argument("The catalog " + catalog.Identifier +
                                " lies outside the catalog cache: " + catalog.LoadPath);
  }
  return cacheFolder / relative;
}

Task<> CatalogsManager::LoadOnStartCatalogsAsync() {
  const std::optional<CatalogsConfig> config = co_await ReadConfig();
  if (!config) {
    co_return;
  }
  std::vector<Task<>> loads;
  for (const DlcCatalogDefinition& catalog : config->Catalogs) {
    if (catalog.IsRetrievedOnStart) {
      loads.push_back(assetManager->LoadCatalog(FolderOf(catalog)));
    }
  }
  co_await WhenAll(std::move(loads));
}

Task<> CatalogsManager::LoadCatalogAsync(std::string identifier) {
  const std::optional<CatalogsConfig> config = co_await ReadConfig();
  // Without a readable config the call ends quietly, so an unknown identifier throws only once a
  // config was read.
  if (!config) {
    co_return;
  }
  const auto found = std::ranges::find(config->Catalogs, identifier, &DlcCatalogDefinition::Identifier);
  if (found == config->Catalogs.end()) {
    throw std::invalid_argument("There is no catalog named " + identifier);
  }
  co_await assetManager->LoadCatalog(FolderOf(*found));
}

}  // namespace Tavrin
