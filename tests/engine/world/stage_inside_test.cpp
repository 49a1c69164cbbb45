// A second scene drawn inside an interface object, with its own camera, over the map's world.
#include <chrono>
#include <cmath>
#include <cstdlib>

#include <QQuickItem>
#include <QQuickWindow>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/camera/virtual_camera.h"
#include "engine/mesh/model_library.h"
#include "engine/mesh/shapes.h"
#include "engine/qt/quick_host.h"
#include "engine/qt/world_view.h"
#include "support/alone.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

const Rgb Grass = RgbFromHex(0x8cba5c);
const Rgb DepotSky = RgbFromHex(0x24384a);

const AssetCatalog& Catalog() {
  static const AssetCatalog catalog = [] {
    AssetCatalog made;
    made.AddFolder(ContentFolder());
    made.AddFolder(Testing::FixtureFolder() / "engine" / "fixtures");
    return made;
  }();
  return catalog;
}

// A window over the loop, or none where there is no display to open it on.
std::unique_ptr<QuickHost> OpenWindow(FrameLoop& loop, const BehaviourTypes& behaviours) {
  if (!std::getenv("DISPLAY")) {
    return nullptr;
  }
  try {
    return std::make_unique<QuickHost>(loop, Catalog(), behaviours, HostOptions{.Shown = Display::Window});
  } catch (const NoDisplayError&) {
    return nullptr;
  }
}

// A loop of its own with its window; no host where there is no display.
struct Window {
  FrameLoop loop;
  const BehaviourTypes behaviours;
  const std::unique_ptr<QuickHost> host = OpenWindow(loop, behaviours);
};

constexpr const char* NoDisplay = "No display: run under Xvfb to draw the scenes";

CameraBrain& Film(Scene& scene, IWorldStage& stage, int channel, glm::vec3 from, glm::vec3 towards) {
  auto& brain = scene.CreateObject("Camera").AddBehaviour<CameraBrain>();
  brain.Stage = &stage;
  brain.Channel = channel;
  auto& camera = scene.CreateObject("VirtualCamera").AddBehaviour<VirtualCamera>();
  camera.Channel = channel;
  camera.Object().SetLocalPosition(from);
  camera.Object().SetLocalRotation(Pose::Facing(from, towards - from).Rotation);
  return brain;
}

// A field of grass whose top is the ground's level, wider than any camera of these tests sees.
void LayGrass(Scene& scene, IWorldStage& stage) {
  scene.CreateObject("Ground", stage.MakeModel(std::make_shared<Mesh>(MakeShape({.Size = {500, 1, 500}}, Grass))))
      .SetLocalPosition({0, -0.5f, 0});
}

// The grass under a camera that looks down on it at a slant, as the map's does.
IWorldStage& FilmGrassFromAbove(Scene& map, IWorldStage& world) {
  LayGrass(map, world);
  Film(map, world, 0, {0, 80, -80}, {0, 0, 0});
  return world;
}

Rgb PixelAt(const Picture& picture, glm::vec2 pointFromBottom) {
  const int x = static_cast<int>(pointFromBottom.x);
  const int y = picture.Size.y - 1 - static_cast<int>(pointFromBottom.y);
  const auto* pixel = &picture.Bytes[(static_cast<std::size_t>(y) * picture.Size.x + x) * 4];
  return Rgb(pixel[0], pixel[1], pixel[2]) / 255.0f;
}

// A train filmed under the depot's sky on a stage of the card's own.
std::unique_ptr<IWorldStage> FilmATrainOnACard(FrameLoop& loop, SceneObject& card) {
  auto stage = MakeStageInside(*card.FindDescendant("picture"));
  Scene& depot = loop.CreateScene("Depot");
  stage->SetSky(DepotSky);
  ModelLibrary models;
  models.AddFolder(ContentFolder() / "models");
  const auto engine = models.Get("Loco_GoldenEmber");
  depot.CreateObject("Train", stage->MakeModel({engine, &engine->Geometry}));
  Film(depot, *stage, 1, {9, 4, -6}, {0, 1.5f, 0});
  return stage;
}

glm::vec2 CardCentre(const Picture& picture, const SceneObject& card) {
  return glm::vec2(card.WorldPosition()) * (static_cast<float>(picture.Size.y) / QuickHost::CanvasHeight);
}

// The depot's sky in the corner of the card's picture, and something else, the train, in its middle.
void ExpectTheTrainUnderTheDepotsSky(const Picture& picture, const SceneObject& card) {
  const float scale = static_cast<float>(picture.Size.y) / QuickHost::CanvasHeight;
  const glm::vec2 centre = CardCentre(picture, card);
  EXPECT_LT(glm::distance(PixelAt(picture, centre + glm::vec2(-260, 170) * scale), DepotSky), 0.05f);
  EXPECT_GT(glm::distance(PixelAt(picture, centre), DepotSky), 0.1f);
}

