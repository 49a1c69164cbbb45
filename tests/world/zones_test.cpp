/*
 * Checks how zones uncover their mini-zones and how a marker shows a locked pin for a span of
 * stages. The zone test runs no frames: it acts on the manager or the zone and expects the covers
 * and the registry to have changed when the call returns. The pin tests set a stage, call RunVFX
 * and run frames, since the pool hands its pin over later, then compare the marker's pin with the
 * environment's count. Their StaysWhile hook reads a local flag, which the test flips to hold the
 * pin or let it go.
 */
#include "world/environment/zones.h"

#include <gtest/gtest.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "framework/services/object_pool.h"
#include "support/interface_fixture.h"
#include "widgets/controls/ui_button.h"
#include "world/environment/environment_manager.h"
#include "world/pins/pin_view.h"

namespace Tavrin::Lumex {
namespace {

// Builds zones in a loop of its own, with two covers that the zones made here share. The order of
// the members matters: the covers are created from the loop, so it must be declared before them.
// The zones' callback captures this, so the struct must stay where it is while they live.
struct ZoneScene {
  // Outlives the zones, as the permanent scene's manager does.
  ZoneManager manager;
  FrameLoop loop;
  // Read by the callback of each zone when it asks, so a name has to be in the list before the
  // zone is activated.
  std::vector<std::string> unlocked{"B"};
  SceneObject& coverA = loop.ActiveScene().CreateObject("CoverA");
  SceneObject& coverB = loop.ActiveScene().CreateObject("CoverB");

  MiniZoneStageComponent& MiniZone(const std::string& name, SceneObject& cover) {
    auto& miniZone = loop.ActiveScene().CreateObject("MiniZone" + name).AddBehaviour<MiniZoneStageComponent>();
    miniZone.MiniZoneTarget = name;
    miniZone.Container = cover;
    return miniZone;
  }

