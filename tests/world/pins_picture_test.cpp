// Pins over a real map in a window: each stands over its destination as the camera sees it. With
// LUMEX_PIN_PICTURES naming a folder, each map's picture is written there to be looked at. It needs a display (run
// it under Xvfb) and is skipped without one.
#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>

#include "engine/mesh/model_library.h"
#include "pins_fixture.h"
#include "support/alone.h"
#include "world/landscape/landscape.h"

namespace Tavrin::Lumex {
namespace {

// LookOf returns this by position and the test unpacks it by position, so the order of the fields
// matters: with Asset and Image swapped everything would still compile, as both are strings.
struct PinLookOf {
  std::string Asset;
  std::string Image;
  std::vector<std::string> Recipes;
};

// Each kind of destination with the pin it shows, in a state that shows its look.
PinLookOf LookOf(const std::string& spawn) {
  if (spawn.starts_with("Mine")) {
    return {"Pin_Simple_Mine", "Icon_Rsc_Coal", {}};
  }
  if (spawn.starts_with("Refinery")) {
    return {"Pin_Simple_Refinery", "Icon_Rsc_Steel", {"Icon_Rsc_IronOre", "Icon_Rsc_Coal"}};
  }
  if (spawn.starts_with("QuestStation")) {
    return {"Pin_Simple_Quest_Main", "Portrait_Amos", {}};
  }
  if (spawn.starts_with("Construction") || spawn.starts_with("BranchOffice")) {
    return {"Pin_Simple_Quest_Contract", "Portrait_Gus", {}};
  }
  if (spawn.starts_with("Warehouse") || spawn.starts_with("Depot") || spawn.starts_with("Factory")) {
    return {"Pin_Simple_Destination", spawn.starts_with("Depot") ? "Icon_Depot" : "Icon_Warehouse", {}};
  }
  // Any name that matches no prefix above gets this pin, and StateOf ends in the same way. The two
  // functions test the same prefixes and have to change together, or a pin would be given the
  // state of another kind of destination.
  return {"Pin_Simple_Bonus", "Icon_Coins", {}};
}

std::unique_ptr<APinState> StateOf(const std::string& spawn, const IClock& clock) {
  const DateTime now = clock.UtcNow();
  // This has to come before the plain "Mine" test, which "Mine_Coal" also passes. Coal mines thus
  // show a running trip, and the other mines show a full stock of 80 out of 80 to collect.
  if (spawn.starts_with("Mine_Coal")) {
    return std::make_unique<TimerMinePinState>(30, 80, PinTrip{.Start = now, .End = now + TimeSpan::FromSeconds(130)},
                                               clock);
  }
  if (spawn.starts_with("Mine")) {
    return std::make_unique<CollectMinePinState>(80, 80);
  }
  if (spawn.starts_with("Refinery")) {
    // The two entries of each list stand for the two recipes LookOf gives a refinery, in the same
    // order. The first input holds 25 of 40 with 10 needed for a run; the second holds 2 of 20
    // with 5 needed, so the picture shows one input that suffices and one that falls short.
    return std::make_unique<TimerRefineryPinState>(RefineryPinStateData({10, 5}, {40, 20}, {25, 2}, false, true),
                                                   PinTrip{.Start = now, .End = now + TimeSpan::FromMinutes(4)}, clock);
  }
  if (spawn.starts_with("QuestStation")) {
    return std::make_unique<InProgressQuestStationPinState>(3, 2, 10, "Icon_Rsc_Coal");
  }
  if (spawn.starts_with("Construction") || spawn.starts_with("BranchOffice")) {
    return std::make_unique<CollectConstructionPinState>(10, 0, 10);
  }
  if (spawn.starts_with("Warehouse")) {
    return std::make_unique<UpgradeWarehousePinState>();
  }
  if (spawn.starts_with("Depot") || spawn.starts_with("Factory")) {
    return std::make_unique<DefaultWarehousePinState>();
  }
  return std::make_unique<CollectPinNoCheckmarkState>(120);
}

struct MapInAWindow {
  explicit MapInAWindow(const std::string& mapFile) : map(LoadMapDescription(ContentFolder() / "world" / mapFile)) {
    library.AddFolder(ContentFolder() / "models");
    Landscape landscape = BuildLandscape(map, library);
    Mesh whole = std::move(landscape.Ground);
    // The parts are appended to the ground's own mesh, taken over by the move, so the whole
    // landscape becomes a single model. Landscape's Ground must not be read after that.
    whole.Append(landscape.Water);
    whole.Append(landscape.Track);
    for (const Mesh& rail : landscape.DepotRails) {
      whole.Append(rail);
    }
    whole.Append(landscape.Scenery);
    ground = host->World().MakeModel(std::make_shared<const Mesh>(std::move(whole)));
  }

