/*
 * Turns changes to a component's own state into life cycle calls on the frame loop, which it
 * reaches through the owning object.
 */
#include "engine/scene/behaviour.h"

#include "base/types/type_table.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

Behaviour::~Behaviour() = default;

FrameLoop& Behaviour::Loop() const {
  return owner->Loop();
}

const FrameTime& Behaviour::Time() const {
  return Loop().Time();
}

void Behaviour::SetEnabled(bool value) {
  if (enabled == value) {
    return;
  }
  // Stored before the loop is told, since Enable checks this flag. On an inactive object the flag
  // is all that changes.
  enabled = value;
  if (!owner || !owner->ActiveInHierarchy()) {
    return;
  }
  if (enabled) {
    Loop().Awaken(*this);
    Loop().Enable(*this);
  } else {
    Loop().Disable(*this);
  }
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled && owner && owner->ActiveInHierarchy() && !doomed;
}

void Behaviour::Destroy() {
  Loop().Doom(*this);
}

std::string Behaviour::TypeName() const {
  return ShortTypeName(typeid(*this));
}

}  // namespace Tavrin
