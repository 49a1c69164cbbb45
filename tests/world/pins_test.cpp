/*
 * Checks the map's pins from the state that a controller holds down to the place where a pin
 * stands on the screen and the tap that opens its destination. A DestinationPinController takes a
 * view from the pool, hands it to the current state, and the state drives the view's labels,
 * button and animation widget, while the WorldPinsManager places the view for the camera. Tests on
 * the fixture's layer show a pin without awaiting it, run frames, and only then read the view. The
 * placement rules are also checked as plain functions, without any scene. The last tests join the
 * pins to the mine and station subsystems and to the map's input.
 */
#include <functional>

#include <glm/gtc/epsilon.hpp>
#include <gmock/gmock.h>

#include "client/currency/currency_cache.h"
#include "pins_fixture.h"
#include "support/temporary_folder.h"
#include "tutorial_marks.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/quest_station_environment.h"
#include "world/environment/spawn_points.h"
#include "world/interaction/map_input.h"
#include "world/pins/animation_widget.h"
#include "world/pins/pin_states.h"
#include "world/pins/raycast_enablers.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;

// One fixed instant for the clocks and the trips alike, so that remaining times come out exact and
// do not depend on when the tests run.
const DateTime Now = DateTime::FromDate(2027, 1, 4, 10);

// Writes down what is done to it, sharing one log across its kind.
struct RecordedState : APinState {
  // The log is held by reference and is written to when a state is left, which hiding a pin also
  // causes. It therefore has to be declared before the controller that owns the states, so that it
  // outlives them.
  RecordedState(std::vector<std::string>& log, int value) : log(log), value(value) {}
  void EnterState(PinView& view, const APinState* previous) override {
    APinState::EnterState(view, previous);
    log.push_back(fmt::format("enter {} after {}", value, previous ? "another" : "none"));
  }
  void UpdateState(PinView&, const APinState& offered) override {
    // The cast holds because both recording classes are RecordedState or derive from it, and no
    // other kind of state is offered next to them.
    log.push_back(fmt::format("update {} with {}", value, static_cast<const RecordedState&>(offered).value));
  }
  void LeaveState(PinView&) override { log.push_back(fmt::format("leave {}", value)); }
  std::vector<std::string>& log;
  int value;
};
// Behaves like its base and differs only in its class. As it derives from RecordedState, a
// controller that merely asked whether the new state is a RecordedState would log "update 1 with
// 3"; the test needs the exact classes to be compared.
struct OtherRecordedState final : RecordedState {
  using RecordedState::RecordedState;
};

TEST(PinController, EntersAStateOnlyWhenItsClassOrValuesChange) {
  Testing::PinsLayer layer;
  std::vector<std::string> log;
  DestinationPinController controller(&layer.pool);
  EXPECT_FALSE(controller.Hide()) << "nothing to hide before the pin is shown";

  controller.SetMapPinState(std::make_unique<RecordedState>(log, 1));
  EXPECT_TRUE(log.empty()) << "a state offered before the pin shows is entered when it does";
  layer.ShowMinePin(controller);
  controller.SetMapPinState(std::make_unique<RecordedState>(log, 2));
  controller.SetMapPinState(std::make_unique<OtherRecordedState>(log, 3));
  // The second offer updates the state already entered and does not replace it, which is why the
  // log says "leave 1" and not "leave 2". Whatever a state needs from a newer one of its class
  // must therefore be taken over in its UpdateState.
  EXPECT_THAT(log, ElementsAre("enter 1 after none", "update 1 with 2", "leave 1", "enter 3 after another"));

  // Shown again on a fresh view, the pin enters its state again so that the view shows it.
  log.clear();
  EXPECT_TRUE(controller.Hide());
  EXPECT_EQ(controller.View(), nullptr);
  layer.ShowMinePin(controller);
  // Hiding leaves the state but the controller still holds it, so 3 is entered again without being
  // offered again. It is told of no previous state, because the fresh view has shown none.
  EXPECT_THAT(log, ElementsAre("leave 3", "enter 3 after none"));
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
}

// Follows one pin from the pool to the layer and back. The manager counts a pin as registered only
// while it is shown, so a controller that is hidden must also take its view out of the manager's
// care.
TEST(PinController, ShowsAMinePinWithItsPictureNameAndTap) {
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  PinView& view = layer.ShowMinePin(controller, {0, 0, 0}, "Coal Mine");
  EXPECT_EQ(view.GetPinComponent<UIAddressableImage>(PinParts::Image)->AssignedKey(), "Icon_Rsc_Coal");
  ASSERT_NE(view.Button(), nullptr);
  EXPECT_EQ(view.Button()->Object().Name(), "Coal Mine") << "a play test taps the pin by the destination's name";
  EXPECT_EQ(view.OnboardingKey(), "Coal Mine");
  view.Button()->Click();
  EXPECT_EQ(layer.taps, 1);
  EXPECT_EQ(layer.manager->RegisteredCount(), 1u);
  controller.Hide();
  EXPECT_EQ(layer.manager->RegisteredCount(), 0u) << "a pin back in the pool is placed no more";
}

TEST(PinController, TapsThroughTheButtonKeyedPinButtonAfterNamingItForTheDestination) {
  Testing::PinsLayer layer;
  layer.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "world" / "fixtures");
  DestinationPinController controller(&layer.pool);
  // The prefab holds more than one button, so finding just any button would not do. The tap
  // action, the new name and later the state's disabling must all land on the same one.
  Detach(controller.Show({.AssetKey = "Pin_TwoButtons",
                          .ParentTransform = layer.manager->GetContentParent(),
                          .OnClickAction = [&layer] { ++layer.taps; },
                          .Key = "Coal"}));
  // The show was detached and not awaited, so frames run before View() is dereferenced.
  layer.Frames();
  PinView& view = *controller.View();
  ASSERT_NE(view.Button(), nullptr);
  EXPECT_EQ(view.Button()->Object().Name(), "Coal");
  EXPECT_EQ(view.Button()->LabelText(), "Open");
  view.Button()->Click();
  EXPECT_EQ(layer.taps, 1);
  controller.SetMapPinState(std::make_unique<HidePinState>());
  EXPECT_EQ(view.Button()->State(), UIButtonState::Disabled) << "the state finds the same button by its key";
  // The other button of the prefab keeps its state, which shows that hiding disables the pin's own
  // button and not every button below the view.
  EXPECT_EQ(view.Object().FindDescendant("Close")->Require<UIButton>().State(), UIButtonState::Default);
}

TEST(PinController, MarksItsPinForTheTutorialByTheDestinationsName) {
  // The registers are made before the layer and destroyed after it, so pins that join or leave
  // them while the layer lives or goes down still find them.
  Testing::TutorialMarks marks;
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  PinView& view = layer.ShowMinePin(controller, {5, 0, 7}, "Coal");
  OnboardingTargetComponent* target = view.OnboardingTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(marks.Targets.Find("Coal"), target);
  // This is the point on the map that was given to the show, not the place on the layer where the
  // manager put the pin.
  EXPECT_EQ(target->TargetPosition(), glm::vec3(5, 0, 7)) << "the pointer aims where the pin stands for";
  EXPECT_THAT(marks.Actions.Keys(), testing::IsEmpty()) << "no train waits to be collected yet";

  // The collect look moves the target to the collect's key, so that a step can point at that tap, and raises the
  // mark that a step waits for until the train is back.
  controller.SetMapPinState(std::make_unique<CollectMinePinState>(40, 80));
  // The key is the destination's name with "_collect" added. The same target is moved and not
  // copied: the plain name finds nothing while the collect look lasts, so a step naming "Coal" has
  // no target until then.
  EXPECT_EQ(marks.Targets.Find("Coal_collect"), target);
  EXPECT_EQ(marks.Targets.Find("Coal"), nullptr);
  EXPECT_THAT(marks.Actions.Keys(), ElementsAre("Coal_collect")) << "a step can wait for the mine's collect";
  controller.SetMapPinState(std::make_unique<DefaultMinePinState>(0, 80));
  EXPECT_EQ(marks.Targets.Find("Coal"), target);
  EXPECT_THAT(marks.Actions.Keys(), testing::IsEmpty()) << "collected, the mark goes";

  // A pin back in the pool is nothing the tutorial can point at or wait for.
  controller.SetMapPinState(std::make_unique<CollectMinePinState>(40, 80));
  controller.Hide();
  EXPECT_EQ(marks.Targets.Find("Coal"), nullptr);
  EXPECT_THAT(marks.Actions.Keys(), testing::IsEmpty());
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
}

