// A scene: a set of top-level objects that is loaded and unloaded together. Several scenes are open at once; the frame
// loop keeps one more, whose objects survive every load.
#pragma once

#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/async/lifetime.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

class FrameLoop;

// A search over several places in their order, where `find` searches one: the first that it finds, or null.
template <typename Places, typename Find>
auto FirstFound(const Places& places, Find find) -> decltype(find(*std::begin(places))) {
  for (const auto& place : places) {
    if (auto* found = find(place)) {
      return found;
    }
  }
  return nullptr;
}

// The same search for all that `find` answers, which is a list for each place.
template <typename Places, typename Find>
auto AllFound(const Places& places, Find find) -> decltype(find(*std::begin(places))) {
  decltype(find(*std::begin(places))) found;
  for (const auto& place : places) {
    auto more = find(place);
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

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
    return FirstFound(roots, [inactive](const auto& root) { return root->template FindInChildren<T>(inactive); });
  }

  template <typename T>
  std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) const {
    return AllFound(roots, [inactive](const auto& root) { return root->template FindAllInChildren<T>(inactive); });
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