TEST(StageInside, ACardShowsASceneOfItsOwnOverTheMapInAWindow) {
  if (!Testing::RunsAlone()) {
    return;
  }
  Window window;
  if (!window.host) {
    GTEST_SKIP() << NoDisplay;
  }
  FrameLoop& loop = window.loop;
  QuickHost& host = *window.host;

  FilmGrassFromAbove(loop.ActiveScene(), host.World());

  SceneObject& card = loop.Instantiate("ScenePicture");
  const auto stage = FilmATrainOnACard(loop, card);
  host.Advance(TimeSpan::FromSeconds(0.2));

  const Picture picture = host.Grab();
  EXPECT_TRUE(host.SavePicture(GeneratedFolder() / "stage_inside.png"));
  // The depot's sky in the corner of the card's picture, its train in the middle, the map's grass beside the card.
  ExpectTheTrainUnderTheDepotsSky(picture, card);
  EXPECT_GT(glm::distance(PixelAt(picture, CardCentre(picture, card)), Grass), 0.1f);
  EXPECT_LT(glm::distance(PixelAt(picture, {40, 40}), Grass), 0.15f);
}

// The interface is laid out on a canvas of the reference height and scaled to the window: a picture made at the
// canvas's size would take a texture larger than the window shows it.
TEST(StageInside, DrawsItsPictureInAWindowAtThePixelsItIsShownAtAndFollowsTheWindow) {
  if (!Testing::RunsAlone()) {
    return;
  }
  Window window;
  if (!window.host) {
    GTEST_SKIP() << NoDisplay;
  }
  FrameLoop& loop = window.loop;
  QuickHost& host = *window.host;
  SceneObject& card = loop.Instantiate("ScenePicture");
  const auto stage = MakeStageInside(*card.FindDescendant("picture"));
  QQuickItem* view = dynamic_cast<WorldView&>(*stage).View();
  ASSERT_NE(view, nullptr);
  QQuickItem* frame = view->parentItem();
  for (const QSize window : {QSize(0, 0), QSize(600, 300), QSize(1000, 700)}) {
    if (!window.isEmpty()) {
      view->window()->resize(window);
    }
    // The window system tells of a new size in its own time, which a loaded machine makes late: the view is given
    // a few seconds to follow.
    const auto shownNow = [&] { return frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      host.Advance(TimeSpan::FromSeconds(0.1));
    } while (std::abs(view->width() - shownNow().width()) > 0.5 && std::chrono::steady_clock::now() < deadline);
    const QRectF shown = shownNow();
    const QRectF drawn = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    SCOPED_TRACE(fmt::format("a window of {} x {}", view->window()->width(), view->window()->height()));
    ASSERT_LT(view->window()->height(), QuickHost::CanvasHeight);
    EXPECT_NEAR(view->width(), shown.width(), 0.5);
    EXPECT_NEAR(view->height(), shown.height(), 0.5);
    EXPECT_NEAR(drawn.left(), shown.left(), 0.5);
    EXPECT_NEAR(drawn.top(), shown.top(), 0.5);
    EXPECT_NEAR(drawn.width(), shown.width(), 0.5);
    EXPECT_NEAR(drawn.height(), shown.height(), 0.5);
  }
}

// Qt keeps a view's picture and depth at the view's size while it is hidden: a card hidden lets them go, and draws
// its scene again, whole, as soon as it is shown.
TEST(StageInside, AHiddenCardKeepsAPictureOfOnePixelAndDrawsItsSceneWholeAgainWhenShown) {
  if (!Testing::RunsAlone()) {
    return;
  }
  Window window;
  if (!window.host) {
    GTEST_SKIP() << NoDisplay;
  }
  FrameLoop& loop = window.loop;
  QuickHost& host = *window.host;
  SceneObject& card = loop.Instantiate("ScenePicture");
  const auto stage = FilmATrainOnACard(loop, card);
  host.Advance(TimeSpan::FromSeconds(0.2));
  QQuickItem* view = dynamic_cast<WorldView&>(*stage).View();
  ASSERT_NE(view, nullptr);
  const QSizeF whole(view->width(), view->height());
  ASSERT_GT(whole.width(), 100);

  card.SetActive(false);
  host.Advance(TimeSpan::FromSeconds(0.1));
  EXPECT_EQ(QSizeF(view->width(), view->height()), QSizeF(1, 1));

  card.SetActive(true);
  EXPECT_EQ(QSizeF(view->width(), view->height()), whole) << "whole before the next frame";
  host.Advance(TimeSpan::FromSeconds(0.1));
  ExpectTheTrainUnderTheDepotsSky(host.Grab(), card);
}