TEST(SpawnPoints, KeepTheirShownPinsByKeyAndRaiseTheOnesAStepNames) {
  Testing::TutorialMarks marks;
  Testing::PinsLayer layer;
  SpawnPointLocator locator{layer.loop.ActiveScene()};
  // The spawn points are named after their place and the pins after their destination, so the keys
  // looked up below, such as "Coal", can only come from the pin that was shown. Each point is
  // given its locator by hand before it shows anything.
  const auto spawnPoint = [&](const std::string& name) -> SpawnPointComponent& {
    auto& point = layer.loop.ActiveScene().CreateObject(name).AddBehaviour<SpawnPointComponent>();
    point.Locator = &locator;
    return point;
  };
  SpawnPointComponent& coal = spawnPoint("Mine_Coal_1");
  SpawnPointComponent& twin = spawnPoint("Mine_Coal_2");
  layer.Frames();
  const auto show = [&](SpawnPointComponent& point, std::string name) {
    Detach(point.ShowImagePopup({.Pool = &layer.pool, .Pins = layer.manager},
                                {.AssetKey = "Pin_Simple_Mine", .Key = std::move(name), .ImageKey = "Icon_Rsc_Coal"}));
    layer.Frames();
  };
  const auto order = [](const SpawnPointComponent& point) {
    // Reads the stacking order straight from the interface item. The order has to be stored as a
    // double there, since std::get throws for another type.
    const auto& item = dynamic_cast<const InterfaceNode&>(point.PinController()->View()->Object().Node());
    return std::get<double>(item.Property("z"));
  };

  show(coal, "Coal");
  EXPECT_EQ(locator.GetMapPin("Coal"), coal.PinController());
  show(coal, "Coal");
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty()) << "a pin shown again on its own spawn point is one pin";
  // A second spawn point now shows a pin under a key already taken. The pin itself appears, but
  // the clash is reported and the locator goes on answering with the first one.
  show(twin, "Coal");
  EXPECT_THAT(layer.problems.Take(),
              ElementsAre(testing::HasSubstr("This MapPin OnboardingTargetComponent: Coal is already registered")));
  EXPECT_EQ(locator.GetMapPin("Coal"), coal.PinController()) << "the first pin of a key keeps it";

  // A step that locks the other controls lifts the pins it names over its overlay, and puts them back after.
  locator.OnboardingDisableActions({"Coal", "Nowhere"});
  EXPECT_EQ(order(coal), 3);
  EXPECT_EQ(order(twin), 0);
  locator.OnboardingEnableActions({"Coal"});
  // Releasing a pin sets its order to 1, while the twin, which was never raised, still stands at
  // 0. Only the pins named in the call are touched.
  EXPECT_EQ(order(coal), 1);

  // Shown under another name, the pin leaves its old key.
  show(coal, "Iron");
  EXPECT_EQ(locator.GetMapPin("Iron"), coal.PinController());
  EXPECT_EQ(locator.GetMapPin("Coal"), nullptr);
  // Clearing drops the locator's keys at once, while the spawn points and their pins still exist.
  locator.Clear();
  EXPECT_EQ(locator.GetMapPin("Iron"), nullptr);
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
}

TEST(PinStates, DrawAMinesStockAndCollectLook) {
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  PinView& view = layer.ShowMinePin(controller);
  // The cast to a reference throws when the prefab carries a widget of another kind, so a wrong
  // prefab ends the test here and not in a null read further down.
  auto& widget = dynamic_cast<MineAnimationWidget&>(*view.animationWidget);
  Label& counter = *view.GetPinComponent<Label>(PinParts::ResourceCounter);
  Image& bar = *view.GetPinComponent<Image>(PinParts::ResourceFillBar);

  controller.SetMapPinState(std::make_unique<DefaultMinePinState>(20, 80));
  EXPECT_EQ(counter.Text(), "20/80");
  // 20 held of a capacity of 80 fills a quarter of the bar.
  EXPECT_FLOAT_EQ(bar.Fill(), 0.25f);
  // The stock grows while the state stays: the labels follow, the indicators are left alone.
  widget.IndicatorDelivery->SetActive(true);
  controller.SetMapPinState(std::make_unique<DefaultMinePinState>(40, 80));
  EXPECT_EQ(counter.Text(), "40/80");
  EXPECT_TRUE(widget.IndicatorDelivery->ActiveSelf()) << "no trigger replayed for new amounts";

  // A change of class does play the trigger, and the marker set by hand above goes out with it.
  // The locked state that follows must undo both the checkmark and the collect key.
  controller.SetMapPinState(std::make_unique<CollectMinePinState>(40, 80));
  EXPECT_TRUE(controller.CurrentPinState()->IsCollectState());
  EXPECT_TRUE(widget.IndicatorCheckmark->ActiveSelf());
  EXPECT_FALSE(widget.IndicatorDelivery->ActiveSelf());
  EXPECT_EQ(view.Button()->Key(), "Coal_collect") << "the onboarding can point at the collect tap";
  controller.SetMapPinState(std::make_unique<LockedPinState>());
  EXPECT_EQ(view.Button()->Key(), "Coal");
  EXPECT_TRUE(widget.IndicatorLocked->ActiveSelf()) << "a locked mine's pin shows its lock";
  EXPECT_FALSE(widget.IndicatorCheckmark->ActiveSelf());
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
  // Zero stock is an ordinary value of the default look, and entering that look must clear what
  // the locked one left on the widget.
  controller.SetMapPinState(std::make_unique<DefaultMinePinState>(0, 80));
  EXPECT_FALSE(widget.IndicatorLocked->ActiveSelf()) << "unlocked, the lock goes";
}

TEST(PinStates, ShowALockedDestinationsLockUntilItsUpgradeLook) {
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  Detach(controller.Show({.AssetKey = "Pin_Simple_Destination",
                          .ParentTransform = layer.manager->GetContentParent(),
                          .Key = "Harbour",
                          .ImageKey = "Icon_Rsc_Coal"}));
  layer.Frames();
  // This prefab's widget is another class than the mine's, so the lock has to work for each of
  // them. LockedPinState is the same state for both.
  auto& widget = dynamic_cast<DestinationAnimationWidget&>(*controller.View()->animationWidget);
  controller.SetMapPinState(std::make_unique<LockedPinState>());
  EXPECT_TRUE(widget.IndicatorLocked->ActiveSelf());
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
  controller.SetMapPinState(std::make_unique<UpgradeWarehousePinState>());
  EXPECT_FALSE(widget.IndicatorLocked->ActiveSelf());
}

TEST(PinStates, HideAndShowTheirPinAndTakeNoTapsWhileHidden) {
  Testing::TutorialMarks marks;
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  // The register the pins' buttons join, which the tutorial finds them in.
  const auto actions = std::make_shared<ActionRegister>();
  // The register has to be in the locator before the pin is shown, because the button joins it on
  // being shown and is looked up right after.
  CommonLocator::Global().Register(actions);
  PinView& view = layer.ShowMinePin(controller);
  ASSERT_EQ(actions->Find(view.Button()->Key()), view.Button()) << "a shown pin's button is registered";
  // The pictures named for it let taps through while the pin is hidden.
  auto* locked = view.GetPinComponent<ImageRaycastEnabler>(PinParts::LockedState);
  auto* pictures = view.GetPinComponent<AddressableRaycastEnablerList>(PinParts::RaycastEnablerList);
  ASSERT_NE(locked, nullptr);
  ASSERT_NE(pictures, nullptr);
  ASSERT_EQ(locked->images.size(), 1u);
  // The sizes are asserted because the lambda below takes the front of these lists, which is
  // undefined for an empty one.
  ASSERT_EQ(pictures->raycastEnabler.size(), 1u);
  ASSERT_EQ(pictures->raycastEnabler.front()->images.size(), 1u);
  // The pair holds the locked look's picture first and the addressable picture second. It is
  // worked out afresh at each call, so the same lambda serves before, during and after the hiding.
  const auto takesTaps = [&] {
    return std::pair(locked->images.front()->Interactable(),
                     pictures->raycastEnabler.front()->images.front()->Picture().Interactable());
  };
  EXPECT_EQ(takesTaps(), std::pair(true, true));
  controller.SetMapPinState(std::make_unique<HidePinState>());
  // A pin stays visible until its hide animation has ended, so frames have to pass before it
  // counts as hidden. Showing it again is different: it is visible at once and only its size takes
  // time to grow back.
  layer.Frames(10);
  EXPECT_FALSE(view.IsVisible());
  EXPECT_EQ(actions->Find(view.Button()->Key()), nullptr) << "the tutorial cannot find a hidden pin";
  EXPECT_EQ(takesTaps(), std::pair(false, false));
  view.Button()->Click();
  EXPECT_EQ(layer.taps, 0);
  controller.SetMapPinState(std::make_unique<DefaultMinePinState>(1, 2));
  EXPECT_EQ(actions->Find(view.Button()->Key()), view.Button());
  EXPECT_EQ(takesTaps(), std::pair(true, true));
  EXPECT_TRUE(view.IsVisible()) << "the pin grows back in";
  layer.Frames(10);
  EXPECT_FLOAT_EQ(view.animationWidget->root->LocalScale().x, 1);
  view.Button()->Click();
  EXPECT_EQ(layer.taps, 1);
}

