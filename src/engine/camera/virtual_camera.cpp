/*
 * Picks one camera among those registered with the frame loop and turns its view into the brain's
 * output, eased over time when the pick changes. Cameras register on enabling and leave on
 * disabling or destruction; the brain searches them at each refresh and then passes the output to
 * its stage.
 */
#include "engine/camera/virtual_camera.h"

#include <algorithm>

#include "engine/scene/frame_loop.h"
#include "engine/world/loop_registry.h"
#include "engine/world/world_stage.h"

namespace Tavrin {

CameraView VirtualCamera::View() const {
  CameraView view;
  view.FieldOfView = FieldOfView;
  view.Placement.Rotation = Object().WorldRotation();
  // The offset turns with the object's own rotation, before the look-at step below replaces it, so
  // looking at a target never shifts the camera.
  view.Placement.Position =
      Follow ? Follow->WorldPosition() + view.Placement.Rotation * FollowOffset : Object().WorldPosition();
  if (LookAt) {
    const glm::vec3 towards = LookAt->WorldPosition() - view.Placement.Position;
    // A target at the camera's own position gives no direction to face, so the rotation stays.
    if (glm::length(towards) > 1e-4f) {
      view.Placement.Rotation = Pose::Facing(view.Placement.Position, towards).Rotation;
    }
  }
  return view;
}

VirtualCamera::~VirtualCamera() {
  Leave();
}

void VirtualCamera::OnEnable() {
  static std::uint64_t activations = 0;
  activationOrder = ++activations;
  registeredIn = &Loop();
  LoopRegistry<VirtualCamera>::Enter(*registeredIn, *this);
}

void VirtualCamera::OnDisable() {
  Leave();
}

void VirtualCamera::Leave() {
  // Runs from both OnDisable and the destructor; clearing the loop makes the second call do
  // nothing.
  if (registeredIn) {
    LoopRegistry<VirtualCamera>::Leave(*registeredIn, *this);
    registeredIn = nullptr;
  }
}

void CameraBrain::LateUpdate() {
  Refresh(Time().DeltaTime);
  if (Stage && live) {
    Stage->SetCamera(output);
  }
}

VirtualCamera* CameraBrain::ChooseLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : LoopRegistry<VirtualCamera>::Of(Loop())) {
    if (camera->Channel != Channel) {
      continue;
    }
    if (!best || camera->Priority > best->Priority ||
        (camera->Priority == best->Priority && camera->ActivationOrder() > best->ActivationOrder())) {
      best = camera;
    }
  }
  return best;
}

void CameraBrain::Refresh(float seconds) {
  VirtualCamera* chosen = ChooseLive();
  if (!chosen) {
    // The last output is kept, so a camera that appears later blends from it.
    live = nullptr;
    return;
  }
  if (chosen != live.Get()) {
    live = chosen;
    blending = hasOutput && DefaultBlend.Style == BlendStyle::EaseInOut && DefaultBlend.Seconds > 0;
    // Starting from the current output, even halfway through another blend, avoids a jump. The
    // very first camera has nothing to blend from and cuts.
    blendFrom = output;
    blendElapsed = 0;
    blendSeconds = DefaultBlend.Seconds;
  }

  const CameraView target = chosen->View();
  hasOutput = true;
  if (!blending) {
    output = target;
    return;
  }
  blendElapsed += seconds;
  const float share = std::clamp(blendElapsed / blendSeconds, 0.0f, 1.0f);
  // Eases in and out: a share of 0.25 becomes 0.0625 * 2.5 = 0.156. The target is read anew each
  // time, so the blend ends on a camera that moves.
  output = Mix(blendFrom, target, share * share * (3 - 2 * share));
  blending = share < 1;
}

}  // namespace Tavrin
