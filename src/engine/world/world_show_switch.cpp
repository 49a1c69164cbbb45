/*
 * Records each holder's wish, then passes the combined result to the stage, even when it is
 * unchanged.
 */
#include "engine/world/world_show_switch.h"

namespace Tavrin {

void WorldShowSwitch::SetRenderState(RenderState value) {
  if (value != RenderState::WorldAndUI && value != RenderState::OnlyUI) {
    return;
  }
  state = value;
  Apply();
}

void WorldShowSwitch::SetCovered(bool value) {
  covered = value;
  Apply();
}

}  // namespace Tavrin
