#include "world/pins/world_pins_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "base/float_compare.h"
#include "client/map/world_pins_visibility_api.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "world/pins/pin_view.h"

namespace Tavrin::Lumex {
namespace {

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

bool IsOnScreen(glm::vec2 viewport) {
  return viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1;
}

using Tavrin::Approximately;

bool Approximately(glm::vec3 a, glm::vec3 b) {
  return Approximately(a.x, b.x) && Approximately(a.y, b.y) && Approximately(a.z, b.z);
}

}  // namespace

std::vector<WorldPinsVisibilityConfigDefinition> DefaultPinVisibility() {
  const auto type = [](Id id, std::string name, bool displayedOutOfScreen) {
    return WorldPinsVisibilityConfigDefinition{.Id = id,
                                               .Name = std::move(name),
                                               .DisplayedOutOfScreen = displayedOutOfScreen,
                                               .DistanceToScaleFactor = 0.5f,
                                               .MinPinScale = 0.8f,
                                               .MaxPinScale = 1,
                                               .ScreenMarginX = 0.06f,
                                               .ScreenMarginY = 0.1f};
  };
  return {type(1, "Default", false), type(2, "Destination", true), type(3, "Chest", false), type(4, "Locked", false)};
}

std::vector<WorldPinsVisibilityConfigDefinition> PinVisibilityFrom(const CommonLocator& locator) {
  if (const auto api = locator.TryGet<WorldPinsVisibilityConfigApi>()) {
    if (const auto& loaded = api->GetConfigDefinitions()) {
      return *loaded;
    }
  }
  return DefaultPinVisibility();
}

CornerRays CornerRays::Through(const CameraView& view, glm::vec2 screenSize) {
  return {.Camera = view.Placement.Position,
          .BottomLeft = ScreenPointToRay(view, screenSize, {0, 0}).Direction,
          .BottomRight = ScreenPointToRay(view, screenSize, {screenSize.x, 0}).Direction,
          .TopLeft = ScreenPointToRay(view, screenSize, {0, screenSize.y}).Direction,
          .TopRight = ScreenPointToRay(view, screenSize, screenSize).Direction};
}

GroundCorners CornerRays::AtHeight(float height) const {
  const auto ground = [&](glm::vec3 direction) {
    return Camera + direction * std::abs((Camera.y - height) / direction.y);
  };
  return {ground(BottomLeft), ground(BottomRight), ground(TopLeft), ground(TopRight)};
}

float AdjustViewportY(float rawY, const PinPlacementSettings& settings) {
  if (rawY < 0 || rawY > 1) {
    return rawY;
  }
  const float breakingPoint = settings.BreakingPointViewportY;
  const float bend = rawY < breakingPoint
                         ? std::cos(std::pow(1 - rawY / breakingPoint, 3.0f) * std::numbers::pi_v<float>)
                         : 1 - std::sqrt((rawY - breakingPoint) / (1 - breakingPoint));
  return (bend * settings.ScalingFactorViewportY + 1) * rawY;
}

glm::vec2 NormalizedViewportPosition(const CornerRays& rays, glm::vec3 point, const PinPlacementSettings& settings) {
  const GroundCorners corners = rays.AtHeight(point.y);
  const glm::vec3 side = corners.TopLeft - corners.BottomLeft;
  const glm::vec3 top = corners.TopRight - corners.TopLeft;
  const float topLength = glm::dot(top, top);
  const glm::vec3 height =
      topLength < std::numeric_limits<float>::min() ? side : side - top * (glm::dot(side, top) / topLength);
  const float rawY = glm::dot(point - corners.BottomLeft, height) / glm::dot(height, height);
  const float row = Clamp01(rawY);
  const glm::vec3 left = corners.BottomLeft + (corners.TopLeft - corners.BottomLeft) * row;
  const glm::vec3 right = corners.BottomRight + (corners.TopRight - corners.BottomRight) * row;
  const float x = glm::dot(point - left, right - left) / glm::dot(right - left, right - left);
  return {x, AdjustViewportY(rawY, settings)};
}

PinPlacement PlacePin(glm::vec2 viewport, const WorldPinsVisibilityConfigDefinition& config, PinScaleMode mode,
                      glm::vec2 layerSize, const PinPlacementSettings& settings) {
  const float outOfScreen = std::max(std::abs(2 * viewport.x - 1) - 1, 0.0f) * config.DistanceToScaleFactor +
                            std::max(std::abs(2 * viewport.y - 1) - 1, 0.0f) * config.DistanceToScaleFactor;
  const bool onScreen = IsOnScreen(viewport);
  float scale = 0;
  if ((mode == PinScaleMode::OnlyVisible && onScreen) ||
      (mode == PinScaleMode::Default && (onScreen || config.DisplayedOutOfScreen))) {
    scale = config.MaxPinScale + Clamp01(outOfScreen) * (config.MinPinScale - config.MaxPinScale);
  }
  const float halfWidth = layerSize.x * 0.5f * (1 - config.ScreenMarginX);
  const float halfHeight = layerSize.y * 0.5f * (1 - config.ScreenMarginY);
  const float fromMiddle = 2 * viewport.y - 1;
  float lift = 0;
  if (fromMiddle < 0) {
    lift = Clamp01(-fromMiddle) * settings.BottomAnchorOffset;
  } else {
    const float shrink = config.MaxPinScale != 0 ? config.MinPinScale / config.MaxPinScale - 1 : 0;
    lift = (1 + Clamp01(outOfScreen) * shrink) * std::min(fromMiddle, 1.0f) * settings.TopAnchorOffset;
  }
  float y = Clamp01(viewport.y) * 2 * halfHeight - halfHeight + lift;
  // Held at the edge, the pin stands for a place it is not at: it keeps wholly clear of the top bar. A pin on screen
  // stays at its point, under the bar or not, but within a strip along the top and side edges, where its place lies
  // under the bar or beside it, it slides down as the place nears the edge, and so crosses the edge without a jump.
  const float highest = layerSize.y * 0.5f - settings.TopBarHeight - settings.PinHeight * scale;
  if (y > highest) {
    float slid = 1;
    if (onScreen) {
      const float fromEdge =
          std::min({viewport.x * layerSize.x, (1 - viewport.x) * layerSize.x, (1 - viewport.y) * layerSize.y});
      slid = settings.HeldPinSlide > 0 ? Clamp01(1 - fromEdge / settings.HeldPinSlide) : 0;
    }
    y += (highest - y) * slid;
  }
  return {.Position = {Clamp01(viewport.x) * 2 * halfWidth - halfWidth, y}, .Scale = scale};
}

void WorldPinsManager::Start() {
  SetVisibilityConfigs(PinVisibilityFrom(CommonLocator::Global()));
  Detach(PlaceAfterEveryFrame());
}

Task<> WorldPinsManager::PlaceAfterEveryFrame() {
  // The camera brain moves the camera in its late update; the pins follow once every update of the frame is done.
  while (true) {
    co_await Loop().EndOfFrame();
    OnCameraUpdated();
    co_await Loop().NextFrame();
  }
}

void WorldPinsManager::SetVisibilityConfigs(std::vector<WorldPinsVisibilityConfigDefinition> configs) {
  visibilityConfigs = std::move(configs);
  for (RegisteredPin& registered : registeredPinViews) {
    if (PinView* pin = registered.Pin.Get()) {
      pin->SetPinDefinition(FindConfig(pin->GetPinType()));
    }
  }
  pinsChanged = true;
}

const WorldPinsVisibilityConfigDefinition* WorldPinsManager::FindConfig(const std::string& pinType) const {
  const auto found = std::ranges::find(visibilityConfigs, pinType, &WorldPinsVisibilityConfigDefinition::Name);
  return found != visibilityConfigs.end() ? &*found : nullptr;
}

void WorldPinsManager::RegisterPin(PinView& pin) {
  pin.SetPinDefinition(FindConfig(pin.GetPinType()));
  RegisteredPin registered{.Pin = pin};
  if (pin.animationWidget) {
    registered.ShowState = pin.animationWidget->ShowStateChanged.Subscribe([this](bool shown) {
      if (shown) {
        pinsChanged = true;
      }
    });
  }
  registeredPinViews.push_back(std::move(registered));
  pinsChanged = true;
}

void WorldPinsManager::UnregisterPin(PinView& pin) {
  const auto found =
      std::ranges::find_if(registeredPinViews, [&](const RegisteredPin& each) { return each.Pin.Get() == &pin; });
  if (found != registeredPinViews.end()) {
    registeredPinViews.erase(found);
    pinsChanged = true;
  }
}

void WorldPinsManager::SetPinScaleMode(PinScaleMode mode) {
  pinScaleMode = mode;
  PlaceAll();
}

bool WorldPinsManager::HasCameraChanged(const CameraView& view) {
  const glm::vec3 angles = glm::eulerAngles(view.Placement.Rotation);
  const glm::vec3 lastAngles = glm::eulerAngles(lastCamera.Placement.Rotation);
  const bool changed = !hasLastCamera || !Approximately(view.FieldOfView, lastCamera.FieldOfView) ||
                       !Approximately(angles, lastAngles) ||
                       !Approximately(view.Placement.Position, lastCamera.Placement.Position);
  lastCamera = view;
  hasLastCamera = true;
  return changed;
}

void WorldPinsManager::OnCameraUpdated() {
  const CameraBrain* brain = mainCamera.Get();
  if (brain == nullptr) {
    return;
  }
  const bool cameraChanged = HasCameraChanged(brain->Output());
  if (!cameraChanged && !pinsChanged) {
    return;
  }
  corners = CornerRays::Through(brain->Output(), LayerSize());
  PlaceAll();
}

void WorldPinsManager::PlaceAll() {
  pinsChanged = false;
  // A copy: a pin's placement never registers another, but a failing one must not leave the list half walked.
  std::vector<Ref<PinView>> pins;
  pins.reserve(registeredPinViews.size());
  for (const RegisteredPin& registered : registeredPinViews) {
    pins.push_back(registered.Pin);
  }
  for (const Ref<PinView>& each : pins) {
    PinView* pin = each.Get();
    if (pin != nullptr && pin->IsVisible()) {
      Place(*pin);
    }
  }
}

void WorldPinsManager::Place(PinView& pin) const {
  SceneObject& object = pin.Object();
  const WorldPinsVisibilityConfigDefinition* config = pin.GetPinDefinition();
  if (config == nullptr) {
    object.SetLocalScale(glm::vec3(0));
    log.Error("[WorldPinsManager] pin=" + object.Name() +
              " doesn't have pinType defined in the configuration pinType=" + pin.GetPinType());
    return;
  }
  const glm::vec2 viewport = NormalizedViewportPosition(corners, pin.GetOriginalPosition(), Settings);
  const PinPlacement placed = PlacePin(viewport, *config, pinScaleMode, LayerSize(), Settings);
  object.SetLocalPosition({placed.Position, 0});
  object.SetLocalRotation(glm::quat(1, 0, 0, 0));
  object.SetLocalScale(glm::vec3(placed.Scale));
}

glm::vec2 WorldPinsManager::LayerSize() const {
  if (const auto* item = dynamic_cast<const InterfaceNode*>(&Object().Node())) {
    return item->Size();
  }
  return {1920, 1080};
}

}  // namespace Tavrin::Lumex
