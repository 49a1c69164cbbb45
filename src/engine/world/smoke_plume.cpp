/*
 * Keeps a list of puffs in world space and hands them to one instanced model after each update.
 * Update makes the model when there is none, ages and moves the puffs, drops the old ones, perhaps
 * emits one, then draws. Disabling or destroying the plume removes the model and its puffs
 * together.
 */
#include "engine/world/smoke_plume.h"

#include <algorithm>

#include "engine/mesh/shapes.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"

namespace Tavrin {
namespace {

std::shared_ptr<const Mesh> PuffMesh() {
  // Built at the first call and shared by every plume.
  static const auto mesh = std::make_shared<const Mesh>(
      MakeShape({.Kind = ShapeKind::Sphere, .Size = glm::vec3(1), .Sides = 7}, RgbFromHex(0xf4f1ea)));
  return mesh;
}

}  // namespace

SmokePlume::~SmokePlume() {
  OnDisable();
}

void SmokePlume::OnDisable() {
  // The cloud is not a child of the plume's object, so it has to be destroyed by hand.
  if (cloud) {
    cloud->Destroy();
  }
  cloudNode = nullptr;
  puffs.clear();
}

void SmokePlume::Emit() {
  puffs.push_back({glm::vec3(Object().WorldMatrix() * glm::vec4(Mark, 1)), 0});
}

void SmokePlume::Update() {
  // The model is made with the plume rather than with its first puff, so that the stage readies it with the rest of
  // the world.
  if (!cloud) {
    auto node = stage.MakeInstancedModel(PuffMesh());
    // Taken before the node is moved into the new object, which owns it from then on.
    cloudNode = node.get();
    cloud = Object().OwnerScene().CreateObject("Smoke", std::move(node));
  }
  const float seconds = Time().DeltaTime;
  for (Puff& puff : puffs) {
    puff.Age += seconds;
    const float share = std::min(puff.Age / PuffSeconds, 1.0f);
    // The rise slows to half of RiseSpeed by the end of a puff's life, while the wind stays
    // constant.
    puff.Position += (glm::vec3(0, RiseSpeed * (1 - 0.5f * share), 0) + Wind) * seconds;
  }
  std::erase_if(puffs, [&](const Puff& puff) { return puff.Age >= PuffSeconds; });

  sinceLast += seconds;
  // A rate of 4 emits every 0.25 seconds, at most one puff a frame; a rate of 0 emits none and
  // lets the old ones fade.
  if (Rate > 0 && sinceLast >= 1 / Rate) {
    sinceLast = 0;
    Emit();
  }
  Draw();
}

void SmokePlume::Draw() {
  if (!cloud || cloudNode == nullptr) {
    return;
  }
  std::vector<ModelInstance> shown;
  shown.reserve(puffs.size());
  for (const Puff& puff : puffs) {
    const float share = std::min(puff.Age / PuffSeconds, 1.0f);
    // Halfway through its life a puff has scale 1.55 and opacity 0.425.
    shown.push_back({.Position = puff.Position, .Scale = 0.5f + 2.1f * share, .Opacity = 0.85f * (1 - share)});
  }
  cloudNode->SetInstances(std::move(shown));
}

}  // namespace Tavrin
