// What the map-loading screen sets up once the map's camera stands: the layer of pins over the map and the player's
// hands on it, joined to the environment's subsystems so that pins are drawn, taps on pins and models reach them, and
// taps are ignored while the map is dragged or zoomed.
#pragma once

#include <functional>
#include <string_view>

#include <glm/glm.hpp>

#include "base/types/ref.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/pointer_input.h"
#include "framework/services/object_pool.h"
#include "world/camera/camera_manager.h"
#include "world/environment/environment_manager.h"
#include "world/environment/environment_subsystem.h"
#include "world/interaction/map_interaction.h"
#include "world/pins/world_pins_manager.h"

namespace Tavrin::Lumex {

struct MapInput {
  // The prefab of the pins' layer.
  static constexpr std::string_view PinsLayerPrefab = "WorldPinsLayer";

  Ref<WorldPinsManager> Pins;
  Ref<MapInteractionComponent> Interaction;
};

struct MapInputSettings {
  // The interface's canvas: the pins' layer goes under it, below whatever is made there later.
  SceneObject* Canvas = nullptr;
  // The object that carries the map's interaction; it lives as long as the map's scene.
  SceneObject* Host = nullptr;
  Pooling::PoolManager* Pool = nullptr;
  PointerInput* Pointer = nullptr;
  CameraManager* Camera = nullptr;
  CameraBrain* Brain = nullptr;
  // The canvas's size, which screen points of the pointer are measured in.
  std::function<glm::vec2()> ScreenSize;
  FramerateManager* Framerate = nullptr;
  std::function<void(ZoomAnalyticsEvent)> SendZoomEvent;
  // The environment that hands the screens' buses to the interaction and switches it on and off; none in tests.
  EnvironmentComponent* Environment = nullptr;
};

// Makes the pins' layer and the map's interaction, and fills in what `context` needs of them: the pins' display, the
// drag and zoom state, and where a pin stands on the screen. Taps on models are cast into the world under the pointer.
MapInput SetUpMapInput(const MapInputSettings& settings, EnvironmentContext& context);

}  // namespace Tavrin::Lumex
