// The engine's scene as a screen uses it: a card with a button and an animator, over a train that runs on a spline.
// It is tapped and checked without a window, and again in a window, whose picture must show both.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/animation/animator.h"
#include "engine/camera/projection.h"
#include "engine/camera/virtual_camera.h"
#include "engine/mesh/model_library.h"
#include "engine/mesh/shapes.h"
#include "engine/qt/quick_host.h"
#include "engine/rail/locomotive.h"
#include "engine/ui/widgets.h"
#include "support/alone.h"
#include "support/temporary_folder.h"

namespace Tavrin {

// Defined with the interface's tests.
class TestCard;
void AddTestCard(BehaviourTypes& types);
int UpgradesOf(const SceneObject& card);

namespace {

// Half the loop's width along x; along z the loop is flattened to 0.7 of this, which is 21.
constexpr float TrackRadius = 30;

// Runs a locomotive and puts its models where it and its wagons are.
class TrainOnRails : public Behaviour {
 public:
  // The engine is told of the wagons here and Follow later reads their placements back from the
  // same array, so the wagons must keep their place in memory.
  TrainOnRails() {
    for (auto& wagon : wagons) {
      engine.AddWagon(wagon);
    }
  }

  // Call it once, before the first frame. Each call adds three wagon models, and Follow uses an
  // index into wagonModels to read wagons, which holds just three. The route is assigned before
  // the wagon positions are worked out, and the closing Follow puts the models in place without
  // waiting for an Update.
  void Place(IWorldStage& stage, ModelLibrary& models, Route route) {
    for (std::size_t index = 0; index < wagons.size(); ++index) {
      const auto model = models.Get("WagonCoal");
      // The pointer shares ownership of the whole model while pointing at its geometry, so whoever
      // keeps the mesh keeps the model alive after BuildWorld's local library is gone.
      wagonModels.emplace_back(Object().OwnerScene().CreateObject("Wagon", stage.MakeModel({model, &model->Geometry})));
    }
    engine.AssignRoute(std::move(route), 0.1f);
    engine.RecalculateWagonPositions();
    engine.IsInitialised = true;
    engine.EnginesOn = true;
    engine.Acceleration = 1;
    engine.TopSpeed = 12;
    Follow();
  }

  float Travelled() const { return engine.DistanceOnRoute(); }
  glm::vec3 Position() const { return engine.Placement().Position; }

 protected:
  // The engine moves first and the models copy its pose after; the other way round they would show
  // the frame before.
  void Update() override {
    engine.Update(Time().DeltaTime);
    Follow();
  }

 private:
  void Follow() {
    Object().SetLocalPosition(engine.Placement().Position);
    Object().SetLocalRotation(engine.Placement().Rotation);
    for (std::size_t index = 0; index < wagonModels.size(); ++index) {
      wagonModels[index]->SetLocalPosition(wagons[index].Placement.Position);
      wagonModels[index]->SetLocalRotation(wagons[index].Placement.Rotation);
    }
  }

