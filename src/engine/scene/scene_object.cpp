/*
 * Keeps a tree of objects in step with the nodes that draw them and with the callbacks of their
 * behaviours. An object in the tree is owned by its parent's children or its scene's roots, while
 * parent and scene are plain back pointers. A move to another parent goes through Detach and then
 * Insert or the roots, after which the node is attached again and the active state recomputed.
 * That state is cached in each object and pushed down the tree. World placement is not cached but
 * worked out by walking up the parents.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"

namespace Tavrin {

SceneObject::SceneObject(Scene& owner, std::string objectName, std::unique_ptr<SceneNode> look)
    : scene(&owner), name(std::move(objectName)), node(look ? std::move(look) : std::make_unique<SceneNode>()) {}

SceneObject::~SceneObject() {
  // The node, children and behaviours still exist here, since members are destroyed only after
  // this body has run.
  EndLifetime();
}

FrameLoop& SceneObject::Loop() const {
  return scene->Loop();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) {
    return;
  }
  activeSelf = active;
  node->SetShown(active);
  UpdateActiveInHierarchy();
}

// Compares the cached state with the one that follows from the own flag, doom and the parent's
// cached state, so a parent has to be updated before its children. When nothing changed here, the
// walk stops, because the children depend on this object only through that cached state. An object
// switched off by itself thus stays inactive, with its whole subtree, when its parent becomes
// active.
void SceneObject::UpdateActiveInHierarchy() {
  const bool now = activeSelf && !doomed && (parent ? parent->activeInHierarchy : true);
  if (now == activeInHierarchy) {
    return;
  }
  activeInHierarchy = now;
  auto& loop = Loop();
  // A callback may add or remove behaviours, so the list is walked by index.
  for (std::size_t index = 0; index < behaviours.size(); ++index) {
    auto& behaviour = *behaviours[index];
    if (!behaviour.enabled) {
      continue;
    }
    if (now) {
      // Awaken comes before Enable, and a disabled behaviour gets neither.
      loop.Awaken(behaviour);
      loop.Enable(behaviour);
    } else {
      loop.Disable(behaviour);
    }
  }
  for (std::size_t index = 0; index < children.size(); ++index) {
    children[index]->UpdateActiveInHierarchy();
  }
}

void SceneObject::Adopt(std::unique_ptr<Behaviour> behaviour) {
  // The owner is set and the behaviour stored before any callback, so a callback can already reach
  // its object. The reference stays valid if the list grows, since the list holds pointers.
  behaviour->owner = this;
  auto& added = *behaviour;
  behaviours.push_back(std::move(behaviour));
  if (activeInHierarchy && added.enabled) {
    Loop().Awaken(added);
    Loop().Enable(added);
  }
}

SceneObject* SceneObject::Child(std::string_view childName) const {
  for (const auto& child : children) {
    if (child->name == childName) {
      return child.get();
    }
  }
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view descendantName, Inactive inactive) const {
  SceneObject* found = nullptr;
  for (const auto& child : children) {
    // Each child is visited rather than this object, which keeps its own name out of the search.
    // The visitor returns false on a match to end the walk, and the loop then leaves the remaining
    // children alone.
    child->VisitTree(inactive, [&](const SceneObject& object) {
      if (object.name == descendantName) {
        found = const_cast<SceneObject*>(&object);
      }
      return found == nullptr;
    });
    if (found) {
      break;
    }
  }
  return found;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const auto* object = parent; object; object = object->parent) {
    if (object == &ancestor) {
      return true;
    }
  }
  return false;
}

// Takes the object out of its owning list and hands the ownership to the caller, who must store it
// or the whole subtree is destroyed. The cached active state is left as it was until
// UpdateActiveInHierarchy runs in the new place.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  auto& siblings = parent ? parent->children : scene->roots;
  const auto place =
      std::find_if(siblings.begin(), siblings.end(), [&](const auto& entry) { return entry.get() == this; });
  auto self = std::move(*place);
  siblings.erase(place);
  parent = nullptr;
  return self;
}

// An index past the end appends. The parent must be set before AttachNode, which reads the
// parent's node and the sibling index, and the active state comes last because its callbacks may
// look at the tree.
void SceneObject::Insert(std::unique_ptr<SceneObject> child, std::size_t index) {
  auto& added = *child;
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(std::min(index, children.size())), std::move(child));
  added.parent = this;
  added.SetSceneOfTree(*scene);
  added.AttachNode();
  added.UpdateActiveInHierarchy();
}

void SceneObject::SetSceneOfTree(Scene& newScene) {
  scene = &newScene;
  for (const auto& child : children) {
    child->SetSceneOfTree(newScene);
  }
}

void SceneObject::AttachNode() {
  node->Attach(parent ? parent->node.get() : nullptr, SiblingIndex());
}

SceneObject& SceneObject::CreateChild(std::string childName, std::unique_ptr<SceneNode> childNode) {
  auto child = std::make_unique<SceneObject>(*scene, std::move(childName), std::move(childNode));
  auto& made = *child;
  Insert(std::move(child), children.size());
  return made;
}

void SceneObject::SetParent(SceneObject* newParent, Placement placement) {
  if (newParent == parent) {
    return;
  }
  // A move under itself would leave the object owned by its own subtree, cut off from the scene.
  // The check precedes Detach, so a throw leaves the tree unchanged.
  if (newParent && (newParent == this || newParent->IsDescendantOf(*this))) {
    throw std::logic_error(fmt::format("{} cannot be moved under itself", Path()));
  }
  // Taken before Detach, which clears the parent that this matrix is computed through.
  const auto world = WorldMatrix();
  auto self = Detach();
  if (newParent) {
    newParent->Insert(std::move(self), newParent->children.size());
  } else {
    scene->roots.push_back(std::move(self));
    AttachNode();
    UpdateActiveInHierarchy();
  }
  if (placement == Placement::KeepWorld) {
    // The new local matrix undoes the new parent's. With a parent at x = 10 and an object at world
    // x = 12, neither turned nor scaled, local x becomes 2. Skew and perspective are dropped, as a
    // node holds only position, rotation and scale; if the matrix cannot be decomposed, the local
    // placement stays.
    const auto local = parent ? glm::inverse(parent->WorldMatrix()) * world : world;
    glm::vec3 scale;
    glm::quat rotation;
    glm::vec3 position;
    glm::vec3 skew;
    glm::vec4 perspective;
    if (glm::decompose(local, scale, rotation, position, skew, perspective)) {
      SetLocalPosition(position);
      SetLocalRotation(rotation);
      SetLocalScale(scale);
    }
  }
}

std::size_t SceneObject::SiblingIndex() const {
  const auto& siblings = parent ? parent->children : scene->roots;
  const auto place =
      std::find_if(siblings.begin(), siblings.end(), [&](const auto& entry) { return entry.get() == this; });
  return static_cast<std::size_t>(place - siblings.begin());
}

void SceneObject::SetSiblingIndex(std::size_t index) {
  auto& siblings = parent ? parent->children : scene->roots;
  const auto from = SiblingIndex();
  // The index is the final place, counted with the object still in the list: moving A to 2 in A,
  // B, C gives B, C, A. After the erase, this can equal the shortened list's size, which is a
  // valid place to insert.
  const auto to = std::min(index, siblings.size() - 1);
  if (from == to) {
    return;
  }
  auto self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
  AttachNode();
}

void SceneObject::SetAsLastSibling() {
  SetSiblingIndex((parent ? parent->children : scene->roots).size() - 1);
}

void SceneObject::Destroy() {
  Loop().Doom(*this);
}

glm::mat4 SceneObject::LocalMatrix() const {
  const auto translated = glm::translate(glm::mat4(1), LocalPosition());
  // Applied to a point, this scales first, then turns, then moves.
  return glm::scale(translated * glm::mat4_cast(LocalRotation()), LocalScale());
}

glm::mat4 SceneObject::WorldMatrix() const {
  return parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 SceneObject::WorldPosition() const {
  // Only the parent's matrix is needed, since an object's own turn and scale do not move its
  // origin. The 1 in the fourth component makes the parent's translation count.
  return parent ? glm::vec3(parent->WorldMatrix() * glm::vec4(LocalPosition(), 1)) : LocalPosition();
}

void SceneObject::SetWorldPosition(glm::vec3 value) {
  SetLocalPosition(parent ? glm::vec3(glm::inverse(parent->WorldMatrix()) * glm::vec4(value, 1)) : value);
}

glm::quat SceneObject::WorldRotation() const {
  return parent ? parent->WorldRotation() * LocalRotation() : LocalRotation();
}

void SceneObject::SetWorldRotation(glm::quat value) {
  SetLocalRotation(parent ? glm::inverse(parent->WorldRotation()) * value : value);
}

// Skipping an inactive subtree returns true, so the walk goes on with its siblings; false comes
// only from the visitor and ends the walk at every level.
bool SceneObject::VisitTree(Inactive inactive, const std::function<bool(const SceneObject&)>& visit) const {
  if (inactive == Inactive::Skip && !activeInHierarchy) {
    return true;
  }
  if (!visit(*this)) {
    return false;
  }
  for (std::size_t index = 0; index < children.size(); ++index) {
    if (!children[index]->VisitTree(inactive, visit)) {
      return false;
    }
  }
  return true;
}

std::string SceneObject::Path() const {
  return parent ? parent->Path() + "/" + name : name;
}

void SceneObject::ThrowMissing(const std::string& typeName) const {
  throw std::logic_error(fmt::format("{} has no {}", Path(), typeName));
}

}  // namespace Tavrin
