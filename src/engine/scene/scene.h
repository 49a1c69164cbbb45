// A scene: a set of top-level objects that is loaded and unloaded together. Several scenes are open at once; the frame
// loop keeps one more, whose objects survive every load.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/async/lifetime.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

class FrameLoop;

class Scene final : public Lifetime {
 public:
  Scene(FrameLoop& loop, std::string name);
  ~Scene() override;

  const std::string& Name() const { return name; }
  FrameLoop& Loop() const { return *loop; }
  bool IsLoaded() const { return loaded; }

  std::span<const std::unique_ptr<SceneObject>> Roots() const { return roots; }
  SceneObject* Root(std::string_view rootName) const;

  SceneObject& CreateObject(std::string objectName, std::unique_ptr<SceneNode> node = nullptr);

  // The first T in the scene, in the order of its roots and their trees.
  template <typename T>
  T* Find(Inactive inactive = Inactive::Skip) const {
    for (const auto& root : roots) {
      if (auto* found = root->FindInChildren<T>(inactive)) {
        return found;
      }
    }
    return nullptr;
  }

  template <typename T>
  std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) const {
    std::vector<T*> found;
    for (const auto& root : roots) {
      auto more = root->FindAllInChildren<T>(inactive);
      found.insert(found.end(), more.begin(), more.end());
    }
    return found;
  }

 private:
  friend class SceneObject;
  friend class FrameLoop;

  FrameLoop* loop;
  std::string name;
  std::vector<std::unique_ptr<SceneObject>> roots;
  bool loaded = true;
};

}  // namespace Tavrin
