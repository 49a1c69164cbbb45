#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/world/shapes_3d.h"

namespace Tavrin {

class FrameLoop;

enum class ColliderShape { Box, Sphere };

// A solid shape on a scene object, placed, turned and scaled with it: what taps hit, and what trigger volumes feel.
// A trigger is passed through by rays and instead tells, once each frame's updates are done, when another collider
// has come into it or gone out of it.
class Collider : public Behaviour {
 public:
  ColliderShape Shape = ColliderShape::Box;
  // In the object's own axes.
  glm::vec3 Centre{0};
  glm::vec3 Size{1};
  float Radius = 0.5f;
  bool IsTrigger = false;

  Event<Collider&> Entered;
  Event<Collider&> Exited;

  ~Collider() override;

  std::variant<OrientedBox, Sphere> WorldShape() const;
  std::optional<float> RayDistance(const Ray& ray) const;
  bool Overlaps(const Collider& other) const;

  // The colliders that are inside this trigger now.
  std::vector<Collider*> Inside() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Leave();

  const FrameLoop* registeredIn = nullptr;
  std::vector<Ref<Collider>> inside;
};

struct RayHit {
  Collider* Hit = nullptr;
  float Distance = 0;
  glm::vec3 Point{0};
};

// The nearest collider along the ray within that distance, triggers left out.
std::optional<RayHit> Raycast(const FrameLoop& loop, const Ray& ray, float maxDistance = 1e6f);

// The active colliders of a frame loop.
const std::vector<Collider*>& CollidersOf(const FrameLoop& loop);

}  // namespace Tavrin
