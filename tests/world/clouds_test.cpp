/*
 * Checks how models take their look from the quality level and how a cloud group goes from
 * standing, through a fade, to being switched off. A group follows the quality and drifts while
 * its site is below the unlock stage; once the stage is reached, RunVFX starts the fade and the
 * frames carry it on. LockedZoneClouds drives the same group by a zone's name instead of a stage.
 * The tests read the result from the mesh's look and from the group's active state and placement.
 */
#include "world/environment/clouds.h"

#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

// In the order Low, Medium, High; the differing tints let a test tell which one was applied.
const std::vector<ModelLook> Looks{{.Tint = Rgb(0.5f)}, {.Tint = Rgb(0.7f)}, {.Tint = Rgb(0.9f)}};

TEST(QualityLooks, AShortListGivesItsLastLook) {
  EXPECT_EQ(LookForLevel({Looks[0]}, QualityLevel::High), Looks[0]) << "a short list gives its last look";
  EXPECT_FALSE(LookForLevel({}, QualityLevel::Low));
}

// A cloud group of two clouds under a building site whose clouds clear at stage 2.
struct CloudGroup {
  // The loop and the settings come before the group, which is built in the one and handed the
  // other, and so they also outlive it.
  FrameLoop loop;
  QualitySettings settings;
  SceneObject& group = loop.ActiveScene().CreateObject("Clouds");
  CloudParent& parent = group.AddBehaviour<CloudParent>(settings);
  std::vector<SceneObject*> meshes;

  CloudGroup() {
    // Nothing is applied to the meshes here; they take their look once Initialize or Cover is
    // called.
    settings.SetQualityLevel(QualityLevel::High);
    parent.UnlockStage = 2;
    parent.Materials = Looks;
    for (int i = 0; i < 2; ++i) {
      SceneObject& mesh = loop.ActiveScene().CreateObject("Cloud", std::make_unique<ModelNode>());
      mesh.SetParent(&group);
      parent.Clouds.emplace_back(mesh.AddBehaviour<AnimatedCloud>());
      meshes.push_back(&mesh);
    }
  }
  // The cast to a reference throws if a mesh has another kind of node, so a wrong setup cannot
  // pass unnoticed.
  ModelLook LookOf(int i) const { return dynamic_cast<ModelNode&>(meshes[i]->Node()).Look(); }
};

TEST(Clouds, StandBelowTheUnlockStageAndFollowTheQualityUntilThen) {
  CloudGroup clouds;
  clouds.parent.Initialize(1);
  EXPECT_TRUE(clouds.group.ActiveSelf());
  EXPECT_EQ(clouds.LookOf(0), Looks[2]);
  clouds.settings.SetQualityLevel(QualityLevel::Low);
  EXPECT_EQ(clouds.LookOf(1), Looks[0]);

  clouds.parent.SetStage(2);
  clouds.settings.SetQualityLevel(QualityLevel::Medium);
  // The look from Low stays, although Medium would give the middle one.
  EXPECT_EQ(clouds.LookOf(1), Looks[0]) << "clouds at their stage no longer follow the quality";

  CloudGroup past;
  past.parent.Initialize(3);
  EXPECT_FALSE(past.group.ActiveSelf());
  CloudGroup at;
  at.parent.Initialize(2);
  // Only a stage beyond the unlock stage switches the group off at the start: 3 does, 2 does not.
  EXPECT_TRUE(at.group.ActiveSelf()) << "at the stage the clouds are left as the scene holds them";
}

TEST(Clouds, FadeForThreeSecondsWhenTheSiteReachesTheirStage) {
  CloudGroup clouds;
  clouds.parent.Initialize(1);
  clouds.parent.RunVFX(true);
  EXPECT_FALSE(clouds.parent.IsFading()) << "below the stage nothing fades";

  // The order matters: RunVFX compares with the stage set before it, and the same call did nothing
  // at stage 1.
  clouds.parent.SetStage(2);
  clouds.parent.RunVFX(true);
  for (int frame = 0; frame < 15; ++frame) {
    clouds.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  }
  EXPECT_TRUE(clouds.group.ActiveSelf());
  // 15 frames of 0.1 s are 1.5 s, half of the fade, so half of the opacity is left.
  EXPECT_NEAR(clouds.LookOf(0).Opacity, 0.5f, 0.05f);
  // 31 frames make 3.1 s, one frame past the end, so rounding in the added times cannot leave the
  // fade unfinished.
  for (int frame = 0; frame < 16; ++frame) {
    clouds.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  }
  EXPECT_FALSE(clouds.group.ActiveSelf());
  EXPECT_FALSE(clouds.parent.IsFading());

  // As they fade they rise and spread away from the middle of their ground.
  CloudGroup parting;
  parting.parent.Middle = {20, 0, -10};
  parting.parent.Initialize(1);
  parting.parent.SetStage(2);
  parting.parent.RunVFX(true);
  for (int frame = 0; frame < 15; ++frame) {
    parting.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  }
  const glm::vec3 scale = parting.group.LocalScale();
  // Where a point at (40, 0, -20) in the group ends up once the group has been scaled and moved.
  const glm::vec3 cornerAt = parting.group.LocalPosition() + scale * glm::vec3(40, 0, -20);
  EXPECT_GT(scale.x, 1.1f);
  EXPECT_GT(parting.group.LocalPosition().y, 2.0f);
  // The point began about 22.4 from the middle. Both distances are taken at one height, so the
  // rise does not count as spreading.
  EXPECT_GT(glm::distance(cornerAt, glm::vec3(20, cornerAt.y, -10)),
            glm::distance(glm::vec3(40, 0, -20), glm::vec3(20, 0, -10)))
      << "a cloud off the middle moves further off";
  // Scaling works from the group's origin, so the group has to shift against it: at a scale of 1.2
  // the middle's x becomes 24, and a shift of -4 brings it back to 20.
  EXPECT_NEAR(glm::distance(parting.group.LocalPosition() + scale * parting.parent.Middle,
                            glm::vec3(20, parting.group.LocalPosition().y, -10)),
              0, 0.01f)
      << "the middle stays where it is";

  // A group that never had its material clears at once.
  CloudGroup bare;
  bare.parent.Initialize(2);
  bare.parent.RunVFX(true);
  EXPECT_FALSE(bare.group.ActiveSelf());
}

