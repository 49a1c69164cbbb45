// Lays further content catalogs over the shipped content at run time, so that what was published after the build can
// be loaded by key. The catalogs are listed in the data asset "CatalogsConfig"; each one is a folder inside the
// game's catalog cache, and one that would lie outside it is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "framework/host/scene_root.h"
#include "framework/services/asset_manager.h"
#include "framework/services/log_manager.h"

namespace Tavrin {

struct DlcCatalogDefinition {
  std::string Identifier;
  // A folder, relative to the catalog cache.
  std::string LoadPath;
  bool IsRetrievedOnStart = false;
};
BOOST_DESCRIBE_STRUCT(DlcCatalogDefinition, (), (Identifier, LoadPath, IsRetrievedOnStart))

struct CatalogsConfig {
  std::vector<DlcCatalogDefinition> Catalogs;
};
BOOST_DESCRIBE_STRUCT(CatalogsConfig, (), (Catalogs))

namespace CatalogsConstants {
inline constexpr std::string_view ConfigRuntimePath = "Settings/Catalogs";
inline constexpr std::string_view ConfigName = "CatalogsConfig";
}  // namespace CatalogsConstants

class ICatalogsManager {
 public:
  virtual ~ICatalogsManager() = default;

  // Loads every catalog marked for the start, all at once; fails when one of them fails, once all have ended.
  virtual Task<> LoadOnStartCatalogsAsync() = 0;
  // Loads the first catalog of that identifier; fails for an identifier that names none.
  virtual Task<> LoadCatalogAsync(std::string identifier) = 0;
};

class CatalogsManager final : public ASceneObjectManager, public ICatalogsManager {
 public:
  CatalogsManager(CommonLocator& locator, std::filesystem::path cacheFolder);

  // Takes the asset manager from the locator, which must hold it by now, and registers itself.
  Task<> Initialize() override;

  Task<> LoadOnStartCatalogsAsync() override;
  Task<> LoadCatalogAsync(std::string identifier) override;

 private:
  // Read anew for each operation; none, with an error, when the asset is missing or unreadable.
  Task<std::optional<CatalogsConfig>> ReadConfig();
  // The catalog's folder inside the cache; throws for a path that leaves it.
  std::filesystem::path FolderOf(const DlcCatalogDefinition& catalog) const;

  CommonLocator& locator;
  std::filesystem::path cacheFolder;
  std::shared_ptr<AssetManager> assetManager;
  Logger logger = LogManager::GetLogger("CatalogsManager");
};

}  // namespace Tavrin
