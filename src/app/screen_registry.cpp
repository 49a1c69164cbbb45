#include "app/screen_registry.h"

#include "model/assignment/assignment.h"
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
#include "widgets/events/screen_names.h"

namespace Tavrin::Lumex {

namespace {

// What a screen folder registers: its screens with the navigation and the behaviours that its prefabs attach.
struct ScreenFolder {
  void (*Screens)(ViewVortexManager&) = nullptr;
  void (*Behaviours)(BehaviourTypes&) = nullptr;
  // The screen that the pins of a placed kind open, where the folder has one.
  KindScreen Shows;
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
    {.Screens = [](ViewVortexManager& navigation) { RegisterLoadingScreens(navigation); },
     .Behaviours = AddLoadingBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterMapLoadingScreens(navigation); }},
    {.Screens = [](ViewVortexManager& navigation) { RegisterMainMapScreens(navigation); },
     .Behaviours = AddMainMapBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterMineScreen(navigation); },
     .Behaviours = AddMineScreenBehaviours,
     .Shows = {DestinationTypes::Mine, ScreenNames::Mine}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterRefineryScreen(navigation); },
     .Behaviours = AddRefineryScreenBehaviours,
     .Shows = {DestinationTypes::Refinery, ScreenNames::Refinery}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterWarehouseScreens(navigation); },
     .Behaviours = AddWarehouseScreenBehaviours,
     .Shows = {"Warehouse", ScreenNames::Warehouse}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterTradeDestinationScreen(navigation); },
     .Behaviours = AddTradeDestinationScreenBehaviours,
     .Shows = {DestinationTypes::TradeDestination, ScreenNames::TradeDestination}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterBranchOfficeScreen(navigation); },
     .Behaviours = AddBranchOfficeScreenBehaviours,
     .Shows = {"BranchOffice", ScreenNames::BranchOffice}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterDebugScreen(navigation); },
     .Behaviours = AddDebugScreenBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterRewardScreens(navigation); },
     .Behaviours = AddRewardScreenBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterContinentScreen(navigation); },
     .Behaviours = AddContinentScreenBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterLongDistanceScreen(navigation); },
     .Behaviours = AddLongDistanceScreenBehaviours,
     .Shows = {DestinationTypes::LongDistanceDestination, ScreenNames::LongDistance}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterDepotScreens(navigation); },
     .Behaviours = AddDepotScreenBehaviours,
     .Shows = {"TrainStation", ScreenNames::Depot}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterGachaScreens(navigation); },
     .Behaviours = AddGachaScreenBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterShopScreen(navigation); },
     .Behaviours = AddShopScreenBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterTrainPreviewScreen(navigation); },
     .Behaviours = AddTrainPreviewBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterQuestStationScreen(navigation); },
     .Behaviours = AddDeliveryScreenBehaviours,
     .Shows = {DestinationTypes::QuestStation, ScreenNames::QuestStation}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterQuestLogScreen(navigation); },
     .Behaviours = AddQuestLogBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterTrainDispatcherScreen(navigation); },
     .Behaviours = AddTrainDispatcherBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterTrainFollowInfoScreen(navigation); },
     .Behaviours = AddTrainFollowInfoBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterConstructionScreens(navigation); },
     .Behaviours = AddConstructionScreenBehaviours,
     .Shows = {DestinationTypes::Construction, ScreenNames::Construction}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterFactoryScreen(navigation); },
     .Behaviours = AddFactoryScreenBehaviours,
     .Shows = {DestinationTypes::Factory, ScreenNames::Factory}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterQuestScreen(navigation); },
     .Behaviours = AddQuestScreenBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterBattlePassScreen(navigation); },
     .Behaviours = AddBattlePassScreenBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterLiveOpsScreens(navigation); },
     .Behaviours = AddLiveOpsScreenBehaviours,
     .Shows = {DestinationTypes::LiveOpsEvent, ScreenNames::LiveOpsEventQuest}},
    {.Screens = [](ViewVortexManager& navigation) { RegisterMegaBoxScreen(navigation); },
     .Behaviours = AddMegaBoxBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterRateUsScreen(navigation); },
     .Behaviours = AddRateUsBehaviours},
    {.Screens = [](ViewVortexManager& navigation) { RegisterFortuneWheelScreen(navigation); },
     .Behaviours = AddFortuneWheelBehaviours},
    {.Behaviours = AddSettingsBehaviours},
    {.Behaviours = AddStartSceneBehaviours},
};

}  // namespace

std::string RegisterScreens(ViewVortexManager& navigation) {
  navigation.SetGlobalNavigationSettings({.PersistWindows = false});
  for (const ScreenFolder& folder : ScreenFolders) {
    if (folder.Screens != nullptr) {
      folder.Screens(navigation);
    }
  }
  return ScreenNames::Main;
}

std::vector<KindScreen> KindScreens() {
  std::vector<KindScreen> screens;
  for (const ScreenFolder& folder : ScreenFolders) {
    if (!folder.Shows.Type.empty()) {
      screens.push_back(folder.Shows);
    }
  }
  return screens;
}

void AddScreenBehaviours(BehaviourTypes& types) {
  for (const ScreenFolder& folder : ScreenFolders) {
    if (folder.Behaviours != nullptr) {
      folder.Behaviours(types);
    }
  }
}

}  // namespace Tavrin::Lumex
