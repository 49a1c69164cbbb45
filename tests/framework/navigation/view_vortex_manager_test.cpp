// Navigation without a window: screens and windows that write down each step of their lives, on a frame loop driven
// by the test.
#include "framework/navigation/view_vortex_manager.h"

#include <functional>
#include <map>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto Frame = TimeSpan::FromMilliseconds(20);

// Every step of every displayable, and every message the navigation reports.
struct Journal {
  // Entries have the form "MainState.Out": the displayable's name, a dot and the step.
  std::vector<std::string> Steps;
  std::vector<std::string> Messages;
  // Runs at every hook of every displayable, with the displayable and the step's name.
  std::function<Task<>(class TestDisplayable&, std::string)> Hook;
  // Off by default, since ticks come with time and would otherwise turn up between the steps the
  // tests compare.
  bool Ticks = false;

  // Leaves the list empty, so each call returns what happened since the one before.
  std::vector<std::string> Take() { return std::exchange(Steps, {}); }
};

// Reached through a global because the manager makes the displayables itself and hands them
// nothing but itself. The fixture sets it for the length of one test; writing a step while it is
// null would crash.
Journal* journal = nullptr;

class TestView : public GameView {};

// Ends its own transitions at once, so any waiting in a test comes from the displayable's steps or
// from protected work.
class TestController : public ViewController<TestView> {
 public:
  // Filled in by the displayable's setup. The view key is built from it, so it has to be set
  // before a view is asked for.
  std::string Owner;

  void OnBackButton() override { journal->Steps.push_back(Owner + ".Back"); }