  Locomotive engine{6};
  std::array<Wagon, 3> wagons;
  std::vector<Ref<SceneObject>> wagonModels;
};

// Neither pointer owns anything: both behaviours belong to objects of the scene and are valid only
// as long as those live.
struct World {
  TrainOnRails* Train = nullptr;
  CameraBrain* Brain = nullptr;
};

World BuildWorld(IWorldStage& stage, Scene& scene) {
  ModelLibrary models;
  models.AddFolder(ContentFolder() / "models");
  stage.SetSky(RgbFromHex(0x9fd3ef));
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, level with the ring's points.
  scene
      .CreateObject("Ground",
                    stage.MakeModel(std::make_shared<Mesh>(MakeShape({.Size = {400, 1, 300}}, RgbFromHex(0x8cba5c)))))
      .SetLocalPosition({0, -0.5f, 0});
  std::vector<glm::vec3> ring;
  // Seventeen points, the last at a full turn and so back on the first, which closes the loop.
  // Step 0 gives (30, 0, 0) and step 4, a quarter turn, gives (0, 0, 21).
  for (int step = 0; step <= 16; ++step) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(step) / 16;
    ring.emplace_back(TrackRadius * std::cos(angle), 0, 0.7f * TrackRadius * std::sin(angle));
  }
  auto spline = std::make_shared<Spline>("Loop", ring);
  auto track = std::make_shared<Mesh>();
  // The pieces are joined into one mesh, so the track is a single model. Stopping short of the
  // full length leaves out the end point, where the first piece already lies.
  for (float along = 0; along < spline->Length(); along += 1.2f) {
    const auto pose = Pose::Facing(spline->PointAtDistance(along), spline->DirectionAtDistance(along));
    track->Append(MakeShape({.Size = {2.6f, 0.25f, 0.5f}}, RgbFromHex(0x7a5a3c)), pose.Matrix());
  }
  scene.CreateObject("Track", stage.MakeModel(track));

  const auto locomotive = models.Get("Loco_Bluebird");
  auto& engineObject = scene.CreateObject("Train", stage.MakeModel({locomotive, &locomotive->Geometry}));
  auto& train = engineObject.AddBehaviour<TrainOnRails>();
  train.Place(stage, models, Route{"Loop", "loop", {spline}});

  auto& brain = scene.CreateObject("Camera").AddBehaviour<CameraBrain>();
  brain.Stage = &stage;
  // Nothing moves this target, so the view holds still while the train runs through it.
  auto& target = scene.CreateObject("FollowTarget");
  auto& camera = scene.CreateObject("MapCamera").AddBehaviour<VirtualCamera>();
  camera.Object().SetLocalRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
  camera.Follow = target;
  camera.FollowOffset = {0, 0, -120};
  camera.FieldOfView = 38;
  return {&train, &brain};
}

// The loop is declared before the host, which is built from it. The world and the card are filled
// in the constructor's body because they need the finished host.
struct TestScene {
  explicit TestScene(Display shown) : host(loop, Catalog(), Types(), {.Shown = shown}) {
    world = BuildWorld(host.World(), loop.ActiveScene());
    card = &loop.Instantiate("TestCard");
  }

  // Built on first use and kept for the whole run, so the tests here share one catalog that
  // outlives their hosts.
  static const AssetCatalog& Catalog() {
    static const AssetCatalog catalog = [] {
      AssetCatalog made;
      made.AddFolder(ContentFolder());
      made.AddFolder(Testing::FixtureFolder() / "engine" / "fixtures");
      return made;
    }();
    return catalog;
  }

  static const BehaviourTypes& Types() {
    static const BehaviourTypes types = [] {
      BehaviourTypes made;
      AddTestCard(made);
      return made;
    }();
    return types;
  }

  Button& UpgradeButton() const { return card->FindDescendant("upgrade")->Require<Button>(); }
  Animator& CardAnimator() const { return card->Require<Animator>(); }

  // Taps the card's button and lets the train run on: the button answers, the card plays, the train moves.
  void TapAndRun() {
    host.Advance(TimeSpan::FromSeconds(0.5));
    const auto before = world.Train->Travelled();
    host.Tap(glm::vec2(UpgradeButton().Object().WorldPosition()));
    // Just one frame, to catch the card while it is still busy; the second that follows gives it
    // time to return to Idle.
    host.Step(TimeSpan::FromSeconds(1.0 / 60));
    EXPECT_EQ(UpgradesOf(*card), 1);
    EXPECT_TRUE(CardAnimator().CurrentState().IsTag("busy"));
    host.Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(CardAnimator().CurrentState().IsName("Idle"));
    EXPECT_GT(world.Train->Travelled(), before + 2);
  }

