// The depot's turntable scene and the evolution stars, without a window.
#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "platform/preferences.h"
#include "screens/depot/depot_scene.h"
#include "widgets/train_parts.h"

namespace Tavrin::Lumex {
namespace {

struct DepotScene : testing::Test {
  DepotScene() {
    depot.Build(stage, models, nullptr);
    // Each train takes a frame to make, as a model loaded in the background does; "Broken" cannot be made.
    depot.InstantiateModel = [this](std::string key, SceneObject& container) -> Task<SceneObject*> {
      co_await loop.NextFrame();
      if (key == "Broken") {
        throw std::runtime_error("no such model");
      }
      co_return &container.CreateChild(key, stage.MakeNode());
    };
  }

  // Starts the load and runs frames until it is done; whether it failed.
  bool Load(std::string key) {
    bool failed = false;
    bool done = false;
    auto run = [&](std::string shown) -> Task<> {
      try {
        co_await depot.LoadTrainStatic(std::move(shown));
      } catch (const std::exception&) {
        failed = true;
      }
      done = true;
    };
    Detach(run(std::move(key)));
    for (int frame = 0; frame < 10 && !done; ++frame) {
      loop.RunFrame(TimeSpan::FromMilliseconds(16));
    }
    return failed;
  }

  FrameLoop loop;
  UndrawnStage stage;
  ModelLibrary models;
  DepotComponent& depot = loop.ActiveScene().CreateObject("Depot").AddBehaviour<DepotComponent>();
};

TEST_F(DepotScene, AFailedTrainLeavesTheDepotFreeToShowTheNext) {
  EXPECT_TRUE(Load("Broken"));
  EXPECT_FALSE(depot.IsAssetInstantiating());
  EXPECT_FALSE(Load("DepotTrain_Bluebird"));
  EXPECT_EQ(depot.LoadedTrainKey(), "DepotTrain_Bluebird");
  ASSERT_NE(depot.TrainAnimator(), nullptr);
  EXPECT_TRUE(depot.TrainAnimator()->CurrentState().IsName(DepotAnimation::FinalPositionTrigger));
}

TEST_F(DepotScene, TheLastTrainAskedForIsTheOneThatStandsOnTheTurntable) {
  bool firstDone = false;
  auto first = [&]() -> Task<> {
    co_await depot.LoadTrainStatic("DepotTrain_Bluebird");
    firstDone = true;
  };
  Detach(first());
  // Asked while the first is still being made.
  Detach(depot.LoadTrainStatic("DepotTrain_Thistle"));
  for (int frame = 0; frame < 10 && !firstDone; ++frame) {
    loop.RunFrame(TimeSpan::FromMilliseconds(16));
  }
  EXPECT_EQ(depot.LoadedTrainKey(), "DepotTrain_Thistle");
  ASSERT_NE(depot.LoadedTrain(), nullptr);
  EXPECT_EQ(depot.LoadedTrain()->Name(), "DepotTrain_Thistle");
  EXPECT_FALSE(depot.IsAssetInstantiating());

  // Hidden, the depot lets its train go and faces its turntable forward again.
  depot.RotationPlatform()->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  depot.Deinitialize();
  EXPECT_EQ(depot.LoadedTrain(), nullptr);
  EXPECT_EQ(depot.RotationPlatform()->LocalRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(DepotScene, DrawsWithShadowsUnderItsOwnSkyThroughItsOwnCamera) {
  depot.Initialize();
  EXPECT_TRUE(stage.Drawing.Shadows);
  EXPECT_EQ(stage.Drawing.Samples, 1) << "no multisampling without the dynamic quality";
  EXPECT_NE(stage.Sky, Rgb(0));
  EXPECT_EQ(depot.DepotCamera()->Channel, DepotAnimation::CameraChannel);
  EXPECT_NE(DepotAnimation::CameraChannel, 0) << "the map films on channel 0";
}

TEST(DepotQuality, MultisamplesOnlyAtTheDynamicQualitysHighestLevel) {
  struct Case {
    DynamicQualityLevel Level;
    int Samples;
  };
  for (const Case& test :
       {Case{DynamicQualityLevel::Low, 1}, Case{DynamicQualityLevel::Medium, 1}, Case{DynamicQualityLevel::High, 4}}) {
    Preferences preferences;
    DynamicQualitySettings quality(preferences, ShippedQualityRules(),
                                   QualityDevice{.Model = "Desk", .SystemMemory = 16000, .ProcessorCount = 8},
                                   [](DynamicQualityLevel) {});
    quality.SetQualitySettings(test.Level, DynamicQualityTrigger::Manual);
    FrameLoop loop;
    UndrawnStage stage;
    ModelLibrary models;
    auto& depot = loop.ActiveScene().CreateObject("Depot").AddBehaviour<DepotComponent>();
    depot.Build(stage, models, &quality);
    depot.Initialize();
    EXPECT_EQ(stage.Drawing.Samples, test.Samples) << static_cast<int>(test.Level);
    EXPECT_TRUE(stage.Drawing.Shadows) << "the depot's own level 3 draws shadows";
  }
}

TEST(RotationController, ASidewaysDragTurnsTheTurntableWhichEasesAfterIt) {
  FrameLoop loop;
  UndrawnStage stage;
  SceneObject& deck = loop.ActiveScene().CreateObject("Deck", stage.MakeNode());
  deck.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  auto& turner = loop.ActiveScene().CreateObject("Turner").AddBehaviour<RotationController>();
  turner.SetTargetTransform(deck);
  EXPECT_NEAR(turner.Yaw(), 90, 0.01);

  // Upright and zero-length drags change nothing.
  turner.OnPointerDown({100, 100});
  turner.OnDrag({100, 300}, 0.1f);
  EXPECT_NEAR(turner.TargetYaw(), 90, 0.01);
  // Dragging right turns it towards the smaller angle.
  turner.OnDrag({130, 300}, 0.1f);
  EXPECT_NEAR(turner.TargetYaw(), 60, 0.01);
  loop.RunFrame(TimeSpan::FromMilliseconds(20));
  EXPECT_NEAR(turner.Yaw(), 90 - 30 * 0.2f, 0.01) << "a fifth of the way in a frame at speed 10";
  for (int frame = 0; frame < 60; ++frame) {
    loop.RunFrame(TimeSpan::FromMilliseconds(20));
  }
  EXPECT_NEAR(turner.Yaw(), 60, 0.01);
  const glm::vec3 facing = deck.LocalRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), 60, 0.05);
}

TEST(EvolutionStars, ShowTheEvolutionLevelOutOfTheRaritysHighest) {
  using enum EvolutionStarState;
  struct Case {
    int Current;
    int Max;
    std::vector<EvolutionStarState> Shown;
  };
  const std::vector<Case> cases{{0, 3, {Unacquired, Unacquired, Unacquired}},
                                {2, 3, {Acquired, Acquired, Unacquired}},
                                {3, 3, {Acquired, Acquired, Acquired}},
                                // A highest level the row has no stars for changes nothing.
                                {2, 5, {Acquired, Acquired, Acquired}}};
  for (const Case& c : cases) {
    FrameLoop loop;
    auto& row = loop.ActiveScene().CreateObject("Stars");
    std::vector<EvolutionStar*> stars;
    for (int index = 0; index < 3; ++index) {
      stars.push_back(&row.CreateChild("Star").AddBehaviour<EvolutionStar>());
    }
    auto& widget = row.AddBehaviour<EvolutionStarsWidget>();
    Detach(widget.Setup(3, 3, false));
    Detach(widget.Setup(c.Current, c.Max, false));
    std::vector<EvolutionStarState> shown;
    for (auto* star : stars) {
      shown.push_back(star->State());
    }
    EXPECT_EQ(shown, c.Shown) << c.Current << " of " << c.Max;
    EXPECT_FALSE(widget.AcquiredStar().has_value());
  }
}

TEST(EvolutionStars, AStarJustEvolvedIsHalfLitUntilItsAnimationPlays) {
  FrameLoop loop;
  auto& row = loop.ActiveScene().CreateObject("Stars");
  std::vector<EvolutionStar*> stars;
  for (int index = 0; index < 3; ++index) {
    stars.push_back(&row.CreateChild("Star").AddBehaviour<EvolutionStar>());
  }
  auto& widget = row.AddBehaviour<EvolutionStarsWidget>();
  Detach(widget.Setup(2, 3, true));
  EXPECT_EQ(stars[1]->State(), EvolutionStarState::Acquiring);
  EXPECT_EQ(widget.AcquiredStar(), 1U);
  EXPECT_STREQ(EvolutionStar::IconOf(stars[1]->State()), "Icon_LevelStar_Gold_Empty");
}

}  // namespace
}  // namespace Tavrin::Lumex
