/*
 * Runs a pool of scene objects through spawning, giving back, timed and delayed spawns, releasing
 * and preloading. Time moves only when a test runs a frame, so deadlines can be checked from both
 * sides. Three things show what the pool did: the prefab source's count of copies made tells a new
 * instance from a reused one, the idle counts show the queues, and the collected errors show what
 * was refused. A prefab source must be set before the first spawn, and preloading also needs
 * Initialize with an asset manager.
 */
#include "framework/services/object_pool.h"

#include <fstream>
#include <vector>

#include <gmock/gmock.h>

#include "framework/services/asset_manager.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin::Pooling {
namespace {

// Ten frames make a second. Tests run 15 to be well past a one-second deadline, or 5 and then 6 to
// look before and after it.
constexpr auto Frame = TimeSpan::FromMilliseconds(100);

class Coin : public Poolable {};

class Prefabs : public IPrefabSource {
 public:
  // Goes up only when a copy is really made, so an unchanged count proves that an idle instance
  // was reused.
  int Made = 0;
  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override {
    ++Made;
    auto& made = parent ? parent->CreateChild(std::string(key)) : scene.CreateObject(std::string(key));
    // The key "Plain" stands for a prefab without a poolable component; any other key gets a Coin.
    if (key != "Plain") {
      made.AddBehaviour<Coin>();
    }
    return made;
  }
};

struct PoolTest : testing::Test {
  // Done in the constructor, so the source is there before any test spawns.
  PoolTest() { loop.SetPrefabSource(&prefabs); }

  void RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      loop.RunFrame(Frame);
    }
  }

  // With no lifetime the coin goes under the panel; with one it is spawned at the origin without a
  // parent. In both cases the result is read at once, so these spawns must finish without waiting
  // for a frame.
  Coin* Spawn(TimeSpan lifetime = {}) {
    auto task = lifetime > TimeSpan() ? pool.SpawnWithDurationAsync<Coin>("Coin", {}, {}, lifetime)
                                      : pool.SpawnUnderParentAsync<Coin>("Coin", &parent);
    return task.Result();
  }

  // Declared before the loop, which is given its address and so must not outlive it.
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

  // The first one given back is the first one taken: the idle instances form a queue, not a stack.
  EXPECT_EQ(Spawn(), first);
  EXPECT_TRUE(first->Object().ActiveSelf());
  EXPECT_EQ(first->Object().Parent(), &parent);
  EXPECT_EQ(first->AssignedKey(), "Coin");
  // Three spawns, but only two copies were made.
  EXPECT_EQ(prefabs.Made, 2);

  // Given back twice, it waits in the queue once.
  pool.Despawn(*first);
  pool.Despawn(*first);
  // The first coin and the second one; a double entry would make this 3 and could hand one coin to
  // two owners.
  EXPECT_EQ(pool.IdleCount("Coin"), 2u);

  pool.ReleaseAll();
  EXPECT_EQ(pool.IdleCount("Coin"), 0u);
  // Nothing idle is left, so a third copy has to be made.
  Spawn();
  EXPECT_EQ(prefabs.Made, 3);
}

