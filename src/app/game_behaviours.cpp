#include "app/game_behaviours.h"

#include "app/screen_registry.h"
#include "screens/main_map/main_state.h"
#include "screens/mine/mine_screen.h"
#include "screens/start/start_components.h"
#include "widgets/widget_types.h"
#include "world/pins/pin_types.h"

namespace Tavrin::Lumex {

BehaviourTypes GameBehaviours() {
  BehaviourTypes types;
  AddInterfaceBehaviours(types);
  AddPinBehaviours(types);
  AddMainMapBehaviours(types);
  AddMineScreenBehaviours(types);
  AddScreenBehaviours(types);
  AddStartSceneBehaviours(types);
  return types;
}

}  // namespace Tavrin::Lumex
