// Two fingers on the map in a real window, as the desktop's touch screen delivers them: spreading them zooms the map
// camera in, drawing them together zooms it out, and neither pans the view.
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "client/currency/currency_cache.h"
#include "client/mine/mine_cache.h"
#include "support/alone.h"
#include "support/interface_fixture.h"
#include "world/map/map_world.h"

namespace Tavrin::Lumex {
namespace {

std::unique_ptr<QuickHost> OpenWindow(FrameLoop& loop, const AssetCatalog& catalog, const BehaviourTypes& behaviours) {
  try {
    return std::make_unique<QuickHost>(loop, catalog, behaviours, HostOptions{.Shown = Display::Window});
  } catch (const NoDisplayError&) {
    return nullptr;
  }
}

// Colorado in a window, its map taking the player's touches as the main map screen hands them over.
struct TouchedMap {
  TouchedMap() {
    const JsonValue maps = ParseJson(ReadFile(ContentFolder() / "definitions" / "MapDefinitions.json"));
    colorado = FromJsonValue<MapDefinition>(maps.at("Data").at("1"));
    const JsonValue environments = ParseJson(ReadFile(ContentFolder() / "definitions" / "EnvironmentDefinitions.json"));
    definitions.Put(FromJsonValue<EnvironmentDefinition>(environments.at("Data").at("1")));
    for (const ZoneDefinition& zone : colorado.ZoneDefinitions) {
      map.Zones.push_back({.Name = zone.Name, .IsUnlocked = true});
    }
  }

  void Open() {
    world =
        std::make_unique<MapWorld>(MapWorld::Settings{.Loop = loop,
                                                      .Stage = host->World(),
                                                      .Clock = clock,
                                                      .Definitions = definitions,
                                                      .Mines = mines,
                                                      .Kinds = {MineEnvironment(mines), LongDistanceEnvironment({})},
                                                      .DepotSlots = [] { return std::vector<int>{0}; },
                                                      .Pointer = &host->Pointer(),
                                                      .Canvas = &canvas,
                                                      .Pool = &pool,
                                                      .CanvasSize = [this] { return host->CanvasSize(); },
                                                      .WorldFolder = ContentFolder() / "world",
                                                      .ModelsFolder = ContentFolder() / "models"});
    world->Build(colorado, map);
    world->RegisterEvents(bus, false);
    world->EnableMapInteraction();
    // The view catches up with where the map opens, so that a finger that lands finds it there.
    Settle(3);
  }

  QQuickWindow& Window() const {
    for (auto* window : QGuiApplication::topLevelWindows()) {
      if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) {
        return *quick;
      }
    }
    throw std::logic_error("The host shows no window");
  }

  // A canvas point (y up) where the window's own events carry it.
  QPoint InWindow(glm::vec2 point) const {
    const double scale = Window().height() / static_cast<double>(QuickHost::CanvasHeight);
    return QPointF(point.x * scale, (QuickHost::CanvasHeight - point.y) * scale).toPoint();
  }

  void Frames(int count) {
    for (int index = 0; index < count; ++index) {
      host->Step(TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  // Drawing the whole map is slow on the software renderer: the waits run in frames of a tenth of a second.
  void Settle(float seconds) {
    for (float passed = 0; passed < seconds; passed += 0.1f) {
      host->Step(TimeSpan::FromSeconds(0.1));
    }
  }

  // Two fingers about the middle of the screen go from `from` apart to `to` apart, a frame a step, and lift.
  void Pinch(float from, float to) {
    const glm::vec2 middle = host->CanvasSize() / 2.0f;
    const auto fingers = [&](float spread) {
      return std::pair{InWindow(middle - glm::vec2(spread / 2, 0)), InWindow(middle + glm::vec2(spread / 2, 0))};
    };
    const auto [left, right] = fingers(from);
    QTest::touchEvent(&Window(), screen).press(0, left).press(1, right);
    Frames(1);
    constexpr int steps = 12;
    for (int step = 1; step <= steps; ++step) {
      const auto [nextLeft, nextRight] = fingers(from + (to - from) * static_cast<float>(step) / steps);
      QTest::touchEvent(&Window(), screen).move(0, nextLeft).move(1, nextRight);
      Frames(1);
    }
    const auto [lastLeft, lastRight] = fingers(to);
    QTest::touchEvent(&Window(), screen).release(0, lastLeft).release(1, lastRight);
    // The camera eases to the zoom wanted.
    Settle(2);
  }

  Testing::ReportedProblems problems;
  FrameLoop loop;
  AssetCatalog catalog = Testing::ContentCatalog();
  BehaviourTypes behaviours = Testing::WidgetBehaviours();
  std::unique_ptr<QuickHost> host = OpenWindow(loop, catalog, behaviours);
  QPointingDevice* screen = QTest::createTouchDevice();
  SceneObject& canvas = loop.ActiveScene().CreateObject("Interface");
  Pooling::PoolManager pool{loop, loop.ActiveScene().CreateObject("Pool")};
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 10)};
  DefinitionSet definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  TrainCache trains;
  MineCache mines{stock, trains, definitions};
  MapDefinition colorado;
  Map map{.Id = 1, .Definition = 1};
  std::unique_ptr<MapWorld> world;
};

TEST(MapPinchInAWindow, SpreadingTwoFingersZoomsInAndDrawingThemTogetherZoomsOut) {
  if (!Tavrin::Testing::RunsAlone()) {
    return;
  }
  TouchedMap game;
  if (game.host == nullptr) {
    GTEST_SKIP() << "no display for a window";
  }
  game.Open();
  CameraManager& camera = *game.world->Camera();
  // The map opens on the zoom that frames its depot and first trip, short of the nearest.
  const float opening = camera.ClampedZoom();
  ASSERT_GE(opening, camera.MinZZoom);
  ASSERT_LT(opening, camera.MaxZZoom);
  const glm::vec3 before = camera.TargetPosition();

  game.Pinch(200, 600);
  const float near = camera.ClampedZoom();
  EXPECT_GT(near, opening + (camera.MaxZZoom - opening) * 0.5f) << "a wide spread zooms well in";
  EXPECT_GT(camera.ZoomRatio(), 0.5f);
  EXPECT_LT(glm::distance(camera.TargetPosition(), before), 1.0f) << "fingers that spread about a point do not pan";

  game.Pinch(600, 300);
  EXPECT_LT(camera.ClampedZoom(), near) << "drawing the fingers together zooms out";
  EXPECT_LT(glm::distance(camera.TargetPosition(), before), 1.0f);
  EXPECT_THAT(game.problems.Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
