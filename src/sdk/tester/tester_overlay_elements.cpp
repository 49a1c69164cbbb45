/*
 * Gives the overlay's code checked ways from general objects to its own kinds, and uses them to
 * put a control into a foldout's header or, where there is none, into the element's container.
 */
#include "sdk/tester/tester_overlay_elements.h"

#include <stdexcept>

namespace Ombrel {

using Tavrin::SceneObject;

Tavrin::InterfaceNode& Ui(SceneObject& object) {
  auto* node = dynamic_cast<Tavrin::InterfaceNode*>(&object.Node());
  if (node == nullptr) {
    throw std::runtime_error("The tester overlay's " + object.Name() + " is no interface item");
  }
  return *node;
}

// A null element fails the cast as well, so it throws just like a foreign one.
std::shared_ptr<OverlayElement> AsOverlay(const TesterElementPtr& element) {
  auto made = std::dynamic_pointer_cast<OverlayElement>(element);
  if (!made) {
    throw std::invalid_argument("an element that the overlay did not make");
  }
  return made;
}

void OverlayElement::AddToHeader(std::shared_ptr<TesterElement> control) {
  const auto made = AsOverlay(control);
  SceneObject* header = foldout && object ? object->FindDescendant("header") : nullptr;
  SceneObject* into = header != nullptr ? header : container.Get();
  if (made->object && into != nullptr) {
    made->object->SetParent(into, Tavrin::Placement::KeepLocal);
    made->object->SetAsLastSibling();
    // The fixed size applies in a header only; a control that falls back to the container keeps
    // its own.
    if (header != nullptr) {
      Ui(*made->object).SetProperty("width", 110.0);
      Ui(*made->object).SetProperty("height", 36.0);
    }
  }
}

}  // namespace Ombrel
