#include "app/screen_registry.h"

#include <optional>

#include "model/construction/construction.h"
#include "model/factory/factory.h"
#include "model/live_ops/live_ops.h"
#include "model/long_distance/long_distance.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/trade/trade_destination.h"
#include "screens/battle_pass/battle_pass_screen.h"
#include "screens/branch_office/branch_office_screen.h"
#include "screens/construction/construction_rows.h"
#include "screens/construction/construction_screen.h"
#include "screens/continent/continent_state.h"
#include "screens/debug/debug_screen.h"
#include "screens/depot/depot_registration.h"
#include "screens/depot/depot_screen_names.h"
#include "screens/dispatcher/dispatcher_screen.h"
#include "screens/factory/factory_rows.h"
#include "screens/factory/factory_state.h"
#include "screens/fortune_wheel/fortune_wheel_screen.h"
#include "screens/gacha/gacha_registration.h"
#include "screens/gacha/train_preview_state.h"
#include "screens/kind_rows/destination_kind_rows.h"
#include "screens/live_ops/live_ops_rows.h"
#include "screens/live_ops/live_ops_screen.h"
#include "screens/loading/loading_state.h"
#include "screens/long_distance/long_distance_state.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/main_map/main_state.h"
#include "screens/map_loading/map_loading_state.h"
#include "screens/mega_box/mega_box_screen.h"
#include "screens/mine/mine_rows.h"
#include "screens/mine/mine_screen.h"
#include "screens/quest/quest_screen.h"
#include "screens/quest_log/quest_log_screen.h"
#include "screens/quest_station/quest_station_rows.h"
#include "screens/quest_station/quest_station_screen.h"
#include "screens/rate_us/rate_us.h"
#include "screens/refinery/refinery_rows.h"
#include "screens/refinery/refinery_screen.h"
#include "screens/rewards/reward_registration.h"
#include "screens/settings/settings_dialog.h"
#include "screens/shop/shop_screen.h"
#include "screens/start/start_components.h"
#include "screens/trade/trade_state.h"
#include "screens/train_follow/train_follow_screen.h"
#include "screens/warehouse/warehouse_registration.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/branch_office_environment.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/destinations/factory_environment.h"
#include "world/environment/destinations/live_ops_quest_environment.h"
#include "world/environment/destinations/long_distance_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/quest_station_environment.h"
#include "world/environment/destinations/refinery_environment.h"
#include "world/environment/destinations/trade_destination_environment.h"

