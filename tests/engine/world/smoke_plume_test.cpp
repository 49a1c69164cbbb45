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

  run(0.3f);
  ASSERT_EQ(plume.PuffCount(), 1u);
  const auto puffs = [&] {
    std::vector<SceneObject*> found;
    for (const auto& root : loop.ActiveScene().Roots()) {
      if (root->Name() == "Smoke") {
        found.push_back(root.get());
      }
    }
    return found;
  };
  SceneObject& first = *puffs().front();
  EXPECT_NEAR(first.WorldPosition().x, 10, 1e-4f);
  EXPECT_NEAR(first.WorldPosition().z, 2, 1e-4f);
  EXPECT_GT(first.WorldPosition().y, 3);
  const float earlyOpacity = dynamic_cast<ModelNode&>(first.Node()).Look().Opacity;

  run(1);
  EXPECT_GT(first.WorldPosition().y, 4);
  EXPECT_GT(first.LocalScale().x, 0.8f);
  EXPECT_LT(dynamic_cast<ModelNode&>(first.Node()).Look().Opacity, earlyOpacity);

  // The engine moves on: the new puffs leave from where it is now, and the old ones go after their time.
  engine.SetLocalPosition({-10, 0, 0});
  run(3);
  const auto now = puffs();
  EXPECT_EQ(now.size(), plume.PuffCount());
  EXPECT_GE(now.size(), 7u);
  for (const SceneObject* puff : now) {
    EXPECT_NEAR(puff->WorldPosition().x, -10, 1e-4f);
  }

  engine.Destroy();
  run(0.1f);
  EXPECT_TRUE(puffs().empty());
}

}  // namespace
}  // namespace Tavrin
