#include "screens/shop/shop_screen.h"

#include "framework/navigation/screen_registration.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

void RegisterShopScreen(ViewVortexManager& navigation, ShopScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<ShopScreenState>(ScreenNames::Shop, services));
}

void AddShopScreenBehaviours(BehaviourTypes& types) {
  types.Add<ShopView>("ShopView");
  types.Add<ShopTabButton>("ShopTabButton");
  types.Add<ShopItemFortuneWheelWidget>("ShopItemFortuneWheelWidget");
  types.Add<ShopItemBattlePassWidget>("ShopItemBattlePassWidget");
}

}  // namespace Tavrin::Lumex
