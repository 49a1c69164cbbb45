// The fill of a timer button: a rectangular mask over the button hides the share of it that the progress names,
// from one side. The mask's rectangle is its own and keeps its place; only its padding changes, so what it holds
// does not move. The mask item offers the four paddings (`RectMask` in QML).
#pragma once

#include <optional>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

// The side the hidden share grows from.
enum class ProgressDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
BOOST_DESCRIBE_ENUM(ProgressDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

// Left, bottom, right and top.
using MaskPadding = glm::vec4;

// The padding that hides the share `hidden` of a rectangle of that size from the direction's side. A direction outside
// the four answers nothing, and the caller leaves the padding as it was.
std::optional<MaskPadding> PaddingForProgress(ProgressDirection direction, glm::vec2 size, float hidden);

class ButtonProgressWidget : public Behaviour {
 public:
  using Type = ProgressDirection;

  // The rectangle whose size gives the full extent.
  Ref<SceneObject> maskTransform;
  // The mask whose padding hides part of the button.
  Ref<SceneObject> rectMask2D;
  Type type = Type::LeftToRight;
  // The hidden fraction, 0 to 1.
  float progress = 0;
  // The hidden fraction is then 1 - progress.
  bool inverted = false;

  void SetProgression(float fraction);
  void UpdateProgression();

 protected:
  // The fields as the prefab filled them show at once.
  void Start() override;
};
BOOST_DESCRIBE_STRUCT(ButtonProgressWidget, (), (maskTransform, rectMask2D, type, progress, inverted))

}  // namespace Tavrin::Lumex
