/*
 * Runs a frame loop by hand with chosen frame lengths and checks the life cycle of behaviours, the
 * tree of scene objects, waits on game and real time, and loading scenes. Recorder behaviours
 * write their calls into the fixture's journal, and tests compare and empty it step by step, so
 * the order of calls is tested as well as their number. Waits are tasks that the loop completes
 * during its frames, or cancels when their behaviour or the loop itself ends. Several calls act at
 * once, such as adding a behaviour or deactivating an object, while destroying waits for the frame
 * or for an explicit call.
 */
#include <thread>

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr auto Frame = TimeSpan::FromMilliseconds(20);

// Writes each call of its life cycle to a shared journal.
class Recorder : public Behaviour {
 public:
  // Keeps a reference to the journal, which therefore has to outlive the recorder.
  Recorder(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}

  int Updates = 0;

 protected:
  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void Update() override {
    ++Updates;
    Write("Update");
  }
  void LateUpdate() override { Write("LateUpdate"); }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }
  void OnPause(bool paused) override { Write(paused ? "OnPause" : "OnResume"); }
  void OnQuit() override { Write("OnQuit"); }

 private:
  void Write(const std::string& step) { journal.push_back(name + "." + step); }

  std::vector<std::string>& journal;
  std::string name;
};

// Fails in each update with a known message, to be found again in the error report.
class Thrower : public Behaviour {
 protected:
  void Update() override { throw std::runtime_error("broken wheel"); }
};

struct SceneTest : testing::Test {
  // The journal outlives the loop, whose end the recorders write down too.
  std::vector<std::string> journal;
  FrameLoop loop;

  // Hands over the journal and leaves it empty, so an expectation covers only what happened since
  // the last take.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(SceneTest, RunsTheLifeCycleInOrder) {
  auto& object = loop.ActiveScene().CreateObject("Card");
  auto& recorder = object.AddBehaviour<Recorder>(journal, "a");
  // Both calls come from inside AddBehaviour; Start waits for the first frame.
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));

  loop.RunFrame(Frame);
  loop.RunFrame(Frame);
  EXPECT_THAT(Take(), ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));

  recorder.SetEnabled(false);
  loop.RunFrame(Frame);
  recorder.SetEnabled(true);
  // The frame in between adds nothing, as a disabled behaviour gets no updates.
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable", "a.OnEnable"));

  object.Destroy();
  // Destroying is put off: the object is still alive here and gets one more full frame before
  // OnDisable and OnDestroy. Start does not come again after the behaviour was enabled anew.
  EXPECT_TRUE(Ref<SceneObject>(object));
  const Ref<Recorder> held(recorder);
  loop.RunFrame(Frame);
  EXPECT_THAT(Take(), ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
  // The reference notices the death by itself: it tests false, and using it throws instead of
  // reaching freed memory.
  EXPECT_FALSE(held);
  EXPECT_THROW(*held, DeadReference);
}

