/*
 * Turns a camera view into left-handed matrices and uses them to take world points to the screen
 * and screen points back to rays. Both ways use the same projection and view product, so they
 * agree as long as view and screen size match.
 */
#include "engine/camera/projection.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Tavrin {

glm::mat4 ViewMatrix(const CameraView& view) {
  const glm::vec3 position = view.Placement.Position;
  const glm::vec3 forward = view.Placement.Rotation * glm::vec3(0, 0, 1);
  const glm::vec3 up = view.Placement.Rotation * glm::vec3(0, 1, 0);
  return glm::lookAtLH(position, position + forward, up);
}

glm::mat4 ProjectionMatrix(const CameraView& view, glm::vec2 screenSize) {
  // A screen without height gets an aspect of 1, which avoids dividing by zero.
  const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
  return glm::perspectiveLH_NO(glm::radians(view.FieldOfView), aspect, view.Near, view.Far);
}

std::optional<glm::vec2> WorldToScreen(const CameraView& view, glm::vec2 screenSize, glm::vec3 point) {
  const glm::vec4 clip = ProjectionMatrix(view, screenSize) * ViewMatrix(view) * glm::vec4(point, 1);
  // Here w is the depth along the camera's forward axis; dividing by a negative one would mirror
  // the point onto the screen.
  if (clip.w <= 0) {
    return std::nullopt;
  }
  const glm::vec2 device = glm::vec2(clip) / clip.w;
  // From -1..1 to pixels: on a screen 1080 high, a device y of 0.5 gives 1.5 * 0.5 * 1080 = 810.
  return (device + 1.0f) * 0.5f * screenSize;
}

Ray ScreenPointToRay(const CameraView& view, glm::vec2 screenSize, glm::vec2 screenPoint) {
  const glm::vec2 device = screenPoint / screenSize * 2.0f - 1.0f;
  const glm::mat4 inverse = glm::inverse(ProjectionMatrix(view, screenSize) * ViewMatrix(view));
  // Depth runs from -1 at the near plane to 1 at the far one, so the ray starts on the near plane
  // and not at the camera's position.
  const glm::vec4 near = inverse * glm::vec4(device, -1, 1);
  const glm::vec4 far = inverse * glm::vec4(device, 1, 1);
  const glm::vec3 from = glm::vec3(near) / near.w;
  const glm::vec3 to = glm::vec3(far) / far.w;
  return {from, glm::normalize(to - from)};
}

CameraView Mix(const CameraView& from, const CameraView& to, float share) {
  return {{glm::mix(from.Placement.Position, to.Placement.Position, share),
           glm::slerp(from.Placement.Rotation, to.Placement.Rotation, share)},
          glm::mix(from.FieldOfView, to.FieldOfView, share),
          glm::mix(from.Near, to.Near, share),
          glm::mix(from.Far, to.Far, share)};
}

}  // namespace Tavrin
