/*
 * Turns pointer gestures into camera movement, zoom and environment events. BindInput subscribes
 * to the pointer and passes each gesture to OnMove, OnZoom or OnTap, which move the camera at once
 * and leave momentum and deadlines behind. Update then works from these every frame: it ends drags
 * and zooms whose deadline has passed, lets the map glide on after a flick, and holds or releases
 * the smooth frame rate. Gestures have an effect only after RegisterEvents has given an event
 * builder, and moves and zooms need Setup as well.
 */
#include "world/interaction/map_interaction.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/frame_loop.h"
#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {
namespace {

// How long a drag or zoom counts as running after its last step, in seconds.
constexpr double GestureHold = 0.1;
// One step of the wheel zooms as much as this many units of a pinch.
constexpr float WheelZoomScale = 20;

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

float LengthSquared(glm::vec3 value) {
  return glm::dot(value, value);
}

}  // namespace

// Meets the ray with the plane at height 0. From a height of 10 with a direction falling 0.5 per
// unit, the distance is 20. A ray that runs along the plane or meets it behind the camera gives
// the zero point, which a caller can't tell from a real hit there.
glm::vec3 ScreenToGroundPosition(const CameraView& camera, glm::vec2 screenSize, glm::vec2 screenPoint) {
  const Ray ray = ScreenPointToRay(camera, screenSize, screenPoint);
  const glm::vec3 normal{0, 1, 0};
  const float facing = glm::dot(ray.Direction, normal);
  if (std::abs(facing) < 8 * std::numeric_limits<float>::denorm_min()) {
    return glm::vec3(0);
  }
  const float distance = -glm::dot(ray.Origin, normal) / facing;
  return distance > 0 ? ray.At(distance) : glm::vec3(0);
}

void MapInteractionComponent::Setup(Services given) {
  services = std::move(given);
  if (const auto actions = CommonLocator::Global().TryGet<ActionRegister>()) {
    actions->RegisterUIAction(*this);
  }
  lastPinchDistance = 0;
  isZooming = false;
  hasBeenInitialized = true;
}

void MapInteractionComponent::RegisterEvents(EventBuilder& events, bool tap) {
  eventBuilder = &events;
  enableTap = tap;
}

void MapInteractionComponent::DisableInteraction() {
  blockTouches = true;
  // Without this a glide already under way would still be in store when touches are allowed again.
  momentum = glm::vec3(0);
  lastDragTouchPosition = glm::vec2(0);
  ReleaseSmoothMode();
}

void MapInteractionComponent::ResetCameraZoom() {
  lastPinchDistance = 0;
  isZooming = false;
}

double MapInteractionComponent::Now() const {
  return Loop().Time().RealTime;
}

void MapInteractionComponent::RequestSmoothMode() {
  if (services.Framerate != nullptr) {
    services.Framerate->RequestSmoothMode(this);
  }
  // Remembers the request, so that the release, which is called on every resting frame, reaches
  // the manager once.
  smoothModeHeld = true;
}

void MapInteractionComponent::ReleaseSmoothMode() {
  if (smoothModeHeld && services.Framerate != nullptr) {
    services.Framerate->ReleaseSmoothMode(this);
  }
  smoothModeHeld = false;
}

bool MapInteractionComponent::IsInteracting() const {
  return !blockTouches && ((input != nullptr && input->PointerCount() > 0) || wheeledThisFrame);
}

