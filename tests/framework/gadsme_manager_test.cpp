/*
 * Checks how the ad manager switches placements and when it passes frames to the SDK. A
 * placement's controller registers it once its object starts, so a test must run a frame before it
 * counts placements. A press sets whether later frames are forwarded, by the object the hit test
 * returns. The manager enters itself in the global locator, which each test therefore clears
 * before and after.
 */
#include "framework/services/gadsme_manager.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"

namespace Tavrin {
namespace {

// A test scene of in-game ad placements beside an interface button, with the manager registered as the game does.
class GadsmeScene : public testing::Test {
 protected:
  GadsmeScene() {
    CommonLocator::Global().Clear();
    Run(manager.Initialize());
    Run(manager.PostInitialize());
  }
  // Runs before the members are destroyed, so the locator never holds a manager that is gone.
  ~GadsmeScene() override { CommonLocator::Global().Clear(); }

  // A separate void function, since ASSERT_TRUE returns from its caller and cannot stand in a
  // constructor. A task that is not done at once fails here; nothing waits for it.
  static void Run(Task<> task) { ASSERT_TRUE(task.IsDone()); }

  // A placement object with the SDK's component and its controller; it registers once its object starts.
  GadsmePlacement& AddPlacement(std::string name) {
    SceneObject& object = loop.PersistentScene().CreateObject(std::move(name));
    auto& placement = object.AddBehaviour<GadsmePlacement>();
    object.AddBehaviour<GadsmePlacementController>().placement = placement;
    return placement;
  }

  // The loop goes first, so placements that start in this frame are registered before the manager
  // takes its turn.
  void Frame() {
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    manager.Frame();
  }

  // The object is set before the press because the manager's hit test returns it. The position
  // does not matter, as that callback ignores it.
  void PressOn(SceneObject* object) {
    hit = object;
    pointer.Press(0, {100, 100});
    pointer.Release(0, {100, 100});
  }

  FrameLoop loop;
  PointerInput pointer;
  RecordingGadsmePlatform sdk;
  SceneObject* hit = nullptr;
  // Declared last, and so destroyed first: it refers to the SDK, the pointer and, through the
  // callback, hit.
  GadsmeManager manager{CommonLocator::Global(), sdk, &pointer, [this](glm::vec2) { return hit; }};
};

TEST_F(GadsmeScene, PlacementsRegisterAsTheyStartAndAreSwitchedTogetherUntilAMapLetsThemGo) {
  ASSERT_EQ(CommonLocator::Global().Find<IGadsmeManager>(), &manager);
  GadsmePlacement& station = AddPlacement("StationBillboard");
  GadsmePlacement& mine = AddPlacement("MineBillboard");
  Frame();
  ASSERT_EQ(manager.PlacementCount(), 2u);

  manager.DisableAllPlacements();
  EXPECT_FALSE(station.interactable);
  EXPECT_FALSE(mine.interactable);
  manager.EnableAllPlacements();
  EXPECT_TRUE(station.interactable);
  EXPECT_TRUE(mine.interactable);

  // A placement registered twice stands twice in the list.
  manager.RegisterPlacement(*station.Object().Get<GadsmePlacementController>());
  EXPECT_EQ(manager.PlacementCount(), 3u);

  // A placement whose object is gone is passed over.
  mine.Object().Destroy();
  Frame();
  EXPECT_NO_THROW(manager.DisableAllPlacements());
  EXPECT_FALSE(station.interactable);

  // The station was left switched off above, so a manager that still knew it would switch it on
  // below.
  manager.UnregisterAllPlacements();
  EXPECT_EQ(manager.PlacementCount(), 0u);
  manager.EnableAllPlacements();
  EXPECT_FALSE(station.interactable) << "no longer registered";
}

TEST_F(GadsmeScene, APressOnTheInterfaceStopsTheSdksInteractionsUntilTheNextPressElsewhere) {
  GadsmePlacement& billboard = AddPlacement("Billboard");
  SceneObject& button = loop.PersistentScene().CreateObject("ShopButton");
  SceneObject& caption = billboard.Object().CreateChild("Caption");
  Frame();
  ASSERT_EQ(sdk.HandledFrames, 1) << "every frame before any press";

  struct Case {
    const char* pressed;
    SceneObject* target;
    bool forwards;
  };
  // The first four cases alternate, so a verdict left over from the press before would fail. The
  // caption is a child of the billboard and must count as part of it.
  for (const Case& press :
       {Case{"a button", &button, false}, Case{"empty space", nullptr, true}, Case{"a button again", &button, false},
        Case{"a placement", &billboard.Object(), true}, Case{"within a placement", &caption, true}}) {
    PressOn(press.target);
    const int before = sdk.HandledFrames;
    // Three frames follow a single press, which shows that the verdict lasts: 3 are handled or 0.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(manager.ForwardsToGadsme(), press.forwards) << press.pressed;
    EXPECT_EQ(sdk.HandledFrames - before, press.forwards ? 3 : 0) << press.pressed;
  }
}

TEST(GadsmeManager, HandsNothingToTheSdkBeforeItIsPostInitialised) {
  CommonLocator::Global().Clear();
  RecordingGadsmePlatform sdk;
  // Null stands for both the pointer and the hit test; frames are still forwarded once
  // PostInitialize has run.
  GadsmeManager manager(CommonLocator::Global(), sdk, nullptr, nullptr);
  ASSERT_TRUE(manager.Initialize().IsDone());
  manager.Frame();
  EXPECT_EQ(sdk.HandledFrames, 0);
  ASSERT_TRUE(manager.PostInitialize().IsDone());
  manager.Frame();
  EXPECT_EQ(sdk.HandledFrames, 1);
  CommonLocator::Global().Clear();
}

}  // namespace
}  // namespace Tavrin
