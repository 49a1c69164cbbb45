// What a scene object asks of the thing that draws it: an interface item or a 3D node of the backend, or nothing at
// all. The base keeps its placement in memory, which is all an object without a look needs; backends override it.
//
// Placement is in the game's axes: y up. A 2D object's position is its centre, relative to its parent's centre; at the
// top of the interface it is measured from the bottom left of the canvas.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Tavrin {

class SceneNode {
 public:
  SceneNode() = default;
  SceneNode(const SceneNode&) = delete;
  SceneNode& operator=(const SceneNode&) = delete;
  virtual ~SceneNode() = default;

  virtual glm::vec3 LocalPosition() const { return position; }
  virtual void SetLocalPosition(glm::vec3 value) { position = value; }
  virtual glm::quat LocalRotation() const { return rotation; }
  virtual void SetLocalRotation(glm::quat value) { rotation = value; }
  virtual glm::vec3 LocalScale() const { return scale; }
  virtual void SetLocalScale(glm::vec3 value) { scale = value; }

  // Whether the object is active itself; the backend hides its children with it.
  virtual void SetShown(bool) {}

  // The object moved under another parent (null: to the top of its scene), at the given place among its siblings.
  virtual void Attach(SceneNode* /*parent*/, std::size_t /*index*/) {}

 private:
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
};

}  // namespace Tavrin
