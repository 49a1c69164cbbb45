// The names under which the screens are registered with the navigation, and by which every other screen opens them:
// one table for the whole game. An event that opens a screen names it once, as its `Screen`, and carries the data
// the screen opens with (`MineScreenOpenEvent::Screen`).
#pragma once

namespace Tavrin::Lumex::ScreenNames {

inline constexpr const char* Loading = "LoadingState";
inline constexpr const char* Main = "MainState";
inline constexpr const char* MapLoading = "MapLoadingState";
inline constexpr const char* Mine = "MineState";
inline constexpr const char* Refinery = "RefineryState";
inline constexpr const char* Warehouse = "WarehouseState";
inline constexpr const char* ResourceDetail = "ResourceDetailState";
inline constexpr const char* TradeDestination = "TradeDestinationState";
inline constexpr const char* BranchOffice = "BranchOfficeState";
inline constexpr const char* Debug = "DebugState";
inline constexpr const char* LevelUpReward = "LevelUpRewardScreenState";
inline constexpr const char* GraphReward = "GraphBasicRewardScreenState";
inline constexpr const char* QuestReward = "QuestRewardScreenState";
inline constexpr const char* GatchaReward = "GatchaBasicRewardScreenState";
inline constexpr const char* BasicReward = "BasicRewardScreenState";
inline constexpr const char* Continent = "ContinentState";
inline constexpr const char* LongDistance = "LongDistanceTravelState";
inline constexpr const char* Depot = "TrainStationState";
inline constexpr const char* TrainDetail = "TrainDetailState";
inline constexpr const char* GachaReveal = "GachaRewardState";
inline constexpr const char* Shop = "ShopScreenState";
inline constexpr const char* TrainPreview = "TrainPreviewState";
inline constexpr const char* QuestStation = "QuestStationState";
inline constexpr const char* QuestLog = "QuestLogState";
inline constexpr const char* TrainDispatcher = "TrainDispatcherState";
inline constexpr const char* Construction = "ConstructionState";
inline constexpr const char* CutScene = "CutSceneState";
inline constexpr const char* Factory = "FactoryState";
inline constexpr const char* Quests = "QuestState";
inline constexpr const char* BattlePass = "BattlePassState";
inline constexpr const char* LiveOps = "LiveOpsState";
inline constexpr const char* LiveOpsEventQuest = "LiveOpsEventQuestState";
inline constexpr const char* MegaBox = "MegaBoxState";
inline constexpr const char* FortuneWheel = "FortuneWheelState";
inline constexpr const char* RateUs = "RateUsPopupState";
inline constexpr const char* TrainFollowInfo = "TrainFollowInfoState";

}  // namespace Tavrin::Lumex::ScreenNames
