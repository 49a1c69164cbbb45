#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/camera/virtual_camera.h"
#include "engine/mesh/model_library.h"
#include "engine/mesh/shapes.h"
#include "engine/qt/world_window.h"
#include "engine/rail/locomotive.h"
#include "engine/scene/frame_loop.h"
#include "engine/world/smoke_plume.h"
#include "support/alone.h"

// What Qt leaves behind of its own when its windows close: Quick 3D of Qt 6.4 forgets the geometry it copied for the
// graphics card, the desktop bus keeps a buffer, and font matching keeps a cache.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:QQuick3DGeometry::updateSpatialNode\nleak:libdbus-1.so\nleak:libfontconfig.so\n";
}

namespace Tavrin {
namespace {

constexpr glm::ivec2 Size{1280, 720};
constexpr float TrackRadius = 34;

std::shared_ptr<Mesh> Ground() {
  auto ground = std::make_shared<Mesh>(MakeShape({.Size = {420, 1, 300}}, RgbFromHex(0x8cba5c)));
  Mesh yard = MakeShape({.Size = {60, 0.2f, 26}}, RgbFromHex(0xe3cf9a));
  ground->Append(yard, Placed({0, 0.5f, 46}));
  ground->Append(yard, Placed({-46, 0.5f, -40}));
  return ground;
}

// Two rails on sleepers along a spline.
std::shared_ptr<Mesh> Track(const Spline& spline) {
  auto track = std::make_shared<Mesh>();
  const Mesh sleeper = MakeShape({.Size = {2.6f, 0.2f, 0.5f}}, RgbFromHex(0x7a5a3c));
  for (float along = 0; along < spline.Length(); along += 1.1f) {
    const Pose pose = Pose::Facing(spline.PointAtDistance(along), spline.DirectionAtDistance(along));
    track->Append(sleeper, pose.Matrix());
  }
  for (const float side : {-0.8f, 0.8f}) {
    for (float along = 0; along < spline.Length(); along += 2) {
      const auto at = [&](float distance) {
        const Pose pose = Pose::Facing(spline.PointAtDistance(distance), spline.DirectionAtDistance(distance));
        return glm::vec3(pose.Matrix() * glm::vec4(side, 0.25f, 0, 1));
      };
      track->Append(MakeBeam(at(along), at(std::min(along + 2, spline.Length())), 0.18f, RgbFromHex(0x6b6e73)));
    }
  }
  return track;
}

Rgb PixelAt(const Picture& picture, glm::vec2 screenPoint) {
  const int x = static_cast<int>(screenPoint.x);
  const int y = picture.Size.y - 1 - static_cast<int>(screenPoint.y);
  const std::uint8_t* pixel = &picture.Bytes[(static_cast<std::size_t>(y) * picture.Size.x + x) * 4];
  return Rgb(pixel[0], pixel[1], pixel[2]) / 255.0f;
}

// How many pixels of two pictures of one scene differ clearly, and how many of them the second draws darker.
struct PictureChange {
  int Changed = 0;
  int Darker = 0;
};

PictureChange Compare(const Picture& before, const Picture& after) {
  PictureChange change;
  for (std::size_t index = 0; index + 2 < before.Bytes.size(); index += 4) {
    const int was = before.Bytes[index] + before.Bytes[index + 1] + before.Bytes[index + 2];
    const int now = after.Bytes[index] + after.Bytes[index + 1] + after.Bytes[index + 2];
    if (std::abs(was - now) > 30) {
      ++change.Changed;
      change.Darker += now < was ? 1 : 0;
    }
  }
  return change;
}

// A map's size of ground, folded gently as terrain is, in boxes of 8 x 8 units; only those whose middle lies in the
// square of that side from `corner` (x, z) when given.
std::shared_ptr<Mesh> FoldedGround(glm::vec2 corner = glm::vec2(-1000), float side = 2000) {
  auto ground = std::make_shared<Mesh>();
  for (int row = 0; row < 30; ++row) {
    for (int column = 0; column < 40; ++column) {
      const float height = 0.4f * static_cast<float>((row * 7 + column * 3) % 5);
      const glm::vec3 at(-160 + 8.0f * static_cast<float>(column), -1, -120 + 8.0f * static_cast<float>(row));
      if (at.x >= corner.x && at.x < corner.x + side && at.z >= corner.y && at.z < corner.y + side) {
        ground->Append(MakeShape({.Size = {8, 1 + height, 8}}, RgbFromHex(0x8cba5c)), Placed(at));
      }
    }
  }
  return ground;
}

// The test's window, where it goes on in this process; none where it ran alone in a process of its own, or skips for
// want of a display.
std::unique_ptr<WorldWindow> OpenAlone() {
  if (!Testing::RunsAlone()) {
    return nullptr;
  }
  auto window = WorldWindow::Open(Size);
  if (!window) {
    [] { GTEST_SKIP() << "No display: run under Xvfb to draw the world"; }();
  }
  return window;
}

// How many pixels of two pictures differ by more than `steps` of 255 in any channel.
int PixelsApart(const Picture& first, const Picture& second, int steps) {
  int apart = 0;
  for (std::size_t index = 0; index + 2 < first.Bytes.size(); index += 4) {
    for (std::size_t channel = 0; channel < 3; ++channel) {
      if (std::abs(first.Bytes[index + channel] - second.Bytes[index + channel]) > steps) {
        ++apart;
        break;
      }
    }
  }
  return apart;
}

TEST(WorldPictureInAWindow, EachQualityLevelDrawsTheSceneDifferentlyAndOnlyTheHigherOnesCastShadows) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  const auto ground = stage.MakeModel(std::make_shared<Mesh>(MakeShape({.Size = {200, 1, 200}}, RgbFromHex(0x8cba5c))));
  ground->SetLocalPosition({0, -0.5f, 0});
  const auto tower = stage.MakeModel(std::make_shared<Mesh>(MakeShape({.Size = {8, 30, 8}}, RgbFromHex(0xd8d0c0))));
  const glm::vec3 eye(0, 90, -70);
  stage.SetCamera({.Placement = Pose::Facing(eye, -eye), .FieldOfView = 50});
  const auto pictureAt = [&](QualityLevel level) {
    stage.SetQuality(level);
    return window->Grab();
  };
  const Picture low = pictureAt(QualityLevel::Low);
  const Picture medium = pictureAt(QualityLevel::Medium);
  const Picture high = pictureAt(QualityLevel::High);
  EXPECT_TRUE(window->SavePicture(GeneratedFolder() / "world_quality_high.png"));

