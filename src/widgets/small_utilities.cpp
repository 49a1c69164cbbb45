/*
 * Number and text helpers, followed by components that run by the frame. The rotation components
 * read their source in Start and write the object's world rotation in LateUpdate, replacing
 * whatever was set earlier in the frame.
 */
#include "widgets/small_utilities.h"

#include <bit>

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"

namespace Tavrin::Lumex {

int FlooredLog2(std::int32_t value) {
  if (value <= 0) {
    return -1;
  }
  // For 10, binary 1010, the width is 4 and the result 3. Negative values have to be gone by here,
  // as the cast would turn them into numbers with the top bit set.
  return std::bit_width(static_cast<std::uint32_t>(value)) - 1;
}

std::optional<std::string> Truncate(const std::optional<std::string>& text, std::size_t maximumLength) {
  if (!text) {
    return std::nullopt;
  }
  std::size_t units = 0;
  std::size_t index = 0;
  while (index < text->size()) {
    const auto lead = static_cast<unsigned char>((*text)[index]);
    // The lead byte of a UTF-8 character tells its length. With a limit of 3, "aé😀" keeps "aé":
    // two units are used, and the emoji's two would make four.
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A character past the basic plane takes two UTF-16 units.
    const std::size_t width = bytes == 4 ? 2 : 1;
    if (units + width > maximumLength) {
      return text->substr(0, index);
    }
    units += width;
    index += bytes;
  }
  return text;
}

void SimpleFPSCounter::Update() {
  const auto& time = Time();
  if (time.UnscaledDeltaTime > 0) {
    // From an average of 1, a frame of 0.02 s gives 0.9 + 0.1 / 0.02 = 5.9, so the count climbs to
    // the real rate over many frames. A frame of zero length is left out, as it would divide by
    // zero.
    averageFps = averageFps * ExpSmoothingFactor + (1 - ExpSmoothingFactor) / time.UnscaledDeltaTime;
  }
  if (timeSinceUpdate < RefreshFrequency) {
    timeSinceUpdate += time.DeltaTime;
    return;
  }
  timeSinceUpdate = 0;
  if (auto* shown = label.Get()) {
    shown->SetText(fmt::format("{:.2f}", averageFps));
  }
}

void RotateTowardsCameraComponent::Start() {
  const auto cameras = Loop().FindAll<CameraBrain>();
  if (!cameras.empty()) {
    mainCamera = Ref<CameraBrain>(*cameras.front());
  }
}

std::optional<glm::quat> RotateTowardsCameraComponent::CameraRotation() const {
  if (const CameraBrain* camera = mainCamera.Get()) {
    return camera->Output().Placement.Rotation;
  }
  return std::nullopt;
}

void RotateTowardsCameraComponent::LateUpdate() {
  if (const auto rotation = CameraRotation()) {
    Object().SetWorldRotation(*rotation);
  }
}

void RotateTowardsCameraOnboardingComponent::LateUpdate() {
  const auto rotation = CameraRotation();
  if (!rotation) {
    return;
  }
  const OnboardingPointerComponent* pointer = onboardingPointerComponent.Get();
  // The extra turn is the right-hand factor, so it applies about the object's own axes; swapped,
  // it would turn about the world's.
  Object().SetWorldRotation(pointer ? *rotation * pointer->AdditionalRotation : *rotation);
}

void RotateSimpleOnboardingComponent::Start() {
  initialRotation = Object().WorldRotation();
}

void RotateSimpleOnboardingComponent::LateUpdate() {
  const OnboardingPointerComponent* pointer = onboardingPointerComponent.Get();
  // Built from the stored start rotation and not the current one, or the extra turn would add up
  // frame after frame.
  Object().SetWorldRotation(pointer ? initialRotation * pointer->AdditionalRotation : initialRotation);
}

}  // namespace Tavrin::Lumex