TEST_F(PoolTest, DespawnsATimedInstanceOnceAndNeverItsNextSpawn) {
  auto* coin = Spawn(TimeSpan::FromSeconds(1));
  // Given back by hand first and spawned again for someone else: the old deadline must not take it away.
  pool.Despawn(*coin);
  EXPECT_EQ(Spawn(), coin);
  // 1.5 seconds, well past the deadline set by the first spawn.
  for (int frame = 0; frame < 15; ++frame) {
    loop.RunFrame(Frame);
  }
  EXPECT_TRUE(coin->IsSpawned());
  EXPECT_EQ(pool.IdleCount("Coin"), 0u);

  // The first coin is still out, so this is another copy, and its own deadline does count.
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
  // The category is chosen when the coin is given back, not when it is spawned, so this one waits
  // in "Rewards" and not with the first.
  pool.Despawn(*other, "Rewards");
  // Takes the only idle coin of the default category, leaving a queue that exists but is empty for
  // the first release below.
  EXPECT_EQ(Spawn(), coin);

  // The key's queue is there, but empty; then a key and a category that never held an instance.
  pool.ReleaseAssets("Coin");
  pool.Release("Gem");
  pool.ReleaseAsset("Coin", "Shop");
  EXPECT_THAT(errors.Take(),
              testing::ElementsAre("Template with AssetKey: Coin is zero in PoolManager",
                                   "Template with AssetKey doesnt exist: Gem", "Category doesnt exist: Shop"));
  // Releasing concerns idle instances only; the spawned coin is left alone even though its key was
  // named.
  EXPECT_FALSE(coin->Object().IsDestroying());
  EXPECT_EQ(pool.IdleCount("Coin", "Rewards"), 1u);

  // A Ref turns null when its object is destroyed, so it can be asked afterwards, which a plain
  // pointer could not.
  const Ref<Coin> released(*other);
  pool.ReleaseAssets("Coin", "Rewards");
  // Destruction takes effect as the frame runs, so the Ref is checked after it.
  loop.RunFrame(Frame);
  EXPECT_TRUE(errors.Take().empty());
  EXPECT_EQ(pool.IdleCount("Coin", "Rewards"), 0u);
  EXPECT_EQ(released.Get(), nullptr);
  EXPECT_TRUE(coin->IsSpawned());
}

TEST_F(PoolTest, ReleasesOneIdleInstanceOrAWholeCategory) {
  Testing::ReportedErrors errors;
  // Kept as Refs because most of these coins are destroyed during the test.
  std::vector<Ref<Coin>> coins;
  for (int count = 0; count < 4; ++count) {
    coins.emplace_back(*Spawn());
  }
  // Coins 0 and 1 wait in the default category, 2 and 3 in "Rewards".
  pool.Despawn(coins[0].Get());
  pool.Despawn(coins[1].Get());
  pool.Despawn(coins[2].Get(), "Rewards");
  pool.Despawn(coins[3].Get(), "Rewards");

  // One, the oldest; the rest of its queue stays.
  pool.Release("Coin");
  loop.RunFrame(Frame);
  EXPECT_EQ(coins[0].Get(), nullptr);
  EXPECT_NE(coins[1].Get(), nullptr);
  EXPECT_EQ(pool.IdleCount("Coin"), 1u);

  // A whole category, which stays, empty; the errors of a list come after all of it was released.
  pool.ReleaseCategories({"Shop", "Rewards", "Quests"});
  loop.RunFrame(Frame);
  EXPECT_THAT(errors.Take(), testing::ElementsAre("Category doesnt exist: Shop", "Category doesnt exist: Quests"));
  EXPECT_EQ(coins[2].Get(), nullptr);
  EXPECT_EQ(coins[3].Get(), nullptr);
  EXPECT_TRUE(pool.HasCategory("Rewards"));
  EXPECT_EQ(pool.IdleCount("Coin", "Rewards"), 0u);
  pool.ReleaseAssets("Coin", "Rewards");
  // The message is about the key, not the category: "Rewards" survived its release, but without
  // any queues in it.
  EXPECT_THAT(errors.Take(), testing::ElementsAre("Template with AssetKey doesnt exist: Coin"));

  // An idle entry whose object went another way is named, and nothing else is released.
  pool.Despawn(Spawn());
  auto* idleCoin = Spawn();
  ASSERT_EQ(idleCoin, coins[1].Get());
  pool.Despawn(idleCoin);
  // Destroyed behind the pool's back, so the queue keeps an entry that no longer leads to an
  // object.
  coins[1]->Object().Destroy();
  loop.RunFrame(Frame);
  pool.Release("Coin");
  EXPECT_THAT(errors.Take(), testing::ElementsAre("Dequeue poolable with AssetKey: Coin returns Data with null"));

  pool.ReleaseAll();
  // ReleaseAll removes the categories themselves, unlike ReleaseCategories, which leaves them
  // empty.
  EXPECT_FALSE(pool.HasCategory("Default"));
  EXPECT_FALSE(pool.HasCategory("Rewards"));
}