  // Films the map as its camera does: from the near side, 52 degrees down.
  void Film(glm::vec3 target, float distance) {
    const float down = glm::radians(52.0f);
    // For a target at the origin and a distance of 300 the eye lies at about (0, 236, -185): 300 x
    // sin 52 up and 300 x cos 52 back along z.
    const glm::vec3 eye = target + glm::vec3(0, std::sin(down), -std::cos(down)) * distance;
    SceneObject& filming = loop.ActiveScene().CreateObject("MapCamera");
    const Pose placed = Pose::Facing(eye, target - eye);
    filming.SetWorldPosition(placed.Position);
    filming.SetWorldRotation(placed.Rotation);
    filming.AddBehaviour<VirtualCamera>().FieldOfView = 38;
    auto& brain = loop.ActiveScene().CreateObject("MainCamera").AddBehaviour<CameraBrain>();
    brain.DefaultBlend.Style = BlendStyle::Cut;
    brain.Stage = &host->World();
    // The pins layer and the test read the same brain, one to place the pins and the other to work
    // out where they belong, so a difference between the two comes from the placing and not from
    // the camera.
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

  // Members are made from top to bottom and destroyed in reverse. The host takes the loop, catalog
  // and behaviours above it, and the canvas, pool and pins are made in the loop's scene, so moving
  // one of them up would use something not yet built.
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
  ManualClock clock;
};

TEST(PinsOnTheMapInAWindow, StandOverTheirDestinationsAsTheCameraSeesThem) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "no display";
  }
  if (!Tavrin::Testing::RunsAlone()) {
    return;
  }
  for (const char* file : {"colorado.json", "california.json", "ohio.json"}) {
    SCOPED_TRACE(file);
    MapInAWindow scene(file);
    ASSERT_NE(scene.host, nullptr);
    scene.Film({0, 0, 0}, 300);
    std::vector<std::unique_ptr<DestinationPinController>> controllers;
    for (const MapSpawn& spawn : scene.map.Spawns) {
      // Each controller sits behind its own pointer, so the reference stays good while the vector
      // grows. The vector is declared after the scene, so the controllers go before the pool they
      // point to.
      auto& controller = *controllers.emplace_back(std::make_unique<DestinationPinController>(&scene.pool));
      const auto [asset, image, recipes] = LookOf(spawn.Name);
      Detach(controller.Show({.AssetKey = asset,
                              .Position = glm::vec3(spawn.At.X, 16, spawn.At.Z),
                              .ParentTransform = scene.pins->GetContentParent(),
                              .Key = spawn.Name,
                              .ImageKey = image,
                              .HasIconStroke = asset == "Pin_Simple_Bonus",
                              .Recipes = recipes}));
      // The show is not awaited, so its view may not be there yet. The controller keeps an offered
      // state and enters it once the pin shows.
      controller.SetMapPinState(StateOf(spawn.Name, scene.clock));
      controller.Update();
    }
    scene.Frames(20);

    const glm::vec2 canvas = scene.host->CanvasSize();
    for (const auto& controller : controllers) {
      const PinView& view = *controller->View();
      const auto seen = WorldToScreen(scene.filmed->Output(), canvas, view.GetOriginalPosition());
      ASSERT_TRUE(seen.has_value());
      // A destination off the screen has its pin held at the edge, where the distance to the point
      // tells nothing, so only destinations in view are measured.
      if (seen->x < 0 || seen->x > canvas.x || seen->y < 0 || seen->y > canvas.y) {
        continue;
      }
      const glm::vec2 pinned = glm::vec2(view.Object().WorldPosition());
      // Pins keep inside the screen's margins and are lowered towards the top, so that none hides under the top bar:
      // they stand within their own height of their point, or, where another pin's place lies close, beside that pin,
      // about a pin's width further.
      EXPECT_LT(glm::distance(pinned, *seen), 230) << view.OnboardingKey() << " stands at " << pinned.x << ","
                                                   << pinned.y << " over " << seen->x << "," << seen->y;
    }
    if (const char* folder = std::getenv("LUMEX_PIN_PICTURES")) {
      // The whole file name is kept, so the first map's picture is colorado.json.png.
      EXPECT_TRUE(scene.host->SavePicture(std::filesystem::path(folder) / (std::string(file) + ".png")));
    }
    EXPECT_THAT(scene.problems.Take(), testing::IsEmpty());
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