void MapInteractionComponent::Update() {
  // Taking the flag here makes a wheel step count as interaction for one update only.
  const bool wheeled = std::exchange(wheeledThisFrame, false);
  if (eventBuilder == nullptr || !interactible || !hasBeenInitialized) {
    isZooming = false;
    isDragging = false;
    return;
  }
  const double now = Now();
  // The field holds a deadline, not the time of the last step: a step at 5.0 seconds sets 5.1, and
  // the first update from then on ends the drag.
  if (isDragging && lastDragTime <= now) {
    isDragging = false;
  }
  if (isZooming && lastZoomTime <= now) {
    isZooming = false;
  }
  // A pinch ends when a finger lifts; the next one starts from its own spread.
  if (lastPinchDistance != 0 && (input == nullptr || input->PointerCount() < 2)) {
    ResetCameraZoom();
  }
  CameraManager* camera = services.Camera;
  // Held to 1 at most, so that a very long frame stops the glide instead of turning it backwards.
  const float decay = Clamp01(momentumDecay * Time().UnscaledDeltaTime);
  if (!blockTouches && ((input != nullptr && input->PointerCount() > 0) || wheeled)) {
    // The momentum dies while the finger rests as after it lifts, so that a finger that stops before it lifts leaves
    // the map standing: the glide is for a flick, and steps of the drag keep feeding it.
    momentum -= momentum * decay;
    RequestSmoothMode();
    if (camera != nullptr) {
      camera->IsManualModeActive = true;
    }
    return;
  }
  if (camera != nullptr) {
    camera->IsManualModeActive = false;
    // A glide ends where the player opened a destination; the view it would have carried is handed back later.
    if (camera->IsTurnedToDestination()) {
      momentum = glm::vec3(0);
    }
  }
  momentum += (glm::vec3(0) - momentum) * decay;
  // Compares squared lengths, so the glide stops at a momentum of about 0.03, and the smooth frame
  // rate is let go with it.
  if (LengthSquared(momentum) > 0.001f) {
    if (camera != nullptr && !blockTouches) {
      camera->AddToTargetPosition(momentum);
    }
  } else {
    ReleaseSmoothMode();
  }
}

void MapInteractionComponent::OnDestroy() {
  // The subscriptions call back into this object, so they must not outlast it.
  gestures.clear();
  ReleaseSmoothMode();
}

void MapInteractionComponent::OnTap(const InputActionContext& context) {
  if (eventBuilder == nullptr || !interactible || !enableTap || blockTouches) {
    return;
  }
  if (context.Phase != InputPhase::Performed || context.StartedDraggingOverUi) {
    return;
  }
  eventBuilder->FireEvent(TapEnvironmentEvent{});
}

void MapInteractionComponent::OnMove(const InputActionContext& context) {
  if (eventBuilder == nullptr || !hasBeenInitialized || !interactible || blockTouches) {
    return;
  }
  if (isZooming) {
    // Moves stay off until the next press, so a finger left down after a pinch does not drag the
    // map from an old position.
    shouldAllowMove = false;
    return;
  }
  if (context.StartedDraggingOverUi) {
    return;
  }
  CameraManager* camera = services.Camera;
  switch (context.Phase) {
    case InputPhase::Started:
      shouldAllowMove = true;
      momentum = glm::vec3(0);
      if (camera != nullptr) {
        camera->SyncPositions();
      }
      lastDragTouchPosition = context.Position;
      totalDragDistance = glm::vec2(0);
      return;
    case InputPhase::Cancelled:
      // A quick tap is no drag, so neither the camera nor the listeners hear of an end.
      if (!context.QuickTap) {
        if (camera != nullptr) {
          camera->OnDragEnd();
        }
        eventBuilder->FireEvent(DragEnvironmentEvent{.DragDistance = totalDragDistance, .IsDraggingDone = true});
      }
      return;
    case InputPhase::Performed:
      break;
    default:
      return;
  }
  if (!shouldAllowMove || context.QuickTap || glm::dot(context.Position, context.Position) < 1e-10f) {
    return;
  }
  const CameraBrain* brain = services.Brain.Get();
  const glm::vec2 screenSize = services.ScreenSize ? services.ScreenSize() : glm::vec2(1920, 1080);
  glm::vec3 delta{0};
  if (brain != nullptr) {
    // The ground under the finger stays under the finger.
    delta = ScreenToGroundPosition(brain->Output(), screenSize, lastDragTouchPosition) -
            ScreenToGroundPosition(brain->Output(), screenSize, context.Position);
  }
  // Only steps longer than 0.1 on the ground feed the glide. Halving the sum blends each step with
  // the earlier ones, so one jerky step does not set the speed alone.
  if (LengthSquared(delta) > 0.01f) {
    momentum = (momentum + delta * momentumIntensity) * 0.5f;
  }
  if (camera != nullptr) {
    camera->AddToTargetPosition(delta);
  }
  const double now = Now();
  const bool moved = context.Position != lastDragTouchPosition;
  if (!isDragging) {
    // The map has followed the finger already; the drag state and its events begin with a step
    // longer than tapDragDistance.
    isDragging = glm::distance(lastDragTouchPosition, context.Position) > tapDragDistance;
    lastDragTime = now + GestureHold;
  } else if (moved) {
    lastDragTime = now + GestureHold;
  }
  totalDragDistance += glm::vec2(delta.x, delta.z);
  if (isDragging) {
    if (camera != nullptr) {
      camera->OnDrag({delta.x, delta.z});
    }
    eventBuilder->FireEvent(DragEnvironmentEvent{.DragDistance = totalDragDistance, .IsDraggingDone = false});
  }
  lastDragTouchPosition = context.Position;
}

