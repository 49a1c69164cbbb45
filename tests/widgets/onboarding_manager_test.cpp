// The tutorial's presenter over its real layer: a step shows on its hook, points at its target, locks what it lists,
// ends by its first end that comes, and holds every control still while that end is on its way.
#include "widgets/onboarding/onboarding_manager.h"

#include <gmock/gmock.h>

#include "engine/ui/interface_node.h"
#include "support/held_step_answers.h"
#include "support/interface_fixture.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/onboarding/onboarding_button_lift.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;

// Lends an object out as a shared_ptr whose deleter does nothing, for services that ask for shared
// ownership of what the fixture holds as plain members. The object has to outlive each copy of the
// pointer.
template <typename T>
std::shared_ptr<T> Borrowed(T& held) {
  return std::shared_ptr<T>(&held, [](T*) {});
}

// Stands in for the world's controls and keeps each call as one line of text, so a test can check
// the locks, the releases and their order in a single comparison.
class LockedWorld final : public IOnboardingWorldActions {
 public:
  void OnboardingDisableActions(const std::vector<std::string>& keys) override {
    Calls.push_back("lock " + Join(keys));
  }
  void OnboardingEnableActions(const std::vector<std::string>& keys) override { Calls.push_back("free " + Join(keys)); }

  static std::string Join(const std::vector<std::string>& keys) {
    std::string joined;
    for (const auto& key : keys) {
      // A comma goes in once there is text before it, so A and B give "A,B" and an empty list
      // gives an empty string.
      joined += (joined.empty() ? "" : ",") + key;
    }
    return joined;
  }

  std::vector<std::string> Calls;
};

// Sets a manager over a real layer and a real dialog. The dialog's two buttons serve as the
// control a step lists and the one it does not. An end that is sent stays pending on the road
// until Answer completes it, so a test can look at the state in between.
class OnboardingPresenter : public testing::Test {
 protected:
  OnboardingPresenter() {
    // The same number as the GraphId of the steps that Pend and Answer load.
    definition.Id = 1;
    dialog.positiveButton->SetOnboardingKey("Mine_send_button");
    dialog.positiveButton->AddEventTrigger([this] { ++sent; }, &actions);
    dialog.negativeButton->SetOnboardingKey("Settings");
    // This button needs no callback of its own, as the tests watch its lock, its order and its
    // place. It is given the same register as the other one.
    dialog.negativeButton->AddEventTrigger(nullptr, &actions);
  }

  // Adds the step, its node authored as the JSON text says, as the only pending one.
  void Pend(Id id, const std::string& node) {
    // Unknown members are refused, so a misspelt name in a test's JSON fails at once and does not
    // quietly leave a part out of the step.
    auto authored = FromJson<OnboardingStepNodeDefinition>(node, UnknownMembers::Refuse);
    authored.Id = id;
    definition.Data["Onboarding"].insert_or_assign(id, ToJson(authored));
    // A step's own id is its node's id plus 100, so for node 3 the manager's ShownStepId gives 103
    // while the survey's NextStepId gives 3.
    const OnboardingStep step{.Id = 100 + id, .GraphId = 1, .StepId = id, .OnboardingDefinitionId = id};
    plugin.LoadData({{.Type = "Onboarding", .Data = ToJson(step)}}, &definition).Result();
  }

  // The server's answer to the end on its way: the step goes, and the next one comes with the answer.
  void Answer(std::optional<std::pair<Id, std::string>> next = std::nullopt) {
    PluginResponseData answer;
    if (next) {
      OnboardingStepNodeDefinition authored = FromJson<OnboardingStepNodeDefinition>(next->second);
      authored.Id = next->first;
      definition.Data["Onboarding"].insert_or_assign(next->first, ToJson(authored));
      const OnboardingStep step{
          .Id = 100 + next->first, .GraphId = 1, .StepId = next->first, .OnboardingDefinitionId = next->first};
      plugin.LoadData({{.Type = "Onboarding", .Data = ToJson(step)}}, &definition).Result();
    }
    // The answer is completed last, so the next step is already loaded when the manager carries
    // on. An end has to be pending when this is called, as it takes the last one in the list.
    road.Pending.back().SetResult(std::move(answer));
  }

