/*
 * Compares the tag of layer 0's current state with the list on waking and at each entry into a
 * state of that layer.
 */
#include "widgets/controls/shown_by_tag.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void ShownByTag::Awake() {
  animator->StateEntered.Subscribe(*this, [this](std::size_t layer, const std::string& /*state*/) {
    if (layer == 0) {
      Apply();
    }
  });
  Apply();
}

void ShownByTag::Apply() {
  const std::string tag = animator->CurrentState(0).Tag;
  Object().SetActive(std::ranges::find(tags, tag) != tags.end());
}

}  // namespace Tavrin::Lumex
