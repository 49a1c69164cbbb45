// Small helpers that the game's code uses here and there, a frame-rate label for testers, and the components that keep
// an object over the map facing the camera or holding its orientation.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/types/ref.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"

namespace Tavrin::Lumex {

// The index of the highest set bit; -1 for zero and below.
int FlooredLog2(std::int32_t value);

// At most `maximumLength` UTF-16 units of the text, as the vendors count them, without splitting a character.
std::optional<std::string> Truncate(const std::optional<std::string>& text, std::size_t maximumLength);

// The element at the index, or the last when the index is outside the list; stages past the authored ones repeat it.
template <typename T>
const T& GetAtOrLast(const std::vector<T>& list, std::ptrdiff_t index) {
  if (list.empty()) {
    throw std::invalid_argument("The list cannot be null or empty.");
  }
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
    return list[static_cast<std::size_t>(index)];
  }
  return list.back();
}

class SimpleFPSCounter : public Behaviour {
 public:
  static constexpr float ExpSmoothingFactor = 0.9f;
  static constexpr float RefreshFrequency = 0.1f;

  Ref<Label> label;

  float AverageFps() const { return averageFps; }
  // The smoothed rate forgets old frames by itself, so a new count needs nothing reset.
  void ResetCounter() {}

 protected:
  void Update() override;

 private:
  float timeSinceUpdate = 0;
  float averageFps = 1;
};
BOOST_DESCRIBE_STRUCT(SimpleFPSCounter, (), (label))

// The extra turn that a tutorial pointer in the world gives the objects that keep their orientation.
class OnboardingPointerComponent : public Behaviour {
 public:
  glm::quat AdditionalRotation{1, 0, 0, 0};
};
BOOST_DESCRIBE_STRUCT(OnboardingPointerComponent, (), ())

// Keeps a label or sign over the map facing the way the camera looks: after every update of the frame, the object
// takes the world rotation of the camera that draws the world, found when it starts.
class RotateTowardsCameraComponent : public Behaviour {
 protected:
  void Start() override;
  void LateUpdate() override;

  // The camera's rotation, once the camera is known.
  std::optional<glm::quat> CameraRotation() const;

 private:
  Ref<CameraBrain> mainCamera;
};
BOOST_DESCRIBE_STRUCT(RotateTowardsCameraComponent, (), ())

// The same, turned further by the pointer's extra turn, in the object's own frame.
class RotateTowardsCameraOnboardingComponent final : public RotateTowardsCameraComponent {
 public:
  Ref<OnboardingPointerComponent> onboardingPointerComponent;

 protected:
  void LateUpdate() override;
};
BOOST_DESCRIBE_STRUCT(RotateTowardsCameraOnboardingComponent, (), (onboardingPointerComponent))

// Holds the world rotation the object started with, turned by the pointer's extra turn where there is a pointer.
class RotateSimpleOnboardingComponent final : public Behaviour {
 public:
  Ref<OnboardingPointerComponent> onboardingPointerComponent;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  glm::quat initialRotation{1, 0, 0, 0};
};
BOOST_DESCRIBE_STRUCT(RotateSimpleOnboardingComponent, (), (onboardingPointerComponent))

}  // namespace Tavrin::Lumex
