// The shop's registration: the shop screen and the behaviours of its prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/shop/shop_state.h"

namespace Tavrin::Lumex {

void RegisterShopScreen(ViewVortexManager& navigation, ShopScreenServices services = {});
void AddShopScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