  // A part counts as shown when it and everything above it are active, so hiding a parent is
  // enough to hide it.
  bool Shown(const Group& part) const { return part.Object().ActiveInHierarchy(); }

  // The fixture keeps ownership of all it passes here. The world and the camera come as functions,
  // and the camera's returns null, as the targets in these tests stand on the canvas.
  OnboardingManagerServices Services() {
    return {.Onboarding = Borrowed(onboarding),
            .Actions = Borrowed(actions),
            .Targets = Borrowed(targets),
            .Waits = Borrowed(waits),
            .BackButtons = &ui.backButtons,
            .World = [this] { return &world; },
            .Camera = [] { return nullptr; }};
  }

  // The order of these members matters. The plugin is built on the road, the onboarding on the
  // plugin, and the manager takes the earlier ones through Services. It is therefore declared
  // after them, which also means it is destroyed before them.
  Testing::Interface ui;
  ActionRegister actions;
  OnboardingTargets targets;
  OnboardingActionRegister waits;
  LockedWorld world;
  EpisodeDefinition definition;
  Testing::HeldStepAnswers road;
  OnboardingClientGraphPlugin plugin{road};
  OnboardingApi onboarding{plugin};
  ConfirmationDialog& dialog = ui.loop.Instantiate("ConfirmationDialog", &ui.canvas).Require<ConfirmationDialog>();
  OnboardingLayerView& layer = ui.loop.Instantiate("OnboardingLayer", &ui.canvas).Require<OnboardingLayerView>();
  OnboardingManager manager{layer, Services()};
  SceneObject& mapView = ui.canvas.CreateChild("MapView");
  // The hook's key is the OnboardingKey of the steps below. A step shows while a registered hook
  // with its key is switched on.
  OnboardingStepComponent& hook = mapView.AddBehaviour<OnboardingStepComponent>("MainView");
  int sent = 0;
};

// The send button is the pointer's target, the control left free and the step's end all at once.
// Settings is named nowhere, so it has to be locked.
constexpr const char* PointAtSend = R"({"OnboardingKey": "MainView",
    "OnboardingPointerDefinitions": [{"TargetKey": "Mine_send_button"}],
    "OnboardingTextWindowDefinitions": [{"TextKey": "onboarding/Send"}],
    "OnboardingLockedControlsDefinitions": [{"Layer": "World", "EnabledKeys": ["Mine_send_button"]}],
    "OnboardingButtonActionDefinitions": [{"OnboardingButtonKey": "Mine_send_button"}]})";