TEST_F(SceneTest, AnInactiveParentHoldsBackAwakeUntilItIsActivated) {
  auto& parent = loop.ActiveScene().CreateObject("Panel");
  parent.SetActive(false);
  auto& child = parent.CreateChild("Button");
  auto& recorder = child.AddBehaviour<Recorder>(journal, "b");
  loop.RunFrame(Frame);
  EXPECT_THAT(Take(), ElementsAre());
  // The recorder and its own object are switched on; the inactive parent alone holds them back.
  EXPECT_FALSE(recorder.IsActiveAndEnabled());

  parent.SetActive(true);
  loop.RunFrame(Frame);
  EXPECT_THAT(Take(), ElementsAre("b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"));

  parent.SetActive(false);
  // OnDisable comes at once, without a frame. The child's own flag stays set, so it comes back
  // when the parent does.
  EXPECT_THAT(Take(), ElementsAre("b.OnDisable"));
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(SceneTest, AThrowingBehaviourIsReportedAndTheFrameGoesOn) {
  Testing::ReportedErrors errors;
  auto& object = loop.ActiveScene().CreateObject("Train");
  // Added before the recorder, so it throws first in the frame; the recorder's two updates show
  // that the rest still ran.
  object.AddBehaviour<Thrower>();
  auto& recorder = object.AddBehaviour<Recorder>(journal, "c");
  loop.RunFrame(Frame);
  loop.RunFrame(Frame);
  EXPECT_EQ(recorder.Updates, 2);
  const auto reported = errors.Take();
  // One report for each frame: a behaviour that throws is not switched off and is called again in
  // the next frame.
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_THAT(reported[0], HasSubstr("Train Thrower.Update"));
  EXPECT_THAT(reported[0], HasSubstr("broken wheel"));
}

TEST_F(SceneTest, DestroyingAParentDisablesTheWholeTreeBeforeDestroyingIt) {
  auto& parent = loop.ActiveScene().CreateObject("Card");
  parent.AddBehaviour<Recorder>(journal, "parent");
  parent.CreateChild("Label").AddBehaviour<Recorder>(journal, "child");
  // Drops the entries for waking up, so that only the destruction is compared.
  Take();
  parent.Destroy();
  // Carries out the destruction without running a frame, so no updates get into the journal.
  loop.DestroyPending();
  EXPECT_THAT(Take(), ElementsAre("parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"));
  EXPECT_TRUE(loop.ActiveScene().Roots().empty());
}

// A base and a derived type, to show that a search for the base finds both.
class Marker : public Behaviour {};
class SpecialMarker : public Marker {};

TEST_F(SceneTest, FindsBehavioursByTypeAmongChildrenAndAcrossScenes) {
  auto& root = loop.ActiveScene().CreateObject("Root");
  auto& hidden = root.CreateChild("Hidden");
  hidden.SetActive(false);
  auto& inner = hidden.CreateChild("Inner").AddBehaviour<SpecialMarker>();
  auto& shown = root.CreateChild("Shown").AddBehaviour<Marker>();

  EXPECT_EQ(root.FindInChildren<Marker>(), &shown);
  // Goes depth first in child order: with inactive objects included, the one under Hidden comes
  // before Shown.
  EXPECT_EQ(root.FindInChildren<Marker>(Inactive::Include), &inner);
  EXPECT_THAT(root.FindAllInChildren<Marker>(Inactive::Include), ElementsAre(&inner, &shown));
  // The search upwards begins with the object itself.
  EXPECT_EQ(inner.Object().FindInParents<Marker>(), &inner);
  // Finding by name includes inactive objects unless told otherwise, while finding by type in
  // children skips them by default.
  EXPECT_EQ(root.FindDescendant("Inner"), &inner.Object());
  EXPECT_EQ(root.FindDescendant("Inner", Inactive::Skip), nullptr);
  // Looks on the object alone: there is such a behaviour further down, but it does not count.
  EXPECT_THROW(root.Require<SpecialMarker>(), std::logic_error);

  auto& other = loop.CreateScene("Depot");
  auto& far = other.CreateObject("Turntable").AddBehaviour<SpecialMarker>();
  // Inner is of this type too but sits under an inactive object, so the search goes on to the
  // second scene.
  EXPECT_EQ(loop.Find<SpecialMarker>(), &far);
  EXPECT_THAT(loop.FindAll<Marker>(Inactive::Include), ElementsAre(&inner, &shown, &far));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacementAndSiblingOrderIsChildOrder) {
  auto& scene = loop.ActiveScene();
  auto& left = scene.CreateObject("Left");
  left.SetLocalPosition({10, 0, 0});
  left.SetLocalScale({2, 2, 2});
  auto& right = scene.CreateObject("Right");
  right.SetLocalPosition({-5, 3, 0});
  right.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));

  auto& item = left.CreateChild("Item");
  item.SetLocalPosition({1, 1, 0});
  // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
  EXPECT_NEAR(glm::distance(item.WorldPosition(), glm::vec3(12, 2, 0)), 0, 1e-4);

  item.SetParent(&right);
  EXPECT_NEAR(glm::distance(item.WorldPosition(), glm::vec3(12, 2, 0)), 0, 1e-4);
  // By default the world placement is kept. The new parent has scale 1, so the factor 2 that came
  // from the old one moves into the item's own scale.
  EXPECT_NEAR(item.LocalScale().x, 2, 1e-4);
  auto& kept = right.CreateChild("Kept");
  kept.SetLocalPosition({1, 0, 0});
  kept.SetParent(&left, Placement::KeepLocal);
  EXPECT_EQ(kept.LocalPosition(), glm::vec3(1, 0, 0));
  // Kept is a child of Left by now, so this would close a circle in the tree.
  EXPECT_THROW(left.SetParent(&kept), std::logic_error);

  auto& a = left.CreateChild("A");
  auto& b = left.CreateChild("B");
  // Item has moved away, so Left holds Kept at 0, A at 1 and B at 2.
  EXPECT_EQ(a.SiblingIndex(), 1u);
  b.SetAsFirstSibling();
  EXPECT_EQ(left.Children()[0].get(), &b);
  EXPECT_EQ(left.Children()[1].get(), &kept);
  // An index past the end is cut down to the last place.
  a.SetSiblingIndex(99);
  EXPECT_EQ(left.Children().back().get(), &a);
}

