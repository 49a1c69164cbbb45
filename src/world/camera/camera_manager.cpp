#include "world/camera/camera_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "base/strings.h"
#include "engine/camera/projection.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"

namespace Tavrin::Lumex {
namespace {

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

AnimationCurve ProportionalZoomCurve(float minZZoom, float maxZZoom, float share) {
  const float zoomedIn = share * std::abs(maxZZoom);
  const float zoomedOut = share * std::abs(minZZoom);
  const float slope = zoomedOut - zoomedIn;
  return AnimationCurve({Keyframe{.Time = 0, .Value = zoomedIn, .InTangent = slope, .OutTangent = slope},
                         Keyframe{.Time = 1, .Value = zoomedOut, .InTangent = slope, .OutTangent = slope}});
}

void CameraManager::Awake() {
  movementState = CameraMovementStates::Smooth;
}

// The zoom starts where the opening view put it, else at the zoomed-out end that the map set once the manager was
// made.
void CameraManager::Start() {
  clampedZoom = openingZoom.value_or(MinZZoom);
}

CameraView CameraManager::ViewAt(const VirtualCamera& camera, glm::vec3 target, float zoom) const {
  const float ratio = MinZZoom == MaxZZoom ? 0 : Clamp01((zoom - MinZZoom) / (MaxZZoom - MinZZoom));
  const float pitch = RotationMin + (RotationMax - RotationMin) * ratio;
  const float yaw = glm::eulerAngles(camera.Object().LocalRotation()).y;
  CameraView view;
  view.FieldOfView = camera.FieldOfView;
  view.Placement.Rotation = glm::quat(glm::vec3(glm::radians(pitch), yaw, 0));
  const glm::vec3 offset{camera.FollowOffset.x, camera.FollowOffset.y, zoom};
  view.Placement.Position = target + view.Placement.Rotation * offset;
  return view;
}

void CameraManager::FrameGround(const std::vector<glm::vec2>& points, const ScreenMargins& covered) {
  VirtualCameraRegisterer* camera = CurrentVirtualCamera();
  if (points.empty() || !ScreenSize || camera == nullptr) {
    return;
  }
  const glm::vec2 screen = ScreenSize();
  const glm::vec2 low{covered.Left, covered.Bottom};
  const glm::vec2 high{screen.x - covered.Right, screen.y - covered.Top};
  if (low.x >= high.x || low.y >= high.y) {
    return;
  }
  glm::vec2 middle{0};
  for (const glm::vec2 point : points) {
    middle += point / static_cast<float>(points.size());
  }
  const auto groundUnder = [&screen](const CameraView& view, glm::vec2 point) -> std::optional<glm::vec3> {
    const Ray ray = ScreenPointToRay(view, screen, point);
    if (ray.Direction.y > -1e-3f) {
      return std::nullopt;
    }
    return ray.At(-ray.Origin.y / ray.Direction.y);
  };
  // From the nearest zoom outwards, the first at which the points, centred in the open part, fit in it.
  constexpr int Steps = 48;
  glm::vec3 place{middle.x, 0, middle.y};
  float zoom = MinZZoom;
  for (int step = 0; step <= Steps; ++step) {
    zoom = MaxZZoom + (MinZZoom - MaxZZoom) * static_cast<float>(step) / Steps;
    place = {middle.x, 0, middle.y};
    bool fits = false;
    // The screen is not linear in the ground: a few moves bring the points' middle to the open part's.
    for (int pass = 0; pass < 4; ++pass) {
      const CameraView view = ViewAt(*camera->Camera, place, zoom);
      glm::vec2 shownLow{std::numeric_limits<float>::max()};
      glm::vec2 shownHigh{std::numeric_limits<float>::lowest()};
      bool shown = true;
      for (const glm::vec2 point : points) {
        const auto at = WorldToScreen(view, screen, {point.x, 0, point.y});
        if (!at) {
          shown = false;
          break;
        }
        shownLow = glm::min(shownLow, *at);
        shownHigh = glm::max(shownHigh, *at);
      }
      const auto from = groundUnder(view, (shownLow + shownHigh) / 2.0f);
      const auto to = groundUnder(view, (low + high) / 2.0f);
      if (!shown || !from || !to) {
        break;
      }
      fits =
          shownLow.x >= low.x - 1 && shownLow.y >= low.y - 1 && shownHigh.x <= high.x + 1 && shownHigh.y <= high.y + 1;
      if (fits) {
        break;
      }
      place += glm::vec3(from->x - to->x, 0, from->z - to->z);
    }
    if (fits) {
      break;
    }
  }
  targetPosition = place;
  clampedZoom = zoom;
  openingZoom = zoom;
  camera->Camera->FollowOffset.z = zoom;
  if (SceneObject* follow = camera->Camera->Follow.Get()) {
    follow->SetWorldPosition(place);
  }
}

void CameraManager::InitializeData(const CameraSettingsDefinition& settings, CameraManagerData data) {
  cameraSmoothness = settings.Smoothness;
  targetPosition = TranslateToVector3(settings.StartingPosition);
  targetRotation = glm::quat(1, 0, 0, 0);
  returnView.reset();
  openingZoom.reset();
  focused = nullptr;
  Bounds.InitializeCustomData(std::move(data));
  SetUpVirtualCameras();
  wasInitialized = true;
}

// Every scene camera starts switched off and the first of them films; a list with a camera or key missing is
// reported and left as it stands, and the first frame then takes the first camera of the list.
void CameraManager::SetUpVirtualCameras() {
  hasCurrent = false;
  if (SceneVirtualCameras.empty()) {
    log.Error("Need to add at least 1 Virtual Camera to the Camera Manager");
    return;
  }
  for (std::size_t index = 0; index < SceneVirtualCameras.size(); ++index) {
    VirtualCameraRegisterer& registerer = SceneVirtualCameras[index];
    if (!registerer.Camera) {
      log.Error(fmt::format("Please set the VirtualCamera reference of scene camera {} ({}) of {}", index,
                            registerer.VirtualCameraKey, Object().Name()));
      return;
    }
    if (IsBlank(registerer.VirtualCameraKey)) {
      log.Error(registerer.Camera->Object().Name() + "'s VirtualCameraKey is either null or empty");
      return;
    }
    registerer.Camera->Object().SetActive(false);
  }
  current = 0;
  hasCurrent = true;
  SceneVirtualCameras.front().Camera->Object().SetActive(true);
}

VirtualCameraRegisterer* CameraManager::CurrentVirtualCamera() {
  if (!hasCurrent || current >= SceneVirtualCameras.size() || !SceneVirtualCameras[current].Camera) {
    return nullptr;
  }
  return &SceneVirtualCameras[current];
}

void CameraManager::SyncPositions() {
  VirtualCameraRegisterer* camera = CurrentVirtualCamera();
  if (SceneObject* follow = camera ? camera->Camera->Follow.Get() : nullptr) {
    targetPosition = follow->WorldPosition();
  }
}

void CameraManager::KeepViewToReturnTo() {
  if (returnView) {
    return;
  }
  VirtualCameraRegisterer* scene = CurrentVirtualCamera();
  SceneObject* follow = scene ? scene->Camera->Follow.Get() : nullptr;
  // What is on screen, not where a glide was still heading.
  returnView = ReturnView{.Position = follow ? follow->WorldPosition() : targetPosition, .Zoom = clampedZoom};
}

void CameraManager::OnboardingCameraMoveToTarget(std::optional<glm::vec3> point, float seconds,
                                                 std::optional<float> zoomRatio) {
  OnboardingMove made{.Seconds = std::max(seconds, 1e-3f), .Left = std::max(seconds, 1e-3f)};
  if (point) {
    made.Place = std::pair(targetPosition, glm::vec3(point->x, targetPosition.y, point->z));
  }
  if (zoomRatio) {
    made.Zoom = std::pair(clampedZoom, MinZZoom + Clamp01(*zoomRatio) * (MaxZZoom - MinZZoom));
  }
  movementState = CameraMovementStates::Smooth;
  onboardingMove = made;
}

void CameraManager::StepOnboardingMove(float seconds) {
  if (!onboardingMove) {
    return;
  }
  OnboardingMove& move = *onboardingMove;
  move.Left -= seconds;
  const float elapsed = Clamp01((move.Seconds - move.Left) / move.Seconds);
  const float eased = elapsed * elapsed * (3 - 2 * elapsed);
  if (move.Place) {
    targetPosition = glm::mix(move.Place->first, move.Place->second, eased);
  }
  if (move.Zoom) {
    clampedZoom = move.Zoom->first + (move.Zoom->second - move.Zoom->first) * eased;
  }
  if (move.Left <= 0) {
    onboardingMove.reset();
  }
}

void CameraManager::TurnToDestination(glm::vec3 point) {
  KeepViewToReturnTo();
  targetPosition = point;
}

void CameraManager::SetCameraTarget(VirtualCamera* target) {
  if (target == nullptr) {
    return;
  }
  KeepViewToReturnTo();
  if (VirtualCamera* previous = focused.Get(); previous != nullptr && previous != target) {
    previous->Object().SetActive(false);
  }
  focused = *target;
  target->Object().SetActive(true);
  if (VirtualCameraRegisterer* scene = CurrentVirtualCamera()) {
    scene->Camera->Object().SetActive(false);
  }
  SyncPositions();
  movementState = CameraMovementStates::Smooth;
}

void CameraManager::ResetCameraTarget() {
  VirtualCameraRegisterer* scene = CurrentVirtualCamera();
  SceneObject* follow = scene ? scene->Camera->Follow.Get() : nullptr;
  VirtualCamera* target = focused.Get();
  if (target != nullptr) {
    target->Object().SetActive(false);
    focused = nullptr;
  }
  if (const std::optional<ReturnView> view = std::exchange(returnView, std::nullopt)) {
    targetPosition = view->Position;
    clampedZoom = view->Zoom;
    // Switched off behind the destination's camera, the scene camera stands at once where it is to look, so that
    // the brain's blend runs straight from the destination to that view. A scene camera in sight glides there.
    if (target != nullptr && follow != nullptr) {
      follow->SetWorldPosition(targetPosition);
      scene->Camera->FollowOffset.z = clampedZoom;
    }
  }
  if (scene) {
    scene->Camera->Object().SetActive(true);
  }
}

void CameraManager::EnableFppCamera(bool enable) {
  fppCameraEnabled = enable;
  PlaceCloseUpCamera();
}

void CameraManager::PlaceCloseUpCamera() {
  VirtualCamera* closeUp = CloseUpCamera.Get();
  if (closeUp == nullptr) {
    return;
  }
  SceneObject* tracked = trackingTarget.Get();
  const bool riding = fppCameraEnabled && tracked != nullptr;
  if (closeUp->Object().ActiveSelf() != riding) {
    closeUp->Object().SetActive(riding);
  }
  if (!riding) {
    return;
  }
  // Only the target's heading turns the camera, so that a train on a slope does not tip the horizon.
  const glm::vec3 forward = tracked->WorldRotation() * glm::vec3(0, 0, 1);
  const float heading = std::atan2(forward.x, forward.z);
  const glm::quat yaw = glm::angleAxis(heading, glm::vec3(0, 1, 0));
  const glm::vec3 looked = tracked->WorldPosition() + glm::vec3(0, CloseUpLookHeight, 0);
  glm::vec3 place = tracked->WorldPosition() + yaw * CloseUpOffset;
  // Over a roof rather than inside it: the camera rises above any solid box it would stand in.
  constexpr float Clearance = 1.5f;
  for (const Collider* collider : CollidersOf(Loop())) {
    if (collider->IsTrigger || collider->Shape != ColliderShape::Box) {
      continue;
    }
    const auto box = std::get<OrientedBox>(collider->WorldShape());
    const glm::vec3 inside = glm::inverse(box.Rotation) * (place - box.Centre);
    if (glm::all(glm::lessThanEqual(glm::abs(inside), glm::abs(box.HalfSize)))) {
      place.y = std::max(place.y, box.Centre.y + std::abs(box.HalfSize.y) + Clearance);
    }
  }
  const glm::vec3 towards = looked - place;
  const float pitch = std::atan2(-towards.y, std::max(glm::length(glm::vec2(towards.x, towards.z)), 1e-3f));
  closeUp->Object().SetWorldPosition(place);
  closeUp->Object().SetWorldRotation(yaw * glm::angleAxis(pitch, glm::vec3(1, 0, 0)));
}

void CameraManager::OnDestroy() {
  HoldSmoothMode(false);
}

void CameraManager::HoldSmoothMode(bool hold) {
  if (hold == smoothModeHeld) {
    return;
  }
  smoothModeHeld = hold;
  if (!Framerate) {
    return;
  }
  if (hold) {
    Framerate->RequestSmoothMode(this);
  } else {
    Framerate->ReleaseSmoothMode(this);
  }
}

void CameraManager::SetTrackingTarget(SceneObject& target) {
  trackingTarget = target;
  targetPosition = target.WorldPosition();
  targetRotation = target.WorldRotation();
  movementState = CameraMovementStates::Tracking;
  // A train followed across the map moves every frame: the rate goes up for as long as the camera rides with it.
  HoldSmoothMode(true);
}

void CameraManager::RemoveTrackingTarget() {
  trackingTarget = nullptr;
  movementState = CameraMovementStates::Smooth;
  HoldSmoothMode(false);
  PlaceCloseUpCamera();
}

void CameraManager::OnDrag(glm::vec2 delta) {
  if (movementState == CameraMovementStates::Tracking) {
    trackingOffset += delta;
  }
}

void CameraManager::OnDragEnd() {
  if (movementState != CameraMovementStates::Tracking) {
    return;
  }
  if (glm::dot(trackingOffset, trackingOffset) > TrackingCancelThreshold) {
    movementState = CameraMovementStates::Smooth;
    HoldSmoothMode(false);
  }
  trackingOffset = glm::vec2(0);
}

void CameraManager::AddToZoom(float difference) {
  // The curve is read where the distance is heading, as the steps are added there.
  const float heading = MinZZoom == MaxZZoom ? 0 : (clampedZoom - MaxZZoom) / (MinZZoom - MaxZZoom);
  const float wanted = ZoomCurve.Evaluate(heading) * ZoomSmoothness * difference + clampedZoom;
  clampedZoom = std::clamp(wanted, std::min(MinZZoom, MaxZZoom), std::max(MinZZoom, MaxZZoom));
}

float CameraManager::NormalizedZoom() const {
  if (MinZZoom == MaxZZoom) {
    return 0;
  }
  const auto* camera =
      hasCurrent && current < SceneVirtualCameras.size() ? SceneVirtualCameras[current].Camera.Get() : nullptr;
  const float zoom = camera ? camera->FollowOffset.z : clampedZoom;
  return (zoom - MaxZZoom) / (MinZZoom - MaxZZoom);
}

void CameraManager::LateUpdate() {
  if (!wasInitialized) {
    return;
  }
  const float seconds = Time().DeltaTime;
  if (!hasCurrent && !SceneVirtualCameras.empty()) {
    current = 0;
    hasCurrent = true;
  }
  const VirtualCameraRegisterer* camera = CurrentVirtualCamera();
  const CameraFrame frame{.VirtualCameraKey = camera ? std::string_view(camera->VirtualCameraKey) : std::string_view(),
                          .IsFocusedOnTarget = IsCameraFocusedOnTarget(),
                          .FppCameraEnabled = fppCameraEnabled,
                          .ZoomRatio = zoomRatio};
  StepOnboardingMove(seconds);
  Bounds.RunHandlers(targetPosition, frame);
  if (!IsCameraFocusedOnTarget() && !fppCameraEnabled && movementState == CameraMovementStates::Smooth) {
    KeepViewOnLand();
  }
  MoveCamera(seconds);
  Zoom(seconds);
  Rotate();
  PlaceCloseUpCamera();
}

// The view the camera will have once it stands at the target, zoomed as wanted, is what must stay on the land: the
// camera eases its place and its distance at one rate, so on its way it sees no further out than at either end.
void CameraManager::KeepViewOnLand() {
  VirtualCameraRegisterer* camera = CurrentVirtualCamera();
  if (!Land || !ScreenSize || camera == nullptr) {
    return;
  }
  const glm::vec2 screen = ScreenSize();
  if (screen.x < 1 || screen.y < 1) {
    return;
  }
  const CameraView view = ViewAt(*camera->Camera, targetPosition, clampedZoom);

  // How far the ground under each corner of the screen lies from the target, on each axis.
  glm::vec2 low{0};
  glm::vec2 high{0};
  for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(screen.x, 0), glm::vec2(0, screen.y), screen}) {
    const Ray ray = ScreenPointToRay(view, screen, corner);
    if (ray.Direction.y > -1e-3f) {
      // A corner over the horizon sees past any land; nothing can hold that view.
      return;
    }
    const glm::vec3 ground = ray.At(-ray.Origin.y / ray.Direction.y);
    const glm::vec2 reach{ground.x - targetPosition.x, ground.z - targetPosition.z};
    low = glm::min(low, reach);
    high = glm::max(high, reach);
  }
  // Where the target may stand; a land narrower than the view keeps the view at its middle.
  const glm::vec2 lowest = Land->Min - low;
  const glm::vec2 highest = Land->Max - high;
  const auto hold = [](float value, float lowestValue, float highestValue) {
    return lowestValue <= highestValue ? std::clamp(value, lowestValue, highestValue)
                                       : (lowestValue + highestValue) / 2;
  };
  targetPosition.x = hold(targetPosition.x, lowest.x, highest.x);
  targetPosition.z = hold(targetPosition.z, lowest.y, highest.y);
}