// A destination out of reach comes within it while locked or with a load waiting, and a finished site's hidden pin
// makes way for the mine it became on the same spawn point: each pin grows back in whatever it shows.
TEST(PinStates, GrowBackInOutOfTheHiddenStateWhateverTheyShowNext) {
  // Each round needs a new state, since the controller takes ownership of the one it is given. The
  // list therefore holds functions that make a state and not the states themselves.
  const std::vector<std::pair<std::string, std::function<std::unique_ptr<APinState>()>>> nexts{
      {"locked", [] { return std::make_unique<LockedPinState>(); }},
      {"collect", [] { return std::make_unique<CollectMinePinState>(40, 80); }},
      {"default", [] { return std::make_unique<DefaultMinePinState>(1, 2); }}};
  // With false the next state follows the hidden one on the same view. With true the pin goes back
  // to the pool first and is shown under another name, and the hidden state the controller still
  // holds is entered again on that view.
  for (const bool placedAnew : {false, true}) {
    for (const auto& [name, next] : nexts) {
      Testing::PinsLayer layer;
      DestinationPinController controller(&layer.pool);
      PinView* view = &layer.ShowMinePin(controller, {0, 0, 0}, "IronShaft");
      controller.SetMapPinState(std::make_unique<HidePinState>());
      layer.Frames(10);
      if (placedAnew) {
        controller.Hide();
        // The pointer is set again because the pool need not hand back the view that was given to
        // it.
        view = &layer.ShowMinePin(controller, {0, 0, 0}, "IronOreMine");
        layer.Frames(10);
      }
      // Asserted so that the growing back is measured from nothing; a pin that had never shrunk
      // would pass the checks below without proving anything.
      ASSERT_FLOAT_EQ(view->animationWidget->root->LocalScale().x, 0) << name;
      controller.SetMapPinState(next());
      layer.Frames(10);
      EXPECT_FLOAT_EQ(view->animationWidget->root->LocalScale().x, 1) << name << (placedAnew ? " placed anew" : "");
      EXPECT_TRUE(view->IsVisible()) << name;
    }
  }
}

// A map built again makes new controllers, which take their pins from the pool with no state behind them: a pin
// given back while its state hid it must not come back hidden for a destination that shows.
TEST(PinStates, ComeBackFromThePoolShownAfterAHiddenPinWasGivenBack) {
  Testing::PinsLayer layer;
  {
    // The block ends the first controller, and its destruction is what returns the pin to the
    // pool. Nothing calls Hide here, so the view goes back just as its state left it, shrunk and
    // invisible.
    DestinationPinController hiding(&layer.pool);
    layer.ShowMinePin(hiding, {0, 0, 0}, "IronShaft");
    hiding.SetMapPinState(std::make_unique<HidePinState>());
    layer.Frames(10);
    ASSERT_FALSE(hiding.View()->IsVisible());
  }
  ASSERT_EQ(layer.pool.IdleCount("Pin_Simple_Mine"), 1u) << "the hidden pin went back to the pool";
  DestinationPinController showing(&layer.pool);
  PinView& view = layer.ShowMinePin(showing, {0, 0, 0}, "IronShaft");
  // The new controller has no earlier state, so this one is entered after none. It cannot tell
  // from a previous HidePinState that the pin must grow back, so the view itself has to come out
  // of the pool restored.
  showing.SetMapPinState(std::make_unique<LockedPinState>());
  layer.Frames(10);
  EXPECT_TRUE(view.IsVisible());
  EXPECT_FLOAT_EQ(view.animationWidget->root->LocalScale().x, 1);
}

TEST(PinStates, StayOutOfSightUnderADestinationsScreenWhateverTheyShowMeanwhile) {
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  PinView& view = layer.ShowMinePin(controller);
  // The owner's wish and the state's wish meet in the alpha of this group: it is 1 only while both
  // want the pin seen. Shrinking and growing work on the root's scale instead.
  Group& fade = *view.animationWidget->visibilityGroup;
  controller.SetMapPinState(std::make_unique<CollectMinePinState>(40, 80));
  controller.SetPinVisibility(false);
  EXPECT_FLOAT_EQ(fade.Alpha(), 0);

  // A collect on the screen turns the pin back to its default look, and a new destination's state asks every pass
  // to be seen: neither shows it over the screen.
  controller.SetMapPinState(std::make_unique<DefaultMinePinState>(0, 80));
  EXPECT_FLOAT_EQ(fade.Alpha(), 0);
  // Made without a source for the tutorial's step, this state asks to be seen, and Update repeats
  // the request.
  controller.SetMapPinState(std::make_unique<NewUnlockPinState>());
  controller.Update();
  EXPECT_FLOAT_EQ(fade.Alpha(), 0);

  controller.SetPinVisibility(true);
  EXPECT_FLOAT_EQ(fade.Alpha(), 1) << "back on the map the pin shows as its state wants";
  // The default look in between makes the next state one of another class, so it is entered.
  // Offered straight after the first NewUnlockPinState it would only be passed to that state as an
  // update, and that one was made without the tutorial's step.
  controller.SetMapPinState(std::make_unique<DefaultMinePinState>(0, 80));
  controller.SetMapPinState(std::make_unique<NewUnlockPinState>([] { return std::int64_t{4}; }));
  controller.Update();
  EXPECT_FLOAT_EQ(fade.Alpha(), 0) << "during the first tutorial steps a new destination's pin stays unseen";
  controller.SetPinVisibility(false);
  // Showing the pins again lifts the owner's hiding only; the state's own wish to stay unseen
  // remains in force.
  controller.SetPinVisibility(true);
  EXPECT_FLOAT_EQ(fade.Alpha(), 0) << "and showing the map again does not override that";
}

// The pins stand on the map: a screen that stops drawing it takes them along, and they come back with it.
TEST(PinsLayer, ShowsOnlyWhileTheMapUnderItIsDrawn) {
  // The switch is built on this stage, so the stage is declared first and outlives the layer whose
  // manager holds the switch.
  UndrawnStage stage;
  Testing::PinsLayer layer;
  layer.manager->world = std::make_shared<WorldShowSwitch>(stage);
  DestinationPinController controller(&layer.pool);
  PinView& view = layer.ShowMinePin(controller);
  // Asks the interface node itself, because a pin can be in its visible state and still not be
  // drawn when something above it is hidden.
  const auto drawn = [&view] { return dynamic_cast<const InterfaceNode&>(view.Object().Node()).IsDrawn(); };
  ASSERT_TRUE(drawn());

  // There are two separate reasons for the pins to vanish, the render state and the cover. Each is
  // set and taken back by itself, with frames in between, so that neither check leans on the
  // other.
  layer.manager->world->SetRenderState(RenderState::OnlyUI);
  layer.Frames();
  EXPECT_FALSE(drawn()) << "a full-screen screen hides the map and its pins";
  layer.manager->world->SetRenderState(RenderState::WorldAndUI);
  layer.Frames();
  EXPECT_TRUE(drawn());
  layer.manager->world->SetCovered(true);
  layer.Frames();
  EXPECT_FALSE(drawn()) << "nor do they show over the loading overlay";
  layer.manager->world->SetCovered(false);
  layer.Frames();
  EXPECT_TRUE(drawn());
  view.Button()->Click();
  EXPECT_EQ(layer.taps, 1) << "the pin takes taps again once back";
}

TEST(PinStates, ComeHiddenWhenTheirOwnerHidThemBeforeTheyWereShown) {
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  // Its owner hides the map's pins before this one has come.
  controller.SetPinVisibility(false);
  Detach(controller.Show({.AssetKey = "Pin_Simple_Mine",
                          .ParentTransform = layer.manager->GetContentParent(),
                          .Key = "Coal",
                          .ImageKey = "Icon_Rsc_Coal"}));
  layer.Frames();
  controller.SetMapPinState(std::make_unique<DefaultMinePinState>(0, 80));
  ASSERT_NE(controller.View(), nullptr);
  EXPECT_FLOAT_EQ(controller.View()->animationWidget->visibilityGroup->Alpha(), 0);
  controller.SetPinVisibility(true);
  EXPECT_FLOAT_EQ(controller.View()->animationWidget->visibilityGroup->Alpha(), 1);

  // Back in the pool and out again, a pin shown by its owner is not hidden by what the last one was.
  controller.SetPinVisibility(false);
  controller.Hide();
  controller.SetPinVisibility(true);
  PinView& again = layer.ShowMinePin(controller);
  EXPECT_FLOAT_EQ(again.animationWidget->visibilityGroup->Alpha(), 1);
}

TEST(PinParts, AGiversPortraitIsMaskedAndItsMaterialToldAgainWhenItsPictureChanges) {
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  Detach(controller.Show({.AssetKey = "Pin_Simple_Quest_Main",
                          .ParentTransform = layer.manager->GetContentParent(),
                          .Key = "Station",
                          .ImageKey = "Portrait_Amos"}));
  layer.Frames();
  // The component is found by its class alone, without a part key, unlike the parts looked up
  // through PinParts.
  auto* masking = controller.View()->GetPinComponent<ShaderMaskingComponent>();
  ASSERT_NE(masking, nullptr);
  Image& portrait = *masking->maskedImage;
  EXPECT_EQ(portrait.MaskKey(), "Mask_Portrait");
  EXPECT_EQ(masking->CachedSprite().Key, "Portrait_Amos");
  EXPECT_EQ(portrait.MaterialVector(ShaderMaskingComponent::MainSpriteData), glm::vec4(0));
  EXPECT_EQ(portrait.MaterialVector(ShaderMaskingComponent::MaskSpriteData), glm::vec4(0));

  // The same sprite leaves the material alone; another one writes both vectors again after the frame's updates.
  const glm::vec4 stale{0.5f, 0.5f, 0.25f, 0.25f};
  portrait.SetMaterialVector(ShaderMaskingComponent::MainSpriteData, stale);
  portrait.SetMaterialVector(ShaderMaskingComponent::MaskSpriteData, stale);
  layer.Frames();
  EXPECT_EQ(portrait.MaterialVector(ShaderMaskingComponent::MainSpriteData), stale);
  portrait.SetImage("Portrait_Gus");
  layer.Frames(1);
  EXPECT_EQ(masking->CachedSprite().Key, "Portrait_Gus");
  EXPECT_EQ(portrait.MaterialVector(ShaderMaskingComponent::MainSpriteData), glm::vec4(0));
  EXPECT_EQ(portrait.MaterialVector(ShaderMaskingComponent::MaskSpriteData), glm::vec4(0));
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
}

