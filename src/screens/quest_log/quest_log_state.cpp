/*
 * Turns the quest log's events into actions on the game and on its view controller. An opening or
 * a toggle gathers the quests afresh and hands the list to the controller, which makes the cards;
 * a claim or a details press is passed to the giver found by the event's type text. The controller
 * shares this state's services by pointer, so they must outlive its use of them.
 */
#include "screens/quest_log/quest_log_state.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "model/live_ops/live_ops.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/quest_log/quest_log_screen_names.h"
#include "screens/rewards/reward_screen_data.h"
#include "screens/rewards/reward_screen_names.h"
#include "widgets/events/main_screen_events.h"

namespace Tavrin::Lumex {

// The base takes the address of services before that member is constructed, so the controller's
// constructor may keep the pointer but not read through it. The members that follow build on each
// other in declaration order: prefs reads services, checks refers to prefs. Without marks both
// stay null and nothing is marked as seen.
QuestLogState::QuestLogState(ViewVortexManager& manager, QuestLogScreenServices screenServices)
    : DisplayableOf(manager, std::make_unique<QuestLogViewController>(&services)),
      services(std::move(screenServices)),
      prefs(services.Delivery.Marks ? std::make_unique<PlayerPrefsUtils>(*services.Delivery.Marks) : nullptr),
      checks(prefs ? std::make_unique<QuestCheckHelper>(*prefs) : nullptr) {
  // The controller reads the memory without a null test, so there has to be one even for a state
  // made outside the registration.
  if (!services.Memory) {
    services.Memory = std::make_shared<QuestLogMemory>();
  }
}

QuestLogState::~QuestLogState() {
  EndLifetime();
}

QuestLogList QuestLogState::Gather() const {
  return services.Source(checks.get()).Gather();
}

void QuestLogState::MarkAllVisibleQuestsAsSeen() {
  if (checks) {
    checks->MarkAllVisibleQuestsAsSeen(AsQuestLog(Gather()));
  }
}

void QuestLogState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &QuestLogState::OnClaimQuest, &QuestLogState::OnScreenClose,
                      &QuestLogState::OnTrackQuestEvent, &QuestLogState::OnDetailsQuestEvent,
                      &QuestLogState::OnShowAllQuestEvent);
}

Task<> QuestLogState::OnTransitionIn(TransitionInfoPtr info) {
  if (const auto* opened = info ? info->Opened<OpenQuestScreenEvent>(ScreenNames::QuestLog) : nullptr) {
    // Set before the cards load, because LoadCards ends with the sorting that reads it. An opening
    // without the event leaves it as it was.
    ViewController().FairFirst = opened->SectionKey == LiveOpsEventQuest::DestinationType;
  }
  MarkAllVisibleQuestsAsSeen();
  QuestLogViewController& controller = ViewController();
  co_await controller.LoadCards(Gather());
  // Subscribed only after the cards are loaded, so a flip of the toggle cannot start ShowAllCards
  // while LoadCards is still spawning.
  controller.SetupQuestToggleButton();
  if (services.Common().WorldShown) {
    services.Common().WorldShown->SetRenderState(RenderState::OnlyUI);
  }
}

Task<> QuestLogState::OnShowAllQuestEvent(ShowAllQuestsEvent event) {
  co_await ViewController().ShowAllCards(Gather(), event.ToggleValue);
}

void QuestLogState::OnTrackQuestEvent(const TrackQuestEvent& event) {
  if (services.QuestWidgets) {
    services.QuestWidgets->TrackQuest(event.QuestStationId);
  }
  ShowDisplayable(ScreenNames::Main);
}

Task<> QuestLogState::OnClaimQuest(ClaimQuestFromQuestLogEvent event) {
  // Stays null for an unknown giver type and after a refusal; the top bar and the seen marks are
  // brought up to date all the same, but no reward screen opens.
  std::shared_ptr<QuestRewardScreenData> reward;
  if (const QuestLogGiver* giver = FindQuestLogGiver(services.Givers, event.DestinationType)) {
    reward = co_await giver->Claim(this, event);
  }
  co_await services.Common().RefreshTopBar();
  MarkAllVisibleQuestsAsSeen();
  // Last: the reward screen takes the log's place, and the log opens afresh after it.
  if (reward && Navigation().IsRegistered(ScreenNames::QuestReward)) {
    ShowDisplayable(ScreenNames::QuestReward, RewardScreenDataPtr(reward));
  }
}

void QuestLogState::ShowClaimError(const std::string& error) {
  services.Common().Toast(error, ToastType::Error);
}

std::shared_ptr<QuestRewardScreenData> QuestLogState::RewardOf(const std::optional<Reward>& reward,
                                                               const std::string& iconKey) {
  auto data = std::make_shared<QuestRewardScreenData>();
  data->Reward = reward;
  data->QuestGiverIconKey = iconKey;
  data->SwitchToFirstCheckpoint = false;
  return data;
}

// Compares the type text through the pointers, so the list must hold no null entry. With two
// givers of one type the first wins.
const QuestLogGiver* FindQuestLogGiver(const std::vector<const QuestLogGiver*>& givers, std::string_view type) {
  const auto found = std::ranges::find(givers, type, &QuestLogGiver::Type);
  return found == givers.end() ? nullptr : *found;
}

Task<> QuestLogState::OnDetailsQuestEvent(DetailsQuestEvent event) {
  if (const QuestLogGiver* giver = FindQuestLogGiver(services.Givers, event.DestinationType)) {
    co_await giver->Details(this, event.DestinationId);
  }
}

void QuestLogState::OpenDeliveryDetails(const SpawnInfo& spawn, ScreenOpening opening, const char* failure,
                                        Id definitionId) {
  const auto* definitions = services.Common().Definitions;
  if (!definitions || !definitions->Find(spawn.SpawnDefinitionSelection)) {
    logger.Error(failure, definitionId);
    return;
  }
  // The giver's screen turns the map's camera to its spawn point as it opens.
  OpenIfRegistered(std::move(opening));
}

}  // namespace Tavrin::Lumex
