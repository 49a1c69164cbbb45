// The quest log: one card per quest giver of the active map (its quest stations, building sites and the running
// live-ops event's quests) with the task in hand, from which the player claims a finished task or opens the giver's own
// screen. A toggle adds the cards of the tasks already done. While it is open, the cards of quests with trains on their
// way follow them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/navigation/displayable.h"
#include "framework/services/log_manager.h"
#include "screens/quest_log/quest_log_view_controller.h"
#include "screens/rewards/reward_screen_data.h"

namespace Tavrin::Lumex {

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
  // Each opens the screen of the quest's giver, where its details lie.
  Task<> OpenQuestStationDetails(Id stationId);
  Task<> OpenConstructionDetails(Id siteId);
  Task<> OpenLiveOpsQuestDetails(Id questId);
  void OpenDeliveryDetails(const SpawnInfo& spawn, const char* screen, std::any opened, const char* failure,
                           Id definitionId);

  // What the log does with the quests of one kind of giver, by the type text that its quests carry.
  struct GiverKind {
    std::string_view Type;
    Task<std::shared_ptr<QuestRewardScreenData>> (QuestLogState::*Claim)(ClaimQuestFromQuestLogEvent event);
    Task<> (QuestLogState::*Details)(Id destinationId);
  };
  // Null for a type that gives no quests.
  static const GiverKind* GiverOf(std::string_view type);
  Task<> OnShowAllQuestEvent(ShowAllQuestsEvent event);
  void OnTrackQuestEvent(const TrackQuestEvent& event);
  void OnScreenClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }

  QuestLogScreenServices services;
  std::unique_ptr<PlayerPrefsUtils> prefs;
  std::unique_ptr<QuestCheckHelper> checks;
  Logger logger = LogManager::GetLogger("QuestLogState");
};

}  // namespace Tavrin::Lumex