TEST_F(SceneTest, WaitsResumeOnLaterFramesAndDelaysFollowTheirClock) {
  std::vector<std::string> order;
  const auto note = [&](Task<> task, std::string name) { task.WhenDone([&order, name] { order.push_back(name); }); };
  note(loop.NextFrame(), "next");
  note(loop.EndOfFrame(), "end");
  note(loop.Delay(TimeSpan::FromMilliseconds(50)), "scaled");
  note(loop.Delay(TimeSpan::FromMilliseconds(50), TimeKind::Real), "real");
  // Set after the waits were asked for: a wait on game time follows the scale of the frames that
  // pass, not the one at its start.
  loop.SetTimeScale(0.5f);

  loop.RunFrame(Frame);
  EXPECT_THAT(order, ElementsAre("next", "end"));
  loop.RunFrame(Frame);
  loop.RunFrame(Frame);
  // Three frames are 60 milliseconds of real time, enough for the wait of 50, but only 30 of game
  // time.
  EXPECT_THAT(order, ElementsAre("next", "end", "real"));
  EXPECT_NEAR(loop.Time().Time, 0.03, 1e-6);
  EXPECT_FLOAT_EQ(loop.Time().DeltaTime, 0.01f);
  loop.RunFrame(Frame);
  EXPECT_EQ(order.size(), 3u);
  loop.RunFrame(Frame);
  loop.RunFrame(Frame);
  // Game time gains 10 milliseconds a frame and lands right on 50 in the fifth, where rounding
  // could decide either way; after the sixth the wait is surely over.
  EXPECT_THAT(order, ElementsAre("next", "end", "real", "scaled"));
  EXPECT_EQ(loop.Time().FrameCount, 6u);

  // A stall counts as a third of a second of game time, but in full as real time.
  loop.SetTimeScale(1);
  loop.RunFrame(TimeSpan::FromSeconds(10));
  EXPECT_FLOAT_EQ(loop.Time().DeltaTime, FrameLoop::MaximumDeltaTime);
  EXPECT_FLOAT_EQ(loop.Time().UnscaledDeltaTime, 10);
}

TEST_F(SceneTest, TellsHowLongTheFirstWaitOnRealTimeHasLeft) {
  EXPECT_FALSE(loop.RealWaitLeft().has_value());
  auto scaled = loop.Delay(TimeSpan::FromMilliseconds(10));
  EXPECT_FALSE(loop.RealWaitLeft().has_value()) << "game time is not the window's to keep";
  loop.SetTimeScale(0.5f);
  auto later = loop.Delay(TimeSpan::FromMilliseconds(80), TimeKind::Real);
  auto sooner = loop.Delay(TimeSpan::FromMilliseconds(50), TimeKind::Real);
  ASSERT_TRUE(loop.RealWaitLeft().has_value());
  // The shortest wait on real time is told, whatever the order of asking, and half speed does not
  // stretch it.
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 50, 1e-6);
  loop.RunFrame(TimeSpan::FromMilliseconds(30));
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 20, 1e-3);
  loop.RunFrame(TimeSpan::FromMilliseconds(25));
  EXPECT_TRUE(sooner.IsDone());
  // 55 milliseconds have passed: the wait of 50 is over, and 80 - 55 = 25 are left of the other.
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 25, 1e-3);
  loop.RunFrame(TimeSpan::FromMilliseconds(30));
  EXPECT_TRUE(later.IsDone());
  EXPECT_FALSE(loop.RealWaitLeft().has_value());
}

