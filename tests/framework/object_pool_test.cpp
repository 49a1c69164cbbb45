#include "framework/object_pool.h"

#include <gmock/gmock.h>

#include "support/reported_errors.h"

namespace Tavrin::Pooling {
namespace {

constexpr auto Frame = TimeSpan::FromMilliseconds(100);

class Coin : public Poolable {};

class Prefabs : public IPrefabSource {
 public:
  int Made = 0;
  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override {
    ++Made;
    auto& made = parent ? parent->CreateChild(std::string(key)) : scene.CreateObject(std::string(key));
    if (key != "Plain") {
      made.AddBehaviour<Coin>();
    }
    return made;
  }
};

struct PoolTest : testing::Test {
  PoolTest() { loop.SetPrefabSource(&prefabs); }

  Coin* Spawn(TimeSpan lifetime = {}) {
    auto task = lifetime > TimeSpan() ? pool.SpawnWithDurationAsync<Coin>("Coin", {}, {}, lifetime)
                                      : pool.SpawnUnderParentAsync<Coin>("Coin", &parent);
    return task.Result();
  }

  Prefabs prefabs;
  FrameLoop loop;
  SceneObject& parent = loop.ActiveScene().CreateObject("Panel");
  PoolManager pool{loop, loop.ActiveScene().CreateObject("Pool")};
};

TEST_F(PoolTest, ReusesTheOldestIdleInstance) {
  auto* first = Spawn();
  auto* second = Spawn();
  EXPECT_EQ(first->Object().Parent(), &parent);
  pool.Despawn(*first);
  pool.Despawn(*second);
  EXPECT_FALSE(first->Object().ActiveSelf());
  EXPECT_EQ(pool.IdleCount("Coin"), 2u);

  EXPECT_EQ(Spawn(), first);
  EXPECT_TRUE(first->Object().ActiveSelf());
  EXPECT_EQ(first->Object().Parent(), &parent);
  EXPECT_EQ(first->AssignedKey(), "Coin");
  EXPECT_EQ(prefabs.Made, 2);

  // Given back twice, it waits in the queue once.
  pool.Despawn(*first);
  pool.Despawn(*first);
  EXPECT_EQ(pool.IdleCount("Coin"), 2u);

  pool.ReleaseAll();
  EXPECT_EQ(pool.IdleCount("Coin"), 0u);
  Spawn();
  EXPECT_EQ(prefabs.Made, 3);
}

TEST_F(PoolTest, DespawnsATimedInstanceOnceAndNeverItsNextSpawn) {
  auto* coin = Spawn(TimeSpan::FromSeconds(1));
  // Given back by hand first and spawned again for someone else: the old deadline must not take it away.
  pool.Despawn(*coin);
  EXPECT_EQ(Spawn(), coin);
  for (int frame = 0; frame < 15; ++frame) {
    loop.RunFrame(Frame);
  }
  EXPECT_TRUE(coin->IsSpawned());
  EXPECT_EQ(pool.IdleCount("Coin"), 0u);

  auto* timed = Spawn(TimeSpan::FromSeconds(1));
  for (int frame = 0; frame < 15; ++frame) {
    loop.RunFrame(Frame);
  }
  EXPECT_FALSE(timed->IsSpawned());
  EXPECT_EQ(pool.IdleCount("Coin"), 1u);
}

TEST_F(PoolTest, ReleasesTheIdleInstancesOfAKeyAndNamesWhatItCannotRelease) {
  Testing::ReportedErrors errors;
  auto* coin = Spawn();
  auto* other = Spawn();
  pool.Despawn(*coin);
  pool.Despawn(*other, "Rewards");
  EXPECT_EQ(Spawn(), coin);

  // The key's queue is there, but empty; then a key and a category that never held an instance.
  pool.Release("Coin");
  pool.Release("Gem");
  pool.Release("Coin", "Shop");
  EXPECT_THAT(errors.Take(),
              testing::ElementsAre("Template with AssetKey: Coin is zero in PoolManager",
                                   "Template with AssetKey doesnt exist: Gem", "Category doesnt exist: Shop"));
  EXPECT_FALSE(coin->Object().IsDestroying());
  EXPECT_EQ(pool.IdleCount("Coin", "Rewards"), 1u);

  const Ref<Coin> released(*other);
  pool.Release("Coin", "Rewards");
  loop.RunFrame(Frame);
  EXPECT_TRUE(errors.Take().empty());
  EXPECT_EQ(pool.IdleCount("Coin", "Rewards"), 0u);
  EXPECT_EQ(released.Get(), nullptr);
  EXPECT_TRUE(coin->IsSpawned());
}

TEST_F(PoolTest, RefusesAPrefabWithoutPoolable) {
  auto task = pool.SpawnUnderParentAsync<Coin>("Plain", &parent);
  EXPECT_THROW(task.Result(), std::runtime_error);
}

}  // namespace
}  // namespace Tavrin::Pooling
