// The hidden way into the tester overlay: one finger (or the held mouse button) run through a sequence of the
// screen's corners. A new press starts the sequence over, and so does a wrong corner; the middle of the screen keeps
// the progress, and a finger at rest neither advances nor resets it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "sdk/tester/tester_gui.h"

namespace Ombrel {

class CornerSequence {
 public:
  // The screen in pixels, origin at the bottom left. A sequence of fewer than 3 corners never opens.
  CornerSequence(LauncherConfiguration configuration, glm::vec2 screen);

  // The screen changed its size or turned.
  void SetScreen(glm::vec2 screen);
  bool IsActive() const { return configuration.sequence.size() >= 3; }

  // The pointer went down: the sequence starts over.
  void Reset();
  // The pointer moved there while held; true when the sequence was just completed.
  bool Track(glm::vec2 position);

  ScreenCorner CornerOf(glm::vec2 position) const;

 private:
  LauncherConfiguration configuration;
  glm::vec2 topLeft{0};
  glm::vec2 bottomLeft{0};
  glm::vec2 topRight{0};
  glm::vec2 bottomRight{0};
  std::size_t index = 0;
  ScreenCorner lastCorner = ScreenCorner::None;
};

// Opens the overlay when the pointer runs through the configured corners. The window feeds it the pointer once a
// frame; it stays off when the sequence is too short or the overlay is switched off.
class TesterGUILauncherService final : public CoreService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.TesterGUI.TesterGUILauncherService";

  // One frame of the pointer: whether it went down in this frame, whether it is held, where, on a screen that size.
  void Feed(bool pressedNow, bool held, glm::vec2 position, glm::vec2 screen);
  bool IsListening() const { return corners.has_value(); }

  static void ShowTesterGUI();
  static void HideTesterGUI();

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  void Started();

  std::optional<CornerSequence> corners;
  glm::vec2 screenFor{-1};
  Tavrin::Subscription started;
};

}  // namespace Ombrel
