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

namespace {

// What a screen folder registers: its screens with the navigation and the behaviours that its prefabs attach.
struct ScreenFolder {
  void (*Screens)(ViewVortexManager&) = nullptr;
  void (*Behaviours)(BehaviourTypes&) = nullptr;
};

// Every screen folder once, in the order of registration, which is also the order of the list of displayables: the
// loading screen, the map-loading screen, the main map (the first checkpoint), the mine, the refinery, the warehouse
// and its resource detail window, the trade destination, the branch office, the debug screen, the reward screens (never
// checkpoints), the continent, long-distance travel, the depot, the train detail, the gacha reward, the shop, the train
// preview, the quest station, the quest log, the level-up reward, the dispatcher window, the train follow screen, the
// building site, the factory, the cut scene, the quests, the battle pass, the live events and their quests, the mega
// box, the rating window and the fortune wheel; then the folders that only lend behaviours (the settings dialog and
// the start scene). A screen that is not built yet is not registered, and nothing opens it.
constexpr ScreenFolder ScreenFolders[] = {
    {[](ViewVortexManager& navigation) { RegisterLoadingScreens(navigation); }, AddLoadingBehaviours},
    {[](ViewVortexManager& navigation) { RegisterMapLoadingScreens(navigation); }, nullptr},
    {[](ViewVortexManager& navigation) { RegisterMainMapScreens(navigation); }, AddMainMapBehaviours},
    {[](ViewVortexManager& navigation) { RegisterMineScreen(navigation); }, AddMineScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterRefineryScreen(navigation); }, AddRefineryScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterWarehouseScreens(navigation); }, AddWarehouseScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterTradeDestinationScreen(navigation); },
     AddTradeDestinationScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterBranchOfficeScreen(navigation); }, AddBranchOfficeScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterDebugScreen(navigation); }, AddDebugScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterRewardScreens(navigation); }, AddRewardScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterContinentScreen(navigation); }, AddContinentScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterLongDistanceScreen(navigation); }, AddLongDistanceScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterDepotScreens(navigation); }, AddDepotScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterGachaScreens(navigation); }, AddGachaScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterShopScreen(navigation); }, AddShopScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterTrainPreviewScreen(navigation); }, AddTrainPreviewBehaviours},
    {[](ViewVortexManager& navigation) { RegisterQuestStationScreen(navigation); }, AddDeliveryScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterQuestLogScreen(navigation); }, AddQuestLogBehaviours},
    {[](ViewVortexManager& navigation) { RegisterTrainDispatcherScreen(navigation); }, AddTrainDispatcherBehaviours},
    {[](ViewVortexManager& navigation) { RegisterTrainFollowInfoScreen(navigation); }, AddTrainFollowInfoBehaviours},
    {[](ViewVortexManager& navigation) { RegisterConstructionScreens(navigation); }, AddConstructionScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterFactoryScreen(navigation); }, AddFactoryScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterQuestScreen(navigation); }, AddQuestScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterBattlePassScreen(navigation); }, AddBattlePassScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterLiveOpsScreens(navigation); }, AddLiveOpsScreenBehaviours},
    {[](ViewVortexManager& navigation) { RegisterMegaBoxScreen(navigation); }, AddMegaBoxBehaviours},
    {[](ViewVortexManager& navigation) { RegisterRateUsScreen(navigation); }, AddRateUsBehaviours},
    {[](ViewVortexManager& navigation) { RegisterFortuneWheelScreen(navigation); }, AddFortuneWheelBehaviours},
    {nullptr, AddSettingsBehaviours},
    {nullptr, AddStartSceneBehaviours},
};

}  // namespace

std::string RegisterScreens(ViewVortexManager& navigation) {
  navigation.SetGlobalNavigationSettings({.PersistWindows = false});
  for (const ScreenFolder& folder : ScreenFolders) {
    if (folder.Screens != nullptr) {
      folder.Screens(navigation);
    }
  }
  return "MainState";
}

void AddScreenBehaviours(BehaviourTypes& types) {
  for (const ScreenFolder& folder : ScreenFolders) {
    if (folder.Behaviours != nullptr) {
      folder.Behaviours(types);
    }
  }
}

}  // namespace Tavrin::Lumex