 protected:
  std::string OnGetViewKey() const override { return Owner + "View"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

class TestDisplayable : public Displayable {
 public:
  explicit TestDisplayable(ViewVortexManager& manager) : Displayable(manager, std::make_unique<TestController>()) {}

  std::any Data() const { return CurrentTransition() ? CurrentTransition()->Data() : std::any(); }
  // Gives "-" when there is no transition or its data is not a string, which keeps "no text" apart
  // from an empty text, such as that of a deep link piece without an argument.
  std::string Text() const {
    const auto* text = CurrentTransition() ? std::any_cast<std::string>(&CurrentTransition()->Data()) : nullptr;
    return text ? *text : "-";
  }

  using Displayable::ShowDisplayable;
  void RequestUrl(std::string url) { ShowDisplayableUrl(std::move(url)); }
  void RequestBack() { SwitchToPreviousCheckpoint(); }
  // Opens the protected call to the tests, so that they can give a screen work that must end
  // before it leaves.
  Task<> Protect(Task<> task) { return ProtectedTask(std::move(task)); }

  // Returns the text itself as the data, so Text() shows what the link carried; a piece without an
  // argument yields an empty string, not missing data.
  std::any ParseDeeplinkData(std::string text) override {
    Write("Parse(" + text + ")");
    return text;
  }
  void OnTimerTick() override {
    Displayable::OnTimerTick();
    // A tick is written only when the test asked for it and the displayable is idle, so ticks
    // during a transition leave no trace.
    if (journal->Ticks && State() == DisplayableState::Idle) {
      Write("Tick");
    }
  }

 protected:
  Task<> OnSetup() override {
    // The cast holds because the constructor above always makes a TestController.
    static_cast<TestController&>(Controller()).Owner = Name();
    return Step("Setup");
  }
  // The listener makes it visible when a displayable is connected to the bus: one that has lost
  // its focus writes no "Heard".
  void OnEventRegister(EventBuilder& events) override { events.AddListener(*this, &TestDisplayable::OnGoBack); }
  void OnGoBack(const GoBackEvent& /*event*/) { Write("Heard"); }
  Task<> OnForwardTransition(TransitionInfoPtr /*info*/) override { return Step("Forward"); }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { return Step("In"); }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { return Step("Out"); }
  Task<> OnFocusLost(TransitionInfoPtr /*info*/) override { return Step("FocusLost"); }
  Task<> OnFocusGained(TransitionInfoPtr /*info*/) override { return Step("FocusGained"); }
  Task<> OnPostTransitionIn() override { return Step("Post"); }

 private:
  void Write(const std::string& step) { journal->Steps.push_back(Name() + "." + step); }

  // Takes the name by value, because the coroutine may still be waiting in the hook after the
  // caller's temporary string is gone.
  Task<> Step(std::string step) {
    Write(step);
    if (journal->Hook) {
      // The transition awaits this task, so a hook can hold a step open with a gate, make it fail
      // by throwing, or start another request from inside it.
      co_await journal->Hook(*this, step);
    }
  }
};

// The test's screens as their requests name them: each opens with nothing or a text.
constexpr Screen<Plain, std::string> MineWithText{"MineState"};
constexpr Screen<Plain, std::string> ShopWithText{"ShopState"};
constexpr Screen<Plain> RewardScreen{"RewardState"};
// Names the window whose registration is refused in the first test, so a request for it must find
// nothing.
constexpr Screen<Plain> StartWindow{"StartWindow"};

// These types add nothing but a name: registration takes the name of the class, and the Screen
// constants above spell the same name as text. Renaming a class means changing its constants and
// the expected steps with it.
class MainState : public TestDisplayable {
  using TestDisplayable::TestDisplayable;
};
class MineState : public TestDisplayable {
  using TestDisplayable::TestDisplayable;
};
class ShopState : public TestDisplayable {
  using TestDisplayable::TestDisplayable;
};
class RewardState : public TestDisplayable {
  using TestDisplayable::TestDisplayable;
};
class InfoWindow : public TestDisplayable {
  using TestDisplayable::TestDisplayable;
};
class SettingsWindow : public TestDisplayable {
  using TestDisplayable::TestDisplayable;
};

// Makes an empty object with a view for every key.
class ViewPrefabs : public IPrefabSource {
 public:
  // A key has no meaning here beyond the object's name, so a missing prefab can't be simulated
  // with this source.
  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override {
    auto& made = parent ? parent->CreateChild(std::string(key)) : scene.CreateObject(std::string(key));
    made.AddBehaviour<TestView>();
    return made;
  }
};

// Sets up a whole navigation with three kinds of entry: a screen that starts the history, ordinary
// screens and windows, and a reward screen left out of the history. Tests make a request, run
// frames and compare the journal.
struct NavigationTest : testing::Test {
  NavigationTest() {
    journal = &record;
    // Keeps warnings and worse only, so that tests can compare the messages as a complete list
    // without the informational ones.
    previousSink = SetReportSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) {
        record.Messages.emplace_back(text);
      }
    });
    // The source has to be in place before the first screen is shown, since showing one spawns its
    // view.
    loop.SetPrefabSource(&prefabs);
    manager.Initialize();
    manager.RegisterDisplayable<MainState>({.CheckpointOptions = {.IsFirstCheckpoint = true}});
    manager.RegisterDisplayable<MineState>();
    manager.RegisterDisplayable<ShopState>();
    manager.RegisterDisplayable<RewardState>({.CheckpointOptions = {.IgnoreCheckpoint = true}});
    manager.RegisterDisplayable<InfoWindow>({.DisplayableType = DisplayableType::Window});
    manager.RegisterDisplayable<SettingsWindow>({.DisplayableType = DisplayableType::Window});
  }

  ~NavigationTest() override {
    // The sink captures this fixture, so the earlier one must be back before the members are
    // destroyed.
    SetReportSink(std::move(previousSink));
    journal = nullptr;
  }

  // Three frames are enough for a transition that nothing holds up; a test that finds the manager
  // still transitioning afterwards has held it on purpose.
  void Run(int frames = 3) {
    for (int index = 0; index < frames; ++index) {
      loop.RunFrame(Frame);
    }
  }

  template <typename T>
  void Show() {
    manager.ShowDisplayable<T>();
    Run();
  }
  // Lets a test write the screen and its data in braces, as in Show({MineWithText,
  // std::string("mine 7")}).
  void Show(ScreenOpening opening) {
    manager.ShowDisplayable(std::move(opening));
    Run();
  }

  void Back() {
    manager.ReturnToLastCheckpoint();
    Run();
  }

  std::string Displayed() const {
    auto* shown = manager.DisplayedDisplayable();
    return shown ? shown->Name() : "none";
  }

  // Needs something on display, as the pointer is not checked. The cast holds because every type
  // registered here derives from TestDisplayable.
  TestDisplayable& Top() const { return static_cast<TestDisplayable&>(*manager.DisplayedDisplayable()); }

  std::vector<std::string> Messages() { return std::exchange(record.Messages, {}); }

  // The order of the members matters: each is built from those above it, and the manager, which
  // uses most of them, goes first. The record stands at the top so that it outlives all that
  // writes to it.
  Journal record;
  ReportSink previousSink;
  FrameLoop loop;
  ViewPrefabs prefabs;
  Pooling::PoolManager pool{loop, loop.ActiveScene().CreateObject("Pool")};
  // Screens and windows get separate parents, so a test can count the views of screens alone.
  ViewProvider screens{pool, loop.ActiveScene().CreateObject("Screens")};
  ViewProvider windows{pool, loop.ActiveScene().CreateObject("Windows")};
  BackButtonManager backButtons;
  DispatcherThreading mainThread;
  ViewVortexManager manager{loop, mainThread, &screens, &windows, &backButtons};
};

