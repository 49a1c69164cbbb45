// Pins over a real map in a window: each stands over its destination as the camera sees it. With
// LUMEX_PIN_PICTURES naming a folder, each map's picture is written there to be looked at. It needs a display (run
// it under Xvfb) and is skipped without one.
#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>

#include "engine/mesh/model_library.h"
#include "pins_fixture.h"
#include "world/landscape/landscape.h"

namespace Tavrin::Lumex {
namespace {

struct MapInAWindow {
  explicit MapInAWindow(const std::string& mapFile) : map(LoadMapDescription(ContentFolder() / "world" / mapFile)) {
    library.AddFolder(ContentFolder() / "models");
    Landscape landscape = BuildLandscape(map, library);
    Mesh whole = std::move(landscape.Ground);
    whole.Append(landscape.Water);
    whole.Append(landscape.Track);
    whole.Append(landscape.Scenery);
    ground = host->World().MakeModel(std::make_shared<const Mesh>(std::move(whole)));
  }

  // Films the map as its camera does: from the near side, 52 degrees down.
  void Film(glm::vec3 target, float distance) {
    const float down = glm::radians(52.0f);
    const glm::vec3 eye = target + glm::vec3(0, std::sin(down), -std::cos(down)) * distance;
    SceneObject& filming = loop.ActiveScene().CreateObject("MapCamera");
    const Pose placed = Pose::Facing(eye, target - eye);
    filming.SetWorldPosition(placed.Position);
    filming.SetWorldRotation(placed.Rotation);
    filming.AddBehaviour<VirtualCamera>().FieldOfView = 38;
    auto& brain = loop.ActiveScene().CreateObject("MainCamera").AddBehaviour<CameraBrain>();
    brain.DefaultBlend.Style = BlendStyle::Cut;
    brain.Stage = &host->World();
    pins->mainCamera = brain;
    filmed = brain;
  }

  void Frames(int count) {
    for (int index = 0; index < count; ++index) {
      host->Step(TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  static std::unique_ptr<QuickHost> OpenWindow(FrameLoop& loop, const AssetCatalog& catalog,
                                               const BehaviourTypes& behaviours) {
    try {
      return std::make_unique<QuickHost>(loop, catalog, behaviours, HostOptions{.Shown = Display::Window});
    } catch (const NoDisplayError&) {
      return nullptr;
    }
  }

  Testing::ReportedProblems problems;
  FrameLoop loop;
  AssetCatalog catalog = Testing::ContentCatalog();
  BehaviourTypes behaviours = Testing::WidgetBehaviours();
  std::unique_ptr<QuickHost> host = OpenWindow(loop, catalog, behaviours);
  MapDescription map;
  ModelLibrary library;
  std::unique_ptr<SceneNode> ground;
  SceneObject& canvas = loop.ActiveScene().CreateObject("Interface");
  Pooling::PoolManager pool{loop, loop.ActiveScene().CreateObject("Pool")};
  Ref<WorldPinsManager> pins = loop.Instantiate("WorldPinsLayer", &canvas).Require<WorldPinsManager>();
  Ref<CameraBrain> filmed;
};

TEST(PinsOnTheMap, StandOverTheirDestinationsAsTheCameraSeesThem) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "no display";
  }
  for (const char* file : {"colorado.json", "california.json", "ohio.json"}) {
    SCOPED_TRACE(file);
    MapInAWindow scene(file);
    ASSERT_NE(scene.host, nullptr);
    scene.Film({0, 0, 0}, 300);
    std::vector<std::unique_ptr<DestinationPinController>> controllers;
    for (const MapSpawn& spawn : scene.map.Spawns) {
      auto& controller = *controllers.emplace_back(std::make_unique<DestinationPinController>(&scene.pool));
      Detach(controller.Show({.AssetKey = "Pin_Simple_Mine",
                              .Position = glm::vec3(spawn.At.X, 16, spawn.At.Z),
                              .ParentTransform = scene.pins->GetContentParent(),
                              .Key = spawn.Name,
                              .ImageKey = "Icon_Rsc_Coal"}));
      controller.SetMapPinState(std::make_unique<DefaultMinePinState>(25, 80));
    }
    scene.Frames(20);

    const glm::vec2 canvas = scene.host->CanvasSize();
    for (const auto& controller : controllers) {
      const PinView& view = *controller->View();
      const auto seen = WorldToScreen(scene.filmed->Output(), canvas, view.GetOriginalPosition());
      ASSERT_TRUE(seen.has_value());
      if (seen->x < 0 || seen->x > canvas.x || seen->y < 0 || seen->y > canvas.y) {
        continue;
      }
      const glm::vec2 pinned = glm::vec2(view.Object().WorldPosition());
      // Pins keep inside the screen's margins and are lowered towards the top, so that none hides under the top bar:
      // they stand within their own height of their point.
      EXPECT_LT(glm::distance(pinned, *seen), 110) << view.OnboardingKey() << " stands at " << pinned.x << ","
                                                   << pinned.y << " over " << seen->x << "," << seen->y;
    }
    if (const char* folder = std::getenv("LUMEX_PIN_PICTURES")) {
      EXPECT_TRUE(scene.host->SavePicture(std::filesystem::path(folder) / (std::string(file) + ".png")));
    }
    EXPECT_THAT(scene.problems.Take(), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