  // The tower's shadow on the grass: thousands of pixels, all darker than the unshadowed picture.
  const PictureChange shadowed = Compare(low, medium);
  EXPECT_GT(shadowed.Changed, 2000);
  EXPECT_GT(shadowed.Darker, shadowed.Changed * 9 / 10);
  EXPECT_GT(Compare(low, high).Darker, 2000);
  // The highest level sharpens the shadow and smooths the edges further.
  EXPECT_GT(Compare(medium, high).Changed, 0);
  // Back to the lowest, the shadow is gone again.
  EXPECT_EQ(Compare(low, pictureAt(QualityLevel::Low)).Changed, 0);
}

// Lit ground that casts on nothing but itself draws as it does without shadows: the shadow map's rounding must not
// darken it in blotches at the levels that have shadows.
TEST(WorldPictureInAWindow, LitGroundTakesNoShadowOfItselfAtAnyLevel) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  // Filling the view as the map camera sees it zoomed in.
  const auto model = stage.MakeModel(FoldedGround());
  const glm::vec3 target(0, 0, -20);
  const glm::vec3 eye = target + glm::vec3(0, 60, -35);
  stage.SetCamera({.Placement = Pose::Facing(eye, target - eye), .FieldOfView = 40});
  stage.SetQuality(QualityLevel::Low);
  const Picture unshadowed = window->Grab();
  for (const QualityLevel level : {QualityLevel::Medium, QualityLevel::High}) {
    stage.SetQuality(level);
    const Picture shadowed = window->Grab();
    int darker = 0;
    for (std::size_t index = 0; index + 2 < unshadowed.Bytes.size(); index += 4) {
      int difference = 0;
      for (std::size_t channel = 0; channel < 3; ++channel) {
        difference += unshadowed.Bytes[index + channel] - shadowed.Bytes[index + channel];
      }
      darker += difference > 4 ? 1 : 0;
    }
    EXPECT_LT(darker, Size.x * Size.y / 100) << "level " << static_cast<int>(level);
  }
}

