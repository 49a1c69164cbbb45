/*
 * Checks which objects outlive a scene unload. A listed object moves to its loop's persistent
 * scene together with its children, and DestroyAll ends the listed objects and no others. The
 * handler is looked up by FrameLoop, so each test builds its own loop and starts from an empty
 * list.
 */
#include "kernel/app/keep_across_scenes.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "kernel/app/scene_singleton.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

class Keeper final : public SceneSingleton<Keeper> {};

TEST(KeepAcrossScenesHandler, KeepsObjectsThroughAnUnloadAndListsEachOnce) {
  FrameLoop loop;
  auto& handler = KeepAcrossScenesHandler::Instance(loop);
  auto& level = loop.CreateScene("Level");
  auto& kept = level.CreateObject("kept");
  auto& child = kept.CreateChild("child");
  auto& other = level.CreateObject("other");

  handler.KeepAcrossScenes(kept);
  handler.KeepAcrossScenes(kept);
  handler.KeepAcrossScenes(other);
  // Registering kept twice leaves one entry, and the list keeps the order in which objects first
  // came in.
  EXPECT_EQ(handler.Objects(), (std::vector<SceneObject*>{&kept, &other}));

  loop.UnloadScene(level);
  EXPECT_EQ(&kept.OwnerScene(), &loop.PersistentScene());
  EXPECT_EQ(kept.Child("child"), &child);
  EXPECT_EQ(handler.Objects().size(), 2u);
}

TEST(KeepAcrossScenesHandler, DestroyAllEndsEveryListedObjectAtOnce) {
  FrameLoop loop;
  auto& handler = KeepAcrossScenesHandler::Instance(loop);
  // A Ref turns false when its object is destroyed, so it can still be asked after DestroyAll,
  // where a plain reference would dangle.
  Ref<SceneObject> first = loop.ActiveScene().CreateObject("first");
  Ref<SceneObject> second = loop.ActiveScene().CreateObject("second");
  Ref<SceneObject> untouched = loop.ActiveScene().CreateObject("untouched");
  handler.KeepAcrossScenes(*first);
  handler.KeepAcrossScenes(*second);

  handler.DestroyAll();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_TRUE(untouched);
  EXPECT_TRUE(handler.Objects().empty());
}

TEST(KeepAcrossScenesHandler, ListsTheObjectThatASingletonMakes) {
  FrameLoop loop;
  auto* keeper = Keeper::Instance(loop);
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(&keeper->Object().OwnerScene(), &loop.PersistentScene());
  // Nothing here calls KeepAcrossScenes for the keeper: making the singleton is what lists its
  // object.
  EXPECT_EQ(KeepAcrossScenesHandler::Instance(loop).Objects(), std::vector<SceneObject*>{&keeper->Object()});

  FrameLoop nextGame;
  EXPECT_TRUE(KeepAcrossScenesHandler::Instance(nextGame).Objects().empty());
}

}  // namespace
}  // namespace Tavrin
