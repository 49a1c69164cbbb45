// Turns pointers into the gestures that the world answers: tap, drag, pinch and wheel, the same for mouse and touch;
// and the back key. The interface's own controls take their presses first; what reaches here fell through them.
// Positions are in canvas units, y up.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "base/async/event.h"

namespace Tavrin {

struct DragGesture {
  glm::vec2 Start{0};
  glm::vec2 Position{0};
  // Since the last report, and since the drag began.
  glm::vec2 Delta{0};
  glm::vec2 Distance{0};
};

struct PinchGesture {
  glm::vec2 Centre{0};
  // The spread of the fingers now over their spread at the last report.
  float Scale = 1;
  // How far apart the fingers are now.
  float Spread = 0;
};

// The keys that testers' tools open with; the game itself answers none of them.
enum class FunctionKey { F10, F12 };

class PointerInput {
 public:
  // How far a pointer moves before a press becomes a drag.
  static constexpr float DragThreshold = 12;

  Event<glm::vec2> Pressed;
  Event<glm::vec2> Tapped;
  Event<const DragGesture&> DragStarted;
  Event<const DragGesture&> Dragged;
  Event<const DragGesture&> DragEnded;
  Event<const PinchGesture&> Pinched;
  // Steps of the wheel, positive away from the player.
  Event<float> Wheeled;
  Event<> BackPressed;
  Event<FunctionKey> KeyPressed;
  // What stands over the whole game, such as the tester overlay, takes the back key first: true when it did, and the
  // game then hears nothing of it.
  std::function<bool()> TakeBack;

  void Press(int pointer, glm::vec2 position);
  void Move(int pointer, glm::vec2 position);
  void Release(int pointer, glm::vec2 position);
  // The pointers went elsewhere, as when a dialog took them: no tap, and a drag ends where it was.
  void Cancel();
  void Wheel(float steps) { Wheeled.Raise(steps); }
  void Back() {
    if (!TakeBack || !TakeBack()) {
      BackPressed.Raise();
    }
  }
  void PressKey(FunctionKey key) { KeyPressed.Raise(key); }

  bool IsDragging() const { return dragging; }
  std::size_t PointerCount() const { return pointers.size(); }
  // Where the pointers that are down stand, in the order the window numbered them.
  std::vector<glm::vec2> Positions() const {
    std::vector<glm::vec2> positions;
    positions.reserve(pointers.size());
    for (const auto& [id, pointer] : pointers) {
      positions.push_back(pointer.Position);
    }
    return positions;
  }

 private:
  struct Pointer {
    glm::vec2 Start;
    glm::vec2 Position;
  };

  float Spread() const;
  glm::vec2 Centre() const;

  std::map<int, Pointer> pointers;
  bool dragging = false;
  bool pinching = false;
  DragGesture drag;
};

}  // namespace Tavrin