TEST_F(OnboardingPresenter, AStepPointsLocksAndEndsOnceByItsButtonWhileEverythingWaitsForTheAnswer) {
  Pend(3, PointAtSend);
  manager.RegisterHook(hook);
  ui.Frames();
  ASSERT_TRUE(Shown(*layer.pointer));
  EXPECT_EQ(glm::vec2(layer.pointer->Object().WorldPosition()),
            glm::vec2(dialog.positiveButton->Object().WorldPosition()));
  EXPECT_TRUE(Shown(*layer.textWindow));
  EXPECT_EQ(layer.message->Text(), "onboarding/Send") << "without texts the window shows the key";
  EXPECT_FALSE(dialog.positiveButton->IsLocked());
  EXPECT_TRUE(dialog.negativeButton->IsLocked()) << "a control the step does not list";
  // The shipped button stands above the items beside it while the step lets it through, and only then.
  const auto order = [](const UIButton& button) {
    // Reads the stacking order from the item itself, so the checks cover what the interface is
    // given and not just what the listener says of its state.
    return dynamic_cast<const InterfaceNode&>(button.Object().Node()).Number("z");
  };
  const auto* lift = dynamic_cast<const OnboardingButtonLift*>(dialog.positiveButton->activationListener.Get());
  ASSERT_NE(lift, nullptr) << "the game's button carries the onboarding's listener";
  EXPECT_TRUE(lift->IsLifted());
  EXPECT_EQ(order(*dialog.positiveButton), OnboardingButtonLift::LiftedOrder);
  EXPECT_EQ(order(*dialog.negativeButton), 0);
  EXPECT_THAT(world.Calls, ElementsAre("lock Mine_send_button"));
  // An ASSERT, because the next line reads through the optional and must not be reached when it is
  // empty.
  ASSERT_TRUE(manager.Survey().ShownPointer);
  EXPECT_EQ(manager.Survey().ShownPointer->Target, "Mine_send_button");
  EXPECT_EQ(manager.Survey().NextStepId, 3);

  dialog.positiveButton->Click();
  // The button's own action has run by the time Click returns. The end it sends is looked for
  // after the frames that follow.
  EXPECT_EQ(sent, 1) << "the press does what the button does as well";
  ui.Frames();
  EXPECT_THAT(road.Sent, ElementsAre("Mine_send_button"));
  EXPECT_TRUE(dialog.positiveButton->IsLocked()) << "all locks while the end is on its way";
  EXPECT_FALSE(lift->IsLifted()) << "the lock that takes it drops it back";
  EXPECT_EQ(order(*dialog.positiveButton), 0);
  EXPECT_FALSE(Shown(*layer.pointer));
  // The road still holds the first end, so this press falls into the wait for its answer.
  dialog.positiveButton->Click();
  ui.Frames();
  EXPECT_EQ(road.Sent.size(), 1U) << "a second press sends nothing";

  Answer(
      {{4, R"({"OnboardingKey": "MainView", "OnboardingTimerDefinitions": [{"TimerKey": "Timer", "Seconds": 1}]})"}});
  ui.Frames();
  EXPECT_FALSE(dialog.positiveButton->IsLocked());
  EXPECT_FALSE(dialog.negativeButton->IsLocked()) << "the next step locks nothing";
  // One lock and one release in all: the wait for the answer locked the buttons but did not lock
  // the world a second time.
  EXPECT_THAT(world.Calls, ElementsAre("lock Mine_send_button", "free Mine_send_button"));
  EXPECT_EQ(manager.ShownStepId(), 104);
}

TEST_F(OnboardingPresenter, APointerAimsAtTheButtonOfItsKeyBeforeATargetFiledUnderIt) {
  // As a pin does: its target stands elsewhere than its button, under the same key.
  SceneObject& tip = dialog.Object();
  // If both stood in one place, the checks below could not tell which of them the pointer chose.
  ASSERT_NE(tip.WorldPosition(), dialog.negativeButton->Object().WorldPosition());
  auto& target = tip.AddBehaviour<OnboardingTargetComponent>();
  // The register is set before the key, as giving the key is what files the target there, which
  // the check below confirms.
  target.Targets = targets;
  target.SetOnboardingTarget("Settings");
  ASSERT_EQ(targets.Find("Settings"), &target);
  Pend(3, R"({"OnboardingKey": "MainView", "OnboardingPointerDefinitions": [{"TargetKey": "Settings"}],
      "OnboardingButtonActionDefinitions": [{"OnboardingButtonKey": "Settings"}]})");
  manager.RegisterHook(hook);
  ui.Frames();
  ASSERT_TRUE(Shown(*layer.pointer));
  EXPECT_EQ(layer.pointer->Object().WorldPosition(), dialog.negativeButton->Object().WorldPosition());

  // Without a button of the key, the target is what the hand finds.
  dialog.negativeButton->SetOnboardingKey({});
  // The step is already on show, so the pointer has to look for its target again while the step
  // runs and not just when it starts.
  ui.Frames();
  ASSERT_TRUE(Shown(*layer.pointer));
  EXPECT_EQ(layer.pointer->Object().WorldPosition(), tip.WorldPosition());
}