TEST_F(PoolTest, GivingBackNothingIsAnErrorAndChangesNothing) {
  Testing::ReportedErrors errors;
  Ref<Coin> gone(*Spawn());
  gone->Object().Destroy();
  loop.RunFrame(Frame);
  // The Ref is null by now, so the pool receives a null pointer and reports it.
  pool.Despawn(gone.Get());
  EXPECT_THAT(errors.Take(), testing::ElementsAre("Cant despawn null poolable"));
  // Neither the earlier spawn nor the refused return has created the default category; it appears
  // with the first instance that is really given back.
  EXPECT_FALSE(pool.HasCategory("Default"));
}

TEST_F(PoolTest, TimedDespawnsDueTogetherAreQueuedNewestFirstAndOnlyOnce) {
  // All three are spawned at the same moment and so share one deadline.
  auto* first = Spawn(TimeSpan::FromSeconds(1));
  auto* second = Spawn(TimeSpan::FromSeconds(1));
  auto* third = Spawn(TimeSpan::FromSeconds(1));
  // Given back by hand before its time, spawned and given back again: its deadline must not queue it once more.
  pool.Despawn(*third);
  // The only idle coin, so the same one comes back, this time without a lifetime.
  EXPECT_EQ(Spawn(), third);
  pool.Despawn(*third);
  for (int frame = 0; frame < 15; ++frame) {
    loop.RunFrame(Frame);
  }
  // Three and not four: the old deadline of the third coin added nothing.
  EXPECT_EQ(pool.IdleCount("Coin"), 3u);
  // The third was queued by hand before the others. Of the two that fell due together, the later
  // spawn was queued first, so the second comes out before the first.
  EXPECT_EQ(Spawn(), third);
  EXPECT_EQ(Spawn(), second);
  EXPECT_EQ(Spawn(), first);
  EXPECT_EQ(pool.IdleCount("Coin"), 0u);
}

TEST_F(PoolTest, ADelayedSpawnAtAPlaceTakesItsInstanceBeforeTheWaitAndOneUnderAParentAfterIt) {
  auto* idle = Spawn();
  pool.Despawn(*idle);
  auto atPlace = pool.SpawnWithDelayAsync<Coin>("Coin", {10, 0, 5}, {}, TimeSpan::FromSeconds(1));
  auto underParent = pool.SpawnUnderParentWithDelayAsync<Coin>("Coin", TimeSpan::FromSeconds(1), &parent);
  // The spawn at a place has already taken the idle coin. The one under a parent has taken nothing
  // yet, so a Spawn in between makes a second copy.
  EXPECT_EQ(pool.IdleCount("Coin"), 0u);
  // Given back during the wait: the spawn at a place holds the copy it took, the one under a parent takes this.
  auto* returned = Spawn();
  EXPECT_EQ(prefabs.Made, 2);
  pool.Despawn(*returned);
  for (int frame = 0; frame < 5; ++frame) {
    loop.RunFrame(Frame);
  }
  // Half of the one-second wait has passed.
  EXPECT_FALSE(atPlace.IsDone());
  // Taken out of the queue, but not counted as spawned until the wait is over.
  EXPECT_FALSE(idle->IsSpawned());
  // Together with the five before, 1.1 seconds.
  for (int frame = 0; frame < 6; ++frame) {
    loop.RunFrame(Frame);
  }
  ASSERT_TRUE(atPlace.IsDone());
  ASSERT_TRUE(underParent.IsDone());
  EXPECT_EQ(atPlace.Result(), idle);
  EXPECT_TRUE(idle->IsSpawned());
  EXPECT_TRUE(idle->Object().ActiveSelf());
  EXPECT_EQ(idle->Object().WorldPosition(), glm::vec3(10, 0, 5));
  EXPECT_EQ(underParent.Result(), returned);
  EXPECT_EQ(returned->Object().Parent(), &parent);
  EXPECT_EQ(pool.IdleCount("Coin"), 0u);
  // Both delayed spawns were served from the two copies that existed.
  EXPECT_EQ(prefabs.Made, 2);
}

