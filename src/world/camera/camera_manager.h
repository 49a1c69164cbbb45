// The map camera: a target position that drags, zoom gestures and tracking change, towards which the live scene
// camera's follow target eases every frame, kept inside the opened zones, with zoom turned into the camera's
// distance and pitch. Scene virtual cameras film the map; a zoom distance is their follow offset along their own
// forward axis, negative as they stand back, so that the zoomed-out end has the smaller value. A destination has a
// camera of its own that the map camera hands over to while a screen of that destination is open.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/types/ref.h"
#include "engine/animation/animation_curve.h"
#include "engine/camera/projection.h"
#include "engine/camera/virtual_camera.h"
#include "framework/host/frame_rate.h"
#include "framework/services/log_manager.h"
#include "world/camera/camera_bounds.h"

namespace Tavrin::Lumex {

enum class CameraMovementStates { Smooth = 0, Tracking = 1 };

// A scene virtual camera and the key that zones' zoom levels name it by.
struct VirtualCameraRegisterer {
  std::string VirtualCameraKey;
  Ref<VirtualCamera> Camera;
};

// A zoom curve under which every unit of a gesture, after the manager's `ZoomSmoothness`, changes the zoom distance
// by `share` of that distance, near or far: a wheel's step or a pinch's spread then looks alike at either end, where an
// even curve crawls when far and rushes when near. The distance runs straight between the ends, and so does the curve.
AnimationCurve ProportionalZoomCurve(float minZZoom, float maxZZoom, float share);

class CameraManager : public Behaviour {
 public:
  std::vector<VirtualCameraRegisterer> SceneVirtualCameras;
  CameraBounds Bounds;

  float MinZZoom = -220;
  float MaxZZoom = -70;
  float ZoomSmoothness = 0.1f;
  // How strongly a zoom gesture acts at each normalised zoom; even by default.
  AnimationCurve ZoomCurve{{Keyframe{.Time = 0, .Value = 1}}};
  float RotationMin = 70;
  float RotationMax = 40;
  // A squared drag length that ends tracking.
  float TrackingCancelThreshold = 40;
  // Set by the map's interaction while the player touches the map.
  bool IsManualModeActive = false;
  // Asked for the smooth frame rate while a target is followed; none leaves the frame rate alone. It may go before the
  // map does, so the map's end tells it nothing.
  FramerateManager* Framerate = nullptr;
  // Whether the last zoom gesture could zoom, as the map's interaction found.
  bool CanZoom = false;

  // The ground that the map's scene has, in world x and z, and the screen's size: with both, the view is held so that
  // no corner of the screen looks past the ground's edge into nothing, near or far. Zoomed out, the view may then
  // move less far than the zones' margins let the target go.
  struct GroundRectangle {
    glm::vec2 Min{0};
    glm::vec2 Max{0};
  };
  std::optional<GroundRectangle> Land;
  std::function<glm::vec2()> ScreenSize;

  // Takes the settings and the zones of a newly loaded map's environment, and switches the first scene camera on.
  void InitializeData(const CameraSettingsDefinition& settings, CameraManagerData data);

  // The opening view: the nearest zoom, and the place, from which every one of the points on the ground shows in the
  // part of the screen that the interface leaves open, the camera standing there at once. Zoomed out as far as it
  // goes when even that cannot show them all. Without the screen's size or a scene camera it changes nothing.
  void FrameGround(const std::vector<glm::vec2>& points, const ScreenMargins& covered);

  void AddToTargetPosition(glm::vec3 offset) { targetPosition += offset; }
  // The target jumps to where the live camera's follow target stands, so that a drag starts from what is shown.
  void SyncPositions();
  glm::vec3 TargetPosition() const { return targetPosition; }

  void UnlockBoundary(std::string_view zone) { Bounds.UnlockBoundary(zone); }

  void SetTrackingTarget(SceneObject& target);
  void RemoveTrackingTarget();
  SceneObject* TrackingTarget() const { return trackingTarget.Get(); }
  CameraMovementStates MovementState() const { return movementState; }

  // Dragging while tracking: a long enough drag lets the train go on alone.
  void OnDrag(glm::vec2 delta);
  void OnDragEnd();