TEST_F(NavigationTest, RegistersEachNameOnceAndNoWindowAsFirstCheckpoint) {
  // The name is taken, although the type of displayable differs; the first registration stays in
  // force, as the request further down shows.
  manager.RegisterDisplayable<MainState>({.DisplayableType = DisplayableType::Window});
  // A definition carries its own name, so this one makes an InfoWindow under the name StartWindow.
  // It is refused as a whole: the request below finds nothing registered.
  manager.RegisterDisplayable(DisplayableDefinition{
      .Name = "StartWindow",
      .Options = {.DisplayableType = DisplayableType::Window, .CheckpointOptions = {.IsFirstCheckpoint = true}},
      .Make = [](ViewVortexManager& navigation) { return std::make_unique<InfoWindow>(navigation); }});
  EXPECT_THAT(Messages(), ElementsAre("FSM Displayable MainState is already registered",
                                      "FSM Displayable StartWindow of type window cannot be first checkpoint"));

  Show<MainState>();
  EXPECT_EQ(Displayed(), "MainState");
  manager.ShowDisplayable(StartWindow);
  Run();
  EXPECT_THAT(Messages(), ElementsAre("FSM Displayable StartWindow is not registered"));
  // A request for an unknown name must not leave the manager transitioning, or later requests
  // would be refused.
  EXPECT_EQ(manager.State(), ViewVortexState::Idle);
}

TEST_F(NavigationTest, ReplacesAScreenAndGoesBackToItsCheckpoint) {
  Show<MainState>();
  record.Take();

  Show({MineWithText, std::string("mine 7")});
  // The new screen's forward step comes before the old one leaves, which gives it the chance to
  // pass the request on while the old screen is still there.
  EXPECT_THAT(record.Take(),
              ElementsAre("MineState.Setup", "MineState.Forward", "MainState.Out", "MineState.In", "MineState.Post"));
  EXPECT_EQ(Top().Text(), "mine 7");
  // The screen on display is not counted: with the mine shown, only the main screen is in the
  // history.
  EXPECT_EQ(manager.Screens().CheckpointCount(), 1u);

  // The reward screen is never a checkpoint: back from the shop skips it.
  Show<RewardState>();
  Show<ShopState>();
  record.Take();
  Back();
  // There is no second setup: the mine screen was set up on its first visit, and going back starts
  // at the forward step.
  EXPECT_THAT(record.Take(), ElementsAre("MineState.Forward", "ShopState.Out", "MineState.In", "MineState.Post"));
  EXPECT_EQ(Top().Text(), "mine 7");

  // Back with data replaces what the checkpoint holds.
  Back();
  EXPECT_EQ(Displayed(), "MainState");
  Show<MineState>();
  // The data belongs to the main screen being returned to. It stays with that checkpoint when the
  // mine opens over it, so the plain return after that reads it again.
  manager.ReturnToLastCheckpoint(std::string("from the mine"));
  Run();
  Show<MineState>();
  Back();
  EXPECT_EQ(Top().Text(), "from the mine");

  // The main screen is the bottom of the history.
  Back();
  // Back from the main screen is answered with a message and leaves both the display and the state
  // as they were.
  EXPECT_THAT(Messages(), ElementsAre("No checkpoints in the stack!"));
  EXPECT_EQ(Displayed(), "MainState");
  EXPECT_EQ(manager.State(), ViewVortexState::Idle);
}