TEST(WorldPictureInAWindow, TheLowestLevelDrawsModelsInTheirOwnColoursAsTheLitMaterialDoes) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  stage.SetLighting({.TowardsSun = {0.4f, 1, -0.6f}, .Sun = Rgb(0.55f), .Ambient = RgbFromHex(0x8a8f99)});
  std::vector<std::unique_ptr<ModelNode>> models;
  models.push_back(stage.MakeModel(FoldedGround()));
  // Faces turned every way, and turned and stretched with their models as trains and buildings are.
  for (int index = 0; index < 8; ++index) {
    auto& tower = models.emplace_back(stage.MakeModel(
        std::make_shared<Mesh>(MakeShape({.Size = {6, 12, 4}}, RgbFromHex(0xc0503a + index * 0x1810)))));
    tower->SetLocalPosition({-60 + 16.0f * static_cast<float>(index), 0, -10});
    tower->SetLocalRotation(glm::angleAxis(glm::radians(40.0f * static_cast<float>(index)), glm::vec3(0, 1, 0)));
    tower->SetLocalScale({1, 1 + 0.2f * static_cast<float>(index), 1.5f});
  }
  const glm::vec3 target(0, 0, -20);
  const glm::vec3 eye = target + glm::vec3(20, 70, -60);
  stage.SetCamera({.Placement = Pose::Facing(eye, target - eye), .FieldOfView = 50});
  stage.SetQuality(QualityLevel::Low);
  const Picture plain = window->Grab();
  // A tint a thousandth off white keeps the lit material, which then draws all but the same colours.
  for (auto& model : models) {
    model->SetLook({.Tint = Rgb(0.999f)});
  }
  const Picture lit = window->Grab();
  EXPECT_LT(PixelsApart(plain, lit, 2), Size.x * Size.y / 1000);
  // Not the same picture twice: the tint takes the models' own material.
  for (auto& model : models) {
    model->SetLook({.Tint = Rgb(0.5f)});
  }
  EXPECT_GT(PixelsApart(plain, window->Grab(), 2), Size.x * Size.y / 2);
}

TEST(WorldPictureInAWindow, ALargeModelAtTheLowestLevelDrawsAsTheSameGroundInPieces) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  stage.SetQuality(QualityLevel::Low);
  // Close enough that most of the ground lies out of sight.
  const glm::vec3 target(-30, 0, -40);
  const glm::vec3 eye = target + glm::vec3(0, 40, -30);
  stage.SetCamera({.Placement = Pose::Facing(eye, target - eye), .FieldOfView = 40});
  std::vector<std::unique_ptr<ModelNode>> pieces;
  for (float x = -160; x < 160; x += 80) {
    for (float z = -120; z < 120; z += 80) {
      pieces.push_back(stage.MakeModel(FoldedGround({x, z}, 80)));
    }
  }
  const Picture inPieces = window->Grab();
  pieces.clear();
  const auto whole = stage.MakeModel(FoldedGround());
  const Picture inOne = window->Grab();
  // Where two faces meet at one depth, the one drawn first may win a pixel.
  EXPECT_LT(PixelsApart(inPieces, inOne, 2), Size.x * Size.y / 1000);
  const Rgb grass = PixelAt(inOne, glm::vec2(Size) / 2.0f);
  EXPECT_GT(grass.g, grass.r + 0.1f);
}

