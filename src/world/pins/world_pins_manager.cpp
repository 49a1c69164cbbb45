#include "world/pins/world_pins_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "base/types/float_compare.h"
#include "client/map/world_pins_visibility_api.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/drawn_changes.h"
#include "engine/ui/interface_node.h"
#include "world/pins/pin_view.h"

namespace Tavrin::Lumex {
namespace {

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

// A pin counts as wholly held once its place lies this far off the screen, in screens, or once it stepped this far
// aside for the interface, in canvas units; short of that it is held by a share, so that it moves off others smoothly.
constexpr float HeldOffScreen = 0.02f;
constexpr float HeldAside = 40;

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
                      glm::vec2 layerSize, const PinPlacementSettings& settings, const PinSurroundings& around) {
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
  const glm::vec2 point{Clamp01(viewport.x) * 2 * halfWidth - halfWidth,
                        Clamp01(viewport.y) * 2 * halfHeight - halfHeight + lift};
  if (scale <= 0) {
    return {.Position = point, .Scale = scale};
  }
  const InterfaceRect& footprint = around.Footprint.IsEmpty() ? settings.DefaultFootprint : around.Footprint;
  const InterfaceRect scaled{.Min = footprint.Min * scale, .Max = footprint.Max * scale};
  const glm::vec2 clear = KeepPinClear(point, scaled, layerSize, around.Covers, settings.ClearGap);
  const float offScreen = std::max({-viewport.x, viewport.x - 1, -viewport.y, viewport.y - 1, 0.0f});
  const float held = std::max(Clamp01(offScreen / HeldOffScreen), Clamp01(glm::distance(clear, point) / HeldAside));
  return {.Position = clear, .Scale = scale, .Held = held};
}

namespace {

InterfaceRect Around(const PinPlacement& placed, const InterfaceRect& footprint) {
  return {.Min = placed.Position + footprint.Min * placed.Scale, .Max = placed.Position + footprint.Max * placed.Scale};
}

bool Overlap(const InterfaceRect& a, const InterfaceRect& b, float gap) {
  return a.Min.x < b.Max.x + gap && b.Min.x < a.Max.x + gap && a.Min.y < b.Max.y + gap && b.Min.y < a.Max.y + gap;
}

// How far the moving rectangle must go along the direction to stand clear of the staying one.
float SeparationAlong(const InterfaceRect& moving, const InterfaceRect& staying, glm::vec2 direction, float gap) {
  float along = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 2; ++axis) {
    if (direction[axis] > 1e-4f) {
      along = std::min(along, (staying.Max[axis] + gap - moving.Min[axis]) / direction[axis]);
    } else if (direction[axis] < -1e-4f) {
      along = std::min(along, (moving.Max[axis] - staying.Min[axis] + gap) / -direction[axis]);
    }
  }
  return std::isfinite(along) ? std::max(along, 0.0f) : 0;
}

}  // namespace

namespace {

// Where a pin stands clear of those that settled before it. From its own point it tries the moves off the first pin
// it overlaps, along the line from that pin's middle and along either axis, and from where each lands the moves off
// the next it overlaps, a few deep: the nearest end clear of every settled pin wins, and where none is, the nearest
// of those that overlap the fewest. A pin squeezed between others and the interface then finds the way out that the
// line between two middles alone would miss.
glm::vec2 Settle(glm::vec2 start, const InterfaceRect& scaled, std::span<const InterfaceRect> settled,
                 glm::vec2 layerSize, std::span<const InterfaceRect> covers, float gap) {
  constexpr int Depth = 3;
  std::vector<glm::vec2> frontier{start};
  glm::vec2 best = start;
  std::size_t bestOverlaps = std::numeric_limits<std::size_t>::max();
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int depth = 0; depth <= Depth && bestOverlaps > 0; ++depth) {
    std::vector<glm::vec2> next;
    for (const glm::vec2 tried : frontier) {
      const glm::vec2 at = KeepPinClear(tried, scaled, layerSize, covers, gap);
      const InterfaceRect mine{.Min = at + scaled.Min, .Max = at + scaled.Max};
      std::size_t overlaps = 0;
      const InterfaceRect* first = nullptr;
      for (const InterfaceRect& other : settled) {
        if (Overlap(mine, other, gap)) {
          ++overlaps;
          first = first != nullptr ? first : &other;
        }
      }
      const float distance = glm::distance(at, start);
      if (overlaps < bestOverlaps || (overlaps == bestOverlaps && distance < bestDistance)) {
        best = at;
        bestOverlaps = overlaps;
        bestDistance = distance;
      }
      if (first == nullptr || depth == Depth) {
        continue;
      }
      // Away from the other's middle; from two in the same spot, towards the middle of the screen.
      glm::vec2 away = (mine.Min + mine.Max - first->Min - first->Max) * 0.5f;
      if (glm::dot(away, away) < 1) {
        away = -at;
      }
      if (glm::dot(away, away) < 1) {
        away = {0, -1};
      }
      away = glm::normalize(away);
      next.push_back(at + away * SeparationAlong(mine, *first, away, gap));
      next.push_back({first->Max.x + gap - mine.Min.x + at.x, at.y});
      next.push_back({first->Min.x - gap - mine.Max.x + at.x, at.y});
      next.push_back({at.x, first->Max.y + gap - mine.Min.y + at.y});
      next.push_back({at.x, first->Min.y - gap - mine.Max.y + at.y});
    }
    frontier = std::move(next);
  }
  return best;
}

}  // namespace

