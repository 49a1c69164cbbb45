// The layer of pins over the 3D map. Every spawned pin registers with it; after each camera update that changed the
// camera or the pins, it puts each shown pin where its world point lies within the visible ground, keeps it inside
// the screen's margins, lifts it near the edges and shrinks (or hides) it as its point leaves the screen, all by its
// pin type's visibility configuration.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/async/event.h"
#include "base/types/id.h"
#include "base/types/ref.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/interface_node.h"
#include "engine/world/world_show_switch.h"
#include "framework/host/common_locator.h"
#include "framework/services/log_manager.h"
#include "model/map/world_pins_visibility.h"
#include "world/pins/pin_covers.h"

namespace Tavrin::Lumex {

class PinView;

// The game's pin types: the pins are drawn at their own size on screen and shrink to 80% as their point goes a whole
// screen off it. The shrinking is measured in screens of visible ground, and zoomed in every destination lies several
// screens away: pins that shrank further, or sooner, became too small to read at the edges.
std::vector<WorldPinsVisibilityConfigDefinition> DefaultPinVisibility();
// The configurations that the client loaded from the game's content, or the game's pin types where none were loaded
// (as for a picture of a prefab, or before the loading screen ran).
std::vector<WorldPinsVisibilityConfigDefinition> PinVisibilityFrom(const CommonLocator& locator);

enum class PinScaleMode {
  // Pins of types shown out of screen stay at the screen's edge.
  Default = 0,
  // Every pin off screen is hidden.
  OnlyVisible = 1,
};

// Where the visible ground lies at one height: the ground points under the screen's four corners.
struct GroundCorners {
  glm::vec3 BottomLeft{0};
  glm::vec3 BottomRight{0};
  glm::vec3 TopLeft{0};
  glm::vec3 TopRight{0};
};

// The directions of the camera's rays through the four corners of a screen of that size.
struct CornerRays {
  glm::vec3 Camera{0};
  glm::vec3 BottomLeft{0, 0, 1};
  glm::vec3 BottomRight{0, 0, 1};
  glm::vec3 TopLeft{0, 0, 1};
  glm::vec3 TopRight{0, 0, 1};

  static CornerRays Through(const CameraView& view, glm::vec2 screenSize);
  GroundCorners AtHeight(float height) const;
};

struct PinPlacementSettings {
  float TopAnchorOffset = -105;
  float BottomAnchorOffset = -60;
  float BreakingPointViewportY = 0.35f;
  float ScalingFactorViewportY = 0.5f;
  // What a pin draws around its point at its own size, for a pin whose look cannot be measured: its face stands
  // above the point, its counter just below it.
  InterfaceRect DefaultFootprint{.Min = {-65, -10}, .Max = {65, 135}};
  // How far, in canvas units, a pin keeps from the screen's edges and from the interface over the map.
  float ClearGap = 8;
};

// What lies around a pin as it is placed.
struct PinSurroundings {
  // What the pin takes up around its point at rest at its own size; empty takes the settings' default.
  InterfaceRect Footprint;
  // The interface over the map, in the coordinates of the pins' layer.
  std::span<const InterfaceRect> Covers;
};

struct PinPlacement {
  // Relative to the centre of the pins' layer, in canvas units.
  glm::vec2 Position{0};
  float Scale = 0;
  // How far the pin stands away from its place, 0 to 1: 0 at its place, 1 once its place lies a little way off the
  // screen or the pin stepped a little way aside for the interface.
  float Held = 0;
};

// A pin as placed, with what it draws around its point at its own size.
struct PlacedPin {
  PinPlacement Placement;
  InterfaceRect Footprint;
};

// A raw viewport height bent so that pins spread over the near ground; values outside 0 to 1 stay.
float AdjustViewportY(float rawY, const PinPlacementSettings& settings);
// Where a world point lies in the visible ground: 0 to 1 on screen on each axis, beyond that off it.
glm::vec2 NormalizedViewportPosition(const CornerRays& rays, glm::vec3 point, const PinPlacementSettings& settings);
// Where a pin stands by the visibility configuration of its type. Wherever its place lies, the whole pin stays on the
// layer and clear of the interface over it: the covered parts of the screen count as beyond its edges, and a pin that
// would stand under one is moved along the line to the middle of the open screen until it stands beside it, so that
// it slides along the interface's outline rather than jumps.
PinPlacement PlacePin(glm::vec2 viewport, const WorldPinsVisibilityConfigDefinition& config, PinScaleMode mode,
                      glm::vec2 layerSize, const PinPlacementSettings& settings, const PinSurroundings& around = {});
// Moves pins off the pins that they would overlap, so that every pin can be tapped: those at their places stay before
// those held away from them, and of two alike the earlier in the list; the other steps off it along the line between
// their middles, staying on the layer and clear of the covers.
void SpreadPins(std::span<PlacedPin> pins, glm::vec2 layerSize, std::span<const InterfaceRect> covers,
                const PinPlacementSettings& settings);
// Moves a pin's point, its footprint already at the pin's scale, onto the layer and out from under the covers.
glm::vec2 KeepPinClear(glm::vec2 point, const InterfaceRect& footprint, glm::vec2 layerSize,
                       std::span<const InterfaceRect> covers, float gap);

class WorldPinsManager : public Behaviour {
 public:
  PinPlacementSettings Settings;
  // The camera that draws the map; pins stay where they are without one.
  Ref<CameraBrain> mainCamera;
  // The interface over the map; taken from the common locator at the start when none was given.
  std::shared_ptr<PinCovers> covers;
  // What draws the map under the pins: they stand on it, so they show only while it is drawn. Taken from the common
  // locator at the start when none was given; without one the pins always show.
  std::shared_ptr<WorldShowSwitch> world;