TEST_F(SceneTest, APacedWaitOnGameTimeIsToldAsAWaitOnRealTimeIsAndAtTheTimeScale) {
  auto paced = loop.PacedDelay(TimeSpan::FromMilliseconds(40));
  ASSERT_TRUE(loop.RealWaitLeft().has_value());
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 40, 1e-3);
  // At half speed the same game time takes twice the real time.
  loop.SetTimeScale(0.5f);
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 80, 1e-3);
  auto real = loop.Delay(TimeSpan::FromMilliseconds(50), TimeKind::Real);
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 50, 1e-3) << "the first to end is told";
  // While game time stands, only the wait on real time has an end.
  loop.SetTimeScale(0);
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 50, 1e-3);
  loop.SetTimeScale(1);
  loop.RunFrame(TimeSpan::FromMilliseconds(25));
  // The paced wait has 40 - 25 = 15 left and the real one 50 - 25 = 25; the smaller is told.
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 15, 1e-3);
  loop.RunFrame(TimeSpan::FromMilliseconds(15));
  EXPECT_TRUE(paced.IsDone()) << "over in the frame that it was told to end at";
  // The paced wait no longer counts, so what is left is 50 - 25 - 15 = 10 of the real one.
  EXPECT_NEAR(loop.RealWaitLeft()->TotalMilliseconds(), 10, 1e-3);
  loop.RunFrame(TimeSpan::FromMilliseconds(11));
  EXPECT_TRUE(real.IsDone());
  EXPECT_FALSE(loop.RealWaitLeft().has_value());
}

TEST_F(SceneTest, WaitUntilTestsOnceAFrame) {
  int tests = 0;
  bool ready = false;
  auto waiting = loop.WaitUntil([&] {
    ++tests;
    return ready;
  });
  loop.RunFrame(Frame);
  EXPECT_FALSE(waiting.IsDone());
  ready = true;
  loop.RunFrame(Frame);
  EXPECT_TRUE(waiting.IsDone());
  // Once when it is asked for and once in each of the two frames.
  EXPECT_EQ(tests, 3);
}

class Waiter : public Behaviour {
 public:
  Task<> WaitTwoFrames() {
    // Writes to the behaviour after its waits, so the coroutine must never be resumed once the
    // behaviour is gone.
    co_await Loop().NextFrame();
    co_await Loop().NextFrame();
    Finished = true;
  }
  bool Finished = false;
};

TEST_F(SceneTest, ABehavioursWaitsEndWithIt) {
  auto& object = loop.ActiveScene().CreateObject("Waiting");
  auto& waiter = object.AddBehaviour<Waiter>();
  auto task = waiter.WaitTwoFrames();
  loop.RunFrame(Frame);
  // The first wait is over after one frame, so this strikes in the middle of the second.
  object.Destroy();
  loop.DestroyPending();
  EXPECT_TRUE(task.IsDone());
  EXPECT_THROW(task.Result(), TaskCancelled);
  // Nothing of the cancelled wait may be left in the loop for this frame to resume.
  loop.RunFrame(Frame);
}

// Asks for another wait each time its wait is cancelled, as a retry does.
Task<> WaitAgainWhenCancelled(FrameLoop* loop, int* cancellations) {
  // Three attempts at most. A dying loop cancels each new wait as well, so an endless retry would
  // never come to an end.
  for (int attempt = 0; attempt < 3; ++attempt) {
    try {
      co_await loop->Delay(TimeSpan::FromSeconds(1), TimeKind::Real);
      co_return;
    } catch (const TaskCancelled&) {
      ++*cancellations;
    }
  }
}

TEST(FrameLoopEnd, CancelsItsWaitsAndThoseAskedForWhileItDies) {
  int cancellations = 0;
  // Declared outside the loop's scope, so the tasks can still be looked at after it has died.
  std::vector<Task<>> waiting;
  Task<> endOfFrame;
  {
    FrameLoop loop;
    // Eight waits fill the list, so that one more asked for while it is dropped would move it.
    for (int index = 0; index < 8; ++index) {
      waiting.push_back(WaitAgainWhenCancelled(&loop, &cancellations));
    }
    endOfFrame = loop.EndOfFrame();
  }
  // Eight waits with three attempts each: the waits asked for during the destruction are cancelled
  // too, not left hanging.
  EXPECT_EQ(cancellations, 24);
  for (const auto& task : waiting) {
    EXPECT_TRUE(task.IsDone());
  }
  EXPECT_THROW(endOfFrame.Result(), TaskCancelled);
}