TEST_F(PoolTest, SpawnsARequestFromItsCategoryAndPlacesAnIdleInstanceAgainAtTheEndOfTheFrame) {
  auto* rewarded = Spawn();
  auto* plain = Spawn();
  pool.Despawn(*rewarded, "Rewards");
  pool.Despawn(*plain);
  const glm::vec3 place(4, 0, -2);
  const auto turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  auto atPlace = pool.SpawnAsync<Coin>({.AssetKey = "Coin",
                                        .Position = place,
                                        .Rotation = turned,
                                        .ParentTransform = &parent,
                                        .CategoryKey = "Rewards"});
  // The instance is taken and shown at once, but the task ends only with the frame, after its
  // place has been set once more.
  EXPECT_TRUE(rewarded->IsSpawned());
  EXPECT_EQ(rewarded->Object().Parent(), &parent);
  EXPECT_FALSE(atPlace.IsDone());
  // Something else in the frame moves the newly shown instance; the spawn has the last word.
  const auto moving = loop.Updating.Subscribe([&](const FrameTime&) {
    // Undoes the placing during the update; without the second placing at the end of the frame the
    // coin would stay at the origin.
    rewarded->Object().SetWorldPosition(glm::vec3(0));
    rewarded->Object().SetWorldRotation(glm::quat(1, 0, 0, 0));
  });
  loop.RunFrame(Frame);
  ASSERT_TRUE(atPlace.IsDone());
  EXPECT_EQ(atPlace.Result(), rewarded);
  EXPECT_LT(glm::distance(rewarded->Object().WorldPosition(), place), 1e-5f);
  // The absolute value is needed because a quaternion and its negative describe the same rotation,
  // so the product may be near 1 or near -1.
  EXPECT_GT(std::abs(glm::dot(rewarded->Object().WorldRotation(), turned)), 0.99999f);

  // A blank category is the default one.
  auto underParent =
      pool.SpawnUnderParentAsync<Coin>({.AssetKey = "Coin", .ParentTransform = &parent, .CategoryKey = " \t"});
  // Under a parent there is no place to set again, so the task is done without a frame.
  ASSERT_TRUE(underParent.IsDone());
  // Found in the default category, where the plain coin was given back; the spaces and the tab
  // were not taken for a name.
  EXPECT_EQ(underParent.Result(), plain);
  EXPECT_EQ(prefabs.Made, 2);

  // Given back before the frame ended, the instance is not handed out as well.
  pool.Despawn(*plain);
  auto givenBack = pool.SpawnAsync<Coin>({.AssetKey = "Coin", .Position = place});
  // Gives back the same coin that the unfinished spawn has just taken.
  pool.Despawn(*plain);
  loop.RunFrame(Frame);
  ASSERT_TRUE(givenBack.IsDone());
  EXPECT_THROW(givenBack.Result(), std::runtime_error);
  // The failed spawn leaves the coin in the queue once, free for the next caller.
  EXPECT_EQ(pool.IdleCount("Coin"), 1u);
}

