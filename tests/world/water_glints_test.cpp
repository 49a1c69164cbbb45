/*
 * Checks the glint meshes that Terrain builds over a map's water and the behaviour that fades and
 * sways them. The first test holds the vertices of both meshes against the terrain's height and
 * runs no frames. The second drives two behaviours in one frame loop and samples them after each
 * frame, one through its node's look and the other directly.
 */
#include "world/environment/water_glints.h"

#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_stage.h"
#include "world/landscape/terrain.h"

namespace Tavrin::Lumex {
namespace {

// Both sets lie on the water, well clear of its banks however far they sway, and apart from each other.
TEST(WaterGlints, LieWellInsideTheWaterInTwoSets) {
  const MapDescription map = ReadMapDescription(R"({
    "Name": "Test", "Width": 160, "Depth": 100,
    "Water": [{"Points": [[-70, 0], [70, 0]], "Width": 24}, {"Points": [[40, -30]], "Width": 18}]
  })",
                                                "test.json");
  const Terrain terrain(map);
  std::vector<glm::vec3> sets[2];
  for (int set = 0; set < 2; ++set) {
    const Mesh glints = terrain.BuildWaterGlints(set);
    ASSERT_GT(glints.TriangleCount(), 10u) << set;
    for (const Vertex& vertex : glints.Vertices()) {
      // The sway shifts x alone, so each vertex is tried at both ends of its way.
      for (const float sway : {-WaterGlints::Sway, WaterGlints::Sway}) {
        const glm::vec2 at(vertex.Position.x + sway, vertex.Position.z);
        EXPECT_LT(terrain.HeightAt(at), Terrain::WaterLevel) << at.x << ", " << at.y;
      }
      sets[set].push_back(vertex.Position);
    }
  }
  for (const glm::vec3 point : sets[0]) {
    EXPECT_EQ(std::ranges::count(sets[1], point), 0);
  }
  EXPECT_TRUE(Terrain(ReadMapDescription(R"({"Name": "Dry"})", "dry.json")).BuildWaterGlints(0).IsEmpty());
}

// The two sets glitter in turn and sway as they do.
TEST(WaterGlints, ShowInTurn) {
  FrameLoop loop;
  WaterGlints* sets[2];
  SceneObject* objects[2];
  for (int set = 0; set < 2; ++set) {
    objects[set] = &loop.ActiveScene().CreateObject("Glints", std::make_unique<ModelNode>());
    sets[set] = &objects[set]->AddBehaviour<WaterGlints>(set);
  }
  float brightest = 0;
  float dimmest = 1;
  float swayed = 0;
  // 200 frames at 1/60 make about 3.3 seconds, in which the first set must come near both ends of
  // its fade and reach nine tenths of its sway to either side.
  for (int frame = 0; frame < 200; ++frame) {
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    const float first = dynamic_cast<ModelNode&>(objects[0]->Node()).Look().Opacity;
    // With the first set at 0.7, for example, the other must stand at about 0.2.
    EXPECT_NEAR(first + sets[1]->Opacity(), 0.9f, 0.01f) << "one set shows while the other fades";
    brightest = std::max(brightest, first);
    dimmest = std::min(dimmest, first);
    swayed = std::max(swayed, std::abs(objects[0]->LocalPosition().x));
  }
  EXPECT_GT(brightest, 0.8f);
  EXPECT_LT(dimmest, 0.1f);
  EXPECT_GT(swayed, WaterGlints::Sway * 0.9f);
  EXPECT_LE(swayed, WaterGlints::Sway + 0.001f);
}

}  // namespace
}  // namespace Tavrin::Lumex
