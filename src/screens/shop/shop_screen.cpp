#include "screens/shop/shop_screen.h"

namespace Tavrin::Lumex {

void RegisterShopScreen(ViewVortexManager& navigation, ShopScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = "ShopScreenState", .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        ShopScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<ShopScreenState>(manager, std::move(made));
      }});
}

void AddShopScreenBehaviours(BehaviourTypes& types) {
  types.Add<ShopView>("ShopView");
  types.Add<ShopTabButton>("ShopTabButton");
  types.Add<ShopItemFortuneWheelWidget>("ShopItemFortuneWheelWidget");
  types.Add<ShopItemBattlePassWidget>("ShopItemBattlePassWidget");
}

}  // namespace Tavrin::Lumex