TEST_F(PoolTest, ATimedSpawnFromARequestCountsItsLifetimeFromTheRequest) {
  // Made at the start and due after 0.5 seconds. It isn't used until 2.5 seconds have passed, so
  // it is overdue by then.
  const DelayedSpawnData early(loop, {.AssetKey = "Coin"}, TimeSpan::FromMilliseconds(500));
  RunFrames(10);
  const DelayedSpawnData request(loop, {.AssetKey = "Coin", .CategoryKey = "Rewards"}, TimeSpan::FromSeconds(2));
  // Despite its name, the field holds a moment on the loop's clock and not a length: made at 1
  // second with 2 to go, it is due at 3.
  EXPECT_DOUBLE_EQ(request.Delay, loop.Time().Time + 2);
  RunFrames(15);
  auto* overdue = pool.SpawnWithDurationAsync<Coin>(early).Result();
  auto* fromRequest = pool.SpawnWithDurationAsync<Coin>(request).Result();
  // Given a length instead of a request, this one counts from the call: 2.5 plus 2 makes 4.5
  // seconds.
  auto* fromNow = pool.SpawnWithDurationAsync<Coin>("Coin", {}, {}, TimeSpan::FromSeconds(2)).Result();

  // Due before it was spawned: given back at the next step.
  RunFrames(1);
  EXPECT_FALSE(overdue->IsSpawned());
  RunFrames(2);
  // At 2.8 seconds the request, due at 3, still has time left.
  EXPECT_TRUE(fromRequest->IsSpawned());
  RunFrames(4);
  // At 3.2 seconds it is over, although the coin has been out for only 0.7 seconds.
  EXPECT_FALSE(fromRequest->IsSpawned());
  // It goes back to the category its request named.
  EXPECT_EQ(pool.IdleCount("Coin", "Rewards"), 1u);
  EXPECT_TRUE(fromNow->IsSpawned());
  // Brings the time to 4.6 seconds, just past the deadline of the last coin.
  RunFrames(14);
  EXPECT_FALSE(fromNow->IsSpawned());
  EXPECT_EQ(pool.IdleCount("Coin"), 2u);
}

TEST_F(PoolTest, ADelayedSpawnFromARequestIsDueWhenTheRequestSays) {
  auto* rewarded = Spawn();
  pool.Despawn(*rewarded, "Rewards");
  const DelayedSpawnData atPlaceRequest(loop, {.AssetKey = "Coin", .Position = {3, 0, 1}}, TimeSpan::FromSeconds(1));
  const DelayedSpawnData underParentRequest(
      loop, {.AssetKey = "Coin", .ParentTransform = &parent, .CategoryKey = "Rewards"}, TimeSpan::FromSeconds(1));
  // The requests were made before these 0.6 seconds, so 0.4 seconds of their wait remain when they
  // are used.
  RunFrames(6);
  auto atPlace = pool.SpawnWithDelayAsync<Coin>(atPlaceRequest);
  auto underParent = pool.SpawnUnderParentWithDelayAsync<Coin>(underParentRequest);
  RunFrames(3);
  // 0.9 seconds after the requests.
  EXPECT_FALSE(atPlace.IsDone());
  EXPECT_FALSE(underParent.IsDone());
  RunFrames(2);
  // 1.1 seconds after the requests. Counted from the calls, both would still have half a second to
  // wait.
  ASSERT_TRUE(atPlace.IsDone());
  ASSERT_TRUE(underParent.IsDone());
  EXPECT_EQ(atPlace.Result()->Object().WorldPosition(), glm::vec3(3, 0, 1));
  EXPECT_EQ(underParent.Result(), rewarded);
  EXPECT_EQ(rewarded->Object().Parent(), &parent);
  // The rewarded coin and one new copy for the spawn at a place, whose default category had
  // nothing idle.
  EXPECT_EQ(prefabs.Made, 2);
}

TEST_F(PoolTest, RefusesAPrefabWithoutPoolable) {
  Testing::ReportedErrors errors;
  auto task = pool.SpawnUnderParentAsync<Coin>("Plain", &parent);
  EXPECT_THROW(task.Result(), std::runtime_error);

  // A delayed spawn names the prefab at once and fails when it is due.
  auto delayed = pool.SpawnWithDelayAsync<Coin>("Plain", {}, {}, TimeSpan::FromSeconds(1));
  // One message for the two attempts, and it is there before the delayed one is due.
  EXPECT_THAT(errors.Take(),
              testing::ElementsAre("addressable asset under key: Plain does not have Poolable component attached"));
  RunFrames(5);
  // Reported already, but the task keeps to its time and throws only when the second is over.
  EXPECT_FALSE(delayed.IsDone());
  RunFrames(6);
  ASSERT_TRUE(delayed.IsDone());
  EXPECT_THROW(delayed.Result(), std::runtime_error);
}

