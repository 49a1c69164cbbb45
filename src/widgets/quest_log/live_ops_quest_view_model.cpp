/*
 * Presents one quest of a live-ops event as an entry of the quest log and adds the running event's
 * quests to that log. The view stores the quest's id rather than the quest, looks it up again for
 * each answer and leaves the progress rules to LiveOpsQuestExtension with the current time. Only
 * the definition is looked up once, at construction; where it is missing, the answers built on it
 * fall back to empty text or zero.
 */
#include "widgets/quest_log/live_ops_quest_view_model.h"

#include <fmt/format.h>

#include "model/live_ops/live_ops_rules.h"

namespace Tavrin::Lumex {

// The order of the members matters: Quest() needs liveOps and questId, and the definition needs
// the services, so definition has to stay declared last of these. The lookup goes through
// this->services because the parameter of the same name has been moved from by then.
QuestLogLiveOpsEventQuestViewModel::QuestLogLiveOpsEventQuestViewModel(LiveOpsEventApi& liveOps, Id questId,
                                                                       std::string phraseKey, QuestLogServices services)
    : liveOps(&liveOps),
      questId(questId),
      phraseKey(std::move(phraseKey)),
      services(std::move(services)),
      definition(this->services.Definitions.Find(Quest().Definition)) {}

QuestDestination QuestLogLiveOpsEventQuestViewModel::Destination() const {
  // The lookup throws std::out_of_range once the quest has left the client's copy, so a view must
  // not be used longer than its quest is held there. The returned assignment points into that
  // copy.
  auto& quest = liveOps->EventQuests().at(questId);
  return {quest.Id, Lumex::LiveOpsEventQuest::DestinationType, &quest.Assignment};
}

bool QuestLogLiveOpsEventQuestViewModel::IsCurrentTaskFinished() const {
  return LiveOpsQuestExtension::IsCurrentTaskFinished(Quest(), services.Clock.UtcNow());
}

bool QuestLogLiveOpsEventQuestViewModel::IsCurrentTaskFinished(DateTime /*time*/) const {
  return IsCurrentTaskFinished();
}

std::string QuestLogLiveOpsEventQuestViewModel::GetLarge2DAssetKey() const {
  return definition ? definition->Large2DAssetKey.Asset2DKey : std::string();
}

const CurrencyDefinition* QuestLogLiveOpsEventQuestViewModel::CurrencyFor(std::string_view operation) const {
  const auto* resource = LiveOpsQuestExtension::GetQuestResourceDefinition(Quest(), services.Definitions);
  // The id is kept apart from the lookup so that the log can tell the two failures apart: 0 when
  // the quest has no resource definition, the wanted id when the resource is there but its
  // currency is not.
  const Id currencyId = resource ? resource->RequiredCurrency.DefinitionId : 0;
  const CurrencyDefinition* currency = resource ? services.Definitions.Find(resource->RequiredCurrency) : nullptr;
  if (currency == nullptr) {
    logger.Error(fmt::format("{0}: Could not find currency with id: {1}", operation, currencyId));
  }
  return currency;
}

const CurrencyDefinition* QuestLogLiveOpsEventQuestViewModel::GetCurrentTaskCurrency() const {
  return CurrencyFor("GetCurrentTaskCurrency");
}

std::string QuestLogLiveOpsEventQuestViewModel::GetCurrentTaskCurrencyAsset2DKey(std::int32_t /*taskIndex*/) const {
  const CurrencyDefinition* currency = CurrencyFor("GetCurrentTaskCurrencyAsset2DKey");
  return currency ? currency->Asset2DKey.Asset2DKey : std::string();
}

Id QuestLogLiveOpsEventQuestViewModel::GetCurrentTaskCurrencyId(std::int32_t /*taskIndex*/) const {
  const CurrencyDefinition* currency = CurrencyFor("GetCurrentTaskCurrencyId");
  return currency ? currency->Id : Id(0);
}

std::int32_t QuestLogLiveOpsEventQuestViewModel::GetCurrentTaskProgress() const {
  return LiveOpsQuestExtension::GetCurrentTaskProgress(Quest(), services.Clock.UtcNow());
}

// Among the map's quests a fair's one names the fair beside its giver, so that it reads as the fair's.
std::string QuestLogLiveOpsEventQuestViewModel::GetQuestGiverName() const {
  std::string name = definition ? services.Texts.GetText(definition->NpcNameKey) : std::string();
  const auto* listener = liveOps->StatisticListener();
  // Without a listener or an event name the giver's name stands alone.
  if (listener == nullptr || listener->LiveOpsEventDefinition().EventNameKey.empty()) {
    return name;
  }
  const std::string fair = services.Texts.GetText(listener->LiveOpsEventDefinition().EventNameKey);
  // The separator appears only between two names; a quest without a giver's name shows just the
  // fair's.
  return name.empty() ? fair : fmt::format("{} · {}", name, fair);
}

std::vector<RewardRowDefinition> QuestLogLiveOpsEventQuestViewModel::GetCurrentTaskRewards() const {
  return LiveOpsQuestExtension::GetRewardRowDefinitions(Quest(), services.Definitions);
}

float QuestLogLiveOpsEventQuestViewModel::GetCurrentTaskOnRailTime(std::int32_t /*taskIndex*/) const {
  // One duration serves whatever task index is asked for, since such a quest has a single task.
  return definition ? static_cast<float>(definition->TimeToComplete.TotalSeconds()) : 0;
}

TripTimes QuestLogLiveOpsEventQuestViewModel::GetDestinationTimer() const {
  return LiveOpsQuestExtension::GetDestinationTimer(Quest(), services.Definitions);
}

std::int32_t QuestLogLiveOpsEventQuestViewModel::GetTaskAssignmentIncoming() const {
  return LiveOpsQuestExtension::GetCurrentTaskIncoming(Quest(), services.Clock.UtcNow());
}

void AddLiveOpsEventQuests(QuestLogList& quests, LiveOpsEventApi& liveOps, const QuestLogServices& services) {
  // The event has to be checked here because it is dereferenced below for its status.
  if (liveOps.StatisticListener() == nullptr || !liveOps.LiveOpsEvent() || liveOps.EventQuests().empty()) {
    return;
  }
  // One reading of the clock serves the event's status and every quest, so the whole list is
  // judged at the same moment.
  const DateTime now = services.Clock.UtcNow();
  const LiveOpsEventStatus status =
      LiveOpsEventExtension::GetLiveOpsEventStateData(*liveOps.LiveOpsEvent(), services.Definitions, now).Status;
  if (status != LiveOpsEventStatus::Active && status != LiveOpsEventStatus::Ended) {
    return;
  }
  for (const auto& [id, quest] : liveOps.EventQuests()) {
    // While the event is active the first test settles it. The other two matter only after the
    // end, when a single unit on its way is enough to keep a quest listed.
    const bool shown = status == LiveOpsEventStatus::Active ||
                       LiveOpsQuestExtension::IsCurrentTaskFinished(quest, now) ||
                       LiveOpsQuestExtension::GetCurrentTaskIncoming(quest, now) >= 1;
    if (shown) {
      quests.push_back(std::make_shared<QuestLogLiveOpsEventQuestViewModel>(liveOps, id, std::string(), services));
    }
  }
}

}  // namespace Tavrin::Lumex
