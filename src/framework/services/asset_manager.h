// The one way the client loads content by key: prefabs made into scene objects, texts and sounds read whole, and
// catalogs of further content laid over the shipped one. It keeps each key's resolved file once it was looked up.
//
// A catalog may bring pictures, sounds, texts and tables, and never prefabs: those hold code, and only the shipped
// content may run code.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin {

class AssetManager {
 public:
  AssetManager(FrameLoop& loop, AssetCatalog& catalog, SceneObject& home);

  // The asset of the key, of any kind, prefabs first; nothing, with an error, for a key the content lacks.
  std::optional<ResolvedAsset> GetIResourceLocationByAssetProviderID(const std::string& key);
  void ReleaseResourceLocationByKey(const std::string& key) { allocations.erase(key); }
  std::size_t Lookups() const { return lookups; }

  // A new object of the prefab at a place, under `parent` or the top of the scene; null for an unknown key.
  Task<SceneObject*> InstantiateAsync(std::string key, glm::vec3 position, glm::quat rotation,
                                      SceneObject* parent = nullptr);
  // A new object of the prefab under `parent`, or under the manager's own object when that is null.
  Task<SceneObject*> InstantiateAsyncUnderParent(std::string key, SceneObject* parent);
  // Destroys an object that the manager made.
  bool ReleaseInstance(SceneObject& instance);

  // The text of a data asset, such as a table of definitions.
  Task<std::string> LoadText(std::string key);
  Task<std::shared_ptr<AudioClip>> LoadSound(std::string key);

  // Lays a folder of content over what there is. Prefabs in it are passed over with a warning.
  Task<> LoadCatalog(std::filesystem::path folder);

 private:
  FrameLoop& loop;
  AssetCatalog& catalog;
  Ref<SceneObject> home;
  std::map<std::string, ResolvedAsset, std::less<>> allocations;
  std::size_t lookups = 0;
};

}  // namespace Tavrin
