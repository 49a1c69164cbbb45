// The mouse and keyboard as they are held, for tools that steer by hand rather than by gesture: which buttons and
// keys are down, where the mouse is and how far the wheel has turned in all. A reader keeps what it saw last and
// takes the difference, so that nothing here depends on when frames begin. Positions are in canvas units, y up.
#pragma once

#include <glm/glm.hpp>

namespace Tavrin {

enum class MouseButton { Left, Right, Middle };
enum class HeldKey { LeftAlt };

class DeviceInput {
 public:
  // The mouse's axes count this much for each canvas unit moved, and for each step of the wheel.
  static constexpr float AxisPerUnit = 0.1f;

  bool IsHeld(MouseButton button) const { return (buttons & Bit(button)) != 0; }
  bool IsHeld(HeldKey key) const { return (keys & Bit(key)) != 0; }
  glm::vec2 MousePosition() const { return mouse; }
  // Steps of the wheel since the start, positive away from the player.
  float WheelTurned() const { return wheel; }

  void SetHeld(MouseButton button, bool held) { buttons = held ? buttons | Bit(button) : buttons & ~Bit(button); }
  void SetHeld(HeldKey key, bool held) { keys = held ? keys | Bit(key) : keys & ~Bit(key); }
  void MoveMouse(glm::vec2 position) { mouse = position; }
  void TurnWheel(float steps) { wheel += steps; }
  // The window lost the keyboard and mouse: nothing stays held.
  void ReleaseAll() {
    buttons = 0;
    keys = 0;
  }

 private:
  template <typename E>
  static unsigned Bit(E value) {
    return 1u << static_cast<unsigned>(value);
  }

  unsigned buttons = 0;
  unsigned keys = 0;
  glm::vec2 mouse{0};
  float wheel = 0;
};

}  // namespace Tavrin