// The lowest level draws a model's simpler mesh where it has one, whole or in squares when large, and the higher
// levels its own. A model follows every change of level, back and forth, whether it has a simpler mesh or not, and
// whichever level it was made at: a form first drawn after a change is made then.
TEST(WorldPictureInAWindow, EachLevelDrawsItsOwnMeshOfAModelAfterEveryChange) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  const glm::vec3 eye(0, 30, -30);
  stage.SetCamera({.Placement = Pose::Facing(eye, -eye), .FieldOfView = 40});
  const Rgb blue(0.1f, 0.2f, 0.9f);
  const Rgb red(0.9f, 0.1f, 0.1f);
  const QualityLevel levels[] = {QualityLevel::Low, QualityLevel::Medium, QualityLevel::Low, QualityLevel::High,
                                 QualityLevel::Low};
  for (const auto [side, withSimpler, madeAt] :
       {std::tuple(20.0f, true, QualityLevel::Medium), std::tuple(20.0f, false, QualityLevel::Medium),
        std::tuple(420.0f, true, QualityLevel::Medium), std::tuple(420.0f, false, QualityLevel::Medium),
        std::tuple(420.0f, true, QualityLevel::Low), std::tuple(420.0f, false, QualityLevel::Low)}) {
    stage.SetQuality(madeAt);
    auto own = std::make_shared<Mesh>(MakeShape({.Size = {side, 1, side}}, blue));
    const auto model =
        withSimpler ? stage.MakeModelWithSimpler(own, std::make_shared<Mesh>(MakeShape({.Size = {side, 1, side}}, red)))
                    : stage.MakeModel(own);
    for (const QualityLevel level : levels) {
      stage.SetQuality(level);
      const Rgb middle = PixelAt(window->Grab(), glm::vec2(Size) / 2.0f);
      const auto context = testing::Message() << "side " << side << (withSimpler ? " with" : " without")
                                              << " a simpler mesh made at level " << static_cast<int>(madeAt)
                                              << ", level " << static_cast<int>(level);
      if (withSimpler && level == QualityLevel::Low) {
        EXPECT_GT(middle.r, middle.b + 0.3f) << context;
      } else {
        EXPECT_GT(middle.b, middle.r + 0.3f) << context;
      }
    }
  }
}

// Copies of a model stand where their table puts them, as puffs of smoke do, far from the model's own place: the
// lowest level, which leaves out what the camera does not see, must not take them for out of sight.
TEST(WorldPictureInAWindow, CopiesOfAModelShowFarFromItsOwnPlaceAtEveryLevel) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  const glm::vec3 far(150, 0, 150);
  const glm::vec3 eye = far + glm::vec3(0, 20, -20);
  stage.SetCamera({.Placement = Pose::Facing(eye, far - eye), .FieldOfView = 40});
  const auto copies = stage.MakeInstancedModel(std::make_shared<Mesh>(MakeShape({.Size = {2, 2, 2}}, Rgb(1, 0, 0))));
  copies->SetInstances({{.Position = far, .Scale = 3}});
  for (const QualityLevel level : {QualityLevel::Low, QualityLevel::Medium}) {
    stage.SetQuality(level);
    const Rgb middle = PixelAt(window->Grab(), glm::vec2(Size) / 2.0f);
    EXPECT_GT(middle.r, middle.g + 0.3f) << "level " << static_cast<int>(level);
  }
}

// A model of copies draws nothing until it is given copies, though it draws an unseen one for Qt to ready its
// material: the picture stays as it was to the byte, and then shows the copies.
TEST(WorldPictureInAWindow, CopiesOfAModelShowNothingBeforeTheFirstCopies) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  const glm::vec3 eye(0, 6, -12);
  stage.SetCamera({.Placement = Pose::Facing(eye, -eye), .FieldOfView = 40});
  const auto ground = stage.MakeModel(FoldedGround());
  for (const QualityLevel level : {QualityLevel::Low, QualityLevel::Medium}) {
    stage.SetQuality(level);
    const Picture empty = window->Grab();
    const auto copies = stage.MakeInstancedModel(std::make_shared<Mesh>(MakeShape({.Size = {4, 4, 4}}, Rgb(1, 0, 0))));
    EXPECT_EQ(window->Grab().Bytes, empty.Bytes) << "level " << static_cast<int>(level);
    copies->SetInstances({});
    EXPECT_EQ(window->Grab().Bytes, empty.Bytes) << "level " << static_cast<int>(level);
    copies->SetInstances({{.Position = glm::vec3(0, 1, 0)}});
    const Rgb middle = PixelAt(window->Grab(), glm::vec2(Size) / 2.0f);
    EXPECT_GT(middle.r, middle.g + 0.3f) << "level " << static_cast<int>(level);
  }
}

