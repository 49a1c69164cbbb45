/*
 * Builds a small map from JSON and checks how spawn points are placed, found by name, loaded with
 * a model and released. Environment reads the map, places its two anchors through the locator and
 * runs one frame before a test begins. A test then asks the locator for an anchor by key, changes
 * it or adds a twin of the same name, and runs another frame before it looks at the result. Errors
 * gather in a ReportedErrors made before the Environment, and taking them also empties it, so each
 * check sees the errors since the last one.
 */
#include "world/environment/spawn_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/mesh/model_library.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_stage.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A stage that remembers the nodes it made, so that a test sees what the drawn world would hold.
struct NodeCountingStage final : IWorldStage {
  // The caller owns the node and Made keeps its bare address, so an entry may only be compared,
  // not followed, once its scene object could be gone.
  std::unique_ptr<SceneNode> MakeNode() override {
    auto node = std::make_unique<SceneNode>();
    Made.push_back(node.get());
    return node;
  }
  // Models are left out of Made, which therefore holds plain nodes alone.
  std::unique_ptr<ModelNode> MakeModel(std::shared_ptr<const Mesh> /*mesh*/) override {
    return std::make_unique<ModelNode>();
  }
  void SetCamera(const CameraView& /*view*/) override {}
  void SetSky(Rgb /*colour*/) override {}
  void SetLighting(const Lighting& /*lighting*/) override {}
  void SetQuality(QualityLevel /*level*/) override {}
  void SetShown(bool /*shown*/) override {}
  std::vector<const SceneNode*> Made;
};

// The members are built in the order they are declared: the scene comes from the loop and the
// locator needs the scene, so neither may move above what it uses.
struct Environment {
  FrameLoop loop;
  Scene& scene = loop.ActiveScene();
  NodeCountingStage stage;
  SpawnPointLocator locator{scene};

  Environment() {
    const MapDescription map = ReadMapDescription(
        R"({"Name": "Test", "Spawns": [{"Name": "Mine_Coal_1", "At": [12, -30], "Turn": 90}, {"Name": "Depot", "At": [0, 0]}]})",
        "test.json");
    PlaceSpawnPoints(map, scene, stage, locator);
    // Tests start after one whole frame, so they find the anchors as they stand on a running map.
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  }
};

