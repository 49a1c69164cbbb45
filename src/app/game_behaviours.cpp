/*
 * Collects the behaviours of the interface, the pins and the screens into one list, made anew for
 * each caller.
 */
#include "app/game_behaviours.h"

#include "app/screen_registry.h"
#include "widgets/widget_types.h"
#include "world/pins/pin_types.h"

namespace Tavrin::Lumex {

BehaviourTypes GameBehaviours() {
  BehaviourTypes types;
  AddInterfaceBehaviours(types);
  AddPinBehaviours(types);
  AddScreenBehaviours(types);
  return types;
}

}  // namespace Tavrin::Lumex
