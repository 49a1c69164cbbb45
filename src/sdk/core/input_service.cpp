/*
 * Puts the "Event System" object into the persistent scene when the service initializes, unless
 * the input config turns it off; a missing config or node leaves it on.
 */
#include "sdk/core/input_service.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "sdk/core/core.h"

namespace Ombrel {

void InputService::OnInitialize() {
  const auto config = Core::Config();
  const auto node = config ? config->GetConfigNode<InputConfig>() : nullptr;
  if (node && !node->createEventSystem) {
    return;
  }
  holder = &loop.PersistentScene().CreateObject("Event System");
}

void InputService::OnDeinitialize() {
  if (holder) {
    holder->Destroy();
    holder = nullptr;
  }
}

}  // namespace Ombrel
