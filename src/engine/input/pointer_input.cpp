/*
 * Follows the pointers that are down and decides which gesture they make. One pointer ends as a
 * tap or becomes a drag once it passes the threshold; a second one ends the drag and starts a
 * pinch, so dragging and pinching never hold together. The drag events share one record, which is
 * updated before each report.
 */
#include "engine/input/pointer_input.h"

namespace Tavrin {

void PointerInput::Press(int pointer, glm::vec2 position) {
  pointers[pointer] = {position, position};
  if (pointers.size() == 1) {
    Pressed.Raise(position);
    return;
  }
  // A second finger turns the gesture into a pinch; the drag, if any, ends where it is.
  if (dragging) {
    dragging = false;
    DragEnded.Raise(drag);
  }
  pinching = true;
}

void PointerInput::Move(int pointer, glm::vec2 position) {
  const auto found = pointers.find(pointer);
  if (found == pointers.end()) {
    return;
  }
  // While pinching, moves change only the spread and centre: fingers going from 100 to 150 apart
  // report a scale of 1.5. A spread of zero is not reported, as it gives no ratio.
  if (pinching) {
    const auto before = Spread();
    found->second.Position = position;
    const auto after = Spread();
    if (before > 0 && after > 0) {
      Pinched.Raise({Centre(), after / before, after});
    }
    return;
  }
  auto& moved = found->second;
  const auto previous = moved.Position;
  moved.Position = position;
  // The threshold counts only until the drag starts; after that the pointer may come back close to
  // its start and still drag.
  if (!dragging && glm::length(position - moved.Start) < DragThreshold) {
    return;
  }
  drag.Start = moved.Start;
  drag.Position = position;
  drag.Distance = position - moved.Start;
  if (!dragging) {
    dragging = true;
    // The first delta covers the whole way from the press, so that deltas add up to the distance:
    // moves to 5 and then 15 report 15 first, not 10.
    drag.Delta = position - moved.Start;
    DragStarted.Raise(drag);
  } else {
    drag.Delta = position - previous;
  }
  Dragged.Raise(drag);
}

void PointerInput::Release(int pointer, glm::vec2 position) {
  const auto found = pointers.find(pointer);
  if (found == pointers.end()) {
    return;
  }
  const auto start = found->second.Start;
  pointers.erase(found);
  if (pinching) {
    // The pinch lasts until the last finger lifts, so the one left behind neither drags nor taps.
    pinching = !pointers.empty();
    return;
  }
  if (dragging) {
    dragging = false;
    drag.Delta = position - drag.Position;
    drag.Position = position;
    drag.Distance = position - start;
    DragEnded.Raise(drag);
  } else if (glm::length(position - start) < DragThreshold) {
    Tapped.Raise(position);
  }
}

void PointerInput::Cancel() {
  pointers.clear();
  pinching = false;
  if (dragging) {
    dragging = false;
    DragEnded.Raise(drag);
  }
}

float PointerInput::Spread() const {
  if (pointers.size() < 2) {
    return 0;
  }
  // The map is ordered by pointer number, so with three fingers the two lowest numbers set the
  // spread, while the centre averages all.
  const auto first = pointers.begin()->second.Position;
  const auto second = std::next(pointers.begin())->second.Position;
  return glm::length(second - first);
}

glm::vec2 PointerInput::Centre() const {
  glm::vec2 sum{0};
  for (const auto& [id, pointer] : pointers) {
    sum += pointer.Position;
  }
  return pointers.empty() ? sum : sum / static_cast<float>(pointers.size());
}

}  // namespace Tavrin
