// An object of a scene: a name, an active flag, a place among its parent's children (which is also layout order), a
// placement, and behaviours. It wraps an interface item or a 3D node of the backend when it has a look.
//
// Objects are made by a scene or a prefab and owned by their parent; game code holds them by Ref.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/async/lifetime.h"
#include "base/types/ref.h"
#include "base/types/type_table.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_node.h"

namespace Tavrin {

class Scene;

// Whether searches look at inactive objects and disabled behaviours too.
enum class Inactive { Skip, Include };

// Whether a new parent keeps the object where it is in the world, or keeps its local placement.
enum class Placement { KeepWorld, KeepLocal };

class SceneObject final : public Lifetime {
 public:
  SceneObject(Scene& scene, std::string name, std::unique_ptr<SceneNode> node = nullptr);
  ~SceneObject() override;

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }

  Scene& OwnerScene() const { return *scene; }
  FrameLoop& Loop() const;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool active);

  // The prefab key the object was made from; empty for objects made in code.
  const std::string& PrefabKey() const { return prefabKey; }
  void SetPrefabKey(std::string key) { prefabKey = std::move(key); }

  // The tree.
  SceneObject* Parent() const { return parent; }
  std::span<const std::unique_ptr<SceneObject>> Children() const { return children; }
  SceneObject* Child(std::string_view childName) const;
  // The first object of that name below this one, at any depth; null when there is none.
  SceneObject* FindDescendant(std::string_view descendantName, Inactive inactive = Inactive::Include) const;
  // Moves the object under another parent, or to the top of its scene when that is null.
  void SetParent(SceneObject* newParent, Placement placement = Placement::KeepWorld);
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsDescendantOf(const SceneObject& ancestor) const;

  // Makes a child in code.
  SceneObject& CreateChild(std::string childName, std::unique_ptr<SceneNode> childNode = nullptr);

  // Destroys the object and all below it at the end of the frame. Refs to them turn dead then.
  void Destroy();
  bool IsDestroying() const { return doomed; }

  // Placement in the game's axes.
  glm::vec3 LocalPosition() const { return node->LocalPosition(); }
  void SetLocalPosition(glm::vec3 value) { node->SetLocalPosition(value); }
  glm::quat LocalRotation() const { return node->LocalRotation(); }
  void SetLocalRotation(glm::quat value) { node->SetLocalRotation(value); }
  glm::vec3 LocalScale() const { return node->LocalScale(); }
  void SetLocalScale(glm::vec3 value) { node->SetLocalScale(value); }
  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 WorldPosition() const;
  void SetWorldPosition(glm::vec3 value);
  glm::quat WorldRotation() const;
  void SetWorldRotation(glm::quat value);

  SceneNode& Node() const { return *node; }

  // Behaviours. Adding one runs its Awake and OnEnable at once when the object is active.
  template <std::derived_from<Behaviour> T, typename... Args>
  T& AddBehaviour(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    auto& added = *made;
    Adopt(std::move(made));
    return added;
  }
  void AddBehaviour(std::unique_ptr<Behaviour> behaviour) { Adopt(std::move(behaviour)); }

  std::span<const std::unique_ptr<Behaviour>> Behaviours() const { return behaviours; }

  // The first behaviour of this object that is a T (its class or a base of it); null when there is none.
  template <typename T>
  T* Get() const {
    for (const auto& behaviour : behaviours) {
      if (auto* found = dynamic_cast<T*>(behaviour.get()); found && !behaviour->doomed) {
        return found;
      }
    }
    return nullptr;
  }

  // Throws when there is none, naming the object.
  template <typename T>
  T& Require() const {
    if (auto* found = Get<T>()) {
      return *found;
    }
    ThrowMissing(ShortTypeNameOf<T>());
  }

  // This object and those below it, depth first in sibling order.
  template <typename T>
  T* FindInChildren(Inactive inactive = Inactive::Skip) const {
    T* found = nullptr;
    VisitTree(inactive, [&](const SceneObject& object) {
      found = object.Get<T>();
      return found == nullptr;
    });
    return found;
  }

  template <typename T>
  std::vector<T*> FindAllInChildren(Inactive inactive = Inactive::Skip) const {
    std::vector<T*> found;
    VisitTree(inactive, [&](const SceneObject& object) {
      for (const auto& behaviour : object.behaviours) {
        if (auto* match = dynamic_cast<T*>(behaviour.get());
            match && !behaviour->doomed && (inactive == Inactive::Include || behaviour->enabled)) {
          found.push_back(match);
        }
      }
      return true;
    });
    return found;
  }

  // The nearest T on this object or above it.
  template <typename T>
  T* FindInParents() const {
    for (const auto* object = this; object; object = object->parent) {
      if (auto* found = object->Get<T>()) {
        return found;
      }
    }
    return nullptr;
  }

  // Calls `visit` for this object and those below it until it returns false. Returns false when it stopped early.
  bool VisitTree(Inactive inactive, const std::function<bool(const SceneObject&)>& visit) const;

  // A path of names from the top of the scene, for messages.
  std::string Path() const;

 private:
  friend class Scene;
  friend class FrameLoop;

  template <typename T>
  static std::string ShortTypeNameOf();
  [[noreturn]] void ThrowMissing(const std::string& typeName) const;

  void Adopt(std::unique_ptr<Behaviour> behaviour);
  void UpdateActiveInHierarchy();
  std::unique_ptr<SceneObject> Detach();
  void Insert(std::unique_ptr<SceneObject> child, std::size_t index);
  void AttachNode();
  void SetSceneOfTree(Scene& newScene);

  Scene* scene;
  std::string name;
  std::string prefabKey;
  std::unique_ptr<SceneNode> node;
  SceneObject* parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children;
  std::vector<std::unique_ptr<Behaviour>> behaviours;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool doomed = false;
};

template <typename T>
std::string SceneObject::ShortTypeNameOf() {
  return ShortTypeName(typeid(T));
}

}  // namespace Tavrin