  // A wheel or pinch: the wanted zoom distance moves by that much, scaled, within its range. Steps add up on the
  // distance still wanted, so that a quick spin or pinch loses none of its steps to the camera's easing.
  void AddToZoom(float difference);
  // 1 when fully zoomed out, 0 when fully zoomed in.
  float NormalizedZoom() const;
  float ZoomRatio() const { return zoomRatio; }
  float ClampedZoom() const { return clampedZoom; }

  // The close-up camera: while it is enabled and a target is tracked, it rides behind and above the target, looking
  // the way the target goes, and the brain blends to it in place of the map camera. It stands on the map camera's
  // channel at a higher priority, switched off otherwise.
  Ref<VirtualCamera> CloseUpCamera;
  // Behind and above the tracked target, in the target's own axes; the camera looks at a point this high over the
  // target. A place inside a solid collider, such as the depot's shed, is lifted over it.
  glm::vec3 CloseUpOffset{0, 9, -20};
  float CloseUpLookHeight = 2;

  bool FppCameraEnabled() const { return fppCameraEnabled; }
  void EnableFppCamera(bool enable);
  // The tutorial takes the camera over that many seconds to a point, and to a zoom ratio (0 far, 1 near), easing in
  // and out; without a point it stays where it looks, without a ratio at its zoom. A second move takes the place of
  // one under way.
  void OnboardingCameraMoveToTarget(std::optional<glm::vec3> targetPosition, float seconds,
                                    std::optional<float> zoomRatio);
  bool IsOnboardingMoving() const { return onboardingMove.has_value(); }

  VirtualCameraRegisterer* CurrentVirtualCamera();

  // A destination the player opened: the map camera glides there. The view it leaves is kept to come back to.
  void TurnToDestination(glm::vec3 point);
  // Films through a destination's own camera, which the camera brain blends to, in place of the scene camera. A
  // missing camera is ignored. The view it leaves is kept to come back to, unless one already is.
  void SetCameraTarget(VirtualCamera* target);
  // Hands back to the scene camera, which then looks where the player had panned and zoomed to before the
  // destination took the view: at once behind a destination's camera, which the brain blends from, else gliding.
  // Without a focused destination or a kept view it only switches the scene camera on again.
  void ResetCameraTarget();
  bool IsCameraFocusedOnTarget() const { return static_cast<bool>(focused); }
  // A destination has the view, filmed by its own camera or with the map camera turned to it.
  bool IsTurnedToDestination() const { return returnView.has_value(); }
  VirtualCamera* FocusedTarget() const { return focused.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  // A map taken down while a train is followed gives the smooth rate back.
  void OnDestroy() override;

 private:
  void HoldSmoothMode(bool hold);
  void MoveCamera(float seconds);
  void Zoom(float seconds);
  void Rotate();
  void SetUpVirtualCameras();

  void KeepViewToReturnTo();
  void KeepViewOnLand();
  // How the scene camera sees once it stands at `target`, at the zoom distance `zoom` and its pitch.
  CameraView ViewAt(const VirtualCamera& camera, glm::vec3 target, float zoom) const;

  void StepOnboardingMove(float seconds);
  void PlaceCloseUpCamera();

  struct OnboardingMove {
    std::optional<std::pair<glm::vec3, glm::vec3>> Place;
    std::optional<std::pair<float, float>> Zoom;
    float Seconds = 0;
    float Left = 0;
  };
  std::optional<OnboardingMove> onboardingMove;

  // What the player looked at before a destination took the view.
  struct ReturnView {
    glm::vec3 Position{0};
    float Zoom = 0;
  };

  glm::vec3 targetPosition{0};
  std::optional<ReturnView> returnView;
  glm::quat targetRotation{1, 0, 0, 0};
  float cameraSmoothness = 0;
  float clampedZoom = 0;
  float zoomRatio = 0;
  // The zoom that the opening view chose before the manager started.
  std::optional<float> openingZoom;
  CameraMovementStates movementState = CameraMovementStates::Smooth;
  Ref<SceneObject> trackingTarget;
  // Whether this camera asked the frame rate to be smooth and has not let go yet.
  bool smoothModeHeld = false;
  Ref<VirtualCamera> focused;
  glm::vec2 trackingOffset{0};
  bool fppCameraEnabled = false;
  bool wasInitialized = false;
  std::size_t current = 0;
  bool hasCurrent = false;
  Logger log{"CameraManager"};
};

}  // namespace Tavrin::Lumex
