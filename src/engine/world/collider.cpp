/*
 * Answers which colliders overlap, which one a ray meets first, and what has entered or left a
 * trigger. Enabling a collider puts it in its loop's registry and disabling or destroying it takes
 * it out; both Raycast and the triggers' LateUpdate walk that list. World shapes are worked out
 * afresh from the object's matrix at every query, so nothing has to be told when an object moves.
 */
#include "engine/world/collider.h"

#include <algorithm>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/loop_registry.h"

namespace Tavrin {
namespace {

// A sphere round the shape, to pass over pairs that are far apart cheaply.
Sphere Enclosing(const std::variant<OrientedBox, Sphere>& shape) {
  if (const auto* box = std::get_if<OrientedBox>(&shape)) {
    // Half the box's diagonal reaches its corners: a half size of (1, 2, 2) gives a radius of 3.
    return {box->Centre, glm::length(box->HalfSize)};
  }
  return std::get<Sphere>(shape);
}

}  // namespace

// This is the registry's own list, not a copy: enabling or disabling a collider while walking it
// changes it underfoot.
const std::vector<Collider*>& CollidersOf(const FrameLoop& loop) {
  return LoopRegistry<Collider>::Of(loop);
}

Collider::~Collider() {
  Leave();
}

void Collider::OnEnable() {
  // The loop is remembered so that Leave takes the collider out of the same list it entered.
  registeredIn = &Loop();
  LoopRegistry<Collider>::Enter(*registeredIn, *this);
}

void Collider::OnDisable() {
  Leave();
  // No Exited is raised here. After enabling again, whatever still overlaps counts as newly come
  // and raises Entered.
  inside.clear();
}

void Collider::Leave() {
  // The destructor may follow OnDisable, so a second call must do nothing.
  if (!registeredIn) {
    return;
  }
  LoopRegistry<Collider>::Leave(*registeredIn, *this);
  registeredIn = nullptr;
}

std::variant<OrientedBox, Sphere> Collider::WorldShape() const {
  const glm::mat4 world = Object().WorldMatrix();
  // The lengths of the matrix's columns are the scale along each axis, whatever the rotation.
  const glm::vec3 scale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                        glm::length(glm::vec3(world[2])));
  const glm::vec3 centre = world * glm::vec4(Centre, 1);
  if (Shape == ColliderShape::Sphere) {
    // A sphere stays round under uneven scale by taking the largest: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    return Sphere{centre, Radius * std::max({scale.x, scale.y, scale.z})};
  }
  return OrientedBox{centre, Size * 0.5f * scale, Object().WorldRotation()};
}

std::optional<float> Collider::RayDistance(const Ray& ray) const {
  return std::visit([&](const auto& shape) { return Tavrin::RayDistance(ray, shape); }, WorldShape());
}

bool Collider::Overlaps(const Collider& other) const {
  const auto mine = WorldShape();
  const auto theirs = other.WorldShape();
  if (!Overlap(Enclosing(mine), Enclosing(theirs))) {
    return false;
  }
  return std::visit(
      [](const auto& one, const auto& another) {
        using One = std::decay_t<decltype(one)>;
        using Another = std::decay_t<decltype(another)>;
        // The mixed test takes the sphere first, so a box against a sphere is turned round; the
        // answer is the same either way.
        if constexpr (std::is_same_v<One, OrientedBox> && std::is_same_v<Another, Sphere>) {
          return Overlap(another, one);
        } else {
          return Overlap(one, another);
        }
      },
      mine, theirs);
}

std::vector<Collider*> Collider::Inside() const {
  std::vector<Collider*> colliders;
  for (const auto& each : inside) {
    if (each) {
      colliders.push_back(each.Get());
    }
  }
  return colliders;
}

void Collider::LateUpdate() {
  if (!IsTrigger) {
    return;
  }
  std::vector<Ref<Collider>> now;
  for (Collider* other : CollidersOf(Loop())) {
    if (other != this && !other->IsTrigger && Overlaps(*other)) {
      now.emplace_back(other);
    }
  }

  // Handlers may change the scene, so the lists are settled before anyone is told.
  std::vector<Ref<Collider>> left;
  for (const auto& each : inside) {
    // A disabled collider is missing from the registry and so counts as left; one whose reference
    // is already empty is dropped without an event.
    if (each && std::ranges::find(now, each) == now.end()) {
      left.push_back(each);
    }
  }
  std::vector<Ref<Collider>> came;
  for (const auto& each : now) {
    if (std::ranges::find(inside, each) == inside.end()) {
      came.push_back(each);
    }
  }
  inside = std::move(now);

  // A handler may destroy this trigger or a collider still waiting in the lists, so both are
  // checked again before each event.
  const LifetimeWatch alive = Watch();
  for (const auto& each : left) {
    if (each && alive.IsAlive()) {
      Exited.Raise(*each);
    }
  }
  for (const auto& each : came) {
    if (each && alive.IsAlive()) {
      Entered.Raise(*each);
    }
  }
}

std::optional<RayHit> Raycast(const FrameLoop& loop, const Ray& ray, float maxDistance) {
  std::optional<RayHit> nearest;
  for (Collider* collider : CollidersOf(loop)) {
    if (collider->IsTrigger) {
      continue;
    }
    const auto distance = collider->RayDistance(ray);
    // At equal distances the collider registered earlier wins, as the comparison is strict.
    if (distance && *distance <= maxDistance && (!nearest || *distance < nearest->Distance)) {
      nearest = RayHit{collider, *distance, ray.At(*distance)};
    }
  }
  return nearest;
}

}  // namespace Tavrin