TEST(PinStates, CountDownToTheTrainNowOnItsWay) {
  // Units above the first one that counts are left out, and those below it stay even at zero: 65
  // minutes give "1h 5m 0s", while 250 seconds give 4 x 60 + 10 and so "4m 10s" without hours.
  EXPECT_EQ(FormatRemainingTime(TimeSpan::FromMinutes(65)), "1h 5m 0s");
  EXPECT_EQ(FormatRemainingTime(TimeSpan::FromSeconds(250)), "4m 10s");
  EXPECT_EQ(FormatRemainingTime(TimeSpan::FromSeconds(59)), "59s");
  EXPECT_EQ(FormatRemainingTime(TimeSpan::FromHours(25)), "25h 0m 0s") << "whole days count";
  EXPECT_EQ(FormatRemainingTime(TimeSpan::FromSeconds(-5)), "0s") << "a trip past its end does not count below zero";

  Testing::PinsLayer layer;
  ManualClock clock(Now);
  DestinationPinController controller(&layer.pool);
  PinView& view = layer.ShowMinePin(controller);
  // The trip is laid out from Now and not from the clock, so the minutes given here shrink as the
  // clock moves on. The stock stays at 10 of 80 throughout, so only the trip differs between two
  // offers. Update then writes the time left.
  const auto offer = [&](int minutes) {
    controller.SetMapPinState(std::make_unique<TimerMinePinState>(
        10, 80, PinTrip{.Start = Now - TimeSpan::FromMinutes(1), .End = Now + TimeSpan::FromMinutes(minutes)}, clock));
    controller.Update();
  };
  offer(2);
  Label& shown = *view.GetPinComponent<PinTimerComponent>(PinParts::TimerComponent)->timerText;
  EXPECT_EQ(shown.Text(), "2m 0s");
  // The first train arrived and was collected; the pin counts down to the next one, not to the first.
  clock.Advance(TimeSpan::FromMinutes(3));
  // The trip ends 5 minutes after Now and the clock stands 3 minutes after it, which leaves 2. Had
  // the pin kept the first trip, which ended after 2 minutes, it would show "0s". The text matches
  // the earlier one by design of the numbers.
  offer(5);
  EXPECT_EQ(shown.Text(), "2m 0s");
  EXPECT_TRUE(view.GetPinComponent<MineAnimationWidget>()->IndicatorDelivery->ActiveSelf());
}

TEST(PinStates, RedrawARefineryOnlyWhenItsAmountsChange) {
  // Only the amount held of the first input and the producing flag vary, so each comparison below
  // differs in one thing at a time.
  const auto data = [](std::int64_t held, bool producing) {
    return RefineryPinStateData({10, 5}, {20, 10}, {held, 5}, false, producing);
  };
  ManualClock clock(Now);
  const PinTrip trip{.Start = Now, .End = Now};
  const TimerRefineryPinState state(data(4, true), trip, clock);
  // End, the last train flag and the display flag all differ from the first trip, and yet the
  // states count as equal. A trip changes often, and redrawing the look for it would replay its
  // animation.
  const PinTrip another{
      .Start = Now, .End = Now + TimeSpan::FromHours(1), .LastTrain = true, .ShowRemainingTime = false};
  EXPECT_TRUE(state.HasSameValues(TimerRefineryPinState(data(4, true), another, clock)))
      << "another trip is not another look";
  EXPECT_FALSE(state.HasSameValues(TimerRefineryPinState(data(6, true), trip, clock)));
  EXPECT_FALSE(state.HasSameValues(TimerRefineryPinState(data(4, false), trip, clock)));
  // A state of another class is never the same, even with the same trip, so the comparison has to
  // check the class before it reads the amounts.
  EXPECT_FALSE(state.HasSameValues(TimerPinState(trip, clock)));
}

TEST(PinParts, ADeliverysProgressShowsWhatIsOnItsWayInGreenAndLeavesTheBarsAloneWithoutATarget) {
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  Detach(controller.Show({.AssetKey = "Pin_Simple_Quest_Contract",
                          .ParentTransform = layer.manager->GetContentParent(),
                          .Key = "Station",
                          .ImageKey = "Portrait_Amos"}));
  layer.Frames();
  auto& progress = *controller.View()->GetPinComponent<QuestProgressComponent>(PinParts::QuestProgress);
  const struct {
    int Current, OnItsWay, Max;
    const char* Text;
    float Fill, FillAdditional;
  } cases[] = {
      {60, 30, 100, "60<color=#35DF39>+30</color>/100", 0.6f, 0.9f},
      {60, 0, 100, "60/100", 0.6f, 0.6f},
      {5, 3, 0, "5<color=#35DF39>+3</color>/0", 0.6f, 0.6f},
  };
  for (const auto& step : cases) {
    DrawDeliveryProgress(*controller.View(), step.Current, step.OnItsWay, step.Max);
    EXPECT_EQ(progress.number->Text(), step.Text) << step.Max;
    EXPECT_FLOAT_EQ(progress.fill->Fill(), step.Fill) << step.Max;
    EXPECT_FLOAT_EQ(progress.fillAdditional->Fill(), step.FillAdditional) << "without a target the bars stay";
  }
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
}

TEST(PinParts, ARefinerysSlotsShowItsInputsAndHowMuchOfEachItHolds) {
  Testing::PinsLayer layer;
  DestinationPinController controller(&layer.pool);
  Detach(controller.Show({.AssetKey = "Pin_Simple_Refinery",
                          .ParentTransform = layer.manager->GetContentParent(),
                          .Key = "Smelter",
                          .ImageKey = "Icon_Rsc_IronOre",
                          .Recipes = {"Icon_Rsc_Coal", "Icon_Rsc_IronOre"}}));
  layer.Frames();
  PinView& view = *controller.View();
  // Slots are numbered from 1, in the order of the recipes given to the show. The view is asked
  // anew at each call.
  const auto slot = [&view](std::size_t number) {
    return view.GetPinComponent<PinRecipe>(PinParts::RecipeSlot(number));
  };
  // The prefab has a third slot although only two recipes are shown; it has to exist for the check
  // that it hides.
  ASSERT_NE(slot(3), nullptr);
  EXPECT_EQ(slot(1)->ShownKey(), "Icon_Rsc_Coal");
  EXPECT_EQ(slot(2)->ShownKey(), "Icon_Rsc_IronOre");
  EXPECT_TRUE(slot(2)->Object().ActiveSelf());
  EXPECT_FALSE(slot(3)->Object().ActiveSelf()) << "a slot past the recipes hides";

  ManualClock clock(Now);
  // The lists give, for each input, what a run needs, how much fits and how much is held. The
  // first holds 15 of 20, a fill of 0.75, and 15 covers the 10 needed. The second holds 2 of 10, a
  // fill of 0.2, and falls short of 5.
  controller.SetMapPinState(
      std::make_unique<TimerRefineryPinState>(RefineryPinStateData({10, 5}, {20, 10}, {15, 2}, true, false),
                                              PinTrip{.Start = Now, .End = Now, .LastTrain = true}, clock));
  EXPECT_FLOAT_EQ(slot(1)->uiProgressImage->Fill(), 0.75f);
  // Colours come back from the interface in whole steps of 1/255.
  const auto tinted = [](const PinRecipe* recipe, Colour colour) {
    // The tolerance of 0.01 is more than twice such a step, which is about 0.004, so rounding
    // passes while a clearly different colour does not.
    return glm::all(glm::epsilonEqual(recipe->uiProgressImage->Tint(), colour, 0.01f));
  };
  EXPECT_TRUE(tinted(slot(1), slot(1)->colorEnoughResource));
  EXPECT_FLOAT_EQ(slot(2)->uiProgressImage->Fill(), 0.2f);
  EXPECT_TRUE(tinted(slot(2), slot(2)->colorNotEnoughResource)) << "2 held of the 5 one run needs";
  EXPECT_FLOAT_EQ(view.GetPinComponent<Image>(PinParts::ResourceFillBar)->Fill(), 1) << "the output is ready";

  // Hidden and shown again, the pin's slots load their icons anew.
  controller.Hide();
  Detach(controller.Show({.AssetKey = "Pin_Simple_Refinery",
                          .ParentTransform = layer.manager->GetContentParent(),
                          .Key = "Smelter",
                          .ImageKey = "Icon_Rsc_IronOre",
                          .Recipes = {"Icon_Rsc_Glass"}}));
  layer.Frames();
  EXPECT_EQ(controller.View()->GetPinComponent<PinRecipe>(PinParts::RecipeSlot(1))->ShownKey(), "Icon_Rsc_Glass");
  EXPECT_FALSE(controller.View()->GetPinComponent<PinRecipe>(PinParts::RecipeSlot(2))->Object().ActiveSelf());
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
}

