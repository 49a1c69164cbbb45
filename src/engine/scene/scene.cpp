/*
 * Keeps a scene's top-level objects in one owning list: a lookup by name takes the first match in
 * list order, and a new object becomes a root without a parent.
 */
#include "engine/scene/scene.h"

#include "engine/scene/frame_loop.h"

namespace Tavrin {

Scene::Scene(FrameLoop& owner, std::string sceneName) : loop(&owner), name(std::move(sceneName)) {}

Scene::~Scene() = default;

SceneObject* Scene::Root(std::string_view rootName) const {
  for (const auto& root : roots) {
    if (root->Name() == rootName) {
      return root.get();
    }
  }
  return nullptr;
}

SceneObject& Scene::CreateObject(std::string objectName, std::unique_ptr<SceneNode> node) {
  auto object = std::make_unique<SceneObject>(*this, std::move(objectName), std::move(node));
  auto& made = *object;
  roots.push_back(std::move(object));
  // AttachNode looks up the object's index in roots, so the object has to be listed first.
  made.AttachNode();
  made.UpdateActiveInHierarchy();
  return made;
}

}  // namespace Tavrin
