// The quest log's events and view: a close button, the column of cards, the toggle that adds the tasks already done,
// and the warehouse widget of the top bar.
#pragma once

#include <cstdint>
#include <string>

#include <boost/describe.hpp>

#include "framework/navigation/view_provider.h"
#include "widgets/top_bar/warehouse_widget.h"

namespace Tavrin::Lumex {

namespace QuestLogConstants {
inline constexpr const char* QUEST_LOG_VIEW_POOLABLE = "QuestLogView";
inline constexpr const char* QUEST_LOG_ON_TEXT = "UI/States/QuestLogView/LogOn";
inline constexpr const char* QUEST_LOG_OFF_TEXT = "UI/States/QuestLogView/LogOff";
inline constexpr const char* QUEST_LOG_DETAILS_BTN_TEXT = "UI/Buttons/Shared/Details";
inline constexpr const char* QUEST_LOG_DETAILS_BTN_TEXT_LIVEOPS_SWITCH_MAP =
    "QuestLog/Screen/DetailsBtn/TextLiveOpsSwitchMap";
inline constexpr const char* InterstitialPlacement = "interstitial";
inline constexpr const char* InterstitialSource = "quest_Log";
}  // namespace QuestLogConstants

struct ShowAllQuestsEvent {
  // 0 for off.
  std::int32_t ToggleValue = 0;
};

struct ClaimQuestFromQuestLogEvent {
  Id DestinationId = 0;
  std::string DestinationAsset2DKey;
  std::string DestinationType;
};

struct DetailsQuestEvent {
  Id DestinationId = 0;
  std::string DestinationType;
};

struct TrackQuestEvent {
  Id QuestStationId = 0;
};
class QuestLogView : public GameView {
 public:
  Ref<UIButton> closeScreenBtn;
  // The cards, laid out in child order.
  Ref<SceneObject> questLogCardContainer;
  Ref<Toggle> questToggle;
  Ref<Label> questToggleLabel;
  Ref<WarehouseWidgetController> warehouseWidgetController;
  // Opens the warehouse widget on the first opening.
  bool autoOpenWarehouseWidget = false;
  bool warehouseInitiallyOpened = false;
};
BOOST_DESCRIBE_STRUCT(QuestLogView, (),
                      (closeScreenBtn, questLogCardContainer, questToggle, questToggleLabel, warehouseWidgetController))
}  // namespace Tavrin::Lumex