TEST_F(NavigationTest, ReusesAViewOfTheSameTypeActiveAndOnTop) {
  Show<MainState>();
  auto* first = Top().Controller().SpawnedView();
  // The next screen's view is made before the main screen gives its own back, so the one after reuses it.
  Show<MineState>();
  Show<ShopState>();
  auto* third = Top().Controller().SpawnedView();
  // Main and mine each needed a view, since both existed during their transition. By the time the
  // shop opens, the main screen's view is free again.
  EXPECT_EQ(first, third);
  EXPECT_TRUE(third->Object().ActiveSelf());
  // The reused view must be moved to the end of its siblings; left at its old place it would come
  // before the mine's view.
  EXPECT_EQ(&screens.Parent().Children().back()->Require<TestView>(), third);
  // Three screens were shown with two views: the shop's and the one the mine gave back.
  EXPECT_EQ(screens.Parent().Children().size(), 2u);
  manager.Clear();
  Run();
  EXPECT_TRUE(screens.Parent().Children().empty());
}

TEST_F(NavigationTest, OpensWindowsOverAScreenAndClosesThemOneByOne) {
  Show<MainState>();
  record.Take();

  Show<InfoWindow>();
  // A window takes the screen's focus instead of sending it out, so there is no MainState.Out and
  // the screen stays in place below.
  EXPECT_THAT(record.Take(), ElementsAre("InfoWindow.Setup", "InfoWindow.Forward", "MainState.FocusLost",
                                         "InfoWindow.In", "InfoWindow.Post"));
  // The window's listeners hear the bus; the screen's went with its focus.
  manager.Events().FireEvent(GoBackEvent{});
  EXPECT_THAT(record.Take(), ElementsAre("InfoWindow.Heard"));
  // The back key goes to the window, registered last.
  backButtons.OnBackKey();
  EXPECT_THAT(record.Take(), ElementsAre("InfoWindow.Back"));

  Show<SettingsWindow>();
  // The second window takes the first one's place: one is displayed at a time, and the first comes
  // back when the second closes.
  EXPECT_THAT(manager.Windows().CurrentlyDisplayedWindows(), testing::SizeIs(1));
  EXPECT_EQ(Displayed(), "SettingsWindow");
  record.Take();

  Back();
  EXPECT_THAT(record.Take(),
              ElementsAre("InfoWindow.Forward", "SettingsWindow.Out", "InfoWindow.In", "InfoWindow.Post"));
  Back();
  // The screen never went out, so it gets FocusGained where a returning screen would get In. It
  // still has its forward and post steps.
  EXPECT_THAT(record.Take(),
              ElementsAre("MainState.Forward", "InfoWindow.Out", "MainState.FocusGained", "MainState.Post"));
  manager.Events().FireEvent(GoBackEvent{});
  EXPECT_THAT(record.Take(), ElementsAre("MainState.Heard"));
  // Only the screen's handler is left; a window that kept its own after closing would go on taking
  // the back key.
  EXPECT_EQ(backButtons.HandlerCount(), 1u);
}

TEST_F(NavigationTest, BringsBackTheWindowsThatWereOpenOverACheckpoint) {
  Show<MainState>();
  Show<InfoWindow>();
  Show<MineState>();
  // Opening another screen closes the window, but the main screen's checkpoint remembers it.
  EXPECT_FALSE(manager.Windows().HasDisplayedWindow());
  record.Take();

  Back();
  // The screen comes in first and at once loses its focus to the window. It gets no post step,
  // because the transition ends with the window on top.
  EXPECT_THAT(record.Take(), ElementsAre("InfoWindow.Forward", "MineState.Out", "MainState.In", "MainState.FocusLost",
                                         "InfoWindow.In", "InfoWindow.Post"));
  EXPECT_EQ(Displayed(), "InfoWindow");

  // Closed once it was brought back, the window does not come back when the screen is left and returned to again.
  Back();
  EXPECT_EQ(Displayed(), "MainState");
  Show<MineState>();
  Back();
  EXPECT_EQ(Displayed(), "MainState");
  EXPECT_FALSE(manager.Windows().HasDisplayedWindow());
}