void SpreadPins(std::span<PlacedPin> pins, glm::vec2 layerSize, std::span<const InterfaceRect> covers,
                const PinPlacementSettings& settings) {
  // Those at their places settle first, in the list's order, and then the held ones; each stands clear of all that
  // settled before it.
  std::vector<std::size_t> order;
  order.reserve(pins.size());
  for (const bool held : {false, true}) {
    for (std::size_t index = 0; index < pins.size(); ++index) {
      if (pins[index].Placement.Scale > 0 && (pins[index].Placement.Held > 0) == held) {
        order.push_back(index);
      }
    }
  }
  std::vector<InterfaceRect> settled;
  settled.reserve(order.size());
  for (const std::size_t index : order) {
    PlacedPin& pin = pins[index];
    const InterfaceRect footprint = pin.Footprint.IsEmpty() ? settings.DefaultFootprint : pin.Footprint;
    const InterfaceRect scaled{.Min = footprint.Min * pin.Placement.Scale, .Max = footprint.Max * pin.Placement.Scale};
    if (!settled.empty()) {
      pin.Placement.Position = Settle(pin.Placement.Position, scaled, settled, layerSize, covers, settings.ClearGap);
    }
    settled.push_back(Around(pin.Placement, footprint));
  }
}

namespace {

constexpr float Unbounded = std::numeric_limits<float>::infinity();

// The points at which a pin would reach under a cover, stretched to the corner of the screen that the cover stands
// nearest: the covers of a corner then have the shape of stairs that fall away from it, so that from a point beyond
// all of them every line to a covered point leaves them once and for good.
struct Blocked {
  InterfaceRect Points;
  // Which corner: bit 0 for the right, bit 1 for the top.
  int Corner = 0;
};

Blocked BlockedBy(const InterfaceRect& cover, const InterfaceRect& footprint, float gap) {
  Blocked blocked{.Points = {.Min = cover.Min - footprint.Max - gap, .Max = cover.Max - footprint.Min + gap}};
  const glm::vec2 middle = (cover.Min + cover.Max) * 0.5f;
  for (int axis = 0; axis < 2; ++axis) {
    if (middle[axis] < 0) {
      blocked.Points.Min[axis] = -Unbounded;
    } else {
      blocked.Points.Max[axis] = Unbounded;
      blocked.Corner |= 1 << axis;
    }
  }
  return blocked;
}

bool Inside(const InterfaceRect& rect, glm::vec2 point) {
  return point.x > rect.Min.x && point.x < rect.Max.x && point.y > rect.Min.y && point.y < rect.Max.y;
}

// The share of the way from `from` to `to` at which the line leaves the rectangle; 0 when it starts outside.
float Exit(const InterfaceRect& rect, glm::vec2 from, glm::vec2 to) {
  if (!Inside(rect, from)) {
    return 0;
  }
  float exit = 1;
  for (int axis = 0; axis < 2; ++axis) {
    const float along = to[axis] - from[axis];
    if (along > 0) {
      exit = std::min(exit, (rect.Max[axis] - from[axis]) / along);
    } else if (along < 0) {
      exit = std::min(exit, (rect.Min[axis] - from[axis]) / along);
    }
  }
  return exit;
}

}  // namespace

