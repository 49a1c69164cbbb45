/*
 * Registers the shop's screen state with the navigation under the shop's screen name, built over
 * the given services, and adds its view and widget behaviours by type name.
 */
#include "screens/shop/shop_screen.h"

#include "framework/navigation/screen_registration.h"
#include "widgets/events/screen_events.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void RegisterShopScreen(ViewVortexManager& navigation, ShopScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<ShopScreenState>(ScreenNames::Shop, services));
}

void AddShopScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<ShopView, ShopTabButton, ShopItemFortuneWheelWidget, ShopItemBattlePassWidget>(types);
}

}  // namespace Tavrin::Lumex
