/*
 * Fades and sways one set of glints each frame from a single running clock, with set 1 half a turn
 * behind set 0.
 */
#include "world/environment/water_glints.h"

#include <cmath>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_stage.h"

namespace Tavrin::Lumex {

void WaterGlints::Update() {
  time += Object().Loop().Time().DeltaTime;
  const float phase = time / Seconds * 6.2831853f + (set == 0 ? 0.0f : 3.1415927f);
  // Runs from 0 to 0.9: at 0.65 seconds set 0 stands at 0.9 and set 1 at 0.
  opacity = 0.45f + 0.45f * std::sin(phase);
  Object().SetLocalPosition({std::cos(phase) * Sway, 0, 0});
  if (auto* model = dynamic_cast<ModelNode*>(&Object().Node())) {
    model->SetLook({.Opacity = opacity});
  }
}

}  // namespace Tavrin::Lumex