// The map draws straight into the window, keeping no picture of its own, and the interface over it is drawn whole:
// a box of the interface is not hidden behind the depths of the models nearest the camera.
TEST(StageInside, TheMapDrawsIntoTheWindowAndTheInterfaceShowsWholeOverItsNearestModels) {
  if (!Testing::RunsAlone()) {
    return;
  }
  Window window;
  if (!window.host) {
    GTEST_SKIP() << NoDisplay;
  }
  FrameLoop& loop = window.loop;
  QuickHost& host = *window.host;
  const QQuickItem* view = dynamic_cast<WorldView&>(host.World()).View();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isTextureProvider());

  Scene& map = loop.ActiveScene();
  IWorldStage& world = host.World();
  LayGrass(map, world);
  // A wall just past the camera's near plane, in the middle of the window: the nearest of depths.
  const Rgb brick = RgbFromHex(0xb03020);
  map.CreateObject("Wall", world.MakeModel(std::make_shared<Mesh>(MakeShape({.Size = {0.1f, 0.1f, 0.02f}}, brick))))
      .SetLocalPosition({0, 40, -39.4f});
  Film(map, world, 0, {0, 40, -40}, {0, 40, 0});
  host.Advance(TimeSpan::FromSeconds(0.2));
  const Picture bare = host.Grab();
  const glm::vec2 middle(static_cast<float>(bare.Size.x) / 2, static_cast<float>(bare.Size.y) / 2);
  ASSERT_LT(glm::distance(PixelAt(bare, middle), brick), 0.1f);
  ASSERT_GT(glm::distance(PixelAt(bare, {40, 40}), brick), 0.1f);

  loop.Instantiate("FillingBox");
  host.Advance(TimeSpan::FromSeconds(0.2));
  const Picture covered = host.Grab();
  EXPECT_TRUE(host.SavePicture(GeneratedFolder() / "stage_inside_covered_map.png"));
  // The box's colour over the wall and over the far ground alike.
  const Rgb box = PixelAt(covered, {40, 40});
  EXPECT_GT(glm::distance(box, brick), 0.1f);
  EXPECT_LT(glm::distance(PixelAt(covered, middle), box), 0.02f);
}

// The map readies its first frame while it is hidden: the next frame draws the view, without the world, and the view
// hides again once that frame is drawn, leaving nothing behind; shown after, or while it readies, the world shows
// whole.
TEST(StageInside, AHiddenMapReadiesItsFirstFrameWithoutTheWorldAndShowsItWholeAfter) {
  if (!Testing::RunsAlone()) {
    return;
  }
  Window window;
  if (!window.host) {
    GTEST_SKIP() << NoDisplay;
  }
  FrameLoop& loop = window.loop;
  QuickHost& host = *window.host;
  Scene& map = loop.ActiveScene();
  IWorldStage& world = FilmGrassFromAbove(map, host.World());
  world.SetShown(false);
  host.Advance(TimeSpan::FromSeconds(0.1));
  QQuickItem* view = dynamic_cast<WorldView&>(world).View();
  ASSERT_NE(view, nullptr);
  const QObject* nodes = view->findChild<QObject*>("world");
  ASSERT_NE(nodes, nullptr);
  const auto made = view->findChildren<QObject*>().size();
  bool drawnShown = false;
  QObject::connect(
      view->window(), &QQuickWindow::afterRendering, view, [&] { drawnShown = drawnShown || view->isVisible(); },
      Qt::DirectConnection);

  world.ReadyFirstFrame();
  // Hidden again, as the screens do whenever they change, it is still readied.
  world.SetShown(false);
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(nodes->property("visible").toBool());
  EXPECT_GT(view->findChildren<QObject*>().size(), made) << "models that stand in for the world's";
  const auto drawn = host.FramesDrawn();
  host.Step(TimeSpan::FromMilliseconds(16));
  EXPECT_GT(host.FramesDrawn(), drawn);
  EXPECT_TRUE(drawnShown);
  host.Step(TimeSpan::FromMilliseconds(16));
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(nodes->property("visible").toBool());
  EXPECT_EQ(view->findChildren<QObject*>().size(), made);

  world.SetShown(true);
  host.Advance(TimeSpan::FromSeconds(0.1));
  EXPECT_LT(glm::distance(PixelAt(host.Grab(), {40, 40}), Grass), 0.15f);

  world.SetShown(false);
  host.Advance(TimeSpan::FromSeconds(0.1));
  world.ReadyFirstFrame();
  world.SetShown(true);
  EXPECT_TRUE(nodes->property("visible").toBool());
  EXPECT_EQ(view->findChildren<QObject*>().size(), made);
  host.Advance(TimeSpan::FromSeconds(0.1));
  EXPECT_TRUE(view->isVisible());
  EXPECT_LT(glm::distance(PixelAt(host.Grab(), {40, 40}), Grass), 0.15f);
}

TEST(StageInside, AnObjectThatIsNotDrawnGetsAStageThatDrawsNothing) {
  FrameLoop loop;
  auto stage = MakeStageInside(loop.ActiveScene().CreateObject("Plain"));
  EXPECT_NE(dynamic_cast<UndrawnStage*>(stage.get()), nullptr);
}

}  // namespace
}  // namespace Tavrin
