/*
 * Feeds made-up presses, moves and releases to a pointer input and checks which gestures come out,
 * then checks that input blocks nest. The fixture's handlers turn the gesture events into short
 * texts in one shared list, so a test compares order and values together. Pointers that are down
 * stay known between calls, so a sequence releases or cancels what it pressed.
 */
#include "engine/input/pointer_input.h"

#include <gmock/gmock.h>

#include "engine/input/input_blocker.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;

struct PointerInputTest : testing::Test {
  PointerInputTest() {
    subscriptions.push_back(input.Tapped.Subscribe([this](glm::vec2 at) { Note("tap", at); }));
    subscriptions.push_back(
        input.DragStarted.Subscribe([this](const DragGesture& drag) { Note("start", drag.Delta); }));
    subscriptions.push_back(input.Dragged.Subscribe([this](const DragGesture& drag) { Note("drag", drag.Delta); }));
    subscriptions.push_back(input.DragEnded.Subscribe([this](const DragGesture& drag) { Note("end", drag.Distance); }));
    subscriptions.push_back(
        input.Pinched.Subscribe([this](const PinchGesture& pinch) { Note("pinch", {pinch.Scale, 0}); }));
  }

  // The casts drop the fraction, so scales of 2.0 and 2.9 would both read as 2.
  void Note(const std::string& what, glm::vec2 value) {
    heard.push_back(what + " " + std::to_string(static_cast<int>(value.x)) + "," +
                    std::to_string(static_cast<int>(value.y)));
  }

  PointerInput input;
  std::vector<std::string> heard;
  std::vector<Subscription> subscriptions;
};

TEST_F(PointerInputTest, AShortMoveIsATapAndALongerOneADrag) {
  input.Press(0, {100, 100});
  input.Move(0, {105, 104});
  input.Release(0, {105, 104});
  EXPECT_THAT(heard, ElementsAre("tap 105,104"));

  heard.clear();
  input.Press(0, {100, 100});
  input.Move(0, {130, 100});
  input.Move(0, {150, 90});
  input.Release(0, {160, 90});
  // The first move past the tap distance tells a start and a drag, both of 30. The end holds the
  // whole way from the press, 160 - 100 and 90 - 100, with the last ten units that only the
  // release brought.
  EXPECT_THAT(heard, ElementsAre("start 30,0", "drag 30,0", "drag 20,-10", "end 60,-10"));
}

TEST_F(PointerInputTest, ASecondFingerEndsTheDragAndPinches) {
  input.Press(1, {100, 100});
  input.Move(1, {140, 100});
  input.Press(2, {200, 100});
  input.Move(2, {260, 100});
  input.Release(2, {260, 100});
  input.Release(1, {140, 100});
  // The fingers are 60 apart when the second lands and 120 after it moves, hence scale 2. Lifting
  // them adds no tap.
  EXPECT_THAT(heard, ElementsAre("start 40,0", "drag 40,0", "end 40,0", "pinch 2,0"));
  EXPECT_EQ(input.PointerCount(), 0u);

  // A cancelled press taps nothing.
  heard.clear();
  input.Press(0, {10, 10});
  input.Cancel();
  input.Release(0, {10, 10});
  EXPECT_THAT(heard, ElementsAre());
}

TEST(InputBlocker, BlocksNestAndEndWithTheirScope) {
  InputBlocker blocker;
  std::vector<bool> changes;
  auto changed = blocker.Changed.Subscribe([&](bool blocked) { changes.push_back(blocked); });
  {
    auto outer = blocker.Block();
    auto inner = blocker.Block();
    auto moved = std::move(inner);
    EXPECT_TRUE(blocker.IsBlocked());
  }
  EXPECT_FALSE(blocker.IsBlocked());
  // Only the first block and the end of the last one are told; the second block and the emptied
  // handle add nothing.
  EXPECT_THAT(changes, ElementsAre(true, false));
}

}  // namespace
}  // namespace Tavrin