void MapInteractionComponent::OnZoom(const InputActionContext& context) {
  if (eventBuilder == nullptr || !hasBeenInitialized || !interactible || blockTouches) {
    return;
  }
  if (context.Device == InputDevice::Touch) {
    OnPinch(context);
    return;
  }
  if (context.Device == InputDevice::Mouse) {
    // The wheel leaves no pointer down, so this flag is what tells Update that the player is at
    // work.
    wheeledThisFrame = true;
    if (CameraManager* camera = services.Camera) {
      camera->CanZoom = true;
      camera->AddToZoom(context.Value * WheelZoomScale);
    }
  }
}

void MapInteractionComponent::OnPinch(const InputActionContext& context) {
  if (context.Phase == InputPhase::Waiting || context.Phase == InputPhase::Cancelled) {
    ResetCameraZoom();
    return;
  }
  if (context.Phase != InputPhase::Performed || context.Value <= 0) {
    return;
  }
  const float spread = context.Value;
  isZooming = true;
  CameraManager* camera = services.Camera;
  // A distance of 0 means no pinch is under way. The first spread becomes the base, so its change
  // is 0 and nothing zooms yet.
  if (lastPinchDistance == 0) {
    if (camera != nullptr) {
      camera->CanZoom = true;
    }
    lastPinchDistance = spread;
  }
  const float change = spread - lastPinchDistance;
  // Small changes are dropped but still move the base: spreads of 100, 100.5 and 104 zoom by
  // nothing, nothing and 3.5.
  if (std::abs(change) <= 1) {
    lastPinchDistance = spread;
    return;
  }
  const double now = Now();
  lastZoomTime = now + GestureHold;
  if (camera != nullptr) {
    camera->AddToZoom(change);
  }
  lastPinchDistance = spread;
  // The camera zooms at each step, while the analytics event goes out at most once per eventDelay
  // and names the direction of that step alone.
  if (now - lastEventTime >= eventDelay) {
    if (services.SendZoomEvent) {
      ZoomAnalyticsEvent event;
      event.ZoomType = change > 0 ? "ZoomIn" : "ZoomOut";
      services.SendZoomEvent(std::move(event));
    }
    lastEventTime = now;
  }
}

void MapInteractionComponent::BindInput(PointerInput& pointer) {
  input = &pointer;
  // Drops earlier subscriptions, so binding again does not deliver each gesture twice.
  gestures.clear();
  gestures.push_back(
      pointer.Pressed.Subscribe([this](glm::vec2 at) { OnMove({.Phase = InputPhase::Started, .Position = at}); }));
  gestures.push_back(pointer.Dragged.Subscribe(
      [this](const DragGesture& drag) { OnMove({.Phase = InputPhase::Performed, .Position = drag.Position}); }));
  gestures.push_back(pointer.DragEnded.Subscribe(
      [this](const DragGesture& drag) { OnMove({.Phase = InputPhase::Cancelled, .Position = drag.Position}); }));
  gestures.push_back(pointer.Tapped.Subscribe([this](glm::vec2 at) {
    // The world is tried first, but its answer is not used: the environment's tap event follows
    // whether or not a model was hit.
    if (interactible && !blockTouches && services.TapWorld) {
      services.TapWorld(at);
    }
    OnTap({.Phase = InputPhase::Performed, .Position = at});
  }));
  gestures.push_back(pointer.Pinched.Subscribe([this](const PinchGesture& pinch) {
    OnZoom({.Phase = InputPhase::Performed, .Device = InputDevice::Touch, .Value = pinch.Spread});
  }));
  gestures.push_back(pointer.Wheeled.Subscribe(
      [this](float steps) { OnZoom({.Phase = InputPhase::Performed, .Device = InputDevice::Mouse, .Value = steps}); }));
}

}  // namespace Tavrin::Lumex