// The mine's screen as the other screens name it, opened with the number of its mine.
struct MineOpened {
  int Mine = 0;
};
// Has the same name as MineWithText but other data; the type of the data is checked when the
// opening is compiled, the name when it is requested.
constexpr Screen<MineOpened> MineScreen{"MineState"};
constexpr Screen<Plain> ShopScreen{"ShopState"};
// A screen that opens with data of several kinds, each read as its own.
constexpr Screen<Plain, MineOpened, std::string> RewardWithData{"RewardState"};

// True when the call compiles. A refused call thus becomes a value that static_assert can test,
// where writing the call itself would stop the build.
template <typename TScreen, typename... Data>
concept Opens =
    requires(TestDisplayable& from, TScreen screen, Data... data) { from.ShowDisplayable(screen, data...); };
static_assert(Opens<Screen<MineOpened>, MineOpened>);
static_assert(Opens<Screen<Plain>>);
static_assert(!Opens<Screen<MineOpened>, std::string>, "a screen opened with data of another type");
static_assert(!Opens<Screen<MineOpened>>, "a screen that takes data opened without");
static_assert(!Opens<Screen<Plain>, MineOpened>, "a screen that takes none opened with some");
static_assert(Opens<Screen<Plain, MineOpened, std::string>, std::string>);
// Plain among the kinds is what allows opening without data; a screen that names only MineOpened
// can't be opened that way.
static_assert(Opens<Screen<Plain, MineOpened, std::string>>);
static_assert(!Opens<Screen<Plain, MineOpened, std::string>, int>, "a kind that the screen does not name");
// The same idea for reading: asking for a kind that the screen doesn't list has to fail when
// compiled, not return null when run.
template <typename Data, typename TScreen>
concept Reads = requires(const TransitionInfo& info, TScreen screen) { info.Opened<Data>(screen); };
static_assert(Reads<std::string, Screen<Plain, MineOpened, std::string>>);
static_assert(!Reads<int, Screen<Plain, MineOpened, std::string>>, "a kind that the screen does not name is not read");

TEST_F(NavigationTest, HandsAScreenTheDataOfItsTypeAndReadsAsItsName) {
  Show<MainState>();
  Top().ShowDisplayable(MineScreen, MineOpened{.Mine = 7});
  Run();
  ASSERT_EQ(Displayed(), MineScreen);
  const MineOpened* opened = Top().CurrentTransition()->Opened(MineScreen);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Mine, 7);
  // The name matches but the kind of data doesn't, and the answer is null, so a reader has to
  // check the pointer before using it.
  EXPECT_EQ(Top().CurrentTransition()->Opened(Screen<std::string>{"MineState"}), nullptr) << "data of another type";

  Top().ShowDisplayable(ShopScreen);
  Run();
  EXPECT_EQ(Displayed(), "ShopState");
  // Opening with nothing leaves the data empty rather than holding a Plain value.
  EXPECT_FALSE(Top().Data().has_value());

  // A screen of several kinds of data reads the kind it was opened with, and nothing as any other.
  Top().ShowDisplayable(RewardWithData, MineOpened{.Mine = 3});
  Run();
  ASSERT_EQ(Displayed(), "RewardState");
  ASSERT_NE(Top().CurrentTransition()->Opened<MineOpened>(RewardWithData), nullptr);
  EXPECT_EQ(Top().CurrentTransition()->Opened<MineOpened>(RewardWithData)->Mine, 3);
  // This compiles, since the screen lists a string among its kinds, but it was opened with a
  // MineOpened, so there is no string to read.
  EXPECT_EQ(Top().CurrentTransition()->Opened<std::string>(RewardWithData), nullptr);
  // An opening handed on keeps its screen and its data.
  const ScreenOpening handedOn(MineScreen, MineOpened{.Mine = 9});
  Top().ShowDisplayable(handedOn);
  Run();
  ASSERT_EQ(Displayed(), "MineState");
  EXPECT_EQ(Top().CurrentTransition()->Opened(MineScreen)->Mine, 9);
}

