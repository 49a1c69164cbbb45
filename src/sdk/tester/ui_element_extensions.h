// One-line styling shortcuts for the elements of diagnostic panels: each sets the element's style properties and
// returns the element it was given, or the one it made. The elements are the prefabs "ElementBox" and "ElementLabel"
// (content/ui/elements), whose properties carry the style's names: "fontSize", "opacity", "color",
// "backgroundColor", "paddingTop" ... "paddingLeft", "marginTop" ..., "borderTopWidth" ..., "borderTopColor" ...,
// "borderTopLeftRadius" ... and "overflow". Sizes are in pixels, colours four components from 0 to 1.
#pragma once

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"

namespace Ombrel::UIElementExtensions {

using Element = Tavrin::InterfaceNode;

Element& SetFontSize(Element& label, double size);
Element& SetOpacity(Element& element, double opacity);
Element& SetColor(Element& label, Tavrin::Colour colour);

// A new label with the text, added to the content when there is one; without, it is attached nowhere.
Element& AddLabel(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, const std::string& text);
// As a label, then font size 10, opacity 0.65 and 4 pixels of padding left and right.
Element& AddLabelSmall(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, const std::string& text);
// As a label, then font size 16.
Element& AddLabelHeader(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, const std::string& text);
// An empty element of that height.
Element& AddSpace(Tavrin::FrameLoop& loop, Tavrin::SceneObject* content, double height);

// All four corners.
Element& SetBorderRadius(Element& element, double radius);
Element& SetPadding(Element& element, double padding);
Element& SetMargin(Element& element, double margin);
// All four sides, in whole pixels.
Element& SetBorder(Element& element, int width);
Element& SetBorderWidth(Element& element, double width);
Element& SetBorderColor(Element& element, Tavrin::Colour colour);
// A translucent grey bubble with rounded corners that clips what it holds.
Element& MakeElementBubble(Element& content);

}  // namespace Ombrel::UIElementExtensions
