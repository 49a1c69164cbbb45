/*
 * Styles interface elements by writing named properties on them, and makes labels and spacers from
 * prefabs. Setters return the element they were given, so calls can be nested, with the innermost
 * running first and a later write to the same property replacing an earlier one. Properties that
 * come in fours go through one loop that joins their names, and new elements go through one
 * function that checks the prefab's node.
 */
#include "sdk/tester/ui_element_extensions.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "engine/scene/frame_loop.h"

namespace Ombrel::UIElementExtensions {
namespace {

constexpr std::array<std::string_view, 4> Sides = {"Top", "Right", "Bottom", "Left"};
constexpr std::array<std::string_view, 4> Corners = {"BottomLeft", "BottomRight", "TopLeft", "TopRight"};

// Writes one value to four properties, each name joined from three pieces: "border", "Top" and
// "Width" give "borderTopWidth", and an empty `after` gives "paddingTop".
void SetEach(Element& element, std::string_view before, const std::array<std::string_view, 4>& parts,
             std::string_view after, const Tavrin::PropertyValue& value) {
  for (const std::string_view part : parts) {
    element.SetProperty(std::string(before) + std::string(part) + std::string(after), value);
  }
}

Element& Make(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, std::string_view prefab) {
  Tavrin::SceneObject& made = loop.Instantiate(prefab, content);
  auto* element = dynamic_cast<Element*>(&made.Node());
  // A prefab whose node is of another kind is refused here, so callers can use the returned
  // reference without a check.
  if (element == nullptr) {
    throw std::logic_error("The prefab " + std::string(prefab) + " is no interface element");
  }
  return *element;
}

}  // namespace

Element& SetFontSize(Element& label, double size) {
  label.SetProperty("fontSize", size);
  return label;
}

Element& SetOpacity(Element& element, double opacity) {
  element.SetProperty("opacity", opacity);
  return element;
}

Element& SetColor(Element& label, Tavrin::Colour colour) {
  label.SetProperty("color", colour);
  return label;
}

Element& AddLabel(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, const std::string& text) {
  Element& label = Make(loop, content, "ElementLabel");
  label.SetProperty("text", text);
  return label;
}

Element& AddLabelSmall(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, const std::string& text) {
  Element& label = SetOpacity(SetFontSize(AddLabel(loop, content, text), 10), 0.65);
  label.SetProperty("paddingLeft", 4.0);
  label.SetProperty("paddingRight", 4.0);
  return label;
}

Element& AddLabelHeader(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, const std::string& text) {
  return SetFontSize(AddLabel(loop, content, text), 16);
}

Element& AddSpace(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, double height) {
  Element& space = Make(loop, content, "ElementBox");
  space.SetProperty("height", height);
  return space;
}

Element& SetBorderRadius(Element& element, double radius) {
  SetEach(element, "border", Corners, "Radius", radius);
  return element;
}

Element& SetPadding(Element& element, double padding) {
  SetEach(element, "padding", Sides, "", padding);
  return element;
}

Element& SetMargin(Element& element, double margin) {
  SetEach(element, "margin", Sides, "", margin);
  return element;
}

// The width is converted so that the property holds a double, the same type that `SetBorderWidth`
// writes.
Element& SetBorder(Element& element, int width) {
  // Left first, as the sides of a whole-pixel border are set.
  SetEach(element, "border", {"Left", "Top", "Right", "Bottom"}, "Width", static_cast<double>(width));
  return element;
}

Element& SetBorderWidth(Element& element, double width) {
  SetEach(element, "border", Sides, "Width", width);
  return element;
}

Element& SetBorderColor(Element& element, Tavrin::Colour colour) {
  SetEach(element, "border", Sides, "Color", colour);
  return element;
}

Element& MakeElementBubble(Element& content) {
  content.SetProperty("backgroundColor", Tavrin::Colour(0.35F, 0.35F, 0.35F, 0.35F));
  SetMargin(SetPadding(SetBorderRadius(content, 5), 5), 5);
  content.SetProperty("overflow", std::string("hidden"));
  // These two must follow `SetPadding`, which has just written 5 to all four sides: left and right
  // end at 4, while top and bottom stay at 5.
  content.SetProperty("paddingLeft", 4.0);
  content.SetProperty("paddingRight", 4.0);
  return content;
}

}  // namespace Ombrel::UIElementExtensions