TEST(PinParts, ATappedLabelFadesInStaysAndFadesOutAndATapWhileItShowsStartsItOver) {
  Testing::PinsLayer layer;
  layer.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "world" / "fixtures");
  SceneObject& shown = layer.loop.Instantiate("TapableLabel", &layer.canvas);
  layer.Frames();
  Label& caption = shown.FindDescendant("Caption")->Require<Label>();
  UIButton& button = shown.FindDescendant("Show")->Require<UIButton>();
  // Only the alpha of the text colour is read, since the label fades through its colour and not by
  // being switched off.
  const auto alpha = [&caption] { return caption.TextColour().a; };
  EXPECT_FLOAT_EQ(alpha(), 0) << "hidden until tapped";

  button.Click();
  layer.Frames(30);
  EXPECT_FLOAT_EQ(alpha(), 1) << "in after half a second";
  layer.Frames(60);
  EXPECT_FLOAT_EQ(alpha(), 1) << "and held for a second";
  // A quarter of a second past the hold, the fade out is under way but not done, so the alpha must
  // lie strictly between the two ends. The exact value is left open.
  layer.Frames(15);
  const float fading = alpha();
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 1);

  // A tap while it fades jumps that fade to its end and starts again from nothing.
  button.Click();
  EXPECT_FLOAT_EQ(alpha(), 0);
  layer.Frames(15);
  EXPECT_GT(alpha(), 0);
  EXPECT_LT(alpha(), 1);
  // By now 135 frames, or 2.25 seconds, have passed since the second tap, enough for fading in,
  // holding and fading out again. A sequence left over from the first tap would disturb the
  // readings on the way.
  layer.Frames(120);
  EXPECT_FLOAT_EQ(alpha(), 0);
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
}

