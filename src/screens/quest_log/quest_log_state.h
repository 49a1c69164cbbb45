// The quest log: one card per quest giver of the active map (its quest stations, building sites and the running
// live-ops event's quests) with the task in hand, from which the player claims a finished task or opens the giver's own
// screen. A toggle adds the cards of the tasks already done. While it is open, the cards of quests with trains on their
// way follow them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "framework/log_manager.h"
#include "framework/navigation/displayable.h"
#include "screens/delivery/delivery_state.h"
#include "screens/quest_log/quest_log_card.h"
#include "screens/rewards/reward_screen_data.h"
#include "widgets/quest_log/quest_log_source.h"
#include "widgets/quest_widget.h"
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
// The screens the details open.
inline constexpr const char* QuestStationScreen = "QuestStationState";
inline constexpr const char* ConstructionScreen = "ConstructionState";
inline constexpr const char* LiveOpsQuestScreen = "LiveOpsEventQuestState";
inline constexpr const char* MapLoadingScreen = "MapLoadingState";
inline constexpr const char* QuestRewardScreen = "QuestRewardScreenState";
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

// What the quest log keeps for as long as the game runs, across its openings.
struct QuestLogMemory {
  // A quest whose card follows its trains: by destination, the larger of its trips and its units on their way.
  struct Followed {
    std::string DestinationType;
    Id DestinationId = 0;
    std::int32_t Figure = 0;
  };
  bool ShowCompletedQuests = false;
  std::vector<Followed> QuestsWithAssignments;
};

// What the quest log works with besides what the delivery screens do.
struct QuestLogScreenServices {
  DeliveryScreenServices Delivery;
  LiveOpsEventApi* LiveOps = nullptr;
  CurrencyCache* Balances = nullptr;
  QuestWidgetManager* QuestWidgets = nullptr;
  SpawnAvailability IsSpawnAvailable;
  // The map whose quests are listed, when it is not the continent's active one.
  std::function<Id()> MapId;
  // Made with the registration, when left unset.
  std::shared_ptr<QuestLogMemory> Memory;
  // Whether the game has the screen of that name; the state sets it.
  std::function<bool(const std::string&)> HasScreen;

  void FillFromLocator();
  const DestinationServices& Common() const { return Delivery.Common; }
  QuestLogSource Source(const QuestCheckHelper* checks) const;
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

class QuestLogViewController : public ViewController<QuestLogView> {
 public:
  explicit QuestLogViewController(const QuestLogScreenServices* services) : services(services) {}
  ~QuestLogViewController() override;

  Task<> LoadCards(QuestLogList quests);
  Task<> ShowAllCards(QuestLogList quests, std::int32_t toggleValue);
  void SetupQuestToggleButton();
  Task<> UpdateCurrencyWidgetManager();

  // None when any level lacks the key.
  QuestLogCardPoolable* GetQuestLogCard(std::string_view destinationType, Id destinationId,
                                        std::int32_t taskIndex) const;
  // The cards in the order the container shows them.
  std::vector<QuestLogCardPoolable*> Cards() const;
  std::size_t CardCount() const;

 protected:
  void OnBackButton() override;
  std::string OnGetViewKey() const override { return QuestLogConstants::QUEST_LOG_VIEW_POOLABLE; }
  void OnTimerTick() override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> SpawnQuestCard(std::shared_ptr<IQuestLogViewModel> model, std::int32_t taskIndex);
  void SetupWidgetButtons(const std::shared_ptr<IQuestLogViewModel>& model, QuestLogCardPoolable& card);
  void SortQuestsMainFirst();
  void UpdateCompletedQuestsVisibility();
  void UpdateCard(const IQuestLogViewModel& model);
  void DespawnCard(QuestLogCardPoolable& card);
  void LabelToggle();
  // Follows the quest's trains when it has any.
  void Follow(const IQuestLogViewModel& model);
  const IQuestLogViewModel* Shown(std::string_view type, Id id) const;
  QuestLogCardServices CardServices() const;

  const QuestLogScreenServices* services;
  Logger logger = LogManager::GetLogger("QuestLogViewController");
  struct SpawnedCard {
    std::string DestinationType;
    Id DestinationId = 0;
    std::int32_t TaskIndex = 0;
    Ref<QuestLogCardPoolable> Card;
  };
  // By destination type, destination id and task index, in the order they were spawned.
  std::vector<SpawnedCard> questLogCardPoolables;
  // The cards by destination type, then destination id, then task index, each level in the order of its first card.
  std::vector<QuestLogCardPoolable*> WalkOrder() const;
  // The quests gathered last, which the cards and the tick read.
  QuestLogList shown;
};

class QuestLogState final : public Displayable {
 public:
  QuestLogState(ViewVortexManager& manager, QuestLogScreenServices services);
  ~QuestLogState() override;

  QuestLogViewController& ViewController() const { return static_cast<QuestLogViewController&>(Controller()); }
  const QuestLogScreenServices& Services() const { return services; }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnFocusLost(TransitionInfoPtr /*info*/) override { co_return; }

 private:
  QuestLogList Gather() const;
  void MarkAllVisibleQuestsAsSeen();

  Task<> OnClaimQuest(ClaimQuestFromQuestLogEvent event);
  // Each answers the reward to show, or none after a refusal.
  Task<std::shared_ptr<QuestRewardScreenData>> ClaimQuestStation(ClaimQuestFromQuestLogEvent event);
  Task<std::shared_ptr<QuestRewardScreenData>> ClaimConstruction(ClaimQuestFromQuestLogEvent event);
  Task<std::shared_ptr<QuestRewardScreenData>> ClaimLiveOpsQuest(ClaimQuestFromQuestLogEvent event);
  static std::shared_ptr<QuestRewardScreenData> RewardOf(const std::optional<Reward>& reward,
                                                         const std::string& iconKey);
  void ShowClaimError(const std::string& error);
  Task<> OnDetailsQuestEvent(DetailsQuestEvent event);
  void OpenDeliveryDetails(const SpawnInfo& spawn, const char* screen, std::any opened, const char* failure,
                           Id definitionId);
  Task<> OpenLiveOpsQuestDetails(Id questId);
  Task<> OnShowAllQuestEvent(ShowAllQuestsEvent event);
  void OnTrackQuestEvent(const TrackQuestEvent& event);
  void OnScreenClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }

  QuestLogScreenServices services;
  std::unique_ptr<PlayerPrefsUtils> prefs;
  std::unique_ptr<QuestCheckHelper> checks;
  Logger logger = LogManager::GetLogger("QuestLogState");
};

}  // namespace Tavrin::Lumex