// Its waits are resumed by its own thread's frames: one asked for on another thread is reported, and one asked for on
// its own is not.
TEST(FrameLoopWaits, AskedOnAnotherThreadAreReported) {
  FrameLoop loop;
  Testing::ReportedErrors errors;
  Task<> elsewhere;
  // Joined at once, so the task is assigned and the report made before either is looked at.
  std::thread([&] { elsewhere = loop.Delay(TimeSpan::FromMilliseconds(10), TimeKind::Real); }).join();
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("on another thread than its own")));
  const Task<> here = loop.NextFrame();
  EXPECT_THAT(errors.Take(), testing::IsEmpty());
  loop.RunFrame(Frame);
  EXPECT_TRUE(here.IsDone());
}

// Makes each prefab an object named after its key, with a recorder on it.
class FakePrefabs : public IPrefabSource {
 public:
  explicit FakePrefabs(std::vector<std::string>& journal) : journal(journal) {}

  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override {
    // A key that always fails, for the test of a load that goes wrong.
    if (key == "Missing") {
      throw PrefabError("No prefab \"Missing\"");
    }
    auto& object = parent ? parent->CreateChild(std::string(key)) : scene.CreateObject(std::string(key));
    object.AddBehaviour<Recorder>(journal, std::string(key));
    return object;
  }

 private:
  std::vector<std::string>& journal;
};

TEST_F(SceneTest, LoadedScenesHaveStartedAndSingleLoadsKeepOnlyWhatSurvives) {
  FakePrefabs prefabs(journal);
  loop.SetPrefabSource(&prefabs);
  auto& manager = loop.ActiveScene().CreateObject("Manager");
  // Moves the object to the persistent scene, which single loads leave alone.
  loop.DontDestroyOnLoad(manager);

  auto first = loop.LoadScene("Map", LoadMode::Single);
  ASSERT_TRUE(first.IsDone());
  // The scene's name is the key of its prefab. Start has run before the load is done, without a
  // frame from the test.
  EXPECT_THAT(Take(), ElementsAre("Map.Awake", "Map.OnEnable", "Map.Start"));
  EXPECT_EQ(&loop.ActiveScene(), first.Result());

  auto depot = loop.LoadScene("Depot", LoadMode::Additive);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(&loop.ActiveScene(), first.Result());
  Take();
  auto second = loop.LoadScene("Continent", LoadMode::Single);
  // A single load ends all the other loaded scenes, additive ones included, before the new one
  // wakes up.
  EXPECT_THAT(Take(), ElementsAre("Map.OnDisable", "Map.OnDestroy", "Depot.OnDisable", "Depot.OnDestroy",
                                  "Continent.Awake", "Continent.OnEnable", "Continent.Start"));
  EXPECT_EQ(loop.FindScene("Map"), nullptr);
  EXPECT_EQ(loop.PersistentScene().Root("Manager"), &manager);

  auto missing = loop.LoadScene("Missing");
  // The failure is kept in the task and thrown only when its result is asked for; no half-made
  // scene stays behind.
  EXPECT_THROW(missing.Result(), PrefabError);
  EXPECT_EQ(loop.FindScene("Missing"), nullptr);
}

TEST_F(SceneTest, PauseAndQuitReachEveryLiveBehaviour) {
  loop.ActiveScene().CreateObject("A").AddBehaviour<Recorder>(journal, "a");
  auto& off = loop.ActiveScene().CreateObject("B");
  off.AddBehaviour<Recorder>(journal, "b");
  // B has woken up already but is inactive from here on, so it hears of neither pause nor quit.
  off.SetActive(false);
  Take();
  int quitting = 0;
  auto subscription = loop.Quitting.Subscribe([&] { ++quitting; });
  loop.SetPaused(true);
  loop.SetPaused(true);
  loop.SetPaused(false);
  loop.Quit();
  loop.Quit();
  // Only changes are told: the second SetPaused(true) and the second Quit do nothing.
  EXPECT_THAT(Take(), ElementsAre("a.OnPause", "a.OnResume", "a.OnQuit"));
  EXPECT_EQ(quitting, 1);
}

}  // namespace
}  // namespace Tavrin