TEST_F(NavigationTest, OpensDeepLinksWithTheEarlierPiecesInTheHistory) {
  // Pieces are split at "/", and what follows "=" is handed to that piece's parser: "MineState=42"
  // parses "42".
  manager.ShowDisplayableUrl("MainState/MineState=42/ShopState");
  Run();
  // All three pieces are parsed and set up, but only the last goes through a transition; the
  // others merely enter the history.
  EXPECT_THAT(record.Take(), ElementsAre("MainState.Parse()", "MainState.Setup", "MineState.Parse(42)",
                                         "MineState.Setup", "ShopState.Parse()", "ShopState.Setup", "ShopState.Forward",
                                         "ShopState.In", "ShopState.Post"));
  // An empty string, not "-": a piece without an argument still carries the parsed empty text.
  EXPECT_EQ(Top().Text(), "");
  Back();
  EXPECT_EQ(Displayed(), "MineState");
  // The parsed data was kept with the checkpoint, though the mine screen had not been shown
  // before.
  EXPECT_EQ(Top().Text(), "42");
  Back();
  EXPECT_EQ(Displayed(), "MainState");
}

TEST_F(NavigationTest, RefusesABrokenDeepLinkWhole) {
  // A slash at the end, like an empty link, gives a piece with an empty name, hence the two spaces
  // in the message.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MainState/", "The type  does not exist"},
      {"", "The type  does not exist"},
      {"MainState/MineState=1=2", "One state can have only one argument! MineState"},
      {"MainState/CastleState", "The type CastleState does not exist"},
  };
  for (const auto& [url, message] : cases) {
    manager.ShowDisplayableUrl(url);
    Run();
    EXPECT_THAT(Messages(), ElementsAre(message)) << url;
    // Three of the links start with a valid MainState, yet not even its parser has run: the whole
    // link is checked before anything is done with it.
    EXPECT_THAT(record.Take(), IsEmpty()) << url;
  }
}