TEST_F(OnboardingPresenter, AWaitWhoseMarkStandsEndsAtOnceAndATimerWhenItRunsOut) {
  Pend(
      5,
      R"({"OnboardingKey": "MainView", "OnboardingWaitForActionDefinitions": [{"OnboardingKey": "CoalMine_collect"}]})");
  // The mark is filed before the hook is registered, so the action is already complete when the
  // step first shows. The step has to find the mark standing and cannot rely on being told of it
  // later.
  SceneObject& mine = ui.canvas.CreateChild("Mine");
  auto& mark = mine.AddBehaviour<OnboardingWaitForActionCompletedComponent>();
  mark.Register = waits;
  mark.SetOnboardingKey("CoalMine_collect");
  manager.RegisterHook(hook);
  ui.Frames();
  EXPECT_THAT(road.Sent, ElementsAre("CoalMine_collect"));

  Answer(
      {{6, R"({"OnboardingKey": "MainView", "OnboardingTimerDefinitions": [{"TimerKey": "Timer", "Seconds": 2}]})"}});
  ui.Frames(60);
  EXPECT_EQ(road.Sent.size(), 1U) << "one second of two";
  // With the 60 frames before, this makes 130, about 2.17 seconds at 60 frames a second. That is
  // past the timer's two seconds with a few frames to spare.
  ui.Frames(70);
  EXPECT_THAT(road.Sent, ElementsAre("CoalMine_collect", "Timer"));
}

TEST_F(OnboardingPresenter, AStepWaitsHiddenWhileItsHookIsOffAndShowsFromItsStartAgain) {
  Pend(3, PointAtSend);
  ui.Frames();
  // Zero means that no step is on show, even though one is pending.
  EXPECT_EQ(manager.ShownStepId(), 0) << "no hook of the step's key";
  manager.RegisterHook(hook);
  ui.Frames();
  EXPECT_EQ(manager.ShownStepId(), 103);
  EXPECT_TRUE(ui.backButtons.IsBlocked()) << "under a pointer the back key does nothing";

  hook.SetEnabled(false);
  ui.Frames();
  EXPECT_EQ(manager.ShownStepId(), 0);
  EXPECT_FALSE(Shown(*layer.pointer));
  EXPECT_FALSE(dialog.negativeButton->IsLocked()) << "play goes on while the step waits";
  EXPECT_FALSE(ui.backButtons.IsBlocked());
  EXPECT_THAT(world.Calls, ElementsAre("lock Mine_send_button", "free Mine_send_button"));
  hook.SetEnabled(true);
  manager.RegisterHook(hook);
  ui.Frames();
  EXPECT_TRUE(Shown(*layer.pointer));
  // Hiding a step is not an end of it, so nothing has gone to the server although the step was
  // shown twice.
  EXPECT_TRUE(road.Sent.empty());
}

TEST_F(OnboardingPresenter, SkipOnTheMapsWindowAsksTheHookAndTheTextWindowsButtonEndsItsStep) {
  Pend(1, R"({"OnboardingKey": "MainView", "OnboardingTextWindowDefinitions": [{"TextKey": "onboarding/Welcome"}],
      "OnboardingButtonActionDefinitions": [{"OnboardingButtonKey": "OnboardingContinue"}]})");
  manager.RegisterHook(hook);
  int skips = 0;
  const auto skipped = hook.OpenSkipOnboardingEvent.Subscribe([&] { ++skips; });
  ui.Frames();
  ASSERT_TRUE(layer.skipButton->Object().ActiveInHierarchy());
  ASSERT_TRUE(layer.continueButton->Object().ActiveInHierarchy());
  // Skip does no more here than raise the hook's event. The step stays as it was, so its Continue
  // button can still end it below.
  layer.skipButton->Click();
  EXPECT_EQ(skips, 1);
  // The test does not give this button its key, so OnboardingContinue has to come with the layer.
  UIButton::Of(*layer.continueButton).Click();
  ui.Frames();
  EXPECT_THAT(road.Sent, ElementsAre("OnboardingContinue"));
  layer.skipButton->Click();
  EXPECT_EQ(skips, 1) << "the window went with the end on its way";
}