// A widget on objects of its own, without prefab or window.
struct WidgetOnObjects {
  // Puts the widget on a new body that is also its root, the object that shrinks and grows. The
  // listener captures this struct by its address, so the struct must stay where it is, and widgets
  // made on the same struct all write to the one list.
  template <typename Widget>
  Widget& Make() {
    SceneObject& body = loop.ActiveScene().CreateObject("Body");
    auto& widget = body.AddBehaviour<Widget>();
    widget.root = body;
    widget.ShowStateChanged.Subscribe(widget, [this](bool shown) { shows.push_back(shown); });
    return widget;
  }
  Ref<SceneObject> Part(const char* name) { return loop.ActiveScene().CreateObject(name); }
  void Run(float seconds) {
    // Steps the loop by fixed frames of a sixtieth of a second without waiting for real time. The
    // sum is a float, so a run can be a frame longer or shorter than asked; checks after it allow
    // for that.
    for (float passed = 0; passed < seconds; passed += 1.0f / 60) {
      loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  FrameLoop loop;
  std::vector<bool> shows;
};

TEST(AnimationWidgets, AHideCutShortEndsHiddenBeforeThePinGrowsBack) {
  WidgetOnObjects scene;
  auto& widget = scene.Make<MineAnimationWidget>();
  widget.SetTrigger("Hide");
  scene.Run(0.05f);
  EXPECT_TRUE(widget.IsVisible()) << "visible until the hide completes";
  widget.SetTrigger("Show");
  // Both entries are there before another frame runs. The second trigger first brings the
  // unfinished hide to its end, which reports false, and then starts the show, which reports true.
  // Left running, the old hide could report false after the pin had come back.
  EXPECT_THAT(scene.shows, ElementsAre(false, true));
  scene.Run(0.2f);
  EXPECT_TRUE(widget.IsVisible());
  EXPECT_FLOAT_EQ(widget.root->LocalScale().x, 1);
}

TEST(AnimationWidgets, ACollectCutShortSettlesInItsStaticLookWithoutALoop) {
  WidgetOnObjects scene;
  auto& widget = scene.Make<QuestAnimationWidget>();
  widget.IndicatorCheckmarkBig = scene.Part("Checkmark");
  widget.ProgressBar = scene.Part("Progress");
  widget.Circle = scene.Part("Circle");
  widget.SetTrigger("Collect");
  // No frame runs between the two triggers, so the collect animation has not moved anything by
  // itself. The checkmark at full size and the bar at nothing are its end values, set in one go
  // when it is cut short.
  widget.SetTrigger("Default");
  EXPECT_FLOAT_EQ(widget.IndicatorCheckmarkBig->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(widget.ProgressBar->LocalScale().x, 0);
  scene.Run(4);
  EXPECT_FLOAT_EQ(widget.Circle->LocalScale().x, 1) << "no loop pops the circle";
}

// The pops of a static collect or upgrade look: still for the loop's interval, then up to 1.2 and back to rest.
TEST(AnimationWidgets, AStaticLookPopsItsIconsAfterTheIntervalAndComesBackToRest) {
  WidgetOnObjects scene;
  auto& quest = scene.Make<QuestAnimationWidget>();
  quest.Circle = scene.Part("Circle");
  quest.IndicatorCheckmarkBig = scene.Part("Checkmark");
  auto& destination = scene.Make<DestinationAnimationWidget>();
  destination.UpgradeIcon = scene.Part("Upgrade");
  quest.SetTrigger("Collect_Static");
  destination.SetTrigger("Upgrade_Static");
  const std::vector<SceneObject*> popped{quest.Circle.Get(), quest.IndicatorCheckmarkBig.Get(),
                                         destination.UpgradeIcon.Get()};
  // The readings fall at 2.9, 3.5 and 4 seconds after the triggers: just before the interval ends,
  // at the peak, and back at rest. The tolerance of 0.02 takes up a frame more or less. Two
  // widgets share one loop here, each with parts of its own.
  scene.Run(2.9f);
  for (SceneObject* each : popped) {
    EXPECT_FLOAT_EQ(each->LocalScale().x, 1) << each->Name() << " waits out the interval";
  }
  scene.Run(0.6f);
  for (SceneObject* each : popped) {
    EXPECT_NEAR(each->LocalScale().x, 1.2f, 0.02f) << each->Name() << " at the top of its pop";
  }
  scene.Run(0.5f);
  for (SceneObject* each : popped) {
    EXPECT_NEAR(each->LocalScale().x, 1, 0.02f) << each->Name() << " back at rest";
  }
}

TEST(AnimationWidgets, ARefineryCogTurnsUntilItStopsRefining) {
  WidgetOnObjects scene;
  auto& widget = scene.Make<RefineryAnimationWidget>();
  widget.RefiningCog = scene.Part("Cog");
  widget.DeliveryIndicator = scene.Part("Delivery");
  widget.SetTrigger("Refining");
  // The delivery and collect looks come on top of the refining and must not stop the cog, which
  // only the trigger "NotRefining" does.
  widget.SetTrigger("EnRoute");
  widget.SetTrigger("Collect");
  scene.Run(1);
  const float turned = glm::degrees(glm::angle(widget.RefiningCog->LocalRotation()));
  // The cog turns half a degree per frame, so the tolerance of one degree covers a run that is a
  // frame or two off. After the stop the angle must hold much more closely.
  EXPECT_NEAR(turned, 30, 1);
  widget.SetTrigger("NotRefining");
  scene.Run(1);
  EXPECT_NEAR(glm::degrees(glm::angle(widget.RefiningCog->LocalRotation())), turned, 1e-3);
}

TEST(WorldPins, BendTheViewportAndScaleAndHoldPinsAtTheEdges) {
  const PinPlacementSettings settings;
  // The bend lifts places inside the screen, 0.35 to 0.525, but leaves both ends where they are,
  // so a pin does not jump on crossing an edge. A place below the screen comes through unchanged.
  for (const auto [raw, bent] : {std::pair{0.35f, 0.525f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.2f, -0.2f}}) {
    EXPECT_NEAR(AdjustViewportY(raw, settings), bent, 1e-5) << raw;
  }
  const WorldPinsVisibilityConfigDefinition config{.Name = "Destination", .DistanceToScaleFactor = 2};
  const glm::vec2 layer{1920, 1080};
  // A pin small enough for the screen to hold it whole at these scales.
  const PinSurroundings small{.Footprint = {.Min = {-1, 0}, .Max = {1, 2}}};
  // Hides the free function behind one that adds the small footprint, which is why the call inside
  // is qualified. At a scale of 10 that footprint is 20 units wide, too little to be pushed about
  // by its size.
  const auto PlacePin = [&](glm::vec2 viewport, const WorldPinsVisibilityConfigDefinition& config, PinScaleMode mode,
                            glm::vec2 layer, const PinPlacementSettings& settings) {
    return Lumex::PlacePin(viewport, config, mode, layer, settings, small);
  };
  EXPECT_EQ(PlacePin({0.5f, 0.5f}, config, PinScaleMode::Default, layer, settings).Scale, config.MaxPinScale);
  EXPECT_EQ(PlacePin({0, 0.5f}, config, PinScaleMode::OnlyVisible, layer, settings).Scale, config.MaxPinScale)
      << "the very edge is on screen";
  // 0.1 off the left edge: s = 0.2 x 2, held at the margin, a share of the way to the smallest scale.
  const PinPlacement left = PlacePin({-0.1f, 0.5f}, config, PinScaleMode::Default, layer, settings);
  // With the largest scale of 10 and the smallest of 4, a share of 0.4 gives 10 - 0.4 x 6 = 7.6.
  // The margin holds the pin at nine tenths of the half width, so at -864 of -960.
  EXPECT_NEAR(left.Scale, 10 + 0.4f * (4 - 10), 1e-5);
  EXPECT_NEAR(left.Position.x, -1920 * 0.5f * 0.9f, 1e-3);
  EXPECT_EQ(PlacePin({-0.1f, 0.5f}, config, PinScaleMode::OnlyVisible, layer, settings).Scale, 0);
  // At 2 screens off the edge the share would come to 4 x 2 = 8; it is capped at 1, or the scale
  // would run far below the smallest one and turn negative.
  EXPECT_EQ(PlacePin({-2, 0.5f}, config, PinScaleMode::Default, layer, settings).Scale, config.MinPinScale);
  // Being off the screen can hide a pin in two ways: through the mode, as in OnlyVisible, or
  // through the configuration, as here, where the mode would have allowed it.
  const WorldPinsVisibilityConfigDefinition stays{.DisplayedOutOfScreen = false};
  EXPECT_EQ(PlacePin({-0.1f, 0.5f}, stays, PinScaleMode::Default, layer, settings).Scale, 0);
}

// The map screen's interface on a 1920 x 1080 layer, relative to its middle: the level badge and the settings button
// top left, the warehouse and the currencies top right, the chests over the tracked quest bottom left, and the row
// of buttons bottom right.
const InterfaceRect MapScreen[] = {
    {.Min = {-944, 424}, .Max = {-600, 524}},   {.Min = {-944, 300}, .Max = {-848, 404}},
    {.Min = {70, 410}, .Max = {944, 500}},      {.Min = {-944, -344}, .Max = {-794, -194}},
    {.Min = {-944, -524}, .Max = {-384, -354}}, {.Min = {0, -524}, .Max = {944, -374}},
};
// A mine's pin, and a refinery's with its recipes standing over its face.
const InterfaceRect MinePin{.Min = {-60, -8}, .Max = {60, 126}};
// Footprints are given at a scale of 1 and relative to the pin's point. Both pins reach 8 below
// it, but the refinery's stands 206 high and 192 wide, so it needs more room beside and below the
// interface than the mine's.
const InterfaceRect RefineryPin{.Min = {-96, -8}, .Max = {96, 206}};

// The footprint is scaled about the pin's point and not about its own middle. A mine's pin at
// (100, 50) with a scale of 0.5 covers 70 to 130 across and 46 to 113 upwards.
InterfaceRect PinRectOf(const PinPlacement& placed, const InterfaceRect& footprint) {
  return {.Min = placed.Position + footprint.Min * placed.Scale, .Max = placed.Position + footprint.Max * placed.Scale};
}

bool Overlap(const InterfaceRect& a, const InterfaceRect& b) {
  // The comparisons are strict, so two rectangles that only touch do not overlap. Pins pushed just
  // clear of each other or of the interface rely on that.
  return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

TEST(WorldPins, StandWhollyOnTheScreenAndClearOfTheMapScreensInterfaceWhereverTheirPlacesLie) {
  const PinPlacementSettings settings;
  const WorldPinsVisibilityConfigDefinition config = DefaultPinVisibility().at(1);
  const glm::vec2 layer{1920, 1080};
  const InterfaceRect screen{.Min = -layer * 0.5f, .Max = layer * 0.5f};
  // An empty list of covers gives the place a pin would have without the interface, which the last
  // loop compares against.
  const auto placed = [&](glm::vec2 viewport, const InterfaceRect& footprint, std::span<const InterfaceRect> covers) {
    return PlacePin(viewport, config, PinScaleMode::Default, layer, settings,
                    {.Footprint = footprint, .Covers = covers});
  };
  // Places under each part of the interface, beside it, off each edge beside it, and in the open.
  const glm::vec2 places[] = {
      {0.05f, 0.97f}, {0.02f, 0.8f}, {-0.3f, 0.95f}, {-0.01f, 0.75f}, {0.2f, 1.3f},  {0.93f, 0.97f}, {0.99f, 0.99f},
      {1.2f, 0.98f},  {0.6f, 1.01f}, {0.03f, 0.4f},  {0.1f, 0.2f},    {-0.5f, 0.3f}, {0.1f, -0.3f},  {0.8f, 0.05f},
      {1.3f, 0.1f},   {0.6f, -0.2f}, {0.5f, 0.5f},   {0.3f, 0.6f},    {0.98f, 0.5f}, {-4, -3},       {5, 5},
  };
  for (const InterfaceRect& footprint : {MinePin, RefineryPin}) {
    for (const glm::vec2 place : places) {
      const InterfaceRect pin = PinRectOf(placed(place, footprint, MapScreen), footprint);
      // Touching the edge is allowed, crossing it is not. The whole footprint is checked and not
      // only the pin's point, since a point near the top can be on the screen while the pin above
      // it is cut off.
      EXPECT_GE(pin.Min.x, screen.Min.x) << place.x << ", " << place.y;
      EXPECT_GE(pin.Min.y, screen.Min.y) << place.x << ", " << place.y;
      EXPECT_LE(pin.Max.x, screen.Max.x) << place.x << ", " << place.y;
      EXPECT_LE(pin.Max.y, screen.Max.y) << place.x << ", " << place.y;
      for (const InterfaceRect& cover : MapScreen) {
        EXPECT_FALSE(Overlap(pin, cover))
            << "at " << place.x << ", " << place.y << " under the part at " << cover.Min.x << ", " << cover.Min.y;
      }
    }
  }
  // A pin whose place lies in the open stands where it would without the interface.
  for (const glm::vec2 open : {glm::vec2{0.5f, 0.5f}, {0.3f, 0.6f}, {0.7f, 0.3f}, {0.98f, 0.5f}, {0.5f, 0.85f}}) {
    // The positions are compared exactly: where nothing is in the way, the covers must not shift a
    // pin at all, not even by a rounding.
    EXPECT_EQ(placed(open, MinePin, MapScreen).Position, placed(open, MinePin, {}).Position)
        << open.x << ", " << open.y;
  }
  // Whose place lies up and off the left: held below the level badge, by the settings button, near the left edge.
  EXPECT_LT(placed({-0.2f, 0.9f}, MinePin, MapScreen).Position.x, -600);
}

TEST(WorldPins, SlideAlongTheInterfaceAndTheEdgesWithoutAJump) {
  const PinPlacementSettings settings;
  const WorldPinsVisibilityConfigDefinition config = DefaultPinVisibility().at(1);
  const glm::vec2 layer{1920, 1080};
  // Up and down past the covered corners on either side, on screen and off it, along the top and bottom edges and
  // off them, and diagonally through every corner.
  const std::pair<glm::vec2, glm::vec2> sweeps[] = {
      {{0.03f, 0.2f}, {0, 1}},  {{-0.05f, 0.2f}, {0, 1}}, {{0.97f, 0.2f}, {0, 1}},      {{1.1f, -0.2f}, {0, 1}},
      {{-0.2f, 0.97f}, {1, 0}}, {{-0.2f, 1.2f}, {1, 0}},  {{-0.2f, 0.05f}, {1, 0}},     {{-0.2f, -0.3f}, {1, 0}},
      {{-0.3f, -0.3f}, {1, 1}}, {{-0.3f, 1.3f}, {1, -1}}, {{0.5f, 0.5f}, {0.7f, 0.9f}},
  };
  for (const InterfaceRect& footprint : {MinePin, RefineryPin}) {
    const auto placed = [&](glm::vec2 viewport) {
      return PlacePin(viewport, config, PinScaleMode::Default, layer, settings,
                      {.Footprint = footprint, .Covers = MapScreen})
          .Position;
    };
    for (const auto& [from, towards] : sweeps) {
      glm::vec2 last = placed(from);
      for (int step = 1; step <= 1600; ++step) {
        // Each step moves the place by a thousandth of the screen, about 1.9 units across and 1.1
        // up on this layer. The limit of 12 leaves room for the bend and for sliding along a
        // corner, but not for a hop from one side of a part to the other, which for the settings
        // button alone is 96 units.
        const glm::vec2 viewport = from + towards * (0.001f * static_cast<float>(step));
        const glm::vec2 now = placed(viewport);
        ASSERT_LT(glm::distance(now, last), 12) << "at " << viewport.x << ", " << viewport.y;
        last = now;
      }
    }
  }
}

// However close their places lie, no pin covers another, so that each can be tapped: a pin at its place stays before
// one held away from its own, and of two alike the earlier.
TEST(WorldPins, SpreadSoThatNoPinCoversAnother) {
  const PinPlacementSettings settings;
  const glm::vec2 layer{1920, 1080};
  // A pin held away from its place gets the smaller scale 0.8 along with its share, and one at its
  // place, with a share of 0, stands at full size.
  const auto pin = [](glm::vec2 at, float held, const InterfaceRect& footprint = MinePin) {
    return PlacedPin{.Placement = {.Position = at, .Scale = held > 0 ? 0.8f : 1, .Held = held}, .Footprint = footprint};
  };
  // Three held at the top right, two of them in one spot; one held over a pin at its place; two pins at their
  // places over each other; one only just off the screen, over a pin at its place; and three held in a row under
  // the top bar's counters, where stepping off along the line between their middles leads under the bar.
  std::vector<PlacedPin> pins = {pin({700, 200}, 1),      pin({700, 200}, 1, RefineryPin),
                                 pin({740, 230}, 1),      pin({-300, 0}, 0),
                                 pin({-320, 30}, 1),      pin({100, -100}, 0),
                                 pin({130, -80}, 0),      pin({500, -150}, 0),
                                 pin({500, -150}, 0.25f), pin({300, 300}, 1),
                                 pin({340, 310}, 1),      pin({380, 305}, 1)};
  const std::vector<PlacedPin> before = pins;
  // The pins are moved within the vector and keep their order, so an index means the same pin
  // before and after.
  SpreadPins(pins, layer, MapScreen, settings);
  const auto rect = [&](std::size_t index) { return PinRectOf(pins[index].Placement, pins[index].Footprint); };
  // Pin 3 has a held one over it, pin 5 came before the other at its place, and pin 7 meets one
  // held by only 0.25. Even such a small share is enough to make the other one give way.
  for (const std::size_t staying : {3, 5, 7}) {
    EXPECT_EQ(pins[staying].Placement.Position, before[staying].Placement.Position) << staying;
  }
  for (std::size_t each = 0; each < pins.size(); ++each) {
    // Starting after the current index compares each pair once, 66 pairs for the 12 pins, and
    // never a pin with itself.
    for (std::size_t other = each + 1; other < pins.size(); ++other) {
      EXPECT_FALSE(Overlap(rect(each), rect(other))) << each << " over " << other;
    }
    for (const InterfaceRect& cover : MapScreen) {
      EXPECT_FALSE(Overlap(rect(each), cover)) << each;
    }
  }
  // The later of the two at their places stepped only as far as it had to.
  EXPECT_LT(glm::distance(pins[6].Placement.Position, before[6].Placement.Position), 150);
}

TEST(WorldPins, StepAsideForAPartOfTheInterfaceThatShowsOverThemThoughTheCameraStandsStill) {
  Testing::PinsLayer layer;
  const auto covers = std::make_shared<PinCovers>();
  layer.manager->covers = covers;
  DestinationPinController controller(&layer.pool);
  PinView& pin = layer.ShowMinePin(controller, {0, 0, 0});
  // The place is taken before anything covers the pin and serves as the one to return to, compared
  // exactly further down.
  const glm::vec3 open = pin.Object().LocalPosition();

  // A counter of the top bar, shown over the pin's place a moment after the map.
  SceneObject& screen = layer.canvas.CreateChild("Screen");
  // The screen is handed over while it is still empty. The counter is added to it afterwards, so
  // the parts have to be looked up as the frames pass and not just once at this call.
  covers->Cover(screen);
  SceneObject& counter = layer.loop.Instantiate("Widget_Currency_TopBar", &screen);
  // A mine's pin reaches 126 above its point, so a counter 60 above it lies right over the face.
  counter.SetWorldPosition(pin.Object().WorldPosition() + glm::vec3(0, 60, 0));
  layer.Frames(8);
  const SceneObject& pins = layer.manager->Object();
  const auto drawn = [&](const SceneObject& object) {
    // Both rectangles are turned into the space of the pins layer before they are compared, as the
    // counter hangs below the screen and the pin below the layer.
    return MapRect(dynamic_cast<const InterfaceNode&>(object.Node()).DrawnBounds(), object, pins);
  };
  // An empty rectangle would overlap nothing and let the next check pass without meaning.
  ASSERT_FALSE(drawn(counter).IsEmpty());
  EXPECT_FALSE(Overlap(drawn(pin.Object()), drawn(counter)));
  EXPECT_GT(glm::distance(pin.Object().LocalPosition(), open), 20);

  // Hidden, or handed back by its screen, it covers nothing.
  counter.SetActive(false);
  layer.Frames(8);
  EXPECT_EQ(pin.Object().LocalPosition(), open);
  // The counter is active again when the screen is handed back, so the pin can only return because
  // of Uncover and not because the counter was still hidden.
  counter.SetActive(true);
  covers->Uncover(screen);
  layer.Frames(8);
  EXPECT_EQ(pin.Object().LocalPosition(), open);
}

TEST(WorldPins, KeepTheirPlacesWhileAPinsLookPops) {
  // Two pins for nearly one point, spread apart, the mine's to the right; the warehouse's upgrade arrow, at its top
  // right, pops now and then.
  Testing::PinsLayer layer;
  DestinationPinController warehouse(&layer.pool);
  Detach(warehouse.Show({.AssetKey = "Pin_Simple_Destination",
                         .ParentTransform = layer.manager->GetContentParent(),
                         .Key = "Harbour",
                         .ImageKey = "Icon_Warehouse"}));
  layer.Frames();
  warehouse.SetMapPinState(std::make_unique<UpgradeWarehousePinState>());
  DestinationPinController mine(&layer.pool);
  // The points lie only 3 units apart on the map, so the two pins would cover each other and have
  // to be spread.
  PinView& other = layer.ShowMinePin(mine, {3, 0, 0});
  PinView& popping = *warehouse.View();
  // Gives the pins time to reach their places before these are recorded, since every later frame
  // is compared with them.
  layer.Frames(30);
  const glm::vec3 still = popping.Object().LocalPosition();
  const glm::vec3 otherStill = other.Object().LocalPosition();
  ASSERT_GT(glm::distance(still, otherStill), 20) << "the two stand apart";

  const auto& widget = dynamic_cast<const DestinationAnimationWidget&>(*popping.animationWidget);
  float widest = 1;
  std::vector<int> moved;
  // Five seconds are longer than the interval of about three seconds before a pop together with
  // the pop itself, so at least one falls within the loop.
  for (int frame = 0; frame < 5 * 60; ++frame) {
    layer.Frames(1);
    widest = std::max(widest, widget.UpgradeIcon->LocalScale().x);
    // Compared exactly, because a footprint taken from the widget's drawn size at each frame would
    // push both pins a little with every pop.
    if (popping.Object().LocalPosition() != still || other.Object().LocalPosition() != otherStill) {
      moved.push_back(frame);
    }
  }
  // Without a pop in that time the empty list below would prove nothing.
  EXPECT_GT(widest, 1.15f) << "the arrow popped meanwhile";
  EXPECT_THAT(moved, testing::IsEmpty()) << "the frames at which a pin stood elsewhere";
  EXPECT_THAT(layer.problems.Take(), testing::IsEmpty());
}

TEST(WorldPins, FindAPointWithinTheVisibleGround) {
  // The camera stands 100 up and 100 back and looks down at 45 degrees, so the origin lies on the
  // middle of its view and comes out at 0.5 across.
  CameraView above{
      .Placement = {.Position = {0, 100, -100}, .Rotation = glm::quat(glm::vec3(glm::radians(45.0f), 0, 0))}};
  const CornerRays rays = CornerRays::Through(above, {1920, 1080});
  // A factor of 0 switches the bend of the height off, so the values come from the corner rays
  // alone.
  const PinPlacementSettings straight{.ScalingFactorViewportY = 0};
  const glm::vec2 middle = NormalizedViewportPosition(rays, {0, 0, 0}, straight);
  // The height is checked only loosely: the place is measured on the ground between the corner
  // rays, and the middle of the view need not lie halfway there.
  EXPECT_NEAR(middle.x, 0.5f, 1e-4);
  EXPECT_GT(middle.y, 0.3f);
  EXPECT_LT(middle.y, 0.7f);
  const glm::vec2 right = NormalizedViewportPosition(rays, {30, 0, 0}, straight);
  EXPECT_GT(right.x, 0.5f);
  EXPECT_NEAR(right.y, middle.y, 1e-4) << "a point across the screen stays in its row";
  // This point lies behind the camera as well, which stands at -100. It must still come out below
  // the screen and not be mirrored onto it, as the edge a pin is held at depends on it.
  EXPECT_LT(NormalizedViewportPosition(rays, {0, 0, -200}, straight).y, 0) << "behind the bottom edge";
}

TEST(WorldPins, PlaceAPinShownAgainOrSwappedWhileTheCameraStandsStill) {
  Testing::PinsLayer layer;
  DestinationPinController first(&layer.pool);
  PinView& shown = layer.ShowMinePin(first, {0, 0, 0});
  const glm::vec3 centre = shown.Object().LocalPosition();
  EXPECT_FLOAT_EQ(shown.Object().LocalScale().x, 1);

  // Hidden and put back in the pool, then shown for a point elsewhere: placed there though the camera never moved.
  first.Hide();
  DestinationPinController second(&layer.pool);
  PinView& again = layer.ShowMinePin(second, {40, 0, 0}, "Iron");
  // Getting the same view back matters here: it still carries the place of the first pin, so the
  // next check fails if the layer keeps old places while the camera rests.
  EXPECT_EQ(&again, &shown) << "the pool hands the same view back";
  EXPECT_GT(again.Object().LocalPosition().x, centre.x + 1);

  second.SetMapPinState(std::make_unique<HidePinState>());
  layer.Frames(12);
  // The point is moved while the pin is hidden, with no call that tells the layer to place it.
  // Becoming visible has to be enough, and a single frame has to do.
  again.SetOriginalPosition({-40, 0, 0});
  second.SetMapPinState(std::make_unique<DefaultPinState>());
  layer.Frames(1);
  EXPECT_LT(again.Object().LocalPosition().x, centre.x - 1) << "a pin shown again is placed where it now stands";

  // Without any configuration the pin is scaled to nothing and a problem is reported; the layer
  // neither throws nor leaves the pin at its last size.
  layer.manager->SetVisibilityConfigs({});
  layer.Frames(1);
  EXPECT_EQ(again.Object().LocalScale().x, 0) << "a pin type without a configuration stays hidden";
  EXPECT_THAT(layer.problems.Take(), testing::Contains(testing::HasSubstr("doesn't have pinType defined")));
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

// The road of one tap: a mine placed through its environment shows its pin on the layer, and a tap on the pin, by the
// mine's name, opens the mine; while the map is dragged it does nothing.
struct MineOnTheLayer {
  void OnOpen(const MineScreenOpenEvent& event) { opened.push_back(event.Id); }

  Testing::PinsLayer layer;
  ManualClock clock{Now};
  DefinitionSet definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  TrainCache trains;
  MineCache mines{stock, trains, definitions};
  SpawnPointLocator spawnPoints{layer.loop.ActiveScene()};
  DestinationDependencyValidator validator;
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  std::vector<Id> opened;
};

TEST(MapInput, TurnsATapOnAMinesPinIntoTheEventThatOpensIt) {
  MineOnTheLayer map;
  // The records are linked by number and name. Mine 3 names spawn 5, whose name "Mine_Coal_1" is
  // also that of the registered spawn point, and definition 8 gives the pin its picture, its
  // capacity and the name "CoalMine". If one link does not match, no pin appears at the spawn
  // point.
  map.definitions.Put(SpawnDefinition{.Id = 5, .Name = "Mine_Coal_1", .Type = "Mine"});
  map.definitions.Put(MineDefinition{.Id = 8,
                                     .Levels = {{.Level = 1, .ResourceCapacity = 80}},
                                     .Asset2DKeyDefinitionPinPoint = {.Asset2DKey = "Icon_Rsc_Coal"},
                                     .Name = "CoalMine"});
  map.mines.Replace({std::make_shared<Mine>(
      Mine{.Id = 3, .Unlocked = true, .Definition = 8, .MapId = 1, .SpawnInfo = {5}, .LastIncrementation = Now})});
  SceneObject& anchor = map.layer.loop.ActiveScene().CreateObject("Mine_Coal_1");
  map.spawnPoints.RegisterSpawnPoint("Mine_Coal_1", anchor.AddBehaviour<SpawnPointComponent>());
  auto& camera = map.layer.loop.ActiveScene().CreateObject("CameraManager").AddBehaviour<CameraManager>();
  // The zone is always open here, so the mine's state depends on the mine alone.
  map.validator.IsMiniZoneUnlocked = [](std::string_view) { return true; };

  EnvironmentContext context{.SpawnPoints = &map.spawnPoints, .Validator = &map.validator, .Clock = &map.clock};
  // The context as built above names no pool and no canvas. SetUpMapInput receives these together
  // with the context, so it runs before the subsystem starts to place pins with it.
  const MapInput input = SetUpMapInput({.Canvas = &map.layer.canvas,
                                        .Host = &map.layer.loop.ActiveScene().CreateObject("Map"),
                                        .Pool = &map.layer.pool,
                                        .Pointer = &map.layer.host.Pointer(),
                                        .Camera = &camera,
                                        .Brain = map.layer.brain.Get()},
                                       context);
  MineEnvironmentSubSystem mines(context, map.mines, map.definitions);
  // The argument is the number of the map and matches the mine's MapId; mines of another map would
  // not be placed.
  mines.LoadAll(1);
  mines.RegisterEvents(map.bus, false);
  input.Interaction->RegisterEvents(map.bus, false);
  // The listener is in place before the first tap, and it records the mine's own number, 3, and
  // not that of its definition or spawn.
  map.bus.AddListener(map, &MineOnTheLayer::OnOpen);
  mines.Update();
  map.layer.Frames();

  EXPECT_THAT(map.layer.problems.Take(), testing::IsEmpty());
  const PinView* view = map.spawnPoints.GetSpawnPoint("Mine_Coal_1").PinController()->View();
  ASSERT_NE(view, nullptr);
  // The mine was last incremented at the clock's present instant, so nothing has gathered yet, and
  // 80 is the capacity of level 1.
  EXPECT_EQ(view->GetPinComponent<Label>(PinParts::ResourceCounter)->Text(), "0/80");
  UIButton& button = *view->Button();
  EXPECT_EQ(button.Object().Name(), "CoalMine");
  button.Click();
  EXPECT_THAT(map.opened, ElementsAre(3));

  // The pointer goes down at 900 and moves 60 to the right, which is far enough to count as a
  // drag. The assertion makes sure of it, because otherwise the tap below would rightly open the
  // mine a second time.
  input.Interaction->OnMove({.Phase = InputPhase::Started, .Position = {900, 500}});
  input.Interaction->OnMove({.Phase = InputPhase::Performed, .Position = {960, 500}});
  ASSERT_TRUE(input.Interaction->IsDragging());
  button.Click();
  // The list still holds just the first tap's entry, so the count shows that nothing was added
  // while dragging.
  EXPECT_EQ(map.opened.size(), 1u) << "a tap while the map is dragged is no tap on the mine";
  EXPECT_THAT(map.layer.problems.Take(), testing::IsEmpty());
}

TEST(MapInput, ANewStationsPinStaysUnseenWhileTheTutorialsFirstStepsArePending) {
  MineOnTheLayer map;
  QuestStationCache stations{map.stock, map.trains, map.definitions};
  map.definitions.Put(SpawnDefinition{.Id = 5, .Name = "Spot"});
  map.definitions.Put(CurrencyDefinition{.Id = 20, .Name = "Coal", .Asset2DKey = {.Asset2DKey = "Icon_Rsc_Coal"}});
  map.definitions.Put(QuestStationDefinition{.Id = 70,
                                             .Name = "Foreman",
                                             .Small2DAssetKey = "Icon_Quests",
                                             .TaskDefinitions = {{.CurrencyDefinitionId = 20, .Amount = 100}}});
  stations.Replace({std::make_shared<QuestStation>(QuestStation{
      .Id = 3, .DefinitionId = 70, .MapId = 1, .CurrentQuestTask = CurrentQuestTask{}, .SpawnInfo = {5}})});
  SceneObject& anchor = map.layer.loop.ActiveScene().CreateObject("Spot");
  map.spawnPoints.RegisterSpawnPoint("Spot", anchor.AddBehaviour<SpawnPointComponent>());
  auto& camera = map.layer.loop.ActiveScene().CreateObject("CameraManager").AddBehaviour<CameraManager>();
  map.validator.IsMiniZoneUnlocked = [](std::string_view) { return true; };
  // The context's function captures this variable by reference, so changing it below moves the
  // tutorial on without building the map again.
  std::int64_t nextStep = 4;
  EnvironmentContext context{.SpawnPoints = &map.spawnPoints,
                             .Validator = &map.validator,
                             .Clock = &map.clock,
                             .NextOnboardingStep = [&nextStep] { return nextStep; }};
  SetUpMapInput({.Canvas = &map.layer.canvas,
                 .Host = &map.layer.loop.ActiveScene().CreateObject("Map"),
                 .Pool = &map.layer.pool,
                 .Pointer = &map.layer.host.Pointer(),
                 .Camera = &camera,
                 .Brain = map.layer.brain.Get()},
                context);
  // Never opened, so its pin marks it as new.
  QuestStationEnvironmentSubSystem subsystem(context, stations, map.definitions,
                                             [](const QuestStation&) { return false; });
  subsystem.LoadAll(1);
  map.layer.Frames();
  const auto seen = [&] {
    // The subsystem is updated before each reading, since the step is asked for during an update.
    // The view is checked for null first, so a pin that has not come counts as unseen.
    subsystem.Update();
    const PinView* view = map.spawnPoints.GetSpawnPoint("Spot").PinController()->View();
    return view != nullptr && view->animationWidget->visibilityGroup->Alpha() > 0;
  };
  EXPECT_FALSE(seen()) << "step 4 of the tutorial is next";
  // Step 4 keeps the pin unseen and step 11 does not, so the limit lies between them. The negative
  // value must not be taken for an early step, although it is smaller than 4.
  nextStep = 11;
  EXPECT_TRUE(seen());
  nextStep = -1;
  EXPECT_TRUE(seen()) << "no step is pending";
  EXPECT_THAT(map.layer.problems.Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
