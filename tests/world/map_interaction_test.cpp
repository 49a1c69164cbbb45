/*
 * Drives the map's drag, glide, pinch, wheel and taps on a real scene and camera, then checks the
 * camera's target, its zoom and the events sent. Gestures arrive by two routes: `Step` calls the
 * interaction directly, while presses, moves and the wheel pass through the bound pointer input.
 * Momentum and time limits advance with frames, so the loop has to run between a gesture and the
 * check of its later effects. The last test does without the shared fixture and follows how
 * tappable objects and the map interaction enter the action register and obey its lock.
 */
#include "world/interaction/map_interaction.h"

#include <glm/gtc/quaternion.hpp>
#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "framework/host/common_locator.h"
#include "world/interaction/tappable_object.h"

namespace Tavrin::Lumex {
namespace {

// The map's interaction over a camera that looks down on the ground, with the events it fires.
struct InteractiveMap {
  // The cameras are made before the interaction that is set up with them, and the input and bus
  // are connected after that setup. The short run at the end lets the scene settle before a test
  // reads the camera.
  InteractiveMap() {
    SceneObject& filming = loop.ActiveScene().CreateObject("MapCamera");
    filming.SetWorldPosition({0, 100, -100});
    // Pitched down by 45 degrees from 100 up and 100 back, the camera looks straight at the
    // origin, so the middle of the screen shows the point (0, 0, 0).
    filming.SetWorldRotation(glm::quat(glm::vec3(glm::radians(45.0f), 0, 0)));
    filming.AddBehaviour<VirtualCamera>();
    brain = loop.ActiveScene().CreateObject("MainCamera").AddBehaviour<CameraBrain>();
    camera = loop.ActiveScene().CreateObject("CameraManager").AddBehaviour<CameraManager>();
    interaction = loop.ActiveScene().CreateObject("Map").AddBehaviour<MapInteractionComponent>();
    interaction->Setup({.Camera = camera.Get(),
                        .Brain = brain,
                        .ScreenSize = [] { return glm::vec2(1920, 1080); },
                        .SendZoomEvent = [this](const ZoomAnalyticsEvent& event) { zooms.push_back(event.ZoomType); }});
    interaction->BindInput(pointer);
    // True asks for taps on the map itself; registering with false later turns them off.
    interaction->RegisterEvents(bus, true);
    bus.AddListener(*this, &InteractiveMap::OnTap);
    bus.AddListener(*this, &InteractiveMap::OnDrag);
    Run(0.1f);
  }

  void OnTap(const TapEnvironmentEvent&) { ++taps; }
  void OnDrag(const DragEnvironmentEvent& event) { drags.push_back(event); }
  // Runs whole frames of a sixtieth of a second, so a fraction of a frame still costs one frame,
  // and zero seconds runs none.
  void Run(float seconds) {
    for (float passed = 0; passed < seconds; passed += 1.0f / 60) {
      loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    }
  }
  // Bypasses the pointer input, so a test sets the phase and the exact position of a drag itself.
  void Step(InputPhase phase, glm::vec2 at) { interaction->OnMove({.Phase = phase, .Position = at}); }
  // Two fingers on the screen, the second moved to `spread` units from the first.
  void Pinch(float spread) {
    // The fingers go down on the first call, 300 units apart, and stay down, so later calls are
    // moves within one gesture until the test releases them.
    if (pointer.PointerCount() < 2) {
      pointer.Press(1, {700, 500});
      pointer.Press(2, {1000, 500});
    }
    pointer.Move(2, {700 + spread, 500});
  }

