// The layer of pins without a window: the interface host, the pool, the pins' layer with its manager, and a camera
// brain that films the map from above.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/virtual_camera.h"
#include "support/interface_fixture.h"
#include "world/pins/pin_controller.h"
#include "world/pins/world_pins_manager.h"

namespace Tavrin::Lumex::Testing {

struct PinsLayer {
  PinsLayer() {
    SceneObject& filming = loop.ActiveScene().CreateObject("MapCamera");
    filming.SetWorldPosition({0, 100, -100});
    filming.SetWorldRotation(glm::quat(glm::vec3(glm::radians(45.0f), 0, 0)));
    camera = filming.AddBehaviour<VirtualCamera>();
    brain = loop.ActiveScene().CreateObject("MainCamera").AddBehaviour<CameraBrain>();
    brain->DefaultBlend.Style = BlendStyle::Cut;
    manager->mainCamera = *brain;
    Frames();
  }

  void Frames(int count = 2) {
    for (int index = 0; index < count; ++index) {
      host.Step(TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  // A mine's pin on the layer, standing for a world point.
  PinView& ShowMinePin(DestinationPinController& controller, glm::vec3 at = {0, 0, 0}, std::string key = "Coal") {
    Detach(controller.Show({.AssetKey = "Pin_Simple_Mine",
                            .Position = at,
                            .ParentTransform = manager->GetContentParent(),
                            .OnClickAction = [this] { ++taps; },
                            .Key = std::move(key),
                            .ImageKey = "Icon_Rsc_Coal"}));
    Frames();
    return *controller.View();
  }

  ReportedProblems problems;
  FrameLoop loop;
  AssetCatalog catalog = ContentCatalog();
  BehaviourTypes behaviours = WidgetBehaviours();
  QuickHost host{loop, catalog, behaviours};
  SceneObject& canvas = loop.ActiveScene().CreateObject("Interface");
  Pooling::PoolManager pool{loop, loop.ActiveScene().CreateObject("Pool")};
  Ref<WorldPinsManager> manager = loop.Instantiate("WorldPinsLayer", &canvas).Require<WorldPinsManager>();
  Ref<VirtualCamera> camera;
  Ref<CameraBrain> brain;
  int taps = 0;
};

}  // namespace Tavrin::Lumex::Testing
