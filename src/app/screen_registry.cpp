#include "app/screen_registry.h"

#include "screens/battle_pass/battle_pass_screen.h"
#include "screens/branch_office/branch_office_screen.h"
#include "screens/construction/construction_screen.h"
#include "screens/continent/continent_state.h"
#include "screens/debug/debug_screen.h"
#include "screens/depot/depot_registration.h"
#include "screens/dispatcher/dispatcher_screen.h"
#include "screens/factory/factory_state.h"
#include "screens/fortune_wheel/fortune_wheel_screen.h"
#include "screens/gacha/gacha_registration.h"
#include "screens/gacha/train_preview_state.h"
#include "screens/live_ops/live_ops_screen.h"
#include "screens/loading/loading_state.h"
#include "screens/long_distance/long_distance_state.h"
#include "screens/main_map/main_state.h"
#include "screens/map_loading/map_loading_state.h"
#include "screens/mega_box/mega_box_screen.h"
#include "screens/mine/mine_screen.h"
#include "screens/quest/quest_screen.h"
#include "screens/quest_log/quest_log_screen.h"
#include "screens/quest_station/quest_station_screen.h"
#include "screens/rate_us/rate_us.h"
#include "screens/refinery/refinery_screen.h"
#include "screens/rewards/reward_registration.h"
#include "screens/settings/settings_dialog.h"
#include "screens/shop/shop_screen.h"
#include "screens/start/start_components.h"
#include "screens/trade/trade_state.h"
#include "screens/train_follow/train_follow_screen.h"
#include "screens/warehouse/warehouse_registration.h"

namespace Tavrin::Lumex {

// The order of registration, which is also the order of the list of displayables: the loading screen, the
// map-loading screen, the main map (the first checkpoint), the mine, the refinery, the warehouse and its resource
// detail window, the trade destination, the branch office, the debug screen, the reward screens (never checkpoints),
// the continent, long-distance travel, the depot, the train detail, the gacha reward, the shop, the train preview, the
// quest station, the quest log, the level-up reward, the dispatcher window, the train follow screen, the building site,
// the factory, the cut scene, the quests, the mega box, the battle pass, the live events and their quests, the rating
// window and the fortune wheel. Each screen's folder offers its registration; a screen that is not built yet is not
// registered, and nothing opens it.
std::string RegisterScreens(ViewVortexManager& navigation) {
  navigation.SetGlobalNavigationSettings({.PersistWindows = false});
  std::string mapScreen;
  RegisterLoadingScreens(navigation);
  RegisterMapLoadingScreens(navigation);
  RegisterMainMapScreens(navigation);
  mapScreen = "MainState";
  RegisterMineScreen(navigation);
  RegisterRefineryScreen(navigation);
  RegisterWarehouseScreens(navigation);
  RegisterTradeDestinationScreen(navigation);
  RegisterBranchOfficeScreen(navigation);
  RegisterDebugScreen(navigation);
  RegisterRewardScreens(navigation);
  RegisterContinentScreen(navigation);
  RegisterLongDistanceScreen(navigation);
  RegisterDepotScreens(navigation);
  RegisterGachaScreens(navigation);
  RegisterShopScreen(navigation);
  RegisterTrainPreviewScreen(navigation);
  RegisterQuestStationScreen(navigation);
  RegisterQuestLogScreen(navigation);
  RegisterTrainDispatcherScreen(navigation);
  RegisterTrainFollowInfoScreen(navigation);
  RegisterConstructionScreens(navigation);
  RegisterFactoryScreen(navigation);
  RegisterQuestScreen(navigation);
  RegisterBattlePassScreen(navigation);
  RegisterLiveOpsScreens(navigation);
  RegisterMegaBoxScreen(navigation);
  RegisterRateUsScreen(navigation);
  RegisterFortuneWheelScreen(navigation);
  return mapScreen;
}

// The behaviours of every screen's prefabs, from the main map's to the start scene's.
void AddScreenBehaviours(BehaviourTypes& types) {
  AddMainMapBehaviours(types);
  AddMineScreenBehaviours(types);
  AddLoadingBehaviours(types);
  AddRefineryScreenBehaviours(types);
  AddFactoryScreenBehaviours(types);
  AddWarehouseScreenBehaviours(types);
  AddDebugScreenBehaviours(types);
  AddRewardScreenBehaviours(types);
  AddDepotScreenBehaviours(types);
  AddGachaScreenBehaviours(types);
  AddTrainPreviewBehaviours(types);
  AddDeliveryScreenBehaviours(types);
  AddQuestLogBehaviours(types);
  AddTrainDispatcherBehaviours(types);
  AddTrainFollowInfoBehaviours(types);
  AddQuestScreenBehaviours(types);
  AddConstructionScreenBehaviours(types);
  AddRateUsBehaviours(types);
  AddShopScreenBehaviours(types);
  AddFortuneWheelBehaviours(types);
  AddMegaBoxBehaviours(types);
  AddContinentScreenBehaviours(types);
  AddSettingsBehaviours(types);
  AddStartSceneBehaviours(types);
  AddTradeDestinationScreenBehaviours(types);
  AddBranchOfficeScreenBehaviours(types);
  AddLongDistanceScreenBehaviours(types);
  AddBattlePassScreenBehaviours(types);
  AddLiveOpsScreenBehaviours(types);
}

}  // namespace Tavrin::Lumex
