#include "engine/world/smoke_plume.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"

namespace Tavrin {
namespace {

TEST(SmokePlume, PuffsRiseFromTheMarkSwellFadeAndGo) {
  FrameLoop loop;
  UndrawnStage stage;
  auto& engine = loop.ActiveScene().CreateObject("Engine");
  engine.SetLocalPosition({10, 0, 0});
  auto& plume = engine.AddBehaviour<SmokePlume>(stage, glm::vec3(0, 3, 2));
  plume.Wind = glm::vec3(0);
  const auto run = [&](float seconds) {
    for (int frame = static_cast<int>(seconds * 50); frame > 0; --frame) {
      loop.RunFrame(TimeSpan::FromMilliseconds(20));
    }
  };

  // The puffs are the copies of one model, an object of its own at the top of the scene.
  const auto smoke = [&]() -> const InstancedModelNode* {
    const InstancedModelNode* found = nullptr;
    for (const auto& root : loop.ActiveScene().Roots()) {
      if (root->Name() == "Smoke") {
        EXPECT_EQ(found, nullptr) << "one model holds the plume's puffs";
        found = dynamic_cast<const InstancedModelNode*>(&root->Node());
      }
    }
    return found;
  };

  // The model comes with the plume's first frame, before its first puff, so that the stage readies it early.
  loop.RunFrame(TimeSpan::FromMilliseconds(20));
  ASSERT_EQ(plume.PuffCount(), 0u);
  ASSERT_NE(smoke(), nullptr);
  EXPECT_TRUE(smoke()->Instances().empty());

  run(0.3f);
  ASSERT_EQ(plume.PuffCount(), 1u);
  ASSERT_NE(smoke(), nullptr);
  ASSERT_EQ(smoke()->Instances().size(), 1u);
  const ModelInstance early = smoke()->Instances().front();
  EXPECT_NEAR(early.Position.x, 10, 1e-4f);
  EXPECT_NEAR(early.Position.z, 2, 1e-4f);
  EXPECT_GT(early.Position.y, 3);

  run(1);
  const ModelInstance later = smoke()->Instances().front();
  EXPECT_GT(later.Position.y, 4);
  EXPECT_GT(later.Scale, 0.8f);
  EXPECT_LT(later.Opacity, early.Opacity);

  // The engine moves on: the new puffs leave from where it is now, and the old ones go after their time.
  engine.SetLocalPosition({-10, 0, 0});
  run(3);
  const auto now = smoke()->Instances();
  EXPECT_EQ(now.size(), plume.PuffCount());
  EXPECT_GE(now.size(), 7u);
  for (const ModelInstance& puff : now) {
    EXPECT_NEAR(puff.Position.x, -10, 1e-4f);
  }

  engine.Destroy();
  run(0.1f);
  EXPECT_EQ(smoke(), nullptr);
}

}  // namespace
}  // namespace Tavrin
