/*
 * Checks an animator, which steps through states on triggers, conditions and run-out times, and a
 * timeline, which moves bound tracks and fires markers. Both live on objects in a frame loop, and
 * the tests advance them by frames of a fixed length, so that expected times can be worked out by
 * hand. The animator tests share one controller with two independent layers, written as JSON; the
 * timeline test brings its own definition. Wrong names are expected as reported errors when a made
 * object is asked for them, and as exceptions when an animator is made from a faulty definition.
 */
#include "engine/animation/animator.h"

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "engine/animation/timeline.h"
#include "engine/scene/frame_loop.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A state of 0.2 seconds moves by a quarter in each frame and one of 0.1 seconds by a half; the
// normalized times below follow from this.
constexpr auto Frame = TimeSpan::FromMilliseconds(50);

// The card of a destination screen: shown and hidden on triggers, locked by a bool, upgraded by a number.
constexpr auto CardAnimator = R"({
  "Parameters": [
    {"Name": "Show"}, {"Name": "Hide"}, {"Name": "ShowTrains"},
    {"Name": "Locked", "Kind": "Bool"}, {"Name": "Level", "Kind": "Int"}
  ],
  "Layers": [
    {"Name": "Card", "Entry": "Hidden",
     "States": [
       {"Name": "Hidden", "Tag": "hidden"},
       {"Name": "Show", "Tag": "show", "Duration": 0.2, "Next": "Shown"},
       {"Name": "Shown", "Tag": "ShowStatic", "Duration": 1, "Loop": true},
       {"Name": "Locked", "Tag": "ShowStatic"},
       {"Name": "Hide", "Tag": "hide", "Duration": 0.2, "Next": "Hidden"}
     ],
     "Transitions": [
       {"From": "Hidden", "To": "Locked", "Trigger": "Show", "Conditions": [{"Parameter": "Locked"}]},
       {"From": "Hidden", "To": "Show", "Trigger": "Show"},
       {"To": "Hide", "Trigger": "Hide"},
       {"From": "Shown", "To": "Shown", "Conditions": [{"Parameter": "Level", "Test": "Greater", "Value": 9}]}
     ]},
    {"Name": "Trains", "States": [{"Name": "Out"}, {"Name": "In", "Duration": 0.1}],
     "Transitions": [{"From": "Out", "To": "In", "Trigger": "ShowTrains"}]}
  ],
  "Events": [{"State": "Show", "Time": 0.5, "Name": "Halfway"}]
})";

// The loop is declared before the animator because the animator is created in the loop's scene and
// kept only as a reference.
struct AnimatorTest : testing::Test {
  // Unknown members are refused, so a misspelt key in the JSON above fails here instead of being
  // passed over.
  AnimatorTest()
      : animator(loop.ActiveScene().CreateObject("Card").AddBehaviour<Animator>(
            FromJson<AnimatorDefinition>(CardAnimator, UnknownMembers::Refuse), "Card.qml")) {}

  FrameLoop loop;
  Animator& animator;
};

TEST_F(AnimatorTest, TakesTransitionsOnTriggersAndConditionsAndRunsOut) {
  std::vector<std::string> heard;
  animator.EventReached.Subscribe(animator, [&](const std::string& name) { heard.push_back(name); });
  EXPECT_TRUE(animator.CurrentState().IsTag("hidden"));

  // Two transitions leave Hidden on this trigger. The one to Locked is listed first but needs its
  // bool, which is still false, so the second is taken.
  animator.SetTrigger("Show");
  loop.RunFrame(Frame);
  EXPECT_TRUE(animator.CurrentState().IsName("Show"));
  // The frame that took the transition entered Show at 0. These two bring it to 0.25 and 0.5,
  // where the event fires, and the next two to 0.75 and 1, where Show gives way to Shown.
  loop.RunFrame(Frame);
  loop.RunFrame(Frame);
  EXPECT_NEAR(animator.CurrentState().NormalizedTime, 0.5, 1e-6);
  EXPECT_THAT(heard, ElementsAre("Halfway"));
  loop.RunFrame(Frame);
  loop.RunFrame(Frame);
  EXPECT_TRUE(animator.CurrentState().IsTag("ShowStatic"));

  // The trigger was used up; the trains' layer goes on its own.
  EXPECT_TRUE(animator.CurrentState(1).IsName("Out"));
  animator.SetTrigger("ShowTrains");
  loop.RunFrame(Frame);
  EXPECT_TRUE(animator.CurrentState(1).IsName("In"));

  // This transition has no From, so it can be taken from Shown without being listed for that
  // state.
  animator.SetTrigger("Hide");
  loop.RunFrame(Frame);
  EXPECT_TRUE(animator.CurrentState().IsTag("hide"));
  animator.SetBool("Locked", true);
  // Four frames run Hide out and lead to Hidden; the fifth shows that the card stays there,
  // although Locked is already true, until Show is triggered.
  for (int frame = 0; frame < 5; ++frame) {
    loop.RunFrame(Frame);
  }
  EXPECT_TRUE(animator.CurrentState().IsName("Hidden"));
  animator.SetTrigger("Show");
  loop.RunFrame(Frame);
  EXPECT_TRUE(animator.CurrentState().IsName("Locked"));
}

