// Every screen of the game, once: the name under which it is registered with the navigation and by which every other
// screen opens it, and the type of what it opens with (framework/navigation/screen.h). An event that opens a screen
// names it once, as its `Screen` (`MineScreenOpenEvent::Screen`), and is the data the screen opens with. The types
// named here are declared by the events' own headers; those that lie above widgets/ are only named here.
#pragma once

#include <any>

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

struct BranchOfficeScreenOpenEvent;
struct CutSceneArguments;
struct FactoryScreenOpenEvent;
struct GachaRewardOpenEvent;
struct LiveOpsEventQuestScreenOpenEvent;
struct MineScreenOpenEvent;
struct OnTrainFollowInfoData;
struct OpenLongDistanceDestinationEvent;
struct OpenQuestScreenEvent;
struct QuestStationScreenOpenEvent;
struct RefineryScreenOpenEvent;
struct ResourceDetailData;
struct ShopScreenArguments;
struct TradeDestinationScreenOpenEvent;
struct TrainDetailOpenEvent;
struct WarehouseScreenOpenEvent;

// Each screen as X(its name here, its registered name, what it opens with). The map, the map-loading screen, the
// building site, the train preview and the reward screens take data of several kinds, which they tell apart
// themselves: what they were opened with and what a screen that they opened hands back.
#define LUMEX_SCREENS(X)                                                           \
  X(Loading, "LoadingState", Plain)                                                \
  X(Main, "MainState", std::any)                                                   \
  X(MapLoading, "MapLoadingState", std::any)                                       \
  X(Mine, "MineState", MineScreenOpenEvent)                                        \
  X(Refinery, "RefineryState", RefineryScreenOpenEvent)                            \
  X(Warehouse, "WarehouseState", WarehouseScreenOpenEvent)                         \
  X(ResourceDetail, "ResourceDetailState", ResourceDetailData)                     \
  X(TradeDestination, "TradeDestinationState", TradeDestinationScreenOpenEvent)    \
  X(BranchOffice, "BranchOfficeState", BranchOfficeScreenOpenEvent)                \
  X(Debug, "DebugState", Plain)                                                    \
  X(LevelUpReward, "LevelUpRewardScreenState", std::any)                           \
  X(GraphReward, "GraphBasicRewardScreenState", std::any)                          \
  X(QuestReward, "QuestRewardScreenState", std::any)                               \
  X(GatchaReward, "GatchaBasicRewardScreenState", std::any)                        \
  X(BasicReward, "BasicRewardScreenState", std::any)                               \
  X(Continent, "ContinentState", Plain)                                            \
  X(LongDistance, "LongDistanceTravelState", OpenLongDistanceDestinationEvent)     \
  X(Depot, "TrainStationState", Plain)                                             \
  X(TrainDetail, "TrainDetailState", TrainDetailOpenEvent)                         \
  X(GachaReveal, "GachaRewardState", GachaRewardOpenEvent)                         \
  X(Shop, "ShopScreenState", ShopScreenArguments)                                  \
  X(TrainPreview, "TrainPreviewState", std::any)                                   \
  X(QuestStation, "QuestStationState", QuestStationScreenOpenEvent)                \
  X(QuestLog, "QuestLogState", OpenQuestScreenEvent)                               \
  X(TrainDispatcher, "TrainDispatcherState", Plain)                                \
  X(Construction, "ConstructionState", std::any)                                   \
  X(CutScene, "CutSceneState", CutSceneArguments)                                  \
  X(Factory, "FactoryState", FactoryScreenOpenEvent)                               \
  X(Quests, "QuestState", OpenQuestScreenEvent)                                    \
  X(BattlePass, "BattlePassState", Plain)                                          \
  X(LiveOps, "LiveOpsState", Plain)                                                \
  X(LiveOpsEventQuest, "LiveOpsEventQuestState", LiveOpsEventQuestScreenOpenEvent) \
  X(MegaBox, "MegaBoxState", Plain)                                                \
  X(FortuneWheel, "FortuneWheelState", Plain)                                      \
  X(RateUs, "RateUsPopupState", Plain)                                             \
  X(TrainFollowInfo, "TrainFollowInfoState", OnTrainFollowInfoData)

namespace ScreenNames {

#define LUMEX_DECLARE_SCREEN(Id, Name, Payload) inline constexpr Screen<Payload> Id{Name};
LUMEX_SCREENS(LUMEX_DECLARE_SCREEN)
#undef LUMEX_DECLARE_SCREEN

// Every screen's name, in the order above, which the check that each is registered walks.
#define LUMEX_SCREEN_NAME(Id, Name, Payload) Name,
inline constexpr const char* All[] = {LUMEX_SCREENS(LUMEX_SCREEN_NAME)};
#undef LUMEX_SCREEN_NAME

}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
