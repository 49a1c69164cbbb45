// The quest log: one card per quest giver of the active map (its quest stations, building sites and the running
// live-ops event's quests) with the task in hand, from which the player claims a finished task or opens the giver's own
// screen. A toggle adds the cards of the tasks already done. While it is open, the cards of quests with trains on their
// way follow them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/navigation/displayable.h"
#include "framework/services/log_manager.h"
#include "screens/quest_log/quest_log_view_controller.h"
#include "screens/rewards/reward_screen_data.h"

namespace Tavrin::Lumex {

class QuestLogState;

// What the log does with the quests of one kind of giver, by the type text that its quests carry; each kind declares
// its own in its screen folder.
struct QuestLogGiver {
  std::string_view Type;
  // Claims the finished task: the reward to show, or none after a refusal, which it has shown.
  Task<std::shared_ptr<QuestRewardScreenData>> (*Claim)(QuestLogState* log,
                                                        ClaimQuestFromQuestLogEvent event) = nullptr;
  // Opens the screen of the giver, where the quest's details lie.
  Task<> (*Details)(QuestLogState* log, Id destinationId) = nullptr;
};

// The giver of that type among those given; null for a type that gives no quests.
const QuestLogGiver* FindQuestLogGiver(const std::vector<const QuestLogGiver*>& givers, std::string_view type);

class QuestLogState final : public DisplayableOf<QuestLogViewController> {
 public:
  QuestLogState(ViewVortexManager& manager, QuestLogScreenServices services);
  ~QuestLogState() override;

  const QuestLogScreenServices& Services() const { return services; }

  // What the givers share. A claim's answer as the log shows it: the reward screen's data, or none after a refusal,
  // which shows as a toast.
  template <typename Answer>
  std::shared_ptr<QuestRewardScreenData> ClaimShown(const Answer& answer, const ClaimQuestFromQuestLogEvent& event) {
    if (answer.HasError()) {
      ShowClaimError(answer.Error);
      return nullptr;
    }
    return RewardOf(answer.Reward, event.DestinationAsset2DKey);
  }
  // A giver's claim of the event's quest through `api`, as the log shows it; none where the game has no such api.
  template <typename Api, typename Answer>
  Task<std::shared_ptr<QuestRewardScreenData>> Claim(Api* api, Task<Answer> (Api::*claim)(Id),
                                                     ClaimQuestFromQuestLogEvent event) {
    if (!api) {
      co_return nullptr;
    }
    co_return ClaimShown(co_await (api->*claim)(event.DestinationId), event);
  }
  // Opens a delivery giver's screen (`OpenEvent` for its id), which turns the map's camera to its spawn point; the
  // failure is logged, with the definition id, when the spawn point is not known. Nothing opens for a giver not found.
  template <typename OpenEvent, typename Giver>
  void OpenDeliveryDetails(const Giver* giver, const char* failure) {
    if (giver) {
      OpenDeliveryDetails(giver->SpawnInfo, OpeningOf(OpenEvent{.Id = giver->Id}), failure,
                          giver->DefinitionId.DefinitionId);
    }
  }
  // Shows that screen, where the game has it.
  void OpenIfRegistered(ScreenOpening opening) { ShowIfRegistered(std::move(opening)); }
  // Shows that screen.
  void Open(ScreenOpening opening) { ShowDisplayable(std::move(opening)); }
  Logger& Logs() { return logger; }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnFocusLost(TransitionInfoPtr /*info*/) override { co_return; }

 private:
  QuestLogList Gather() const;
  void OpenDeliveryDetails(const SpawnInfo& spawn, ScreenOpening opening, const char* failure, Id definitionId);
  void MarkAllVisibleQuestsAsSeen();

  Task<> OnClaimQuest(ClaimQuestFromQuestLogEvent event);
  Task<> OnDetailsQuestEvent(DetailsQuestEvent event);
  static std::shared_ptr<QuestRewardScreenData> RewardOf(const std::optional<Reward>& reward,
                                                         const std::string& iconKey);
  void ShowClaimError(const std::string& error);
  Task<> OnShowAllQuestEvent(ShowAllQuestsEvent event);
  void OnTrackQuestEvent(const TrackQuestEvent& event);
  void OnScreenClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }

  QuestLogScreenServices services;
  std::unique_ptr<PlayerPrefsUtils> prefs;
  std::unique_ptr<QuestCheckHelper> checks;
  Logger logger = LogManager::GetLogger("QuestLogState");
};

}  // namespace Tavrin::Lumex
