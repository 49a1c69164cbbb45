// A building site's stages on the map: which milestones show at each stage, the effect of a newly built stage, and
// how the components are found by their keys.
#include "world/environment/stage_components.h"

#include <gmock/gmock.h>

#include "engine/mesh/model_library.h"
#include "engine/mesh/shapes.h"
#include "engine/scene/frame_loop.h"
#include "kernel/log/log.h"
#include "world/environment/spawn_points.h"

namespace Tavrin::Lumex {
namespace {

// A site with five levels, each with a milestone and a mesh on a child object. Level n stands at
// index n, so the stages that can be shown run from 0 to 4 and stage 5 is the first one past the
// end.
struct StageScene {
  StageScene() {
    SceneObject& holder = loop.ActiveScene().CreateObject("Site");
    stages = &holder.AddBehaviour<StageComponent>();
    for (int index = 0; index < 5; ++index) {
      SceneObject& level = holder.CreateChild("Level" + std::to_string(index));
      auto& milestone = level.AddBehaviour<StageMilestone>();
      // The milestone is handed its particle manager directly; a test can clear the pointer to see
      // what happens without one.
      milestone.Particles = &particles;
      // The model node starts without a mesh and gets a cube on the next line. The milestone is
      // not told about it, yet raises its puff from it as long as UseCustomMeshRenderer is off.
      SceneObject& shown = level.CreateChild("Mesh", stage.MakeModel(nullptr));
      dynamic_cast<ModelNode&>(shown.Node())
          .SetShownMesh(std::make_shared<const Mesh>(MakeShape({.Size = glm::vec3(2)}, RgbFromHex(0x808080))));
      stages->Levels.emplace_back(milestone);
    }
  }

  // Which levels are shown, as a string of 1s and 0s.
  std::string Shown() const {
    std::string shown;
    for (const auto& level : stages->Levels) {
      // One character for each level in order, so "00100" means that stage 2 alone is switched on.
      shown += level->Object().ActiveSelf() ? '1' : '0';
    }
    return shown;
  }

  // The text may not be longer than Levels, as the index is not checked; levels beyond a shorter
  // text keep their state.
  void SetShown(std::string_view shown) {
    for (std::size_t index = 0; index < shown.size(); ++index) {
      stages->Levels[index]->Object().SetActive(shown[index] == '1');
    }
  }

  // The exchange leaves the list empty, so each call returns the warnings since the call before
  // it.
  std::vector<std::string> TakeWarnings() { return std::exchange(warnings, {}); }