  // Pins are spawned under it.
  SceneObject& GetContentParent() const { return Object(); }

  // The configurations by pin type; a pin's type that none names keeps the pin hidden.
  void SetVisibilityConfigs(std::vector<WorldPinsVisibilityConfigDefinition> configs);
  const WorldPinsVisibilityConfigDefinition* FindConfig(const std::string& pinType) const;

  // A pin registered twice is placed twice; unregistering removes its first entry.
  void RegisterPin(PinView& pin);
  void UnregisterPin(PinView& pin);
  std::size_t RegisteredCount() const { return registeredPinViews.size(); }

  PinScaleMode GetPinScaleMode() const { return pinScaleMode; }
  // Places every pin at once by the new mode.
  void SetPinScaleMode(PinScaleMode mode);

  // Places the pins when the camera or the pins changed since the last placement. The manager does this itself at
  // the end of every frame, after the camera has moved.
  void OnCameraUpdated();

 protected:
  void Start() override;

 private:
  Task<> PlaceAfterEveryFrame();
  // Shows the layer while the map is drawn and hides it while a screen keeps the map off.
  void FollowTheWorld();
  bool HasCameraChanged(const CameraView& view);
  void PlaceAll();
  // Where the pin stands before the held ones spread out; none for a pin type without a configuration.
  std::optional<PinPlacement> Place(PinView& pin, const InterfaceRect& footprint) const;
  // Measures again, now and then, the interface over the map and the pins whose drawing changed since they were last
  // measured: a button that shows, or a pin's counter that grows, moves the pins though the camera stands still.
  void Remeasure();
  glm::vec2 LayerSize() const;

  struct RegisteredPin {
    Ref<PinView> Pin;
    // A pin shown again is placed at the next camera update, moved or not.
    Subscription ShowState;
    // What the pin took up at rest when last measured, without the pop or turn of a running look; empty before it was.
    InterfaceRect Footprint;
    // The count of the changes to its drawing at that measure; none before one was taken while it was drawn.
    std::optional<std::uint64_t> MeasuredAt;
  };
  // Whether what the pin takes up at rest changed since it was last measured.
  static bool Measure(RegisteredPin& registered);

  std::vector<WorldPinsVisibilityConfigDefinition> visibilityConfigs = DefaultPinVisibility();
  std::vector<RegisteredPin> registeredPinViews;
  PinScaleMode pinScaleMode = PinScaleMode::Default;
  std::optional<bool> layerShown;
  CornerRays corners;
  // A pin came, went, or was shown again since the last placement.
  bool pinsChanged = true;
  bool hasLastCamera = false;
  static constexpr int RemeasureEvery = 6;
  // The interface over the map when last measured, in the layer's coordinates, and what that measure followed from.
  std::vector<InterfaceRect> coverRects;
  std::optional<std::vector<PinCovers::PartState>> coversMeasuredAt;
  int updatesSinceMeasured = 0;
  CameraView lastCamera;
  Logger log{"WorldPinsManager"};
};

}  // namespace Tavrin::Lumex