TEST(Clouds, AQualitySwitcherAppliesTheLevelOnceWhenFirstEnabledThenFollowsChanges) {
  FrameLoop loop;
  QualitySettings settings;
  SceneObject& mesh = loop.ActiveScene().CreateObject("Mesh", std::make_unique<ModelNode>());
  SceneObject& holder = loop.ActiveScene().CreateObject("Switcher");
  // Inactive while it is set up, so that the first enabling finds the renderers and looks already
  // filled in.
  holder.SetActive(false);
  auto& switcher = holder.AddBehaviour<DynamicQualityMaterialSwitcher>(settings);
  switcher.MeshRenderers = {mesh};
  switcher.Materials = Looks;
  holder.SetActive(true);
  const auto look = [&] { return dynamic_cast<ModelNode&>(mesh.Node()).Look(); };
  // The settings were not touched, so their starting level is Medium.
  EXPECT_EQ(look(), Looks[1]);
  settings.SetQualityLevel(QualityLevel::Low);
  EXPECT_EQ(look(), Looks[0]);

  holder.SetActive(false);
  settings.SetQualityLevel(QualityLevel::High);
  EXPECT_EQ(look(), Looks[0]) << "a disabled switcher does not follow";
  // Cleared by hand, so that a look applied again on enabling would show.
  dynamic_cast<ModelNode&>(mesh.Node()).SetLook({});
  holder.SetActive(true);
  EXPECT_EQ(look(), ModelLook{}) << "enabling again does not apply the level again";
  // A change after enabling reaches the switcher again, so only the first application is left out,
  // not the following.
  settings.SetQualityLevel(QualityLevel::Medium);
  EXPECT_EQ(look(), Looks[1]);
}

// Standing clouds drift to and fro, never far from where they were laid.
TEST(Clouds, DriftWhileTheyStand) {
  CloudGroup clouds;
  clouds.parent.Initialize(1);
  std::vector<float> offsets;
  // 40 s of drifting, long enough for the swing to show.
  for (int frame = 0; frame < 400; ++frame) {
    clouds.loop.RunFrame(TimeSpan::FromSeconds(0.1));
    offsets.push_back(clouds.meshes[0]->LocalPosition().x);
    // The meshes were laid at the group's origin, so the length of their local position is how far
    // they have drifted.
    EXPECT_LE(glm::length(clouds.meshes[1]->LocalPosition()), CloudParent::DriftReach * 1.1f);
  }
  EXPECT_GT(std::ranges::max(offsets) - std::ranges::min(offsets), CloudParent::DriftReach);
}

// The clouds of a zone stand until the zone opens, then fade once.
TEST(LockedZoneClouds, StandUntilTheirZoneOpensAndThenFade) {
  CloudGroup clouds;
  LockedZoneClouds covers;
  // Initialize is not called here: Cover alone gives the clouds their look and leaves them
  // standing.
  covers.Cover("Mesa", clouds.parent);
  EXPECT_TRUE(clouds.group.ActiveSelf());
  EXPECT_EQ(clouds.LookOf(0), Looks[2]) << "the clouds take the look of the quality";
  covers.Uncover("Foothills");
  EXPECT_FALSE(clouds.parent.IsFading()) << "another zone's opening leaves them";

  covers.Uncover("Mesa");
  EXPECT_TRUE(clouds.parent.IsFading());
  // 3.2 s, a little more than the fade takes.
  for (int frame = 0; frame < 32; ++frame) {
    clouds.loop.RunFrame(TimeSpan::FromSeconds(0.1));
  }
  EXPECT_FALSE(clouds.group.ActiveSelf());
  covers.Uncover("Mesa");
  EXPECT_FALSE(clouds.parent.IsFading()) << "cleared clouds do not fade again";
}

}  // namespace
}  // namespace Tavrin::Lumex