// The game makes the tutorial's layer once its start has come to rest: a step due before then waits for it, and the
// layer given later shows it and takes its buttons as the one made first does.
TEST_F(OnboardingPresenter, AManagerWithoutItsLayerShowsItsStepOnceTheLayerIsGiven) {
  OnboardingLayerView& later = ui.loop.Instantiate("OnboardingLayer", &ui.canvas).Require<OnboardingLayerView>();
  // This manager shares its services with the fixture's own one. If both ran, either could show
  // the step and send its end, and the checks would not tell them apart.
  OnboardingManager waiting{Services()};
  // Only the manager under test runs its step.
  layer.OnUpdate = nullptr;
  Pend(1, R"({"OnboardingKey": "MainView", "OnboardingTextWindowDefinitions": [{"TextKey": "onboarding/Welcome"}],
      "OnboardingButtonActionDefinitions": [{"OnboardingButtonKey": "OnboardingContinue"}]})");
  waiting.RegisterHook(hook);
  ui.Frames();
  EXPECT_FALSE(waiting.HasLayer());
  EXPECT_EQ(waiting.ShownStepId(), 0) << "no step shows without the layer";
  waiting.Attach(later);
  ASSERT_TRUE(waiting.HasLayer());
  ui.Frames();
  ASSERT_TRUE(Shown(*later.textWindow));
  EXPECT_EQ(later.message->Text(), "onboarding/Welcome");
  EXPECT_NE(waiting.ShownStepId(), 0);
  UIButton::Of(*later.continueButton).Click();
  ui.Frames();
  EXPECT_THAT(road.Sent, ElementsAre("OnboardingContinue")) << "the later layer's button ends the step";
}

TEST_F(OnboardingPresenter, APromptApartFromTheStepsWaitsWhileAStepShowsAndComesBackAfterIt) {
  manager.RegisterHook(hook);
  // A prompt uses the same text window and the same Continue button as a step, so the two have to
  // take turns and a press has to count for the one on show.
  manager.ShowPrompt({.TextKey = "onboarding/Shards1"});
  ui.Frames();
  ASSERT_TRUE(Shown(*layer.textWindow));
  EXPECT_EQ(layer.message->Text(), "onboarding/Shards1");

  Pend(1, R"({"OnboardingKey": "MainView", "OnboardingTextWindowDefinitions": [{"TextKey": "onboarding/Welcome"}],
      "OnboardingButtonActionDefinitions": [{"OnboardingButtonKey": "OnboardingContinue"}]})");
  ui.Frames();
  ASSERT_TRUE(Shown(*layer.textWindow));
  EXPECT_EQ(layer.message->Text(), "onboarding/Welcome");
  UIButton::Of(*layer.continueButton).Click();
  ui.Frames();
  EXPECT_THAT(road.Sent, ElementsAre("OnboardingContinue"));
  EXPECT_TRUE(manager.IsPrompting()) << "the step's Continue is the step's alone";

  // No next step comes with this answer, so the window is free again and the prompt can return to
  // it.
  Answer();
  ui.Frames(3);
  ASSERT_TRUE(Shown(*layer.textWindow));
  EXPECT_EQ(layer.message->Text(), "onboarding/Shards1");
  UIButton::Of(*layer.continueButton).Click();
  ui.Frames();
  EXPECT_FALSE(manager.IsPrompting());
  EXPECT_FALSE(Shown(*layer.textWindow));
  EXPECT_EQ(road.Sent.size(), 1U) << "the prompt's Continue ends no step";
}

// Where an item stands on the canvas.
CanvasRect Box(const SceneObject& object) {
  // The object's position is taken as the middle of its box. An object whose node is not an
  // interface item gets a box of no size at that point.
  const auto* item = dynamic_cast<const InterfaceNode*>(&object.Node());
  return CanvasRect::Around(glm::vec2(object.WorldPosition()), item != nullptr ? item->Size() : glm::vec2(0));
}

