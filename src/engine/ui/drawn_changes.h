// Tells those who keep a measure of what an interface item draws when to measure it again.
#pragma once

#include <cstdint>

#include "engine/ui/interface_node.h"

namespace Tavrin {

// A count that moves whenever what the item's DrawnBounds measures may have changed: the size, visibility or opacity
// of the item, or the place, size, scale, turn, visibility or opacity of an item below it, or items coming and going
// below it. The item's own place, scale and turn, which DrawnBounds leaves out, do not move it. An item whose backend
// cannot tell moves it at every call.
std::uint64_t DrawnChanges(const InterfaceNode& item);

}  // namespace Tavrin