glm::vec2 KeepPinClear(glm::vec2 point, const InterfaceRect& footprint, glm::vec2 layerSize,
                       std::span<const InterfaceRect> covers, float gap) {
  // The whole pin on the layer, its counter and its recipes too.
  const glm::vec2 lowest = -layerSize * 0.5f + gap - footprint.Min;
  const glm::vec2 highest = layerSize * 0.5f - gap - footprint.Max;
  const glm::vec2 middle = (lowest + highest) * 0.5f;
  for (int axis = 0; axis < 2; ++axis) {
    point[axis] = lowest[axis] <= highest[axis] ? std::clamp(point[axis], lowest[axis], highest[axis]) : middle[axis];
  }
  if (covers.empty()) {
    return point;
  }
  std::vector<Blocked> blocked;
  blocked.reserve(covers.size());
  for (const InterfaceRect& cover : covers) {
    if (!cover.IsEmpty()) {
      blocked.push_back(BlockedBy(cover, footprint, gap));
    }
  }
  // Out from under each corner's covers towards a point beyond them: the screen's middle, or where they reach past
  // it, a fair way beyond them towards it, since a line from a point close to a cover turns steeply at its edge and
  // moves the pin fast for a small move of its place.
  const glm::vec2 clearance = layerSize * 0.15f;
  for (int pass = 0; pass < 3; ++pass) {
    bool moved = false;
    for (int corner = 0; corner < 4; ++corner) {
      glm::vec2 towards = glm::clamp(glm::vec2(0), lowest, glm::max(lowest, highest));
      for (const Blocked& each : blocked) {
        if (each.Corner != corner) {
          continue;
        }
        for (int axis = 0; axis < 2; ++axis) {
          towards[axis] = (corner >> axis & 1) != 0 ? std::min(towards[axis], each.Points.Min[axis] - clearance[axis])
                                                    : std::max(towards[axis], each.Points.Max[axis] + clearance[axis]);
        }
      }
      float exit = 0;
      for (const Blocked& each : blocked) {
        if (each.Corner == corner) {
          exit = std::max(exit, Exit(each.Points, point, towards));
        }
      }
      if (exit > 0) {
        point += (towards - point) * exit;
        moved = true;
      }
    }
    if (!moved) {
      break;
    }
  }
  return point;
}

void WorldPinsManager::Start() {
  SetVisibilityConfigs(PinVisibilityFrom(CommonLocator::Global()));
  if (!covers) {
    CommonLocator& locator = CommonLocator::Global();
    locator.TryRegister<PinCovers>([] { return std::make_shared<PinCovers>(); });
    covers = locator.TryGet<PinCovers>();
  }
  if (!world) {
    world = CommonLocator::Global().TryGet<WorldShowSwitch>();
  }
  FollowTheWorld();
  Detach(PlaceAfterEveryFrame());
}

Task<> WorldPinsManager::PlaceAfterEveryFrame() {
  // The camera brain moves the camera in its late update; the pins follow once every update of the frame is done.
  while (true) {
    co_await Loop().EndOfFrame();
    FollowTheWorld();
    OnCameraUpdated();
    co_await Loop().NextFrame();
  }
}

void WorldPinsManager::FollowTheWorld() {
  const bool shown = !world || world->IsShown();
  if (layerShown == shown) {
    return;
  }
  layerShown = shown;
  // The layer's own drawing only: the pins stay registered and placed, and show again where they belong.
  Object().Node().SetShown(shown);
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
  // A few times a second is soon enough for a button that shows or a counter that grows, and spares the measuring of
  // every pin at every frame while the camera moves.
  if (updatesSinceMeasured++ % RemeasureEvery == 0) {
    Remeasure();
  }
  if (!cameraChanged && !pinsChanged) {
    return;
  }
  corners = CornerRays::Through(brain->Output(), LayerSize());
  PlaceAll();
}

