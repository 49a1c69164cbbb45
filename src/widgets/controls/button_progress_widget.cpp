/*
 * Turns a progress fraction into padding on one side of a mask, which hides that share of a
 * button.
 */
#include "widgets/controls/button_progress_widget.h"

#include "engine/ui/interface_node.h"

namespace Tavrin::Lumex {

// For a rectangle 200 wide and a hidden share of 0.25, LeftToRight gives a left padding of 50 and
// zero on the other sides.
std::optional<MaskPadding> PaddingForProgress(ProgressDirection direction, glm::vec2 size, float hidden) {
  switch (direction) {
    case ProgressDirection::LeftToRight:
      return MaskPadding{size.x * hidden, 0, 0, 0};
    case ProgressDirection::RightToLeft:
      return MaskPadding{0, 0, size.x * hidden, 0};
    case ProgressDirection::BottomToTop:
      return MaskPadding{0, size.y * hidden, 0, 0};
    case ProgressDirection::TopToBottom:
      return MaskPadding{0, 0, 0, size.y * hidden};
  }
  return std::nullopt;
}

void ButtonProgressWidget::SetProgression(float fraction) {
  progress = fraction;
  UpdateProgression();
}

void ButtonProgressWidget::UpdateProgression() {
  auto* extent = maskTransform ? dynamic_cast<InterfaceNode*>(&maskTransform->Node()) : nullptr;
  auto* mask = rectMask2D ? dynamic_cast<InterfaceNode*>(&rectMask2D->Node()) : nullptr;
  // Either reference may be unset or lie on a node of another kind; the mask then stays as it is.
  if (!extent || !mask) {
    return;
  }
  // With progress 0.25, the hidden share is 0.25, or 0.75 when inverted.
  const float hidden = inverted ? 1 - progress : progress;
  const auto padding = PaddingForProgress(type, extent->Size(), hidden);
  if (!padding) {
    return;
  }
  // All four sides are written, so a changed direction leaves no padding behind on the old side.
  mask->SetProperty("paddingLeft", static_cast<double>(padding->x));
  mask->SetProperty("paddingBottom", static_cast<double>(padding->y));
  mask->SetProperty("paddingRight", static_cast<double>(padding->z));
  mask->SetProperty("paddingTop", static_cast<double>(padding->w));
}

void ButtonProgressWidget::Start() {
  UpdateProgression();
}

}  // namespace Tavrin::Lumex