// A model of copies draws as the mesh that the copies make together, at every level and whatever the model's own
// placement and look: the copies turned every way and sized, over a ground drawn apart.
TEST(WorldPictureInAWindow, CopiesOfMeshesDrawAsTheMeshTheyMakeTogether) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  stage.SetLighting({.TowardsSun = {0.4f, 1, -0.6f}, .Sun = Rgb(0.55f), .Ambient = RgbFromHex(0x8a8f99)});
  const glm::vec3 eye(20, 60, -70);
  stage.SetCamera({.Placement = Pose::Facing(eye, -eye), .FieldOfView = 50});
  const auto ground = stage.MakeModel(FoldedGround());
  auto squashed = std::make_shared<Mesh>();
  squashed->Append(MakeShape({.Size = {6, 12, 4}}, RgbFromHex(0xc0503a)), Placed({}, 0, {1.2f, 0.5f, 1.2f}));
  std::vector<MeshCopies> copies{
      {.Shape = squashed},
      {.Shape = std::make_shared<Mesh>(
           MakeShape({.Kind = ShapeKind::Dome, .Size = {7, 3, 5}, .Sides = 10}, RgbFromHex(0xe8eef4)))}};
  for (int index = 0; index < 8; ++index) {
    const auto along = static_cast<float>(index);
    copies[index % 3 == 1 ? 1 : 0].Placements.push_back(
        Placed({-50 + 14 * along, 2 * along, -10 + 3 * along}, 47 * along, glm::vec3(1 + 0.15f * along)));
  }
  const auto merged = std::make_shared<const Mesh>(Merged(copies));
  const std::vector<std::pair<glm::vec3, ModelLook>> placements{{{}, {}},
                                                                {{6, 2, -4}, {.Tint = Rgb(0.8f), .Opacity = 0.7f}}};
  for (const QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
    stage.SetQuality(level);
    const Picture bare = window->Grab();
    for (const auto& [position, look] : placements) {
      const auto context = testing::Message() << "level " << static_cast<int>(level) << ", opacity " << look.Opacity;
      Picture whole;
      {
        const auto model = stage.MakeModel(merged);
        model->SetLocalPosition(position);
        model->SetLook(look);
        whole = window->Grab();
      }
      const auto model = stage.MakeModelOfCopies(copies);
      model->SetLocalPosition(position);
      model->SetLook(look);
      const Picture drawn = window->Grab();
      EXPECT_LT(PixelsApart(whole, drawn, 2), Size.x * Size.y / 1000) << context;
      EXPECT_GT(PixelsApart(drawn, bare, 2), Size.x * Size.y / 100) << context << ": the copies show";
    }
  }
}

// A model made again from a mesh whose models have all gone, as a depot's train is when the player sees it once more,
// draws as the first one did.
TEST(WorldPictureInAWindow, AModelMadeAgainFromTheMeshOfOneThatWentDrawsAsTheFirstDid) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  const glm::vec3 eye(0, 30, -30);
  stage.SetCamera({.Placement = Pose::Facing(eye, -eye), .FieldOfView = 40});
  // The large one at the lowest level, where it draws in squares.
  for (const auto [side, level] : {std::pair(20.0f, QualityLevel::Medium), std::pair(420.0f, QualityLevel::Low)}) {
    stage.SetQuality(level);
    const auto mesh = std::make_shared<Mesh>(MakeShape({.Size = {side, 1, side}}, Rgb(0.9f, 0.1f, 0.1f)));
    for (int made = 1; made <= 2; ++made) {
      const auto model = stage.MakeModel(mesh);
      const Rgb middle = PixelAt(window->Grab(), glm::vec2(Size) / 2.0f);
      EXPECT_GT(middle.r, middle.b + 0.3f) << "side " << side << ", model " << made;
    }
  }
}