  ZoneComponent& Zone(const std::string& name) {
    SceneObject& object = loop.ActiveScene().CreateObject("Zone");
    // The object stays inactive until the mini-zones and the name are set, so that the zone does
    // not start without them.
    object.SetActive(false);
    // The zone's own name is ignored: a mini-zone listed here counts as unlocked in whichever zone
    // asks.
    auto& zone = object.AddBehaviour<ZoneComponent>(manager, [this](std::string_view, std::string_view miniZone) {
      return std::ranges::find(unlocked, miniZone) != unlocked.end();
    });
    zone.MiniZoneComponents = {MiniZone("A", coverA), MiniZone("B", coverB)};
    zone.SetZoneTarget(name);
    object.SetActive(true);
    return zone;
  }
};

TEST(Zones, TakeAwayTheCoversOfUnlockedMiniZonesAtOnceAndOfTheOthersWhenUnlocked) {
  ZoneScene scene;
  ZoneComponent& zone = scene.Zone("North");
  EXPECT_FALSE(scene.coverB.ActiveSelf()) << "B was unlocked before the zone started";
  EXPECT_TRUE(scene.coverA.ActiveSelf());
  // Only A is left to wait for; B was dropped along with its cover.
  EXPECT_EQ(zone.MiniZones().size(), 1u);
  EXPECT_EQ(scene.manager.Find("North"), &zone);

  // The first call has a known mini-zone in an unknown zone, the second an unknown mini-zone in a
  // known zone.
  scene.manager.UnlockMiniZone("South", "A");
  scene.manager.UnlockMiniZone("North", "C");
  EXPECT_TRUE(scene.coverA.ActiveSelf()) << "unknown zones and mini-zones change nothing";
  scene.manager.UnlockMiniZone("North", "A");
  EXPECT_FALSE(scene.coverA.ActiveSelf());

  // A second zone of the same name is not registered; a disabled zone leaves the manager and forgets its name.
  ZoneComponent& twin = scene.Zone("North");
  EXPECT_EQ(scene.manager.Find("North"), &zone);
  zone.Object().SetActive(false);
  EXPECT_EQ(scene.manager.Find("North"), nullptr);
  EXPECT_TRUE(zone.ZoneTarget().empty());
  // The twin was turned away when it was activated, so it has to be named again once the name is
  // free; it is registered without being disabled first.
  twin.SetZoneTarget("North");
  EXPECT_EQ(scene.manager.Find("North"), &twin);

  std::string fired;
  zone.AnimatorTrigger = [&](std::string_view trigger) { fired = trigger; };
  zone.SetTrigger(ZoneState::Hidden);
  EXPECT_EQ(fired, "Hidden");
}

// Makes the pooled locked pin, and counts how often.
struct LockedPins : IPrefabSource {
  // Counts the pins built, not those handed out: a pin that the pool reuses does not raise it.
  int Made = 0;
  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override {
    ++Made;
    auto& made = parent ? parent->CreateChild(std::string(key)) : scene.CreateObject(std::string(key));
    made.AddBehaviour<PinView>();
    return made;
  }
};

TEST(Zones, ShowALockedPinFromItsEnabledStageUntilItsDisabledStage) {
  FrameLoop loop;
  LockedPins prefabs;
  loop.SetPrefabSource(&prefabs);
  Pooling::PoolManager pool{loop, loop.ActiveScene().CreateObject("Pool")};
  SpawnPointLocator spawnPoints(loop.ActiveScene());
  DestinationDependencyValidator validator;
  auto& environment =
      loop.ActiveScene().CreateObject("Environment").AddBehaviour<EnvironmentComponent>(spawnPoints, validator);
  SceneObject& place = loop.ActiveScene().CreateObject("Marker");
  place.SetWorldPosition({30, 12, -40});
  auto& marker = place.AddBehaviour<PinStageComponent>(environment, PinDisplay{.Pool = &pool});
  // The pin shows from stage 1 up to, but not including, stage 3, so at stages 1 and 2.
  marker.EnabledStage = 1;
  marker.DisabledStage = 3;

  const struct {
    int Stage;
    // The last step goes back from 3 to 1, which asks for a pin a second time after the first was
    // taken away.
    bool Shown;
  } stages[] = {{0, false}, {1, true}, {2, true}, {3, false}, {1, true}};
  for (const auto& step : stages) {
    marker.SetStage(step.Stage);
    marker.RunVFX(true);
    // The pool answers during a frame, so the pin cannot be expected straight after RunVFX.
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    ASSERT_EQ(marker.LockedPin() != nullptr, step.Shown) << step.Stage;
    EXPECT_EQ(environment.LockedPinCount(), step.Shown ? 1u : 0u) << step.Stage;
    if (step.Shown) {
      EXPECT_EQ(marker.LockedPin()->Object().Name(), "Locked_Pin");
      EXPECT_EQ(marker.LockedPin()->GetOriginalPosition(), glm::vec3(30, 12, -40));
    }
  }
  EXPECT_EQ(prefabs.Made, 1) << "the pin taken away went back to the pool, and came from it again";

  // Asked twice before the pool answers, it shows one pin; moved past its stages meanwhile, it shows none.
  marker.SetStage(3);
  marker.RunVFX(false);
  marker.SetStage(1);
  marker.RunVFX(false);
  marker.RunVFX(false);
  // The request made at stage 1 is still open here; when its answer comes in the frame below, the
  // stage is already 3 and no pin may be left or counted.
  marker.SetStage(3);
  marker.RunVFX(false);
  loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_EQ(marker.LockedPin(), nullptr);
  EXPECT_EQ(environment.LockedPinCount(), 0u);

  // Held by what it stands amid, the pin stays past its disabled stage until let go; a site that went back below
  // that stage meanwhile keeps it.
  bool held = true;
  marker.StaysWhile = [&held] { return held; };
  // Going on at 3 the pin leaves once let go; going back to 2, which is below the disabled stage,
  // it stays.
  for (const int back : {3, 2}) {
    SCOPED_TRACE(back);
    held = true;
    marker.SetStage(1);
    marker.RunVFX(false);
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    ASSERT_NE(marker.LockedPin(), nullptr);
    marker.SetStage(3);
    marker.RunVFX(false);
    // Run again while held, the marker must still keep its one pin.
    marker.RunVFX(false);
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    EXPECT_NE(marker.LockedPin(), nullptr) << "held";
    // No RunVFX follows the new stage or the release, so the marker has to notice both by itself
    // in the frames below.
    marker.SetStage(back);
    held = false;
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    EXPECT_EQ(marker.LockedPin() != nullptr, back < 3) << "let go";
    EXPECT_EQ(environment.LockedPinCount(), back < 3 ? 1u : 0u);
  }
  // Without the hook nothing holds the pin left over from the last round, so it goes within
  // RunVFX: no frame runs before the count is checked.
  marker.StaysWhile = nullptr;
  marker.SetStage(3);
  marker.RunVFX(false);
  ASSERT_EQ(environment.LockedPinCount(), 0u);

  auto& late =
      loop.ActiveScene().CreateObject("Late").AddBehaviour<PinStageComponent>(environment, PinDisplay{.Pool = &pool});
  late.EnabledStage = 1;
  late.DisabledStage = 3;
  // The stages are set before the marker is initialised at 4, which is past its disabled stage of
  // 3.
  late.Initialize(4);
  loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_EQ(late.LockedPin(), nullptr) << "a site past the marker's stages shows no pin";
  EXPECT_EQ(environment.LockedPinCount(), 0u);
}

// The lock over ground says what opens it; while its clouds part after the stage that opens it, it says nothing stale
// and takes no tap, and a site that went back below that stage meanwhile has it say so again.
TEST(Zones, ALockedPinTakesNoTapWhileItsGroundOpens) {
  Testing::Interface ui;
  SpawnPointLocator spawnPoints(ui.loop.ActiveScene());
  DestinationDependencyValidator validator;
  auto& environment =
      ui.loop.ActiveScene().CreateObject("Environment").AddBehaviour<EnvironmentComponent>(spawnPoints, validator);
  auto& marker = ui.loop.ActiveScene().CreateObject("Marker").AddBehaviour<PinStageComponent>(
      environment, PinDisplay{.Pool = &ui.pool});
  const std::string reason = "Finish stage 1 of the Iron shaft to open this land.";
  marker.Reason = [&reason] { return reason; };
  bool parting = true;
  marker.StaysWhile = [&parting] { return parting; };
  // Only stage 0 comes before this one, so the lock stands at 0 and is due to go at 1.
  marker.DisabledStage = 1;
  marker.SetStage(0);
  marker.RunVFX(false);
  ui.Frames();
  ASSERT_NE(marker.LockedPin(), nullptr);
  // The same button is looked at through all the stages below, which holds because the pin is kept
  // in place and not swapped for another.
  UIButton* lock = marker.LockedPin()->Button();
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->Refusal(), reason);
  // A refused lock still takes taps; it is only while the ground opens that it stops being
  // interactable.
  EXPECT_TRUE(lock->Control().Interactable());

  marker.SetStage(1);
  marker.RunVFX(false);
  ui.Frames();
  ASSERT_NE(marker.LockedPin(), nullptr) << "the lock stays while the clouds part";
  EXPECT_FALSE(lock->IsRefused()) << "no stale reason";
  EXPECT_FALSE(lock->Control().Interactable());

  // The stage is back at 0 before the hook lets go, so the release finds a site that still needs
  // its lock.
  marker.SetStage(0);
  parting = false;
  ui.Frames();
  ASSERT_NE(marker.LockedPin(), nullptr);
  EXPECT_EQ(lock->Refusal(), reason) << "the site went back: the lock says again what opens the ground";
  EXPECT_TRUE(lock->Control().Interactable());
  // The pin goes back to the pool while the pool lives.
  marker.SetStage(1);
  // The hook returns false by now, so the pin leaves within this call and needs no frame.
  marker.RunVFX(false);
  EXPECT_EQ(marker.LockedPin(), nullptr);
}

}  // namespace
}  // namespace Tavrin::Lumex
