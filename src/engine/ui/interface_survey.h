// What the interface shows a player now: the texts that can be read and the controls that can be pressed, with their
// places on the canvas. Play tests and lumex-drive see the screen through it.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Tavrin {

class FrameLoop;
class SceneObject;

struct InterfaceTarget {
  // The control's object, valid until the scene next changes.
  const SceneObject* Object = nullptr;
  std::string Name;
  std::string Text;
  // The control's centre, in canvas units with y up.
  glm::vec2 Position{0};
  bool Enabled = false;
  // Drawn with the refused look: it takes presses, but only to say why its action cannot be done.
  bool Refused = false;
};

// Buttons and toggles that are drawn, in scene order.
std::vector<InterfaceTarget> ListTargets(const FrameLoop& loop);

// The texts of the labels that are drawn, without their tags, in scene order.
std::vector<std::string> ListTexts(const FrameLoop& loop);

}  // namespace Tavrin