TEST_F(NavigationTest, HoldsTheBackKeyWhileAWindowLeavesUnderANewScreen) {
  Show<MainState>();
  Show<InfoWindow>();
  TaskSource<> gate;
  record.Hook = [&](TestDisplayable& displayable, std::string step) -> Task<> {
    // Holds only the window's leaving step; all others go straight through.
    if (displayable.Name() == "InfoWindow" && step == "Out") {
      co_await gate.GetTask();
    }
  };
  manager.ShowDisplayable<MineState>();
  Run();
  // The mine screen is in, but the window it replaces has not finished leaving.
  EXPECT_EQ(Displayed(), "MineState");
  EXPECT_EQ(manager.State(), ViewVortexState::Transitioning);
  EXPECT_TRUE(backButtons.IsBlocked());
  gate.SetResult();
  Run();
  EXPECT_FALSE(backButtons.IsBlocked());
  EXPECT_EQ(manager.State(), ViewVortexState::Idle);
  EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(NavigationTest, DropsARequestWhileTransitioningAndQueuesOneFromInside) {
  Show<MainState>();
  // While the mine screen waits in its transition, requests are refused, and a back key press is lost.
  TaskSource<> gate;
  record.Hook = [&](TestDisplayable& displayable, std::string step) -> Task<> {
    // Stops the mine screen in the middle of coming in, when it is already acknowledged but its
    // transition hasn't ended.
    if (displayable.Name() == "MineState" && step == "In") {
      co_await gate.GetTask();
    }
  };
  manager.ShowDisplayable<MineState>();
  Run();
  EXPECT_EQ(manager.State(), ViewVortexState::Transitioning);
  // These go to the manager directly and are refused, one message each. Nothing is kept of them,
  // so the shop that opens later comes from the screen's own request.
  manager.ShowDisplayable<ShopState>();
  manager.ShowDisplayableUrl("ShopState");
  manager.ReturnToLastCheckpoint();
  EXPECT_THAT(Messages(), ElementsAre("ViewVortexManager is not idle", "ViewVortexManager is not idle",
                                      "ViewVortexManager is not idle"));
  EXPECT_TRUE(backButtons.IsBlocked());

  // From inside its transition the screen's requests wait; only the last one runs, in place of its post step.
  auto& mine = static_cast<TestDisplayable&>(*manager.Screens().AcknowledgedScreen()->Binding.Instance);
  // Asked through the displayable, so the request is queued instead of refused; the next line
  // replaces it, and the reward screen is never even set up.
  mine.ShowDisplayable(RewardScreen);
  mine.ShowDisplayable(ShopWithText);
  record.Take();
  gate.SetResult();
  Run();
  // MineState.Post is missing: with a request waiting, the mine goes straight on to leaving.
  EXPECT_THAT(record.Take(),
              ElementsAre("ShopState.Setup", "ShopState.Forward", "MineState.Out", "ShopState.In", "ShopState.Post"));
  EXPECT_EQ(Displayed(), "ShopState");
  EXPECT_FALSE(backButtons.IsBlocked());
}

TEST_F(NavigationTest, SkipsADisplayableThatForwards) {
  Show<MainState>();
  record.Hook = [](TestDisplayable& displayable, std::string step) -> Task<> {
    if (displayable.Name() == "MineState" && step == "Forward") {
      // Asked during the forward step, before the main screen has left, so the mine can be passed
      // over without ever coming in.
      displayable.ShowDisplayable(ShopWithText, std::string("forwarded"));
    }
    // Nothing in this lambda awaits, so the co_return is what makes it a coroutine that returns a
    // task.
    co_return;
  };
  record.Take();
  Show<MineState>();
  // The mine has neither an In nor an Out, and the main screen leaves once, directly for the shop.
  EXPECT_THAT(record.Take(), ElementsAre("MineState.Setup", "MineState.Forward", "ShopState.Setup", "ShopState.Forward",
                                         "MainState.Out", "ShopState.In", "ShopState.Post"));
  EXPECT_EQ(Top().Text(), "forwarded");
  // The source is the screen that forwarded, not the main screen the player actually left.
  EXPECT_EQ(Top().CurrentTransition()->SourceState, "MineState");
}

TEST_F(NavigationTest, RecoversFromAThrowingScreen) {
  Show<MainState>();
  record.Hook = [](TestDisplayable& displayable, std::string step) -> Task<> {
    if (displayable.Name() == "MineState" && step == "In") {
      throw std::runtime_error("the mine's card is broken");
    }
    co_return;
  };
  Show<MineState>();
  // Looks for the text inside any one message, so other reports of the same failure don't break
  // the test.
  EXPECT_THAT(Messages(), Contains(testing::HasSubstr("the mine's card is broken")));
  // Neither the state nor the back key's blocker stay behind.
  EXPECT_EQ(manager.State(), ViewVortexState::Idle);
  EXPECT_FALSE(backButtons.IsBlocked());
  // The hook has to go before the next request, so that the recovery is tried without a failing
  // step.
  record.Hook = nullptr;
  Show<ShopState>();
  EXPECT_EQ(Displayed(), "ShopState");
  EXPECT_EQ(manager.State(), ViewVortexState::Idle);
}

TEST_F(NavigationTest, KeepsTheStateOfATransitionStartedFromAPostStep) {
  Show<MainState>();
  TaskSource<> gate;
  // Two stages: the mine's post step asks for the shop, and the shop then waits while coming in,
  // so the end of the first transition falls inside the second.
  record.Hook = [&](TestDisplayable& displayable, std::string step) -> Task<> {
    if (displayable.Name() == "MineState" && step == "Post") {
      displayable.ShowDisplayable(ShopWithText);
    }
    if (displayable.Name() == "ShopState" && step == "In") {
      co_await gate.GetTask();
    }
  };
  Show<MineState>();
  // The mine screen's post step has ended; the shop's transition, still running, keeps the manager busy.
  EXPECT_EQ(manager.State(), ViewVortexState::Transitioning);
  gate.SetResult();
  Run();
  EXPECT_EQ(manager.State(), ViewVortexState::Idle);
  EXPECT_EQ(Displayed(), "ShopState");
}

TEST_F(NavigationTest, TicksTheTopWindowAndWhatAsksToBeTickedUnderIt) {
  record.Ticks = true;
  Show<MainState>();
  // Throws away the steps of opening and any tick in those three frames.
  record.Take();
  Run(5);
  // Five frames of 20 ms make 100 ms, which brings one tick; the ten frames below make 200 ms and
  // bring two.
  EXPECT_THAT(record.Take(), ElementsAre("MainState.Tick"));

  Show<InfoWindow>();
  record.Take();
  Run(10);
  // The main screen beneath writes none of its own.
  EXPECT_THAT(record.Take(), ElementsAre("InfoWindow.Tick", "InfoWindow.Tick"));

  // Frozen time stops the tick.
  loop.SetTimeScale(0);
  Run(10);
  EXPECT_THAT(record.Take(), IsEmpty());
}

TEST_F(NavigationTest, WaitsForProtectedWorkBeforeTheViewGoes) {
  Show<MainState>();
  TaskSource<> work;
  // Nobody awaits the protected task here; the screen itself keeps track of it and stays busy
  // until it ends.
  Detach(Top().Protect(work.GetTask()));
  EXPECT_TRUE(Top().IsBusy());
  // Fetched now, because the main screen gives its view back when it leaves.
  auto* view = Top().Controller().SpawnedView();
  Show<MineState>();
  EXPECT_EQ(manager.State(), ViewVortexState::Transitioning);
  // Unheld, the transition would be over after these frames and the view given back. It is still
  // active because the work may be using it.
  EXPECT_TRUE(view->Object().ActiveSelf());
  work.SetResult();
  Run();
  EXPECT_EQ(Displayed(), "MineState");
  EXPECT_EQ(manager.State(), ViewVortexState::Idle);
}

TEST_F(NavigationTest, ReturnsToTheFirstCheckpoint) {
  Show<MainState>();
  Show<MineState>();
  Show<ShopState>();
  manager.ReturnToFirstCheckpoint();
  Run();
  EXPECT_EQ(Displayed(), "MainState");
  EXPECT_EQ(manager.State(), ViewVortexState::Idle);
  // The main and mine checkpoints are both gone, and the main screen, now on display, doesn't
  // count as one.
  EXPECT_EQ(manager.Screens().CheckpointCount(), 0u);
}

TEST(DisplayableQueue, KeepsOnlyTheLatestRequest) {
  FrameLoop loop;
  DispatcherThreading mainThread;
  // Works without providers or a back button manager, because nothing is registered and no view is
  // ever made.
  ViewVortexManager manager{loop, mainThread, nullptr, nullptr, nullptr};
  auto& queue = manager.Queue();
  EXPECT_FALSE(queue.CheckAndShowDisplayable());
  queue.QueueDisplayable(MineWithText);
  // Takes the place of the screen request before it, although it is a request of another sort.
  queue.QueueReturnToLastCheckpoint({});
  EXPECT_FALSE(queue.IsEmpty());
  // True means that a request was taken out and run. One call empties the queue, which shows that
  // the first request was not kept behind the second.
  EXPECT_TRUE(queue.CheckAndShowDisplayable());
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(TransitionInfo, AnswersDataOfAnotherTypeWithNothing) {
  TransitionInfo info("MainState", "MineState", 7);
  // The type of the data comes from the argument: 7 is an int and can be read only as one.
  EXPECT_EQ(*info.Opened(Screen<int>{"MineState"}), 7);
  EXPECT_EQ(info.Opened(Screen<std::string>{"MineState"}), nullptr);
  info.SetToken("reward");
  EXPECT_TRUE(info.Contains("reward"));
  EXPECT_FALSE(info.Contains("shop"));
}

}  // namespace
}  // namespace Tavrin