// Preloading through the asset manager, from a settings asset in the content.
struct PreloadTest : PoolTest {
  PreloadTest() {
    for (const auto* key : {"Coin", "Gem", "Plain"}) {
      // The three keys have to be in the catalog for the asset manager to know them; the objects
      // themselves still come from the prefab source above.
      catalog.Add({.Key = key, .File = std::string(key) + ".qml", .Kind = AssetKind::Prefab});
    }
  }

  void WriteSettings(const std::string& json) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the folder is added to the catalog.
    std::ofstream(folder.Path() / "PoolableSettings.json") << json;
    catalog.AddFolder(folder.Path());
  }

  Testing::TemporaryFolder folder;
  AssetCatalog catalog;
  std::shared_ptr<AssetManager> assets =
      std::make_shared<AssetManager>(loop, catalog, loop.ActiveScene().CreateObject("Assets"));
};

TEST_F(PreloadTest, MakesTheSettingsCopiesIdleInTheDefaultCategory) {
  Testing::ReportedErrors errors;
  pool.Initialize(assets);
  // Written after Initialize, which works because the settings aren't needed until Preload runs.
  WriteSettings(R"({"PoolableSettings": [
      {"AssetKey": "Coin", "CategoryKey": "Rewards", "PreloadCount": 3},
      {"AssetKey": "Gem", "CategoryKey": "", "PreloadCount": 0},
      {"AssetKey": "Plain", "CategoryKey": "", "PreloadCount": 1}]})");
  pool.Preload().Result();

  EXPECT_THAT(errors.Take(),
              testing::ElementsAre("addressable asset under key: Plain does not have Poolable component attached"));
  EXPECT_EQ(pool.IdleCount("Coin"), 3u);
  // The category in the settings has no effect on where the copies wait.
  EXPECT_EQ(pool.IdleCount("Coin", "Rewards"), 0u);
  // A count of 0 in the settings asset is passed over without a message, whereas the same setting
  // handed to Preload directly is reported as an error.
  EXPECT_EQ(pool.IdleCount("Gem"), 0u);
  // Three coins and the plain copy, which had to be made before it could be found to lack the
  // component.
  EXPECT_EQ(prefabs.Made, 4);
  // Spawning takes a preloaded copy rather than making one.
  auto* coin = Spawn();
  EXPECT_EQ(prefabs.Made, 4);
  EXPECT_EQ(coin->AssignedKey(), "Coin");
  EXPECT_TRUE(coin->IsSpawned());
  EXPECT_EQ(pool.IdleCount("Coin"), 2u);
}

TEST_F(PreloadTest, MakesOneCopyAFrameWhenPacedEachAtTheEndOfItsFrame) {
  pool.Initialize(assets);
  WriteSettings(R"({"PoolableSettings": [
      {"AssetKey": "Coin", "CategoryKey": "", "PreloadCount": 2},
      {"AssetKey": "Gem", "CategoryKey": "", "PreloadCount": 1}]})");
  auto preload = pool.Preload(PoolManager::Pace::OneAFrame);
  // Asked between frames, the first copy waits for the end of the next.
  EXPECT_EQ(prefabs.Made, 0);
  // What a frame resumes has its turn before that frame's copy, however late it asked to be resumed.
  std::vector<int> madeWhenResumed;
  // Captures nothing and takes references as parameters, because the lambda is a temporary that is
  // gone before the coroutine resumes; captured values would go with it.
  auto resumed = [](FrameLoop& loop, const Prefabs& prefabs, std::vector<int>& seen) -> Task<> {
    for (int frame = 0; frame < 3; ++frame) {
      co_await loop.NextFrame();
      seen.push_back(prefabs.Made);
    }
  }(loop, prefabs, madeWhenResumed);
  RunFrames(1);
  EXPECT_EQ(prefabs.Made, 1);
  EXPECT_EQ(pool.IdleCount("Coin"), 1u);
  RunFrames(1);
  EXPECT_EQ(prefabs.Made, 2);
  EXPECT_EQ(pool.IdleCount("Coin"), 2u);
  // The settings are worked through in order, so the gem waits until both coins are made.
  EXPECT_EQ(pool.IdleCount("Gem"), 0u);
  EXPECT_FALSE(preload.IsDone());
  RunFrames(1);
  EXPECT_EQ(prefabs.Made, 3);
  EXPECT_EQ(pool.IdleCount("Gem"), 1u);
  // Finished in the same frame as the last copy, without an empty frame after it.
  EXPECT_TRUE(preload.IsDone());
  // Each resumption sees only the copies of earlier frames: none, then one, then two.
  EXPECT_EQ(madeWhenResumed, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(resumed.IsDone());
}