void WorldPinsManager::PlaceAll() {
  pinsChanged = false;
  // A copy: a pin's placement never registers another, but a failing one must not leave the list half walked.
  std::vector<std::pair<Ref<PinView>, InterfaceRect>> pins;
  pins.reserve(registeredPinViews.size());
  for (RegisteredPin& registered : registeredPinViews) {
    if (registered.Footprint.IsEmpty()) {
      Measure(registered);
    }
    pins.emplace_back(registered.Pin, registered.Footprint);
  }
  std::vector<PinView*> placing;
  std::vector<PlacedPin> placed;
  for (const auto& [each, footprint] : pins) {
    PinView* pin = each.Get();
    if (pin == nullptr || !pin->IsVisible()) {
      continue;
    }
    if (const auto where = Place(*pin, footprint)) {
      placing.push_back(pin);
      placed.push_back({.Placement = *where, .Footprint = footprint});
    }
  }
  SpreadPins(placed, LayerSize(), coverRects, Settings);
  for (std::size_t index = 0; index < placing.size(); ++index) {
    SceneObject& object = placing[index]->Object();
    object.SetLocalPosition({placed[index].Placement.Position, 0});
    object.SetLocalRotation(glm::quat(1, 0, 0, 0));
    object.SetLocalScale(glm::vec3(placed[index].Placement.Scale));
  }
}

void WorldPinsManager::Remeasure() {
  std::vector<PinCovers::PartState> coverState = covers ? covers->State(Object()) : std::vector<PinCovers::PartState>();
  if (coverState != coversMeasuredAt) {
    coversMeasuredAt = std::move(coverState);
    std::vector<InterfaceRect> now = covers ? covers->Rects(Object()) : std::vector<InterfaceRect>();
    if (now != coverRects) {
      coverRects = std::move(now);
      pinsChanged = true;
    }
  }
  for (RegisteredPin& registered : registeredPinViews) {
    if (Measure(registered)) {
      pinsChanged = true;
    }
  }
}

bool WorldPinsManager::Measure(RegisteredPin& registered) {
  const PinView* pin = registered.Pin.Get();
  const auto* item = pin != nullptr ? dynamic_cast<const InterfaceNode*>(&pin->Object().Node()) : nullptr;
  if (item == nullptr) {
    return false;
  }
  const std::uint64_t changes = DrawnChanges(*item);
  if (registered.MeasuredAt == changes) {
    return false;
  }
  // A pin faded out draws nothing, and keeps what it drew before for when it shows again. One hidden from above, with
  // the layer, is measured again once it shows, as nothing of its own changes then. A pin is measured at rest: an
  // arrow that pops or a cog that turns would otherwise move the pins around it back and forth with every beat.
  const InterfaceRect drawn = item->LaidOutBounds();
  if (!drawn.IsEmpty() || item->IsDrawn()) {
    registered.MeasuredAt = changes;
  }
  const auto moved = [](glm::vec2 a, glm::vec2 b) {
    return glm::any(glm::greaterThan(glm::abs(a - b), glm::vec2(0.5f)));
  };
  if (drawn.IsEmpty() || (!moved(drawn.Min, registered.Footprint.Min) && !moved(drawn.Max, registered.Footprint.Max))) {
    return false;
  }
  registered.Footprint = drawn;
  return true;
}

std::optional<PinPlacement> WorldPinsManager::Place(PinView& pin, const InterfaceRect& footprint) const {
  SceneObject& object = pin.Object();
  const WorldPinsVisibilityConfigDefinition* config = pin.GetPinDefinition();
  if (config == nullptr) {
    object.SetLocalScale(glm::vec3(0));
    log.Error("[WorldPinsManager] pin=" + object.Name() +
              " doesn't have pinType defined in the configuration pinType=" + pin.GetPinType());
    return std::nullopt;
  }
  const glm::vec2 viewport = NormalizedViewportPosition(corners, pin.GetOriginalPosition(), Settings);
  return PlacePin(viewport, *config, pinScaleMode, LayerSize(), Settings,
                  {.Footprint = footprint, .Covers = coverRects});
}

glm::vec2 WorldPinsManager::LayerSize() const {
  if (const auto* item = dynamic_cast<const InterfaceNode*>(&Object().Node())) {
    return item->Size();
  }
  return {1920, 1080};
}

}  // namespace Tavrin::Lumex