TEST(SpawnPoints, StandOnTheirAnchorsAndAreFoundByTheirSpawnKey) {
  Testing::ReportedErrors errors;
  Environment environment;
  // This comes before GetSpawnPoint because that call answers an unknown key with a spawn point of
  // its own, which would hide a missing anchor.
  ASSERT_TRUE(environment.locator.DoesSpawnPointExist("Mine_Coal_1"));
  SpawnPointComponent& mine = environment.locator.GetSpawnPoint("Mine_Coal_1");
  // The two numbers of "At" are x and z: [12, -30] becomes (12, 0, -30), on the ground.
  EXPECT_EQ(mine.Object().WorldPosition(), glm::vec3(12, 0, -30));
  // A "Turn" of 90 swings the forward axis from +z to +x. The dot product of two unit vectors is 1
  // when they point the same way, and the tolerance takes up the rounding of the rotation.
  EXPECT_NEAR(glm::dot(mine.Object().WorldRotation() * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 1, 1e-5f);
  // The first 12 is the anchor's x; the second is the pin's height above the anchor's y of 0.
  EXPECT_EQ(mine.PinPosition(), glm::vec3(12, 12, -30)) << "the pin stands over the roof";
  // A model set down on an anchor is drawn under the anchor's node, so the anchor must be a node of the stage.
  EXPECT_THAT(environment.stage.Made, testing::Contains(&mine.Object().Node()));
  EXPECT_THAT(environment.stage.Made, testing::Contains(&environment.locator.GetSpawnPoint("Depot").Object().Node()));

  // A second anchor of the same name is refused; the first keeps its key.
  auto& twin = environment.scene.CreateObject("Mine_Coal_1").AddBehaviour<SpawnPointComponent>();
  // The locator is set before the frame runs, since the component has none to register with until
  // then.
  twin.Locator = &environment.locator;
  environment.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  // Both objects bear the same name, so only the address tells which one holds the key.
  EXPECT_EQ(&environment.locator.GetSpawnPoint("Mine_Coal_1"), &mine);
  const auto reported = errors.Take();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_THAT(reported[0], HasSubstr("This TargetLocation: Mine_Coal_1 is already registered"));

  // An unknown key gets a spawn point of its own, reported once.
  SpawnPointComponent& nowhere = environment.locator.GetSpawnPoint("Factory_1");
  // The second request must return the same object and stay silent; the single error counted below
  // covers both calls.
  EXPECT_EQ(&environment.locator.GetSpawnPoint("Factory_1"), &nowhere);
  const auto missing = errors.Take();
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_THAT(missing[0], HasSubstr("This TargetLocation: Factory_1 doesnt exist"));
}

TEST(SpawnPoints, HoldOneModelAndTheDestinationsBoundToThem) {
  Testing::ReportedErrors errors;
  Environment environment;
  ModelLibrary library;
  library.AddFile("test.model", "model Mine\n  box #aaa396 4 4 4\nmodel MineBig\n  box #aaa396 8 4 8\n");
  UndrawnStage stage;
  WorldModels models(library, stage);
  SpawnPointComponent& mine = environment.locator.GetSpawnPoint("Mine_Coal_1");

  SceneObject& first = mine.LoadModel(models, "Mine");
  EXPECT_EQ(&mine.LoadModel(models, "Mine"), &first) << "the same model stays";
  EXPECT_EQ(first.Parent(), &mine.Object());
  // The Ref turns false once its object is gone, whereas the plain reference must not be followed
  // after the frame below. Until then its address still serves for comparison.
  const Ref<SceneObject> firstModel = first;
  const Ref<SceneObject> bigger = mine.LoadModel(models, "MineBig");
  EXPECT_NE(bigger.Get(), &first);
  EXPECT_EQ(mine.ModelKey(), "MineBig");
  environment.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_FALSE(firstModel) << "another model takes the place of the first";
  EXPECT_TRUE(bigger);

  environment.locator.RegisterEntityWithSpawnPoint("Mine", 12, mine);
  EXPECT_EQ(FullEntityId("Mine", 12), "Mine_12");
  EXPECT_EQ(environment.locator.GetSpawnPointByEntity("Mine", 12), &mine);
  EXPECT_EQ(environment.locator.GetSpawnPointByEntity("Mine", 13), nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Spawn point for entity Mine_13 doesnt exist")));

  // Released, the spawn point's model goes and its key is free; the destination bound to it stays bound.
  ASSERT_TRUE(environment.locator.DoesSpawnPointExist("Mine_Coal_1"));
  environment.locator.ReleaseSpawnPoint("Mine_Coal_1");
  // Releasing an unknown key must do no harm. Whether it reports anything is left open, as the
  // errors are discarded further down.
  environment.locator.ReleaseSpawnPoint("Nowhere");
  environment.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_FALSE(bigger);
  EXPECT_TRUE(mine.ModelKey().empty());
  EXPECT_FALSE(environment.locator.DoesSpawnPointExist("Mine_Coal_1"));
  EXPECT_EQ(environment.locator.GetSpawnPointByEntity("Mine", 12), &mine);

  // Registered again, it goes with the rest of the map.
  const Ref<SceneObject> again = mine.LoadModel(models, "Mine");
  // The release took the key away, so the point has to be registered again for Clear to reach it
  // and its model.
  environment.locator.RegisterSpawnPoint("Mine_Coal_1", mine);
  environment.locator.Clear();
  environment.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_FALSE(again);
  EXPECT_TRUE(mine.ModelKey().empty());
  // Clear also drops the bindings of entities, which releasing a single spawn point leaves in
  // place.
  EXPECT_EQ(environment.locator.GetSpawnPointByEntity("Mine", 12), nullptr);
  errors.Take();
  mine.ReleaseModel();  // nothing stands: nothing happens
}

TEST(SpawnPoints, OneThatGoesFreesItsKeyAndATwinThatGoesLeavesTheFirst) {
  Testing::ReportedErrors errors;
  Environment environment;
  auto& twin = environment.scene.CreateObject("Mine_Coal_1").AddBehaviour<SpawnPointComponent>();
  twin.Locator = &environment.locator;
  environment.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  errors.Take();
  SpawnPointComponent& mine = environment.locator.GetSpawnPoint("Mine_Coal_1");

  // If the twin took the key with it on leaving, the lookup below would make a new spawn point and
  // the addresses would differ.
  twin.Object().Destroy();
  environment.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_EQ(&environment.locator.GetSpawnPoint("Mine_Coal_1"), &mine) << "the refused twin held no key";

  mine.Object().Destroy();
  environment.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  // Existence is asked here rather than the point itself, because GetSpawnPoint would make one
  // under the freed key. The reference to the old component is dead from here on.
  EXPECT_FALSE(environment.locator.DoesSpawnPointExist("Mine_Coal_1"));
  auto& next = environment.scene.CreateObject("Mine_Coal_1").AddBehaviour<SpawnPointComponent>();
  next.Locator = &environment.locator;
  environment.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_EQ(&environment.locator.GetSpawnPoint("Mine_Coal_1"), &next) << "a new anchor of the key takes it";
  EXPECT_TRUE(errors.Take().empty());
}

}  // namespace
}  // namespace Tavrin::Lumex
