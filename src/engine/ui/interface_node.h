// What an interface item offers to the widgets that game code uses: named properties and signals of its control, and
// its rectangle. The backend provides it for every item of a prefab; a test may provide one of its own.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "base/async/event.h"
#include "engine/scene/scene_node.h"

namespace Tavrin {

class AssetCatalog;

// Red, green, blue and alpha, each 0 to 1.
using Colour = glm::vec4;

using PropertyValue = std::variant<std::monostate, bool, double, std::string, Colour, std::vector<std::string>>;

// An upright rectangle in the game's axes (y up), by its lower left and upper right corners.
struct InterfaceRect {
  glm::vec2 Min{0};
  glm::vec2 Max{0};

  bool IsEmpty() const { return Max.x <= Min.x || Max.y <= Min.y; }
  bool operator==(const InterfaceRect&) const = default;
};

class InterfaceNode : public SceneNode {
 public:
  // The control the item is, as its prefab names it ("Button", "Label", ...); empty for a plain item.
  virtual std::string Kind() const = 0;

  // A property the control lacks reads as nothing; writing one is an error that names item and property.
  virtual PropertyValue Property(std::string_view name) const = 0;
  virtual void SetProperty(std::string_view name, const PropertyValue& value) = 0;

  // Raised when the control emits that signal. Asking for a signal the control lacks is an error.
  virtual Event<>& Signal(std::string_view name) = 0;

  // Calls a function of the control. Calling one it lacks is an error that names item and function.
  virtual void Invoke(std::string_view function, const std::vector<PropertyValue>& arguments = {}) = 0;

  // Whether the item is drawn: it and every item above it are visible, whatever sets that.
  virtual bool IsDrawn() const = 0;

  virtual glm::vec2 Size() const = 0;
  // What the item and the items below it draw, relative to the item's centre in its own units, before its own scale:
  // items that only hold others count by what those draw. Empty when nothing shows. By default the item's own size.
  virtual InterfaceRect DrawnBounds() const;
  // The same at rest: each item below at its laid-out place and size, without the scale and turn that a look gives it
  // for a while (a pop, a turning cog); one scaled to nothing shows nothing. By default the item's own size.
  virtual InterfaceRect LaidOutBounds() const;
  virtual void SetSize(glm::vec2 size) = 0;

  // Lays out the item and all below it now, so that their places and sizes can be read.
  virtual void ForceLayout() = 0;

  // Where assets are found; null when the backend has none.
  virtual const AssetCatalog* Catalog() const = 0;

  double Number(std::string_view name) const;
  bool Flag(std::string_view name) const;
  std::string Text(std::string_view name) const;
};

}  // namespace Tavrin