  FrameLoop loop;
  QuickHost host;
  World world;
  SceneObject* card = nullptr;
};

TEST(TestScene, ACardOverARunningTrainIsTappedWithoutAWindow) {
  TestScene scene(Display::Offscreen);
  scene.TapAndRun();

  // A tap beside the card falls through to the world.
  int worldTaps = 0;
  // Subscribed after TapAndRun, so the tap on the button is not in this count.
  auto tapped = scene.host.Pointer().Tapped.Subscribe([&](glm::vec2) { ++worldTaps; });
  scene.host.Tap({1600, 900});
  EXPECT_EQ(worldTaps, 1);
  EXPECT_EQ(UpgradesOf(*scene.card), 1);
}

// Takes a point in pixels with y up, while the picture's rows run from the top, four bytes to a
// pixel. In a 1280 x 720 picture the point (1200, 60) is row 659, at byte (659 * 1280 + 1200) * 4.
// A point outside takes the nearest edge pixel; the picture must not be empty.
Rgb PixelAt(const Picture& picture, glm::vec2 pointFromBottom) {
  const auto x = std::clamp(static_cast<int>(pointFromBottom.x), 0, picture.Size.x - 1);
  const auto y = std::clamp(picture.Size.y - 1 - static_cast<int>(pointFromBottom.y), 0, picture.Size.y - 1);
  const auto* pixel = &picture.Bytes[(static_cast<std::size_t>(y) * picture.Size.x + x) * 4];
  return Rgb(pixel[0], pixel[1], pixel[2]) / 255.0f;
}

TEST(TestScene, ACardOverARunningTrainIsTappedInAWindowAndDrawn) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "No display: run under Xvfb to draw the scene";
  }
  if (!Testing::RunsAlone()) {
    return;
  }
  // Declared outside the try so that the scene outlives it. Only a missing display skips the test;
  // another exception still fails it.
  std::unique_ptr<TestScene> made;
  try {
    made = std::make_unique<TestScene>(Display::Window);
  } catch (const NoDisplayError& failure) {
    GTEST_SKIP() << failure.what();
  }
  auto& scene = *made;
  scene.TapAndRun();

  const auto picture = scene.host.Grab();
  ASSERT_EQ(picture.Size, glm::ivec2(1280, 720));
  EXPECT_TRUE(scene.host.SavePicture(GeneratedFolder() / "test_scene.png"));
  const float scale = 720.0f / QuickHost::CanvasHeight;

  // The card's face, away from its text and button.
  const auto cardCentre = glm::vec2(scene.card->WorldPosition()) * scale;
  // The offset is in canvas units and is scaled like the centre. The tolerance of 0.05 allows
  // about 12 of 255 levels in each channel.
  const auto face = PixelAt(picture, cardCentre + glm::vec2(250, 0) * scale);
  EXPECT_NEAR(face.r, 0xff / 255.0f, 0.05f);
  EXPECT_NEAR(face.g, 0xf8 / 255.0f, 0.05f);
  EXPECT_NEAR(face.b, 0xea / 255.0f, 0.05f);
  // The green of the button.
  const auto button =
      PixelAt(picture, glm::vec2(scene.UpgradeButton().Object().WorldPosition()) * scale + glm::vec2(-120, 0) * scale);
  EXPECT_GT(button.g, button.r + 0.2f);

  // Grass away from the card, and the train standing out from it where the camera shows it.
  const auto grass = PixelAt(picture, {1200, 60});
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  // Aims 1.5 above the train's position, to meet its body rather than the track. The result may be
  // empty, so it is asserted before it is read.
  const auto onScreen = WorldToScreen(scene.world.Brain->Output(), glm::vec2(picture.Size),
                                      scene.world.Train->Position() + glm::vec3(0, 1.5f, 0));
  ASSERT_TRUE(onScreen);
  EXPECT_GT(glm::distance(PixelAt(picture, *onScreen), grass), 0.15f);
}

}  // namespace
}  // namespace Tavrin