// Meshes merged into one model, as a map's static models are, draw as the same meshes do as models apart: small and
// whole, or large and in squares at the lowest level, where their simpler meshes are drawn in their place; and so
// does the model readied on another thread.
TEST(WorldPictureInAWindow, MergedMeshesDrawAsTheSameMeshesApartAtEveryLevel) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  const glm::vec3 eye(0, 30, -30);
  stage.SetCamera({.Placement = Pose::Facing(eye, -eye), .FieldOfView = 40});
  const Rgb red(0.9f, 0.1f, 0.1f);
  const Rgb green(0.1f, 0.8f, 0.2f);
  const auto tower = [](Rgb colour) { return std::make_shared<Mesh>(MakeShape({.Size = {4, 6, 4}}, colour)); };
  for (const float side : {20.0f, 420.0f}) {
    const auto ground = std::make_shared<Mesh>(MakeShape({.Size = {side, 1, side}}, Rgb(0.1f, 0.2f, 0.9f)));
    const std::vector<std::shared_ptr<const Mesh>> meshes{tower(red), ground};
    const std::vector<std::shared_ptr<const Mesh>> simpler{tower(green), ground};
    for (const QualityLevel level : {QualityLevel::Low, QualityLevel::Medium}) {
      stage.SetQuality(level);
      const auto context = testing::Message() << "side " << side << ", level " << static_cast<int>(level);
      const std::vector<std::shared_ptr<const Mesh>>& shown = level == QualityLevel::Low ? simpler : meshes;
      Picture apart;
      {
        const auto first = stage.MakeModel(shown[0]);
        const auto second = stage.MakeModel(shown[1]);
        apart = window->Grab();
      }
      Picture together;
      {
        const auto merged = stage.MakeMergedModel(meshes, simpler);
        together = window->Grab();
      }
      EXPECT_LT(PixelsApart(apart, together, 2), Size.x * Size.y / 1000) << context;
      // Readied on another thread, as the map's landscape is, the merged model draws the same.
      std::shared_ptr<const PreparedMergedModel> prepared;
      std::thread([&] { prepared = stage.PrepareMergedModel(meshes, simpler); }).join();
      const auto readied = stage.MakePreparedModel(std::move(prepared));
      EXPECT_LT(PixelsApart(together, window->Grab(), 2), Size.x * Size.y / 1000) << context;
      const Rgb middle = PixelAt(together, glm::vec2(Size) / 2.0f);
      if (level == QualityLevel::Low) {
        EXPECT_GT(middle.g, middle.r + 0.3f) << context;
      } else {
        EXPECT_GT(middle.r, middle.g + 0.3f) << context;
      }
    }
  }
}

// A large model drawn in squares at the lowest level keeps no copy of its mesh: the squares draw it whole at the higher
// levels too. One with a simpler mesh keeps its own, which the squares of the simpler one cannot draw.
TEST(WorldPictureInAWindow, ALargeModelDrawnInSquaresLetsItsMeshGoAndStillDrawsWholeAtEveryLevel) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  const glm::vec3 eye(0, 30, -30);
  stage.SetCamera({.Placement = Pose::Facing(eye, -eye), .FieldOfView = 40});
  stage.SetQuality(QualityLevel::Low);
  const Rgb blue(0.1f, 0.2f, 0.9f);
  auto own = std::make_shared<Mesh>(MakeShape({.Size = {420, 1, 420}}, blue));
  const std::weak_ptr<const Mesh> kept = own;
  const auto model = stage.MakeModel(std::move(own));
  EXPECT_TRUE(kept.expired());
  auto withSimpler = std::make_shared<Mesh>(MakeShape({.Size = {20, 1, 20}}, blue));
  const std::weak_ptr<const Mesh> keptWithSimpler = withSimpler;
  auto other = stage.MakeModelWithSimpler(
      std::move(withSimpler), std::make_shared<Mesh>(MakeShape({.Size = {420, 1, 420}}, Rgb(0.9f, 0.1f, 0.1f))));
  EXPECT_FALSE(keptWithSimpler.expired());
  other.reset();
  for (const QualityLevel level : {QualityLevel::Medium, QualityLevel::Low, QualityLevel::High}) {
    stage.SetQuality(level);
    const Rgb middle = PixelAt(window->Grab(), glm::vec2(Size) / 2.0f);
    EXPECT_GT(middle.b, middle.r + 0.3f) << "level " << static_cast<int>(level);
  }
}

// A large merged model drawn in squares at the lowest level keeps none of the meshes that its two lists share: the
// squares draw them at the higher levels too, beside the whole list's own meshes.
TEST(WorldPictureInAWindow, ALargeMergedModelDrawnInSquaresLetsItsSharedMeshesGoAndStillDrawsEachLevel) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  const glm::vec3 eye(0, 30, -30);
  stage.SetCamera({.Placement = Pose::Facing(eye, -eye), .FieldOfView = 40});
  stage.SetQuality(QualityLevel::Low);
  const Rgb red(0.9f, 0.1f, 0.1f);
  const Rgb green(0.1f, 0.8f, 0.2f);
  const Rgb blue(0.1f, 0.2f, 0.9f);
  const auto tower = [](Rgb colour) { return std::make_shared<Mesh>(MakeShape({.Size = {4, 6, 4}}, colour)); };
  auto ground = std::make_shared<Mesh>(MakeShape({.Size = {420, 1, 420}}, blue));
  const std::weak_ptr<const Mesh> keptGround = ground;
  const auto merged = stage.MakeMergedModel({tower(red), ground}, {tower(green), ground});
  ground.reset();
  EXPECT_TRUE(keptGround.expired());
  for (const QualityLevel level : {QualityLevel::Medium, QualityLevel::Low, QualityLevel::High}) {
    stage.SetQuality(level);
    const auto context = testing::Message() << "level " << static_cast<int>(level);
    const Picture picture = window->Grab();
    const Rgb middle = PixelAt(picture, glm::vec2(Size) / 2.0f);
    if (level == QualityLevel::Low) {
      EXPECT_GT(middle.g, middle.r + 0.3f) << context;
    } else {
      EXPECT_GT(middle.r, middle.g + 0.3f) << context;
    }
    const Rgb beside = PixelAt(picture, glm::vec2(Size.x / 4.0f, Size.y / 2.0f));
    EXPECT_GT(beside.b, beside.r + 0.3f) << context;
  }
}