// Both comparisons on each axis are strict, so boxes that merely touch do not overlap: one that
// ends at 604 and one that starts at 604 stand apart.
bool Overlap(const CanvasRect& one, const CanvasRect& other) {
  return one.Min.x < other.Max.x && other.Min.x < one.Max.x && one.Min.y < other.Max.y && other.Min.y < one.Max.y;
}

// A refusal's toast from a dialog that has just closed is still up when the narrator's window comes up under it at the
// top of the screen: the toast moves clear of the narrator's words, and one shown while the window stands drops in
// clear of it too.
TEST_F(OnboardingPresenter, AToastStandsClearOfTheNarratorsWindowAtTheTop) {
  ui.toasts.ShowToast("No video is available right now. Try again later.", ToastType::Warning);
  ui.Frames(20);
  const ToastMessage* toast = ui.toasts.ActiveToast();
  ASSERT_NE(toast, nullptr);
  Pend(1, R"({"OnboardingKey": "MainView", "OnboardingTextWindowDefinitions": [{"TextKey": "onboarding/Welcome"}],
      "OnboardingButtonActionDefinitions": [{"OnboardingButtonKey": "OnboardingContinue"}]})");
  manager.RegisterHook(hook);
  ui.Frames(30);
  ASSERT_TRUE(Shown(*layer.textWindow));
  const CanvasRect window = Box(layer.textWindow->Object());
  // The toast and the window compete for room at the top alone, so the test would prove nothing
  // with the window in the bottom band.
  ASSERT_GT(window.Max.y, 900) << "the window stands in the top band";
  // Still the toast from before the window came, so it is this one that moved aside and not a
  // later one that was placed clear from the start.
  ASSERT_EQ(ui.toasts.ActiveToast(), toast);
  EXPECT_FALSE(Overlap(Box(toast->text->Object()), window));

  ui.toasts.ShowToast("Finish the step first", ToastType::Warning);
  ui.Frames(20);
  ASSERT_NE(ui.toasts.ActiveToast(), nullptr);
  EXPECT_FALSE(Overlap(Box(ui.toasts.ActiveToast()->text->Object()), window));
}

// Where the narrator's window goes on a 1080-high canvas, its top band from 700 to 950 and its bottom one from 24 to
// 274, beside what the step keeps in sight: the pointer's target first, then the screen's marks.
TEST(NarratorPlace, TheWindowTakesAWholeBandItCanElseTheWiderRoomBesideWhatStaysInSight) {
  const auto rect = [](float left, float bottom, float right, float top) {
    return CanvasRect{.Min = {left, bottom}, .Max = {right, top}};
  };
  // A destination's card at the top left and its tray of trains along the bottom.
  const CanvasRect card = rect(24, 300, 604, 1056);
  const CanvasRect tray = rect(0, 0, 1920, 420);
  struct Case {
    const char* name;
    float width;
    std::vector<CanvasRect> keepClear;
    NarratorPlace expected;
  };
  // In the cases with the card and the tray, the card crosses the top band and the tray the bottom
  // one, so neither band is free over its whole width. The room beside the card starts 24 past its
  // right edge, at 604 + 24 = 628. That leaves 1920 - 628 = 1292, or 1440 - 628 = 812 on the
  // narrower canvas.
  const std::vector<Case> cases{
      {"nothing to keep clear", 1920, {}, {.AtTop = true, .SpanLeft = 0, .SpanWidth = 1920}},
      {"a pin in the top band", 1920, {rect(900, 760, 1000, 860)}, {.AtTop = false, .SpanLeft = 0, .SpanWidth = 1920}},
      {"a pin low on the map", 1920, {rect(900, 100, 1000, 200)}, {.AtTop = true, .SpanLeft = 0, .SpanWidth = 1920}},
      {"a train's send button, the card and the tray",
       1920,
       {rect(40, 40, 400, 120), card, tray},
       {.AtTop = true, .SpanLeft = 628, .SpanWidth = 1292}},
      {"the same at 4:3",
       1440,
       {rect(40, 40, 400, 120), card, tray},
       {.AtTop = true, .SpanLeft = 628, .SpanWidth = 812}},
      {"no room beside a wide card: the half the target leaves free",
       1440,
       {rect(40, 40, 400, 120), rect(24, 300, 1000, 1056), tray},
       {.AtTop = true, .SpanLeft = 0, .SpanWidth = 1440}},
      {"no room, the target high",
       1440,
       {rect(600, 800, 800, 900), rect(0, 0, 1440, 400), rect(24, 500, 1000, 1056)},
       {.AtTop = false, .SpanLeft = 0, .SpanWidth = 1440}},
  };
  // A card that reaches to 1000 leaves 1440 - 1024 = 416 beside it, which counts as no room. The
  // window then takes the full width in the band that the first rectangle leaves free: the top one
  // for a target between 40 and 120, the bottom one for a target between 800 and 900.
  for (const Case& shown : cases) {
    // The 250 is the window's height, which is also the height of both bands: 950 - 700 and 274 -
    // 24.
    const NarratorPlace place = PlaceNarrator({shown.width, 1080}, 250, shown.keepClear);
    EXPECT_EQ(place.AtTop, shown.expected.AtTop) << shown.name;
    EXPECT_FLOAT_EQ(place.SpanLeft, shown.expected.SpanLeft) << shown.name;
    EXPECT_FLOAT_EQ(place.SpanWidth, shown.expected.SpanWidth) << shown.name;
  }
}

