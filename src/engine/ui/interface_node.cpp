/*
 * Gives the default bounds of an item and reads its properties as plain numbers, flags and texts,
 * falling back to zero, false or empty for a value that cannot be read so.
 */
#include "engine/ui/interface_node.h"

namespace Tavrin {

InterfaceRect InterfaceNode::DrawnBounds() const {
  if (!IsDrawn()) {
    return {};
  }
  const glm::vec2 half = Size() * 0.5f;
  return {.Min = -half, .Max = half};
}

InterfaceRect InterfaceNode::LaidOutBounds() const {
  // The qualified call skips any override of DrawnBounds, so this stays the item's own size.
  return InterfaceNode::DrawnBounds();
}

double InterfaceNode::Number(std::string_view name) const {
  const auto value = Property(name);
  if (const auto* number = std::get_if<double>(&value)) {
    return *number;
  }
  if (const auto* flag = std::get_if<bool>(&value)) {
    return *flag ? 1 : 0;
  }
  return 0;
}

bool InterfaceNode::Flag(std::string_view name) const {
  const auto value = Property(name);
  if (const auto* flag = std::get_if<bool>(&value)) {
    return *flag;
  }
  return Number(name) != 0;
}

std::string InterfaceNode::Text(std::string_view name) const {
  const auto value = Property(name);
  if (const auto* text = std::get_if<std::string>(&value)) {
    return *text;
  }
  return {};
}

}  // namespace Tavrin