  // The scene owns the objects behind the `Ref` members below, so the loop is declared before
  // them.
  FrameLoop loop;
  PointerInput pointer;
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  Ref<CameraBrain> brain;
  Ref<CameraManager> camera;
  Ref<MapInteractionComponent> interaction;
  int taps = 0;
  std::vector<DragEnvironmentEvent> drags;
  std::vector<std::string> zooms;
};

TEST(MapInteraction, ADragStartsPastThreeUnitsAndKeepsTheGroundUnderTheFinger) {
  InteractiveMap map;
  map.Step(InputPhase::Started, {960, 540});
  map.Step(InputPhase::Performed, {963, 540});
  EXPECT_FALSE(map.interaction->IsDragging()) << "a step of exactly three units is still a tap";
  // This lies 3.01 units from the last position, just over the limit that the step before met
  // exactly.
  map.Step(InputPhase::Performed, {966.01f, 540});
  EXPECT_TRUE(map.interaction->IsDragging());
  const glm::vec3 before = map.camera->TargetPosition();
  map.Step(InputPhase::Performed, {1060, 540});
  EXPECT_LT(map.camera->TargetPosition().x, before.x) << "dragging right moves the camera's target left";
  map.Step(InputPhase::Cancelled, {1060, 540});
  // Guards the next line, which reads the last event and would be undefined on an empty list.
  ASSERT_FALSE(map.drags.empty());
  EXPECT_TRUE(map.drags.back().IsDraggingDone);

  // Let go, the momentum carries the target on until it dies away.
  const glm::vec3 released = map.camera->TargetPosition();
  // Twice the 100 ms for which a drag still counts, and short enough that the glide is still
  // moving the target.
  map.Run(0.2f);
  EXPECT_LT(map.camera->TargetPosition().x, released.x);
  EXPECT_FALSE(map.interaction->IsDragging()) << "a drag counts for 100 ms after its last step";
  map.Run(5);
  const glm::vec3 settled = map.camera->TargetPosition();
  // One more second must leave the target exactly where it was, which shows that the glide has
  // ended and not merely slowed.
  map.Run(1);
  EXPECT_EQ(map.camera->TargetPosition(), settled);
  // The dot product of the momentum with itself is its squared length, so this bound allows a
  // length of about 0.03.
  EXPECT_LE(glm::dot(map.interaction->Momentum(), map.interaction->Momentum()), 0.001f);
}

// A flick glides on; a finger that stops and rests before it lifts leaves the map where it let go.
TEST(MapInteraction, AFingerThatRestsBeforeItLiftsLeavesNoGlide) {
  InteractiveMap map;
  // Drags a finger right by 40 units a frame, holds it still for `rest` seconds, lifts it, and
  // returns how far the camera's target travels after that.
  const auto glideAfter = [&](float rest) {
    map.pointer.Press(1, {600, 540});
    float x = 600;
    for (; x < 1400; x += 40) {
      map.pointer.Move(1, {x, 540});
      map.Run(1.0f / 60);
    }
    map.Run(rest);
    const glm::vec3 released = map.camera->TargetPosition();
    // The loop leaves `x` one step too far, at 1400. Taking 40 off lifts the finger where it last
    // was, 1360, so the release adds no movement of its own.
    map.pointer.Release(1, {x - 40, 540});
    map.Run(3);
    return glm::distance(map.camera->TargetPosition(), released);
  };
  const float flicked = glideAfter(0);
  EXPECT_GT(flicked, 20);
  // The second run continues on the same map from where the first glide ended. After a second's
  // rest, less than a twentieth of the flick's distance may remain.
  EXPECT_LT(glideAfter(1), flicked * 0.05f);
}

TEST(MapInteraction, AGlideEndsWhereThePlayerOpensADestination) {
  InteractiveMap map;
  map.Step(InputPhase::Started, {960, 540});
  for (float x = 960; x < 1400; x += 40) {
    map.Step(InputPhase::Performed, {x, 540});
    map.Run(1.0f / 60);
  }
  map.Step(InputPhase::Cancelled, {1400, 540});
  map.Run(0.1f);
  // Without a glide under way, the checks below would pass even if turning to a destination did
  // not stop it.
  ASSERT_GT(glm::dot(map.interaction->Momentum(), map.interaction->Momentum()), 1.0f) << "the camera glides on";

  // A tap on a destination's pin while it glides: the camera turns there and stays.
  map.camera->TurnToDestination({300, 0, 40});
  map.Run(1);
  // Compared exactly, because leftover momentum would carry the target off the destination during
  // the second that has passed.
  EXPECT_EQ(map.camera->TargetPosition(), glm::vec3(300, 0, 40));
  EXPECT_EQ(map.interaction->Momentum(), glm::vec3(0));
}

TEST(MapInteraction, APinchZoomsPastOneUnitAndReportsAtMostEveryFiveSeconds) {
  InteractiveMap map;
  const float zoom = map.camera->ClampedZoom();
  map.Pinch(300);
  map.Pinch(301);
  map.Pinch(300);
  EXPECT_EQ(map.camera->ClampedZoom(), zoom) << "the first step only records the spread; one unit is no zoom";
  // Two fingers down count as zooming although the zoom itself has not changed yet.
  EXPECT_TRUE(map.interaction->IsZooming());
  // The spread grows from 300 to 340, well past one unit, which zooms in and sends the first
  // report.
  map.Pinch(340);
  EXPECT_GT(map.camera->ClampedZoom(), zoom);
  map.Run(4);
  // A zoom out four seconds after the first report is too soon to be reported. The one after 4 +
  // 1.05 seconds is, which gives two entries for three zooms.
  map.Pinch(320);
  map.Run(1.05f);
  map.Pinch(300);
  EXPECT_THAT(map.zooms, testing::ElementsAre("ZoomIn", "ZoomOut"));

  // A move that starts while zooming is ignored until the next gesture starts.
  map.Step(InputPhase::Started, {960, 540});
  map.Pinch(330);
  // 140 units from the start would be far more than a drag needs, so it is the pinch that holds it
  // back.
  map.Step(InputPhase::Performed, {1100, 540});
  EXPECT_FALSE(map.interaction->IsDragging());
  map.pointer.Release(1, {700, 500});
  map.pointer.Release(2, {1000, 500});

  // One notch of the wheel asks the camera for a zoom of 20 units.
  map.Run(0.5f);
  // Read after both fingers are up and half a second has passed, so the difference below comes
  // from the wheel alone.
  const float before = map.camera->ClampedZoom();
  map.pointer.Wheel(1);
  // The camera takes on the share `ZoomSmoothness` of the 20 units asked for in this one step. The
  // tolerance covers float rounding.
  EXPECT_NEAR(map.camera->ClampedZoom() - before, 20 * map.camera->ZoomSmoothness, 1e-4);
}

TEST(MapInteraction, TapsReachTheMapOnlyForScreensThatTakeThemAndModelsUnderThePointer) {
  InteractiveMap map;
  SceneObject& model = map.loop.ActiveScene().CreateObject("Mine");
  model.AddBehaviour<Collider>().Size = glm::vec3(20);
  auto& tappable = model.AddBehaviour<TappableObjectComponent>();
  int modelTaps = 0;
  tappable.RegisterClickActionHandler([&] { ++modelTaps; });
  // Does what a tap on the screen does: looks for a handler along the ray under the point and
  // clicks it. A null result means the ray met nothing that takes clicks.
  const auto tapAt = [&](glm::vec2 at) {
    if (auto* hit = FindClickHandler(map.loop, map.brain->Output(), {1920, 1080}, at)) {
      hit->OnPointerClick();
    }
  };
  map.Run(0.1f);
  tapAt({960, 540});
  EXPECT_EQ(modelTaps, 1) << "the ray through the middle of the screen meets the model at the origin";
  tapAt({100, 100});
  EXPECT_EQ(modelTaps, 1);
  // The model keeps its collider and stays under the ray; what is switched off is its answer to
  // the click.
  tappable.DisableAction();
  tapAt({960, 540});
  EXPECT_EQ(modelTaps, 1) << "the onboarding holds the model";

  // An object that is no destination answers through its 3D button, from whichever of its parts the tap meets.
  SceneObject& chest = map.loop.ActiveScene().CreateObject("Chest");
  // Set well away from the model at the origin, so a tap meant for one does not meet the other.
  chest.SetWorldPosition({300, 0, 0});
  auto& button = chest.AddBehaviour<Button3DComponent>();
  SceneObject& lid = chest.CreateChild("Lid");
  // The collider sits on the child and the button on its parent, so the handler has to be found by
  // going up from the part that was hit.
  lid.AddBehaviour<Collider>().Size = glm::vec3(20);
  int chestTaps = 0;
  button.RegisterClickActionHandler([&] { ++chestTaps; });
  map.Run(0.1f);
  // Projects the chest's position to the screen, so the tap stays on it if the fixture's camera is
  // changed.
  const glm::vec2 onChest = WorldToScreen(map.brain->Output(), {1920, 1080}, {300, 0, 0}).value();
  tapAt(onChest);
  EXPECT_EQ(chestTaps, 1);
  EXPECT_EQ(modelTaps, 1);
  // True means disabled for this button.
  button.SetState(true);
  tapAt(onChest);
  EXPECT_EQ(chestTaps, 1) << "a disabled button takes no tap";

  map.pointer.Press(0, {500, 500});
  // Let go where it was pressed, the finger has made no drag and counts as a tap on the map.
  map.pointer.Release(0, {500, 500});
  EXPECT_EQ(map.taps, 1);
  map.interaction->RegisterEvents(map.bus, false);
  map.pointer.Press(0, {500, 500});
  map.pointer.Release(0, {500, 500});
  EXPECT_EQ(map.taps, 1) << "the main map hears no taps on the map itself";
}

TEST(MapInteraction, TappablesStandInTheActionRegisterAndTellItOfTheirKeyedTaps) {
  FrameLoop loop;
  const auto actions = std::make_shared<ActionRegister>();
  std::vector<std::string> told;
  actions->OnButtonSubscribe(&told, [&](IUIAction& action) { told.push_back(action.Key()); });
  // Makes an object with its own key and gives it the register before a handler is added, since
  // adding the handler is what enters it there. The scene owns the object, so the returned
  // reference lasts as long as the loop keeps it.
  const auto tappable = [&](const std::string& key) -> TappableObjectComponent& {
    auto& made = loop.ActiveScene().CreateObject(key).AddBehaviour<TappableObjectComponent>();
    made.Actions = *actions;
    made.SetKey(key);
    return made;
  };
  TappableObjectComponent& mine = tappable("Mine_1_tappable");
  int mineTaps = 0;
  mine.RegisterClickActionHandler([&] { ++mineTaps; });
  // Adds 10 where the first handler adds 1, so the total tells which of them ran: 10 for this one
  // alone, 11 for both.
  mine.RegisterClickActionHandler([&] { mineTaps += 10; });
  EXPECT_TRUE(actions->IsRegistered(mine));
  EXPECT_EQ(actions->Find("Mine_1_tappable"), &mine);
  mine.UnregisterClickActionHandler();
  EXPECT_TRUE(actions->IsRegistered(mine)) << "an object without a handler stays in the register";
  mine.RegisterClickActionHandler([&] { mineTaps += 10; });
  mine.OnPointerClick();
  EXPECT_EQ(mineTaps, 10) << "the second handler took the place of the first";
  EXPECT_THAT(told, testing::ElementsAre("Mine_1_tappable"));
  actions->UnregisterUIAction(mine);
  // Adding a handler enters the object again after it was taken out, so the removal that follows
  // has something to remove.
  mine.RegisterClickActionHandler([&] { mineTaps += 10; });
  actions->UnregisterUIAction(mine);
  EXPECT_FALSE(actions->IsRegistered(mine)) << "registering twice leaves the object once";

  // A blank key runs the handler and tells no one; the onboarding's lock holds the object whole.
  TappableObjectComponent& unnamed = tappable(" ");
  int unnamedTaps = 0;
  unnamed.RegisterClickActionHandler([&] { ++unnamedTaps; });
  unnamed.OnPointerClick();
  EXPECT_EQ(unnamedTaps, 1);
  TappableObjectComponent& station = tappable("QuestStation_2_tappable");
  station.RegisterClickActionHandler([] {});
  // The station and the refinery are held below although this list does not name them, so it must
  // not be read as the keys to lock.
  actions->DisableButtons({"Mine_1_tappable"});
  station.OnPointerClick();
  TappableObjectComponent& late = tappable("Refinery_1_tappable");
  late.RegisterClickActionHandler([] {});
  EXPECT_TRUE(late.IsDisabled()) << "one registered under the lock is locked at once";
  actions->EnableButtons();
  EXPECT_FALSE(station.IsDisabled());
  // Still the single tap from above: neither the blank key nor the tap on the locked station was
  // told.
  EXPECT_THAT(told, testing::ElementsAre("Mine_1_tappable"));

  // The map's drag and zoom stand in the register too, once set up, for the onboarding to hold the map still.
  auto& interaction = loop.ActiveScene().CreateObject("Map").AddBehaviour<MapInteractionComponent>();
  // The locator is shared by the whole process, so it is emptied before use, and again at the end
  // to keep this test's register from reaching others.
  CommonLocator::Global().Clear();
  CommonLocator::Global().Register(actions);
  // The setup is given no register and finds it through the locator, so the registration above has
  // to come first.
  interaction.Setup({});
  EXPECT_EQ(actions->Find("MapInteraction"), &interaction);
  actions->Clear();
  interaction.Setup();
  EXPECT_EQ(actions->Find("MapInteraction"), &interaction) << "set up again after the register was emptied";
  CommonLocator::Global().Clear();
}

}  // namespace
}  // namespace Tavrin::Lumex
