/*
 * Checks collision at two levels: Overlap on bare shapes with no scene, then rays and triggers on
 * colliders placed in a running loop. The scene tests share a fixture that adds colliders to the
 * active scene and steps the loop by 20 ms. Rays are cast straight after objects are placed or
 * switched off, with no frame between, while a trigger's events and contents are read after frames
 * have run.
 */
#include "engine/world/collider.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;

TEST(Shapes, OverlapWhereTheyTouchAndNotWhereAGapSeparatesThem) {
  const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  // Reaches 0.5 from the origin each way, so an equal box overlaps it at 0.9 but not at 1.1, past
  // the sum of 1.
  const OrientedBox unit;
  struct Case {
    OrientedBox Other;
    bool Overlaps;
  };
  const Case cases[] = {
      {{{0.9f, 0, 0}}, true},
      {{{1.1f, 0, 0}}, false},
      // A diamond reaches 0.707 towards the cube's face, so its corner touches at 1.2 but not at 1.25.
      {{{1.2f, 0, 0}, glm::vec3(0.5f), turned}, true},
      {{{1.25f, 0, 0}, glm::vec3(0.5f), turned}, false},
      // Edge against edge: only the crossed axes tell these apart.
      {{{1.1f, 1.1f, 0}, glm::vec3(0.5f), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))}, false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(Overlap(unit, each.Other), each.Overlaps) << each.Other.Centre.x;
  }
  EXPECT_TRUE(Overlap(Sphere{{0.8f, 0, 0}, 0.35f}, unit));
  // On each axis the gap is only 0.2, less than the radius, but the distance to the corner is
  // sqrt(0.12), about 0.346, which is more than 0.3.
  EXPECT_FALSE(Overlap(Sphere{{0.7f, 0.7f, 0.7f}, 0.3f}, unit)) << "near the corner but outside it";
  EXPECT_TRUE(Overlap(Sphere{{0, 0, 0}, 1}, Sphere{{1.9f, 0, 0}, 1}));
}

struct ColliderTest : testing::Test {
  FrameLoop loop;

  Collider& Add(std::string name, glm::vec3 position, ColliderShape shape, bool isTrigger = false) {
    auto& object = loop.ActiveScene().CreateObject(std::move(name));
    object.SetLocalPosition(position);
    auto& collider = object.AddBehaviour<Collider>();
    collider.Shape = shape;
    collider.IsTrigger = isTrigger;
    return collider;
  }

  void Frame() { loop.RunFrame(TimeSpan::FromMilliseconds(20)); }
};

TEST_F(ColliderTest, ARayHitsTheNearestSolidCollider) {
  Collider& far = Add("Far", {0, 0, 20}, ColliderShape::Box);
  Collider& near = Add("Near", {0, 0, 10}, ColliderShape::Sphere);
  // Stands in the ray's way before both others, so a hit on Near shows that rays pass through
  // triggers.
  Add("Trigger", {0, 0, 5}, ColliderShape::Box, true);
  Collider& turned = Add("Turned", {10, 0, 10}, ColliderShape::Box);
  turned.Object().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  turned.Object().SetLocalScale(glm::vec3(2));

  const auto hit = Raycast(loop, {{0, 0, 0}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Hit, &near);
  // The sphere's centre is 10 away and its radius 0.5, so the limit of 9 below falls short of it.
  EXPECT_NEAR(hit->Distance, 9.5f, 1e-4f);
  EXPECT_FALSE(Raycast(loop, {{0, 0, 0}, {0, 0, 1}}, 9));

  near.Object().SetActive(false);
  EXPECT_EQ(Raycast(loop, {{0, 0, 0}, {0, 0, 1}})->Hit, &far);
  EXPECT_FALSE(Raycast(loop, {{0, 0, 0}, {0, 0, -1}}));

  // The doubled cube stands on its edge towards the ray: its corner is sqrt(2) from its centre.
  const auto edge = Raycast(loop, {{0, 0, 10}, {1, 0, 0}});
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->Hit, &turned);
  EXPECT_NEAR(edge->Distance, 10 - std::sqrt(2.0f), 1e-3f);
}

TEST_F(ColliderTest, ATriggerTellsWhatCameInAndWentOut) {
  Collider& tunnel = Add("Tunnel", {0, 0, 0}, ColliderShape::Box, true);
  tunnel.Size = {4, 4, 10};
  Collider& train = Add("Train", {0, 0, -10}, ColliderShape::Sphere);
  Add("Signal", {20, 0, 0}, ColliderShape::Sphere);
  std::vector<std::string> heard;
  tunnel.Entered.Subscribe(tunnel, [&](Collider& other) { heard.push_back("in " + other.Object().Name()); });
  tunnel.Exited.Subscribe(tunnel, [&](Collider& other) { heard.push_back("out " + other.Object().Name()); });

  // Steps of 0.5 are exact in a float, so z does land on 0 for the check inside.
  for (float z = -10; z <= 10; z += 0.5f) {
    train.Object().SetLocalPosition({0, 0, z});
    Frame();
    if (z == 0) {
      EXPECT_THAT(tunnel.Inside(), ElementsAre(&train));
    }
  }
  // One entry and one exit, though the train overlaps the tunnel, which spans z from -5 to 5, for
  // many frames in a row.
  EXPECT_THAT(heard, ElementsAre("in Train", "out Train"));

  train.Object().SetLocalPosition({0, 0, 0});
  Frame();
  // Destroyed while inside, so the tunnel must drop it without its ever moving out. The train
  // reference must not be used after this.
  train.Object().Destroy();
  Frame();
  Frame();
  EXPECT_TRUE(tunnel.Inside().empty());
  // The tunnel and the signal are left.
  EXPECT_TRUE(CollidersOf(loop).size() == 2);
}

}  // namespace
}  // namespace Tavrin