  // Declared before the loop and so destroyed after it: the stage is still there while the scene's
  // objects go.
  UndrawnStage stage;
  FrameLoop loop;
  // The scene owns the manager; this is only a reference into it, and its initializer needs the
  // loop above to exist already.
  ParticleMeshManager& particles =
      loop.ActiveScene().CreateObject("Particles").AddBehaviour<ParticleMeshManager>(stage);
  StageComponent* stages = nullptr;
  std::vector<std::string> warnings;
  // Declared after the list its callback fills, so the list exists before the first record and
  // outlives the subscription. The callback holds the address of this struct, which therefore must
  // stay where it is.
  LogSubscription logged = Log::Subscribe([this](const LogMessage& record) {
    if (record.Type == LogMessageType::Warning) {
      warnings.push_back(record.Message);
    }
  });
};

TEST(StageComponent, InitializeShowsTheStageAloneOrWithTheStagesBeforeIt) {
  struct Case {
    bool keepPrevious;
    int stage;
    std::string before;
    std::string after;
  };
  // With five levels, stage 5 lies one past the last. Alone, it hides the levels before the last
  // and leaves the last as it was: "11111" becomes "00001", but "11110" becomes "00000". With the
  // previous stages kept, it shows all five. Within range the old state has no say: "00011" at
  // stage 2 becomes "11100".
  for (const Case& test : std::vector<Case>{{false, 2, "11111", "00100"},
                                            {true, 2, "00011", "11100"},
                                            {false, 5, "11111", "00001"},
                                            {false, 5, "11110", "00000"},
                                            {true, 5, "00000", "11111"},
                                            {false, 0, "01000", "10000"}}) {
    // A new scene for each case, so that no level carries its state over from the case before.
    StageScene scene;
    scene.stages->KeepPreviousStages = test.keepPrevious;
    scene.SetShown(test.before);
    scene.stages->Initialize(test.stage);
    EXPECT_EQ(scene.Shown(), test.after) << test.keepPrevious << " " << test.stage << " from " << test.before;
    // The stage is kept as given, even 5, and not pulled back to the last level.
    EXPECT_EQ(scene.stages->ActiveStage(), test.stage);
  }
}

TEST(StageComponent, RunVfxShowsTheRecordedStageWithAPuffThatEnds) {
  StageScene scene;
  scene.stages->Initialize(1);
  scene.stages->SetStage(2);
  EXPECT_EQ(scene.Shown(), "01000") << "recording a stage changes nothing visible";

  scene.stages->RunVFX(true);
  EXPECT_EQ(scene.Shown(), "00100");
  EXPECT_EQ(scene.particles.SystemCount(), 0u) << "the particles wait for the end of the frame";
  scene.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  ASSERT_EQ(scene.particles.SystemCount(), 1u);
  // The grains are root objects of the scene. Those already being destroyed are left out, since
  // they can still be listed among the roots.
  const auto dust = [&] {
    const auto roots = scene.loop.ActiveScene().Roots();
    return std::ranges::count_if(roots,
                                 [](const auto& root) { return root->Name() == "Dust" && !root->IsDestroying(); });
  };
  EXPECT_EQ(dust(), ParticleMeshSystem::GrainCount);
  // Twenty-five frames of 0.1 seconds make 2.5, which with the frame already run is well past the
  // two seconds a puff lasts.
  for (int frame = 0; frame < 25; ++frame) {
    scene.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  }
  EXPECT_EQ(dust(), 0) << "gone after its two seconds";

  // The next stage takes the same system again.
  scene.stages->SetStage(3);
  scene.stages->RunVFX(true);
  scene.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  // The count stays at 1 although a second puff was raised: the idle system is used again and no
  // other is made.
  EXPECT_EQ(scene.particles.SystemCount(), 1u);
  EXPECT_EQ(dust(), ParticleMeshSystem::GrainCount);
  EXPECT_TRUE(scene.TakeWarnings().empty());
}

TEST(StageComponent, RunVfxRefusesAStageOutsideItsLevelsAndShowsNoParticlesWithoutAMesh) {
  StageScene scene;
  scene.stages->Object().SetName("Shed");
  scene.stages->Initialize(4);
  // SetStage takes the number without complaint; it is RunVFX that refuses it, warns with the
  // object's name and leaves stage 4 showing.
  scene.stages->SetStage(5);
  scene.stages->RunVFX(true);
  EXPECT_EQ(scene.Shown(), "00001");
  EXPECT_THAT(scene.TakeWarnings(), testing::ElementsAre("Invalid Stage: 5 for StageComponent: Shed"));

  // Particles switched off on the milestone; then a milestone that names no mesh of its own.
  scene.stages->Levels[1]->DisableParticles = true;
  scene.stages->SetStage(1);
  scene.stages->RunVFX(true);
  // The milestone now expects a renderer of its own and has none. It warns and raises no puff, but
  // the stage is shown all the same.
  scene.stages->Levels[2]->UseCustomMeshRenderer = true;
  scene.stages->Levels[2]->Object().SetName("Roof");
  scene.stages->SetStage(2);
  scene.stages->RunVFX(true);
  EXPECT_EQ(scene.Shown(), "00100");
  // Particles wait for the end of the frame, so a count of 0 proves nothing until one has run.
  scene.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  EXPECT_EQ(scene.particles.SystemCount(), 0u);
  EXPECT_THAT(scene.TakeWarnings(), testing::ElementsAre("Missing Mesh Renderer for Roof"));

  scene.stages->Levels[2]->Particles = nullptr;
  // The mesh can be found again, which leaves the missing manager as the one thing to warn about.
  scene.stages->Levels[2]->UseCustomMeshRenderer = false;
  scene.stages->RunVFX(true);
  scene.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  EXPECT_THAT(scene.TakeWarnings(), testing::ElementsAre("Missing IParticleMeshManager"));
}

TEST(StageComponent, IsFoundByItsKeyWhileEnabledAndTheFirstUnderAKeyKeepsIt) {
  // The locator outlives the components, as the map's does.
  FrameLoop keys;
  // The locator gets a scene from a loop of its own. Locals are destroyed in reverse order, so the
  // components' loop goes first and they can still reach the locator as they leave.
  SpawnPointLocator locator{keys.ActiveScene()};
  FrameLoop loop;
  auto& first = loop.ActiveScene().CreateObject("First").AddBehaviour<StageComponent>();
  auto& second = loop.ActiveScene().CreateObject("Second").AddBehaviour<StageComponent>();
  // The locator has to be set before the key: a key is registered at once, and no frame runs in
  // this test.
  first.Locator = &locator;
  second.Locator = &locator;
  first.SetStageComponentKey("Shed_1");
  second.SetStageComponentKey("Shed_1");
  EXPECT_EQ(locator.GetStageComponent("Shed_1"), &first);

  first.SetStageComponentKey("Barn_1");
  EXPECT_EQ(locator.GetStageComponent("Barn_1"), &first);
  // The second component was given this key too, but was refused it and does not move up when the
  // first one leaves.
  EXPECT_EQ(locator.GetStageComponent("Shed_1"), nullptr) << "re-keying takes the old key away";
  // Switching the object off takes the component out of the locator; switching it on brings it
  // back under the same key, with no need to set it again.
  first.Object().SetActive(false);
  EXPECT_EQ(locator.GetStageComponent("Barn_1"), nullptr);
  first.Object().SetActive(true);
  EXPECT_EQ(locator.GetStageComponent("Barn_1"), &first);
  first.SetStageComponentKey("");
  EXPECT_EQ(locator.GetStageComponent("Barn_1"), nullptr);
  EXPECT_EQ(locator.GetStageComponent(""), nullptr);
}

TEST(RootStageComponent, PassesItsStageOnAndGivesEachStageItsCutScene) {
  FrameLoop keys;
  SpawnPointLocator locator{keys.ActiveScene()};
  StageScene scene;
  SceneObject& site = scene.loop.ActiveScene().CreateObject("Site_1");
  auto& root = site.AddBehaviour<RootStageComponent>();
  root.StageComponents = {*scene.stages};
  root.TimelinePlayers = {site.AddBehaviour<Timeline>()};
  root.Locator = &locator;
  root.SetStageComponentKey("Site_1");
  ASSERT_EQ(locator.GetStageComponent("Site_1"), &root);

  // The call goes through the pointer the locator returns and must still reach the root's own
  // version, which passes the stage on to its components.
  locator.GetStageComponent("Site_1")->Initialize(3);
  EXPECT_EQ(scene.stages->ActiveStage(), 3);
  EXPECT_EQ(scene.Shown(), "00010");
  root.SetStage(4);
  EXPECT_EQ(scene.stages->ActiveStage(), 4);
  // Without particles the recorded stage is still shown; the argument decides only about the puff.
  root.RunVFX(false);
  EXPECT_EQ(scene.Shown(), "00001");
  EXPECT_NE(root.GetTimelinePlayer(0), nullptr);
  // An index past the end or below zero gives null, so a caller can ask for a stage that has no
  // cut scene.
  EXPECT_EQ(root.GetTimelinePlayer(1), nullptr);
  EXPECT_EQ(root.GetTimelinePlayer(-1), nullptr);
}

// A site's building keeps each stage it reached, while the works stand for the stage under way alone: a finished
// building stands without its frame and crane, and only the building's new stage raises a puff.
TEST(SiteStages, KeepTheBuildingsStagesAndShowOnlyTheWorksOfTheStageUnderWay) {
  // The locator outlives the site, which leaves it when its scene ends.
  FrameLoop keys;
  SpawnPointLocator locator{keys.ActiveScene()};
  StageScene scene;
  ModelLibrary library;
  library.AddFile(
      "site.model",
      "model Site\n  box #c9c2b2 12 0.5 8\nmodel Walls\n  box #b5543c 12 3 8\n"
      "model Roof\n  prism #c2573f 12 2 8\nmodel Stacks\n  box #c08a55 1 1 4\nmodel Crane\n  box #f0b429 0.4 13 0.4\n");
  WorldModels models(library, scene.stage);
  SceneObject& site = models.Spawn("Site", scene.loop.ActiveScene());
  const std::array<std::string_view, 3> building{"", "Walls", "Roof"};
  const std::array<std::string_view, 3> works{"Stacks", "Crane", ""};
  // Both lists are indexed by stage: building[1] is what stage 1 adds to the house, works[1] what
  // stands around it during that stage.
  RootStageComponent& root = AddSiteStages(site, "Site_1", locator, models, &scene.particles, building, works);
  // The first component is the building, the second the works; the checks below rely on that
  // order.
  ASSERT_EQ(root.StageComponents.size(), 2u);
  const auto shown = [&](std::size_t component) {
    std::string levels;
    // The root holds its parts by a more general type that has no Levels, hence the cast, which
    // throws if a part is of another kind.
    for (const auto& level : dynamic_cast<StageComponent&>(*root.StageComponents[component]).Levels) {
      levels += level->Object().ActiveSelf() ? '1' : '0';
    }
    return levels;
  };
  ASSERT_EQ(locator.GetStageComponent("Site_1"), &root);

  root.Initialize(1);
  // At stage 1 the building shows stages 0 and 1 together, while the works show index 1 alone.
  EXPECT_EQ(shown(0), "110");
  EXPECT_EQ(shown(1), "010") << "the crane stands while the second stage is under way";
  root.SetStage(2);
  root.RunVFX(true);
  scene.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  EXPECT_EQ(shown(0), "111");
  EXPECT_EQ(shown(1), "001") << "the finished building stands without works";
  // Both components are told to run their effect, so a count of 1 shows that the works stay quiet.
  EXPECT_EQ(scene.particles.SystemCount(), 1u) << "one puff, off the roof";
  EXPECT_TRUE(scene.TakeWarnings().empty());

  // Placed when finished, a site shows the whole building and no works.
  SceneObject& finished = models.Spawn("Site", scene.loop.ActiveScene());
  // The second site needs a key of its own, because the first component under a key keeps it.
  RootStageComponent& built = AddSiteStages(finished, "Site_2", locator, models, &scene.particles, building, works);
  built.Initialize(2);
  EXPECT_EQ(dynamic_cast<StageComponent&>(*built.StageComponents[1]).Levels[1]->Object().ActiveSelf(), false);
  EXPECT_EQ(dynamic_cast<StageComponent&>(*built.StageComponents[0]).Levels[2]->Object().ActiveSelf(), true);
}

}  // namespace
}  // namespace Tavrin::Lumex
