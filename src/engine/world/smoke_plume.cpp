#include "engine/world/smoke_plume.h"

#include <algorithm>

#include "engine/mesh/shapes.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"

namespace Tavrin {
namespace {

std::shared_ptr<const Mesh> PuffMesh() {
  static const auto mesh = std::make_shared<const Mesh>(
      MakeShape({.Kind = ShapeKind::Sphere, .Size = glm::vec3(1), .Sides = 7}, RgbFromHex(0xf4f1ea)));
  return mesh;
}

}  // namespace

SmokePlume::~SmokePlume() {
  OnDisable();
}

void SmokePlume::OnDisable() {
  for (Puff& puff : puffs) {
    if (puff.Object) {
      puff.Object->Destroy();
    }
  }
  puffs.clear();
}

void SmokePlume::Emit() {
  SceneObject& made = Object().OwnerScene().CreateObject("Smoke", stage.MakeModel(PuffMesh()));
  made.SetLocalPosition(glm::vec3(Object().WorldMatrix() * glm::vec4(Mark, 1)));
  made.SetLocalScale(glm::vec3(0.5f));
  puffs.push_back({made, 0});
}

void SmokePlume::Update() {
  const float seconds = Time().DeltaTime;
  for (Puff& puff : puffs) {
    puff.Age += seconds;
    if (!puff.Object) {
      continue;
    }
    const float share = std::min(puff.Age / PuffSeconds, 1.0f);
    SceneObject& object = *puff.Object;
    object.SetLocalPosition(object.LocalPosition() +
                            (glm::vec3(0, RiseSpeed * (1 - 0.5f * share), 0) + Wind) * seconds);
    object.SetLocalScale(glm::vec3(0.5f + 2.1f * share));
    if (auto* model = dynamic_cast<ModelNode*>(&object.Node())) {
      model->SetLook({.Opacity = 0.85f * (1 - share)});
    }
    if (puff.Age >= PuffSeconds) {
      object.Destroy();
    }
  }
  std::erase_if(puffs, [&](const Puff& puff) { return !puff.Object || puff.Age >= PuffSeconds; });

  sinceLast += seconds;
  if (Rate > 0 && sinceLast >= 1 / Rate) {
    sinceLast = 0;
    Emit();
  }
}

}  // namespace Tavrin