TEST(MeshSquares, KeepEachTriangleInTheSquareOfItsMiddle) {
  Mesh mesh;
  // Triangles with their middles at x, z of (10, 10), (60, 10), (10, -60) and (12, 14).
  for (const glm::vec2 middle : {glm::vec2(10, 10), glm::vec2(60, 10), glm::vec2(10, -60), glm::vec2(12, 14)}) {
    const std::array corners{glm::vec3(middle.x - 3, 0, middle.y - 1), glm::vec3(middle.x, 0, middle.y + 2),
                             glm::vec3(middle.x + 3, 0, middle.y - 1)};
    mesh.AddFace(corners, glm::vec3(0, 1, 0), Rgb(1));
  }
  using Squares = std::vector<std::vector<std::uint32_t>>;
  EXPECT_EQ(TrianglesBySquare(mesh, 50), (Squares{{2}, {0, 3}, {1}}));
  EXPECT_EQ(TrianglesBySquare(mesh, 100), (Squares{{2}, {0, 1, 3}}));
  EXPECT_EQ(TrianglesBySquare(Mesh(), 50), Squares());
}

TEST(WorldPictureInAWindow, ShowsAModelSceneThroughTheLiveCamera) {
  const std::unique_ptr<WorldWindow> window = OpenAlone();
  if (!window) {
    return;
  }
  IWorldStage& stage = window->Stage();
  stage.SetQuality(QualityLevel::High);
  FrameLoop loop;
  Scene& scene = loop.ActiveScene();
  ModelLibrary models;
  models.AddFolder(ContentFolder() / "models");
  const auto place = [&](std::string_view name, glm::vec3 at, float degrees = 0) -> SceneObject& {
    const auto model = models.Get(name);
    auto& object = scene.CreateObject(std::string(name), stage.MakeModel({model, &model->Geometry}));
    object.SetLocalPosition(at);
    object.SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
    return object;
  };

  scene.CreateObject("Ground", stage.MakeModel(Ground())).SetLocalPosition({0, -0.5f, 0});
  std::vector<glm::vec3> ring;
  for (int step = 0; step <= 16; ++step) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(step) / 16;
    ring.emplace_back(TrackRadius * std::cos(angle), 0, 0.7f * TrackRadius * std::sin(angle));
  }
  const auto spline = std::make_shared<Spline>("Loop", ring);
  scene.CreateObject("Track", stage.MakeModel(Track(*spline)));
  place("Mine_Coal", {-46, 0, -40}, 20);
  place("Refinery_Steel", {0, 0, 46}, 180);
  SceneObject& depot = place("Depot", {62, 0, -6}, -90);
  dynamic_cast<ModelNode&>(depot.Node()).SetLook({.Tint = {0.35f, 0.55f, 1}});
  for (int index = 0; index < 40; ++index) {
    const float angle = static_cast<float>(index) * 2.4f;
    const float reach = 70 + static_cast<float>(index % 7) * 9;
    place(index % 3 == 0 ? "Oak" : "Pine", {reach * std::cos(angle) * 1.4f, 0, reach * std::sin(angle)});
  }

  Locomotive engine(6);
  std::vector<Wagon> wagons(3);
  std::vector<SceneObject*> wagonModels;
  for (Wagon& wagon : wagons) {
    engine.AddWagon(wagon);
    wagonModels.push_back(&place("WagonCoal", {}));
  }
  SceneObject& engineModel = place("Loco_Bluebird", {});
  for (const ModelMark& mark : models.Get("Loco_Bluebird")->Marks) {
    if (mark.Name == "smoke") {
      engineModel.AddBehaviour<SmokePlume>(stage, mark.Position);
    }
  }
  engine.AssignRoute(Route{"Loop", "loop", {spline}}, 0.1f);
  engine.IsInitialised = true;
  engine.EnginesOn = true;
  engine.Acceleration = 1;

  auto& rig = scene.CreateObject("Camera");
  auto& brain = rig.AddBehaviour<CameraBrain>();
  brain.Stage = &stage;
  auto& target = scene.CreateObject("FollowTarget");
  auto& mapCamera = scene.CreateObject("MapCamera").AddBehaviour<VirtualCamera>();
  mapCamera.Object().SetLocalRotation(glm::angleAxis(glm::radians(52.0f), glm::vec3(1, 0, 0)));
  mapCamera.Follow = target;
  mapCamera.FollowOffset = {0, 0, -150};
  mapCamera.FieldOfView = 38;

  for (int frame = 0; frame < 90; ++frame) {
    engine.Update(1.0f / 30);
    engineModel.SetLocalPosition(engine.Placement().Position);
    engineModel.SetLocalRotation(engine.Placement().Rotation);
    for (std::size_t index = 0; index < wagons.size(); ++index) {
      wagonModels[index]->SetLocalPosition(wagons[index].Placement.Position);
      wagonModels[index]->SetLocalRotation(wagons[index].Placement.Rotation);
    }
    loop.RunFrame(TimeSpan::FromMilliseconds(33));
  }

  const Picture picture = window->Grab();
  ASSERT_EQ(picture.Size, Size);
  EXPECT_TRUE(window->SavePicture(GeneratedFolder() / "world_scene.png"));

  // Grass fills the view; the train stands out from it where the camera says it is.
  const auto onScreen =
      WorldToScreen(brain.Output(), glm::vec2(Size), engine.Placement().Position + glm::vec3(0, 1.5f, 0));
  ASSERT_TRUE(onScreen);
  const Rgb grass = PixelAt(picture, glm::vec2(Size) / 2.0f);
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  EXPECT_GT(glm::distance(PixelAt(picture, *onScreen), grass), 0.15f);
  std::set<std::uint32_t> colours;
  for (std::size_t index = 0; index < picture.Bytes.size(); index += 4 * 97) {
    colours.insert(picture.Bytes[index] << 16 | picture.Bytes[index + 1] << 8 | picture.Bytes[index + 2]);
  }
  EXPECT_GT(colours.size(), 200u);

  // Each model takes its own material values: the depot's cream end wall, tinted blue, is blue.
  const Rgb tinted = PixelAt(picture, *WorldToScreen(brain.Output(), glm::vec2(Size), {62, 1.2f, -21.6f}));
  EXPECT_GT(tinted.b, tinted.r);

  // A close camera of a higher priority follows the train round its curve, wagons and all.
  auto& closeCamera = scene.CreateObject("CloseCamera").AddBehaviour<VirtualCamera>();
  closeCamera.Priority = 20;
  closeCamera.Follow = engineModel;
  closeCamera.LookAt = wagonModels[1];
  closeCamera.FollowOffset = {14, 9, 10};
  brain.DefaultBlend.Style = BlendStyle::Cut;
  loop.RunFrame(TimeSpan::FromMilliseconds(33));
  EXPECT_TRUE(window->SavePicture(GeneratedFolder() / "world_train.png"));
  const auto wagonOnScreen = WorldToScreen(brain.Output(), glm::vec2(Size), wagons[1].Placement.Position);
  ASSERT_TRUE(wagonOnScreen);
  EXPECT_NEAR(wagonOnScreen->x, Size.x / 2.0f, 1);
  EXPECT_GT(glm::distance(PixelAt(window->Grab(), *wagonOnScreen + glm::vec2(0, 10)), grass), 0.15f);

  stage.SetShown(false);
  const Rgb hidden = PixelAt(window->Grab(), glm::vec2(Size) / 2.0f);
  EXPECT_GT(glm::distance(hidden, grass), 0.2f) << "with the world switched off only the window's ground shows";
}

}  // namespace
}  // namespace Tavrin
