/*
 * Resolves content keys against the catalog and turns them into scene objects, texts and sounds.
 * Both instantiating calls go through the lookup below, which remembers a resolved key until it is
 * released or a laid catalog brings a file of the same key. LoadText and LoadSound ask the catalog
 * for their one kind directly, so they neither use nor fill that memory. An unknown key gives
 * nothing or null from the lookup and the instantiating calls, but an exception from the two
 * loads.
 */
#include "framework/services/asset_manager.h"

#include "base/file_system.h"
#include "base/report.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

AssetManager::AssetManager(FrameLoop& frameLoop, AssetCatalog& assets, SceneObject& homeObject)
    : loop(frameLoop), catalog(assets), home(homeObject) {}

std::optional<ResolvedAsset> AssetManager::GetIResourceLocationByAssetProviderID(const std::string& key) {
  if (const auto cached = allocations.find(key); cached != allocations.end()) {
    return cached->second;
  }
  ++lookups;
  // A key may name assets of several kinds, and the first kind in this order wins: with an image
  // and a sound under one key, the image is returned and remembered. Misses are not remembered, so
  // a repeat counts in lookups and logs again.
  for (const auto kind :
       {AssetKind::Prefab, AssetKind::Image, AssetKind::Sound, AssetKind::Data, AssetKind::Model, AssetKind::Other}) {
    if (auto found = catalog.Find(key, kind)) {
      allocations.emplace(key, *found);
      return found;
    }
  }
  ReportError("This " + key + " doesn't exist in Addressable");
  return std::nullopt;
}

Task<SceneObject*> AssetManager::InstantiateAsync(std::string key, glm::vec3 position, glm::quat rotation,
                                                  SceneObject* parent) {
  if (!GetIResourceLocationByAssetProviderID(key)) {
    co_return nullptr;
  }
  auto& made = loop.Instantiate(key, parent);
  made.SetWorldPosition(position);
  made.SetWorldRotation(rotation);
  co_return &made;
}

Task<SceneObject*> AssetManager::InstantiateAsyncUnderParent(std::string key, SceneObject* parent) {
  if (!GetIResourceLocationByAssetProviderID(key)) {
    co_return nullptr;
  }
  co_return &loop.Instantiate(key, parent ? parent : home.Get());
}

bool AssetManager::ReleaseInstance(SceneObject& instance) {
  if (instance.IsDestroying()) {
    return false;
  }
  instance.Destroy();
  return true;
}

Task<std::string> AssetManager::LoadText(std::string key) {
  const auto found = catalog.Find(key, AssetKind::Data);
  if (!found) {
    throw std::runtime_error("There is no data asset \"" + key + "\"");
  }
  co_return ReadFile(found->Entry->File);
}

Task<std::shared_ptr<AudioClip>> AssetManager::LoadSound(std::string key) {
  const auto found = catalog.Find(key, AssetKind::Sound);
  if (!found) {
    throw std::runtime_error("There is no sound \"" + key + "\"");
  }
  co_return AudioClip::Load(found->Entry->File);
}

Task<> AssetManager::LoadCatalog(std::filesystem::path folder) {
  ReportInfo("The path to the external catalog is: " + folder.string());
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error("There is no catalog at " + folder.string());
  }
  // Indexed apart from the live catalog, so that an exception while the folder is read leaves the
  // existing content as it was.
  AssetCatalog brought;
  brought.AddFolder(folder);
  ReportInfo("The catalog has been successfully downloaded");
  for (auto entry = std::filesystem::recursive_directory_iterator(folder);
       entry != std::filesystem::recursive_directory_iterator(); ++entry) {
    if (!entry->is_regular_file()) {
      continue;
    }
    const auto kind = AssetKindOf(entry->path());
    if (kind == AssetKind::Prefab) {
      ReportWarning("The catalog's prefab " + entry->path().filename().string() + " is passed over");
      continue;
    }
    if (auto found = brought.Find(entry->path().stem().string(), kind)) {
      catalog.Add(*found->Entry);
      // Without this, a key resolved earlier would go on giving its old file from allocations.
      allocations.erase(found->Entry->Key);
    }
  }
  ReportInfo("The catalog has been successfully initialized");
  co_return;
}

}  // namespace Tavrin