TEST_F(AnimatorTest, ScrubsByPlayingAStateAtATimeAndStandsStillAtSpeedZero) {
  // The arguments are the state, the layer and the normalized time to start from. With the speed
  // at 0, a whole frame leaves that time untouched.
  animator.Play("Hide", 0, 0.25);
  animator.SetSpeed(0);
  loop.RunFrame(Frame);
  EXPECT_TRUE(animator.CurrentState().IsName("Hide"));
  EXPECT_DOUBLE_EQ(animator.CurrentState().NormalizedTime, 0.25);
  animator.SetSpeed(1);
  // Turns a quarter of hiding into the matching point of showing, 0.75. Evaluate(0) then brings
  // the state in without any time passing.
  animator.Play("Show", 0, 1 - 0.25);
  animator.Evaluate(0);
  EXPECT_DOUBLE_EQ(animator.CurrentState().NormalizedTime, 0.75);
}

TEST_F(AnimatorTest, ShowsAStateThatRanOutAtItsEndOnceAndALoopEveryFrame) {
  std::vector<std::pair<std::size_t, double>> shown;
  animator.Published = [&](std::size_t layer, const AnimatorStateInfo& state) {
    shown.emplace_back(layer, state.NormalizedTime);
  };
  animator.SetTrigger("ShowTrains");
  // The trains' state takes the first three frames, at 0, 0.5 and 1. The other three must add
  // nothing.
  for (int frame = 0; frame < 6; ++frame) {
    loop.RunFrame(Frame);
  }
  // The card's hidden state, of no length, is at its end at once. The trains' state is entered, halfway and at its
  // end; then both stand there and their looks keep the last value shown.
  const auto at = [](std::size_t layer, double time) { return testing::Pair(layer, testing::DoubleNear(time, 1e-6)); };
  EXPECT_THAT(shown, ElementsAre(at(0, 1), at(1, 0), at(1, 0.5), at(1, 1)));

  // Cleared so that the count below holds only what follows Play, which is one entry more than the
  // three frames run.
  shown.clear();
  animator.Play("Shown");
  for (int frame = 0; frame < 3; ++frame) {
    loop.RunFrame(Frame);
  }
  EXPECT_EQ(shown.size(), 4u) << "a looping state moves on every frame";
}

// Five calls give five reports: the unknown trigger, Show set as a bool although it is a trigger,
// the unknown state, the unknown number, and the wait for a state that does not exist. That wait
// is over at once, as it could never be met.
TEST_F(AnimatorTest, NamesThatTheControllerLacksAreReportedAndWaitsEnd) {
  Testing::ReportedErrors errors;
  animator.SetTrigger("Upgrade");
  animator.SetBool("Show", true);
  animator.Play("Nowhere");
  EXPECT_EQ(animator.GetInteger("Stars"), 0);
  auto waiting = animator.WaitForState("Nowhere");
  EXPECT_TRUE(waiting.IsDone());
  const auto reported = errors.Take();
  ASSERT_EQ(reported.size(), 5u);
  EXPECT_THAT(reported[0], HasSubstr("Card.qml"));
  EXPECT_THAT(reported[0], HasSubstr("\"Upgrade\""));

  // Waiting while a tag holds waits a frame at least, and ends once it no longer holds.
  auto whileHidden = animator.WaitWhileTag("hidden");
  loop.RunFrame(Frame);
  EXPECT_FALSE(whileHidden.IsDone());
  animator.SetTrigger("Show");
  loop.RunFrame(Frame);
  EXPECT_TRUE(whileHidden.IsDone());
  // No state has this tag, so the wait ends after its one frame instead of holding its caller for
  // good.
  auto whileMissing = animator.WaitWhileTag("no such tag");
  loop.RunFrame(Frame);
  EXPECT_TRUE(whileMissing.IsDone());
}