void CameraManager::MoveCamera(float seconds) {
  VirtualCameraRegisterer* camera = CurrentVirtualCamera();
  SceneObject* follow = camera ? camera->Camera->Follow.Get() : nullptr;
  if (!follow) {
    return;
  }
  const float share = Clamp01(cameraSmoothness * seconds);
  const auto ease = [&] {
    const glm::vec3 position = follow->WorldPosition();
    follow->SetWorldPosition(position + (targetPosition - position) * share);
  };
  if (movementState == CameraMovementStates::Smooth) {
    ease();
  } else if (SceneObject* tracked = trackingTarget.Get()) {
    targetPosition += glm::vec3(trackingOffset.x, 0, trackingOffset.y);
    ease();
    follow->SetWorldRotation(glm::slerp(follow->WorldRotation(), targetRotation, share));
    targetPosition = tracked->WorldPosition();
    targetRotation = tracked->WorldRotation();
  }
}

void CameraManager::Zoom(float seconds) {
  SceneObject* tracked = trackingTarget.Get();
  targetPosition.y = fppCameraEnabled && tracked ? tracked->WorldPosition().y : 0;
  zoomRatio = MinZZoom == MaxZZoom ? 0 : Clamp01((clampedZoom - MinZZoom) / (MaxZZoom - MinZZoom));
  if (VirtualCameraRegisterer* camera = CurrentVirtualCamera()) {
    float& zoom = camera->Camera->FollowOffset.z;
    zoom += (clampedZoom - zoom) * Clamp01(cameraSmoothness * seconds);
  }
}

void CameraManager::Rotate() {
  VirtualCameraRegisterer* camera = CurrentVirtualCamera();
  if (!camera) {
    return;
  }
  SceneObject& object = camera->Camera->Object();
  const glm::vec3 angles = glm::eulerAngles(object.LocalRotation());
  const float pitch = RotationMin + (RotationMax - RotationMin) * Clamp01(zoomRatio);
  object.SetLocalRotation(glm::quat(glm::vec3(glm::radians(pitch), angles.y, angles.z)));
}

}  // namespace Tavrin::Lumex
