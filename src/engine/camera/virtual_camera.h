#pragma once

#include <cstdint>

#include "base/types/ref.h"
#include "engine/camera/projection.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

class IWorldStage;

// A place to film from. The camera brain shows the live one: of those that are active, the one of the highest
// priority, and of equals the one activated last. Its object's rotation turns it; with a follow target it keeps its
// offset from that target, measured in its own axes, and with a look-at target it turns to face it.
class VirtualCamera : public Behaviour {
 public:
  int Priority = 10;
  // Only the brain of the same channel shows this camera, so that a second view films its own scene.
  int Channel = 0;
  Ref<SceneObject> Follow;
  // Right, up and forward of the camera: a negative z stands back from the target.
  glm::vec3 FollowOffset{0};
  Ref<SceneObject> LookAt;
  float FieldOfView = 40;

  CameraView View() const;

  // Which camera became active later, for choosing between equal priorities.
  std::uint64_t ActivationOrder() const { return activationOrder; }

  ~VirtualCamera() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Leave();

  std::uint64_t activationOrder = 0;
  const FrameLoop* registeredIn = nullptr;
};

enum class BlendStyle { Cut, EaseInOut };

struct CameraBlend {
  BlendStyle Style = BlendStyle::EaseInOut;
  float Seconds = 1;
};

// Sits on the camera that draws the world and follows the live virtual camera, blending when that changes. Its
// stage draws from its output.
class CameraBrain : public Behaviour {
 public:
  CameraBlend DefaultBlend;
  int Channel = 0;

  // Where the output goes after each refresh; none for a brain that only computes.
  IWorldStage* Stage = nullptr;

  const CameraView& Output() const { return output; }
  VirtualCamera* LiveCamera() const { return live.Get(); }
  bool IsBlending() const { return blending; }

  // Picks the live camera and moves the output on by that many seconds. The brain does this itself after each
  // frame's updates.
  void Refresh(float seconds);

 protected:
  void LateUpdate() override;

 private:
  VirtualCamera* ChooseLive() const;

  Ref<VirtualCamera> live;
  CameraView output;
  CameraView blendFrom;
  float blendElapsed = 0;
  float blendSeconds = 0;
  bool blending = false;
  bool hasOutput = false;
};

}  // namespace Tavrin