TEST(AnimatorDefinition, IsCheckedWhenMade) {
  // Each definition is paired with a piece of text that its message must contain, so that the
  // message points to the mistake.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"Layers": []})", "no layer"},
      {R"({"Layers": [{"Name": "L", "States": []}]})", "no state"},
      {R"({"Layers": [{"Name": "L", "Entry": "X", "States": [{"Name": "A"}]}]})", "\"X\""},
      {R"({"Layers": [{"Name": "L", "States": [{"Name": "A"}], "Transitions": [{"To": "B"}]}]})", "\"B\""},
      {R"({"Layers": [{"Name": "L", "States": [{"Name": "A"}], "Transitions": [{"To": "A", "Trigger": "T"}]}]})",
       "\"T\""},
  };
  for (const auto& [json, named] : cases) {
    try {
      Animator animator(FromJson<AnimatorDefinition>(json), "Card.qml");
      // Reached only when the constructor accepts the definition. An exception of another type is
      // not caught here and fails the test as well.
      ADD_FAILURE() << json;
    } catch (const std::invalid_argument& failure) {
      EXPECT_THAT(failure.what(), HasSubstr(named));
      EXPECT_THAT(failure.what(), HasSubstr("Card.qml"));
    }
  }
}

TEST(Timeline, DrivesBoundTracksFiresMarkersAndStops) {
  FrameLoop loop;
  auto& timeline = loop.ActiveScene().CreateObject("Depot").AddBehaviour<Timeline>("Depot.qml");
  timeline.SetDefinition(FromJson<TimelineDefinition>(R"({
    "Name": "Reveal", "Duration": 1,
    "Tracks": [{"Name": "Turntable", "Clips": [{"Name": "Turn", "Start": 0.5, "Duration": 0.5}]}],
    "Markers": [{"Name": "Release", "Time": 0.3}, {"Name": "Switch", "Time": 0.6, "FiresWhenSkipped": false},
                {"Name": "Sparkle", "Time": 0.9}]
  })"));
  std::vector<std::string> heard;
  double turned = -1;
  timeline.MarkerReached.Subscribe(timeline, [&](const TimelineMarker& marker) { heard.push_back(marker.Name); });
  timeline.Stopped.Subscribe(timeline, [&] { heard.push_back("stopped"); });
  timeline.Bind("Turntable", [&](const ClipProgress& progress) { turned = progress.Normalized; });

  Testing::ReportedErrors errors;
  // The definition has no such track, so the binding is reported and the timeline can still be
  // played.
  timeline.Bind("Camera", [](const ClipProgress&) {});
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("\"Camera\"")));

  timeline.Play();
  // Seven frames bring the time to 0.7, past the first two markers but short of Sparkle at 0.9.
  // The clip starts at 0.5 and lasts 0.5, so its progress is (0.7 - 0.5) / 0.5 = 0.4.
  for (int frame = 0; frame < 7; ++frame) {
    loop.RunFrame(TimeSpan::FromMilliseconds(100));
  }
  EXPECT_THAT(heard, ElementsAre("Release", "Switch"));
  EXPECT_NEAR(turned, 0.4, 1e-6);

  // A skip to the end fires what may fire when skipped, and the stop comes in the next frame.
  auto stopped = timeline.WaitUntilStopped();
  timeline.SetTime(timeline.Duration());
  EXPECT_THAT(heard, ElementsAre("Release", "Switch", "Sparkle"));
  EXPECT_FALSE(stopped.IsDone());
  loop.RunFrame(TimeSpan::FromMilliseconds(100));
  EXPECT_TRUE(stopped.IsDone());
  EXPECT_THAT(heard, ElementsAre("Release", "Switch", "Sparkle", "stopped"));
  EXPECT_FALSE(timeline.IsPlaying());
  EXPECT_DOUBLE_EQ(turned, 1);

  heard.clear();
  // Going back fires nothing. The jump forward passes all three markers but leaves out Switch,
  // which may not fire when skipped; it was heard earlier because frames played across it.
  timeline.SetTime(0);
  timeline.SetTime(1);
  EXPECT_THAT(heard, ElementsAre("Release", "Sparkle"));
}

}  // namespace
}  // namespace Tavrin