TEST_F(PreloadTest, PacedLeavesOutTheCopiesThatSpawnsMadeOnDemandMeanwhile) {
  pool.Initialize(assets);
  WriteSettings(R"({"PoolableSettings": [
      {"AssetKey": "Coin", "CategoryKey": "", "PreloadCount": 3},
      {"AssetKey": "Gem", "CategoryKey": "", "PreloadCount": 1}]})");
  auto preload = pool.Preload(PoolManager::Pace::OneAFrame);
  RunFrames(1);
  ASSERT_EQ(prefabs.Made, 1);
  // Before the next copy is due the loading takes the idle one and makes two more on demand, one of them given back
  // at once and one destroyed: two coins live, so one is still missing.
  auto* taken = Spawn();
  auto* given = Spawn();
  auto* lost = Spawn();
  EXPECT_EQ(prefabs.Made, 3);
  pool.Despawn(*given);
  lost->Object().Destroy();
  RunFrames(1);
  EXPECT_EQ(prefabs.Made, 4) << "the copy still missing is made";
  // The coin given back and the new one; the taken coin is still out but counts towards the three
  // wanted.
  EXPECT_EQ(pool.IdleCount("Coin"), 2u);
  // Three coins live now: the next frame goes to the gem, not to a fourth coin.
  RunFrames(1);
  EXPECT_EQ(prefabs.Made, 5);
  EXPECT_EQ(pool.IdleCount("Gem"), 1u);
  EXPECT_TRUE(preload.IsDone());
  EXPECT_TRUE(taken->IsSpawned());
}

TEST_F(PreloadTest, RefusesWhatItCannotPreload) {
  Testing::ReportedErrors errors;
  // A pool of its own, so that the missing asset manager doesn't affect the one used below.
  PoolManager lost{loop, loop.ActiveScene().CreateObject("Lost")};
  lost.Initialize(nullptr);
  lost.Preload().Result();
  // The catalog has nothing called "Missing", so the settings can't be loaded and Preload reports
  // this instead of throwing.
  pool.Initialize(assets, "Missing");
  pool.Preload().Result();
  // Pairs each bad setting with its message; the order matters, as the expectation below lists the
  // errors in the same order.
  const struct {
    PoolableSetting Setting;
    const char* Error;
  } refused[] = {
      {{"Coin", "", 0}, "poolable settings preload count is 0 or negative number"},
      {{"Coin", "", -2}, "poolable settings preload count is 0 or negative number"},
      {{" \t", "", 2}, "poolable settings asset key is null or white space"},
      {{"", "", 2}, "poolable settings asset key is null or white space"},
  };
  for (const auto& [setting, error] : refused) {
    pool.Preload(setting).Result();
  }
  EXPECT_THAT(errors.Take(),
              testing::ElementsAre("AssetManager could not be found, please make sure, that asset manager is "
                                   "initialized in the CommonLocator before PoolingManager",
                                   "poolable settings data asset is null", "poolable settings data asset is null",
                                   refused[0].Error, refused[1].Error, refused[2].Error, refused[3].Error));
  // Every refusal came before a copy was made.
  EXPECT_EQ(prefabs.Made, 0);

  pool.Preload({"Gem", "Shop", 2}).Result();
  // Counted in the default category, although the setting names "Shop".
  EXPECT_EQ(pool.IdleCount("Gem"), 2u);
  EXPECT_TRUE(errors.Take().empty());
}

}  // namespace
}  // namespace Tavrin::Pooling