// Which way a hand that no step turns comes at a button at (960, 540) of a 1920 by 1080 canvas: from above unless that
// hides a text beside the button, and never off the canvas.
TEST(HandTurn, TheHandComesFromTheFirstSideThatStaysOnTheCanvasAndHidesLeastOfWhatIsRead) {
  const auto rect = [](float left, float bottom, float right, float top) {
    return CanvasRect{.Min = {left, bottom}, .Max = {right, top}};
  };
  const glm::vec2 button{960, 540};
  // An amount right above the button, a line of text right below it, a label to its left.
  const CanvasRect above = rect(900, 600, 1020, 650);
  const CanvasRect below = rect(700, 440, 1220, 480);
  const CanvasRect left = rect(760, 520, 880, 560);
  struct Case {
    const char* name;
    glm::vec2 target;
    std::vector<CanvasRect> texts;
    float expected;
  };
  // The turn tells the side the hand comes from: 0 is above, 180 below, 90 the left and 270 the
  // right. The first four cases show that the sides are tried in that order, as each added text
  // moves the hand on to the next one. At a height of 1000 only 80 units are left above the
  // button, so the hand comes from below even with nothing to read.
  const std::vector<Case> cases{
      {"nothing to read", button, {}, 0},
      {"an amount above", button, {above}, 180},
      {"texts above and below", button, {above, below}, 90},
      {"texts above, below and to the left", button, {above, below, left}, 270},
      {"a button at the top edge", {960, 1000}, {}, 180},
      {"texts on every side: the least hidden",
       button,
       {above, rect(700, 480, 900, 600), rect(1020, 480, 1300, 600), rect(900, 440, 1020, 470)},
       180},
      {"the top left corner: of the two sides left, the one that hides less",
       {100, 1000},
       {rect(80, 800, 120, 900), rect(180, 980, 260, 1020)},
       270},
  };
  // With texts on every side, the one below is the smallest, 30 high against 50 for the one above,
  // so 180 is expected.
  for (const Case& shown : cases) {
    const float turn = TurnHand({1920, 1080}, shown.target, shown.texts);
    EXPECT_FLOAT_EQ(turn, shown.expected) << shown.name;
    // The box is worked out from the turn that was chosen, so each case also checks that the hand
    // stays on the canvas, including the corner where two sides are ruled out.
    const CanvasRect arrow = HandArrow(shown.target, turn);
    EXPECT_TRUE(arrow.Min.x >= 0 && arrow.Min.y >= 0 && arrow.Max.x <= 1920 && arrow.Max.y <= 1080) << shown.name;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