namespace Tavrin::Lumex {

namespace {

// A folder's registration, with the services it would be handed left empty, so that it finds them itself.
template <typename... Services>
void CallWithEmptyServices(void (*registration)(ViewVortexManager&, Services...), ViewVortexManager& navigation) {
  registration(navigation, Services{}...);
}

template <auto Registration>
void OnItsOwn(ViewVortexManager& navigation) {
  CallWithEmptyServices(Registration, navigation);
}

// What a screen folder registers: its screens with the navigation and the behaviours that its prefabs attach.
struct ScreenFolder {
  // The folder under screens/ that the row registers.
  std::string_view Folder;
  void (*Screens)(ViewVortexManager&) = nullptr;
  void (*Behaviours)(BehaviourTypes&) = nullptr;
  // The screen that the pins of a placed kind open, where the folder has one.
  KindScreen Shows;
  // The event that opens the folder's screen over the map, where the map opens one.
  MapOpener Opens;
  // What the map does with a collect on a pin of the folder's kind, where the kind's pins collect on its screen.
  MapOpener Collects;
  // The rows that the folder's kind lends the screens that every kind shares, where it lends any.
  const DestinationKindRows& (*Rows)() = nullptr;
};

// The map, made over the events that the folders open over it.
void RegisterTheMap(ViewVortexManager& navigation) {
  RegisterMainMapScreens(navigation, MapOpeners());
}

// The screens that every kind shares, made over the rows that the kinds declare.
void RegisterTheDispatchers(ViewVortexManager& navigation) {
  RegisterTrainDispatcherScreen(navigation, {.Kinds = DispatcherCardKinds()});
}
void RegisterTheTrainFollow(ViewVortexManager& navigation) {
  RegisterTrainFollowInfoScreen(navigation, {.Follow = {.Kinds = TrainFollowKinds()}});
}
void RegisterTheQuestLog(ViewVortexManager& navigation) {
  RegisterQuestLogScreen(navigation, {.Givers = QuestLogGivers()});
}

// Every screen folder once, in the order of registration, which is also the order of the list of displayables: the
// loading screen, the map-loading screen, the main map (the first checkpoint), the mine, the refinery, the warehouse
// and its resource detail window, the trade destination, the branch office, the debug screen, the reward screens (never
// checkpoints), the continent, long-distance travel, the depot, the train detail, the gacha reward, the shop, the train
// preview, the quest station, the quest log, the level-up reward, the dispatcher window, the train follow screen, the
// building site, the factory, the cut scene, the quests, the battle pass, the live events and their quests, the mega
// box, the rating window and the fortune wheel; then the folders that only lend behaviours (the settings dialog and
// the start scene). A screen that is not built yet is not registered, and nothing opens it. The map opens a folder's
// screen from the event that its row names.
constexpr ScreenFolder ScreenFolders[] = {
    {.Folder = "loading", .Screens = OnItsOwn<RegisterLoadingScreens>, .Behaviours = AddLoadingBehaviours},
    {.Folder = "map_loading", .Screens = OnItsOwn<RegisterMapLoadingScreens>},
    {.Folder = "main_map", .Screens = RegisterTheMap, .Behaviours = AddMainMapBehaviours},
    {.Folder = "mine",
     .Screens = OnItsOwn<RegisterMineScreen>,
     .Behaviours = AddMineScreenBehaviours,
     .Shows = {Mine::DestinationType, ScreenNames::Mine},
     .Opens = OpenedOnTheMap<MineScreenOpenEvent>(),
     .Collects = CollectedOnItsScreen<PinMineCollectEvent, MineScreenOpenEvent>(),
     .Rows = MineRows},
    {.Folder = "refinery",
     .Screens = OnItsOwn<RegisterRefineryScreen>,
     .Behaviours = AddRefineryScreenBehaviours,
     .Shows = {Refinery::DestinationType, ScreenNames::Refinery},
     .Opens = OpenedOnTheMap<RefineryScreenOpenEvent>(),
     .Collects = CollectedOnItsScreen<PinRefineryCollectEvent, RefineryScreenOpenEvent>(),
     .Rows = RefineryRows},
    {.Folder = "warehouse",
     .Screens = OnItsOwn<RegisterWarehouseScreens>,
     .Behaviours = AddWarehouseScreenBehaviours,
     .Shows = {"Warehouse", ScreenNames::Warehouse},
     .Opens = OpenedOnTheMap<WarehouseScreenOpenEvent>()},
    {.Folder = "trade",
     .Screens = OnItsOwn<RegisterTradeDestinationScreen>,
     .Behaviours = AddTradeDestinationScreenBehaviours,
     .Shows = {TradeDestination::DestinationType, ScreenNames::TradeDestination},
     .Opens = OpenedOnTheMap<TradeDestinationScreenOpenEvent>(),
     .Collects = CollectedOnItsScreen<PinTradeDestinationCollectEvent, TradeDestinationScreenOpenEvent>()},
    {.Folder = "branch_office",
     .Screens = OnItsOwn<RegisterBranchOfficeScreen>,
     .Behaviours = AddBranchOfficeScreenBehaviours,
     .Shows = {"BranchOffice", ScreenNames::BranchOffice},
     .Opens = OpenedOnTheMap<BranchOfficeScreenOpenEvent>()},
    {.Folder = "debug", .Screens = OnItsOwn<RegisterDebugScreen>, .Behaviours = AddDebugScreenBehaviours},
    {.Folder = "rewards", .Screens = OnItsOwn<RegisterRewardScreens>, .Behaviours = AddRewardScreenBehaviours},
    {.Folder = "continent", .Screens = OnItsOwn<RegisterContinentScreen>, .Behaviours = AddContinentScreenBehaviours},
    {.Folder = "long_distance",
     .Screens = OnItsOwn<RegisterLongDistanceScreen>,
     .Behaviours = AddLongDistanceScreenBehaviours,
     .Shows = {LongDistanceDestinationSlot::DestinationType, ScreenNames::LongDistance},
     .Opens = OpenedOnTheMap<OpenLongDistanceDestinationEvent>()},
    {.Folder = "depot",
     .Screens = OnItsOwn<RegisterDepotScreens>,
     .Behaviours = AddDepotScreenBehaviours,
     .Shows = {"TrainStation", ScreenNames::Depot}},
    {.Folder = "gacha", .Screens = OnItsOwn<RegisterGachaScreens>, .Behaviours = AddGachaScreenBehaviours},
    {.Folder = "shop", .Screens = OnItsOwn<RegisterShopScreen>, .Behaviours = AddShopScreenBehaviours},
    {.Folder = "gacha",
     .Screens = OnItsOwn<RegisterTrainPreviewScreen>,
     .Behaviours = AddTrainPreviewBehaviours,
     .Opens = OpenedOnTheMap<TrainPreviewOpenEvent>()},
    {.Folder = "quest_station",
     .Screens = OnItsOwn<RegisterQuestStationScreen>,
     .Behaviours = AddDeliveryScreenBehaviours,
     .Shows = {QuestStation::DestinationType, ScreenNames::QuestStation},
     .Opens = OpenedOnTheMap<QuestStationScreenOpenEvent>(),
     .Collects = CollectedOnItsScreen<QuestStationCollectEvent, QuestStationScreenOpenEvent>(),
     .Rows = QuestStationRows},
    {.Folder = "quest_log", .Screens = RegisterTheQuestLog, .Behaviours = AddQuestLogBehaviours},
    {.Folder = "dispatcher", .Screens = RegisterTheDispatchers, .Behaviours = AddTrainDispatcherBehaviours},
    {.Folder = "train_follow", .Screens = RegisterTheTrainFollow, .Behaviours = AddTrainFollowInfoBehaviours},
    {.Folder = "construction",
     .Screens = OnItsOwn<RegisterConstructionScreens>,
     .Behaviours = AddConstructionScreenBehaviours,
     .Shows = {Construction::DestinationType, ScreenNames::Construction},
     .Opens = OpenedOnTheMap<ConstructionScreenOpenEvent>(),
     .Rows = ConstructionRows},
    {.Folder = "factory",
     .Screens = OnItsOwn<RegisterFactoryScreen>,
     .Behaviours = AddFactoryScreenBehaviours,
     .Shows = {Factory::DestinationType, ScreenNames::Factory},
     .Opens = OpenedOnTheMap<FactoryScreenOpenEvent, &MainState::OnFactoryOpenEvent>(),
     .Rows = FactoryRows},
    {.Folder = "quest", .Screens = OnItsOwn<RegisterQuestScreen>, .Behaviours = AddQuestScreenBehaviours},
    {.Folder = "battle_pass",
     .Screens = OnItsOwn<RegisterBattlePassScreen>,
     .Behaviours = AddBattlePassScreenBehaviours},
    {.Folder = "live_ops",
     .Screens = OnItsOwn<RegisterLiveOpsScreens>,
     .Behaviours = AddLiveOpsScreenBehaviours,
     .Shows = {LiveOpsEventQuest::DestinationType, ScreenNames::LiveOpsEventQuest},
     .Opens = OpenedOnTheMap<LiveOpsEventQuestScreenOpenEvent>(),
     .Rows = LiveOpsRows},
    {.Folder = "mega_box", .Screens = OnItsOwn<RegisterMegaBoxScreen>, .Behaviours = AddMegaBoxBehaviours},
    {.Folder = "rate_us", .Screens = OnItsOwn<RegisterRateUsScreen>, .Behaviours = AddRateUsBehaviours},
    {.Folder = "fortune_wheel",
     .Screens = OnItsOwn<RegisterFortuneWheelScreen>,
     .Behaviours = AddFortuneWheelBehaviours},
    {.Folder = "settings", .Behaviours = AddSettingsBehaviours},
    {.Folder = "start", .Behaviours = AddStartSceneBehaviours},
};

}  // namespace

MainScreen RegisterScreens(ViewVortexManager& navigation) {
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

std::vector<MapOpener> MapOpeners() {
  std::vector<MapOpener> opens;
  for (const ScreenFolder& folder : ScreenFolders) {
    for (const MapOpener& opener : {folder.Opens, folder.Collects}) {
      if (opener.Listen != nullptr) {
        opens.push_back(opener);
      }
    }
  }
  return opens;
}

namespace {

// What the folders' kinds declare in one of the shared screens.
template <typename Row>
std::vector<const Row*> DeclaredRows(const std::optional<Row> DestinationKindRows::* declared) {
  std::vector<const Row*> rows;
  for (const ScreenFolder& folder : ScreenFolders) {
    if (folder.Rows == nullptr) {
      continue;
    }
    if (const std::optional<Row>& row = folder.Rows().*declared) {
      rows.push_back(&*row);
    }
  }
  return rows;
}

}  // namespace

std::vector<const DispatcherCardKind*> DispatcherCardKinds() {
  return DeclaredRows(&DestinationKindRows::Card);
}

std::vector<const TrainFollowKind*> TrainFollowKinds() {
  return DeclaredRows(&DestinationKindRows::Follows);
}

std::vector<const QuestLogGiver*> QuestLogGivers() {
  return DeclaredRows(&DestinationKindRows::Gives);
}

ResourceProducerKinds ResourceProducers() {
  return {.Rows = DeclaredRows(&DestinationKindRows::Produces)};
}

std::vector<std::string_view> RegisteredScreenFolders() {
  std::vector<std::string_view> folders;
  for (const ScreenFolder& folder : ScreenFolders) {
    folders.push_back(folder.Folder);
  }
  return folders;
}

void AddScreenBehaviours(BehaviourTypes& types) {
  for (const ScreenFolder& folder : ScreenFolders) {
    if (folder.Behaviours != nullptr) {
      folder.Behaviours(types);
    }
  }
}

}  // namespace Tavrin::Lumex
