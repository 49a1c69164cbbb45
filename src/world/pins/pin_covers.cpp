/*
 * Keeps the set of interface roots laid over the map and turns their direct children into
 * rectangles in a pin layer's coordinates. Cover and Uncover edit the set, and Rects measures it
 * through MapRect. State walks the same roots and children without measuring, so a caller can
 * compare two results and ask for Rects again only when they differ. Roots are held by Ref, and
 * those whose object is gone are skipped or swept out.
 */
#include "world/pins/pin_covers.h"

#include <algorithm>

#include "engine/ui/drawn_changes.h"

namespace Tavrin::Lumex {

// Dead references go first, so the list does not grow as screens come and go. A root handed in
// twice is kept once, so a single Uncover removes it.
void PinCovers::Cover(SceneObject& interfaceRoot) {
  std::erase_if(roots, [](const Ref<SceneObject>& root) { return !root; });
  if (std::ranges::none_of(roots, [&](const Ref<SceneObject>& root) { return root.Get() == &interfaceRoot; })) {
    roots.emplace_back(interfaceRoot);
  }
}

void PinCovers::Uncover(SceneObject& interfaceRoot) {
  std::erase_if(roots, [&](const Ref<SceneObject>& root) { return !root || root.Get() == &interfaceRoot; });
}

std::vector<InterfaceRect> PinCovers::Rects(const SceneObject& layer) const {
  std::vector<InterfaceRect> rects;
  for (const Ref<SceneObject>& held : roots) {
    const SceneObject* root = held.Get();
    if (root == nullptr || !root->ActiveInHierarchy()) {
      continue;
    }
    for (const auto& part : root->Children()) {
      const auto* item = dynamic_cast<const InterfaceNode*>(&part->Node());
      // A child whose node is not an InterfaceNode has no drawn bounds and covers nothing.
      if (item == nullptr || !part->ActiveInHierarchy()) {
        continue;
      }
      const InterfaceRect drawn = item->DrawnBounds();
      if (!drawn.IsEmpty()) {
        rects.push_back(MapRect(drawn, *part, layer));
      }
    }
  }
  return rects;
}

std::vector<PinCovers::PartState> PinCovers::State(const SceneObject& layer) const {
  std::vector<PartState> states;
  const glm::mat4 fromWorld = glm::inverse(layer.WorldMatrix());
  for (const Ref<SceneObject>& held : roots) {
    const SceneObject* root = held.Get();
    if (root == nullptr || !root->ActiveInHierarchy()) {
      continue;
    }
    for (const auto& part : root->Children()) {
      // Every child gets an entry, even an inactive one. Its Changes and IntoLayer then keep their
      // defaults, so a hidden part that moves or redraws does not make the state differ, while
      // showing it does.
      PartState& state = states.emplace_back(PartState{.Part = part.get(), .Active = part->ActiveInHierarchy()});
      const auto* item = dynamic_cast<const InterfaceNode*>(&part->Node());
      if (item != nullptr && state.Active) {
        state.Changes = DrawnChanges(*item);
        state.IntoLayer = fromWorld * part->WorldMatrix();
      }
    }
  }
  return states;
}

// All four corners are mapped, because under rotation two opposite ones are not enough: (-1,-1)
// and (1,1) turned by 45 degrees both land on x = 0 and would give a box without width. The result
// is the upright box around the turned rectangle.
InterfaceRect MapRect(const InterfaceRect& rect, const SceneObject& from, const SceneObject& to) {
  const glm::mat4 into = glm::inverse(to.WorldMatrix()) * from.WorldMatrix();
  // Starts inside out, so the first corner sets both Min and Max.
  InterfaceRect mapped{.Min = glm::vec2(1e30f), .Max = glm::vec2(-1e30f)};
  for (const glm::vec2 corner :
       {rect.Min, rect.Max, glm::vec2(rect.Min.x, rect.Max.y), glm::vec2(rect.Max.x, rect.Min.y)}) {
    const glm::vec2 at(into * glm::vec4(corner, 0, 1));
    mapped.Min = glm::min(mapped.Min, at);
    mapped.Max = glm::max(mapped.Max, at);
  }
  return mapped;
}

}  // namespace Tavrin::Lumex
