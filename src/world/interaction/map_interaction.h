// The player's hands on the map: a drag pans the camera's target over the ground with momentum that dies away after
// release, a pinch or the wheel zooms, and a tap on the map itself, or on a destination's model, is turned into an
// event of the screen that listens. While a drag or zoom runs, taps on destinations are ignored; the component says
// so through IsDragging and IsZooming, which fall back 100 ms after the gesture's last step.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/pointer_input.h"
#include "engine/scene/behaviour.h"
#include "framework/host/frame_rate.h"
#include "framework/navigation/event_builder.h"
#include "kernel/log/analytics_event.h"
#include "widgets/controls/ui_button.h"
#include "widgets/events/screen_events.h"
#include "world/camera/camera_manager.h"

namespace Tavrin::Lumex {

// The player tapped the map itself.
struct TapEnvironmentEvent {};

struct ZoomAnalyticsEvent : Kestro::AnalyticsEventOf<ZoomAnalyticsEvent> {
  static constexpr const char* Name = "ZoomLevelChanged";

  // "ZoomIn" or "ZoomOut".
  std::string ZoomType;

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    return Kestro::InternalAnalyticsEvent{.Category = "Lumex",
                                          .Subcategory = "MapInteraction",
                                          .Action = "ZoomLevelChanged",
                                          .S1 = ZoomType,
                                          .S4 = SessionId};
  }
};
BOOST_DESCRIBE_STRUCT(ZoomAnalyticsEvent, (Kestro::AAnalyticsEvent), (ZoomType))

// Where a gesture stands, as the input reports each of its steps.
enum class InputPhase { Waiting, Started, Performed, Cancelled, Disabled };
enum class InputDevice { None, Mouse, Touch };

struct InputActionContext {
  InputPhase Phase = InputPhase::Performed;
  InputDevice Device = InputDevice::None;
  // A tap's or drag's pointer, in screen units with y up.
  glm::vec2 Position{0};
  // A pinch's spread in screen units, or the wheel's steps.
  float Value = 0;
  // A mouse press let go before it became a drag.
  bool QuickTap = false;
  // The drag began over the interface.
  bool StartedDraggingOverUi = false;
};

// Where a screen point's ray meets the ground (y = 0); the origin when it never does.
glm::vec3 ScreenToGroundPosition(const CameraView& camera, glm::vec2 screenSize, glm::vec2 screenPoint);

// A tap on the world: the tappable model under the pointer takes it. True when one did.
using WorldTap = std::function<bool(glm::vec2 screenPoint)>;

// The map's drag, zoom and taps. It stands in the action register under `actionKey`, so that the onboarding can hold
// the map still.
class MapInteractionComponent : public IUIAction {
 public:
  // How fast the momentum of a drag dies, per second, and how strongly each drag step feeds it.
  float momentumDecay = 4;
  float momentumIntensity = 1;
  // A move step longer than this starts a drag.
  float tapDragDistance = 3;
  // The least time between two zoom analytics events, in seconds.
  double eventDelay = 5;
  // The name by which the onboarding locks and unlocks the map.
  std::string actionKey = "MapInteraction";

  struct Services {
    CameraManager* Camera = nullptr;
    // The camera that draws the map, for putting screen points on the ground.
    Ref<CameraBrain> Brain;
    std::function<glm::vec2()> ScreenSize;
    FramerateManager* Framerate = nullptr;
    // Where the zoom's analytics events go, such as the analytics service.
    std::function<void(ZoomAnalyticsEvent)> SendZoomEvent;
    // Taps on destinations' models; none lets every tap through to the map.
    WorldTap TapWorld;
  };

  // Takes the services, forgets a pinch under way and joins the action register (the locator's).
  void Setup(Services services);
  // The same again with the services it holds, as each map's loading does once the register was emptied.
  void Setup() { Setup(services); }
  // The screen whose bus hears the map's events; with `enableTap` it also hears taps on the map itself.
  void RegisterEvents(EventBuilder& events, bool enableTap);
  void EnableInteraction() { blockTouches = false; }
  void DisableInteraction();
  // The onboarding's lock.
  const std::string& Key() const override { return actionKey; }
  void EnableAction(bool /*useActionListener*/) override { interactible = true; }
  void DisableAction() override { interactible = false; }
  void ResetCameraZoom();

  // Feeds the gestures of the pointer to the three handlers below.
  void BindInput(PointerInput& input);
  void OnTap(const InputActionContext& context);
  void OnMove(const InputActionContext& context);
  void OnZoom(const InputActionContext& context);

  bool IsDragging() const { return isDragging; }
  bool IsZooming() const { return isZooming; }
  glm::vec3 Momentum() const { return momentum; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void OnPinch(const InputActionContext& context);
  bool IsInteracting() const;
  double Now() const;
  void RequestSmoothMode();
  void ReleaseSmoothMode();

  Services services;
  EventBuilder* eventBuilder = nullptr;
  PointerInput* input = nullptr;
  std::vector<Subscription> gestures;
  double lastDragTime = 0;
  double lastZoomTime = 0;
  double lastEventTime = -1e9;
  glm::vec2 lastDragTouchPosition{0};
  glm::vec2 totalDragDistance{0};
  glm::vec3 momentum{0};
  float lastPinchDistance = 0;
  bool isDragging = false;
  bool isZooming = false;
  bool hasBeenInitialized = false;
  bool blockTouches = false;
  bool enableTap = false;
  bool interactible = true;
  bool shouldAllowMove = true;
  bool wheeledThisFrame = false;
  bool smoothModeHeld = false;
};

}  // namespace Tavrin::Lumex
