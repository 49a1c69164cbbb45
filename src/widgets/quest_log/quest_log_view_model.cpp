/*
 * Reads quest stations and building sites through one template and gathers them, with the live-ops
 * quests, into the quest log's list. Most answers start from IsDone: with a task in hand they come
 * from the record, otherwise the last task stands in as delivered in full. The two kinds differ in
 * a few places only, which are settled at compile time. The views point into the client's records
 * and definitions, which therefore have to outlive them.
 */
#include "widgets/quest_log/quest_log_view_model.h"

#include <fmt/format.h>

#include "widgets/quest_log/live_ops_quest_view_model.h"

namespace Tavrin::Lumex {

// A quest is done when its record names no current task, and also when the index it names has no
// task in the definition. Callers may therefore take the index as usable whenever this is false.
template <typename Record>
bool DeliveryQuestViewModel<Record>::IsDone() const {
  const auto index = DeliveryQuestKind<Record>::CurrentIndex(*record);
  return !index || definition->Task(*index) == nullptr;
}

template <typename Record>
int DeliveryQuestViewModel<Record>::GetCurrentTaskIndex() const {
  if (IsDone()) {
    // With five tasks a done quest reads as index 4; the lower bound of 0 covers a definition
    // without tasks, which would otherwise give -1.
    return std::max(GetQuestCount() - 1, 0);
  }
  return *DeliveryQuestKind<Record>::CurrentIndex(*record);
}

template <typename Record>
std::int32_t DeliveryQuestViewModel<Record>::ProgressAt(DateTime time) const {
  if (IsDone()) {
    // A done quest has no running task to measure, so it reports the last task's whole amount,
    // which makes IsCurrentTaskFinished true for it. Returning here also keeps the record from
    // being touched.
    return GetCurrentTaskAmountNeeded();
  }
  return Lumex::GetCurrentTaskProgress(*record, time);
}

template <typename Record>
bool DeliveryQuestViewModel<Record>::IsCurrentTaskFinished(DateTime time) const {
  return ProgressAt(time) >= GetCurrentTaskAmountNeeded();
}

template <typename Record>
std::int32_t DeliveryQuestViewModel<Record>::GetCurrentTaskProgress() const {
  return ProgressAt(services.Clock.UtcNow());
}

template <typename Record>
std::int32_t DeliveryQuestViewModel<Record>::GetCurrentTaskAmountNeeded() const {
  const auto* task = definition->Task(GetCurrentTaskIndex());
  // No task means nothing is needed, so progress of 0 already counts as finished.
  return task ? task->Amount : 0;
}

template <typename Record>
std::string DeliveryQuestViewModel<Record>::GetLarge2DAssetKey() const {
  const auto& key = definition->Large2DAssetKey;
  // The two definitions keep this key in different types, one as an optional string and one as an
  // optional asset reference. The test has to be constexpr, since each branch compiles for its own
  // type only.
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(key)>, std::optional<std::string>>) {
    return key.value_or("");
  } else {
    return key ? key->Asset2DKey : std::string();
  }
}

template <typename Record>
const CurrencyDefinition* DeliveryQuestViewModel<Record>::CurrencyOf(std::int32_t taskIndex,
                                                                     std::string_view operation) const {
  const auto* task = definition->Task(taskIndex);
  // A logged id of 0 points to a task index outside the definition, any other to a currency
  // missing from the definitions.
  const Id currencyId = task ? task->CurrencyDefinitionId.DefinitionId : 0;
  const CurrencyDefinition* currency = task ? services.Definitions.Find(task->CurrencyDefinitionId) : nullptr;
  if (currency == nullptr) {
    logger.Error(fmt::format("{0}: Could not find currency with id: {1}", operation, currencyId));
  }
  return currency;
}

template <typename Record>
std::string DeliveryQuestViewModel<Record>::GetCurrentTaskCurrencyAsset2DKey(std::int32_t taskIndex) const {
  const CurrencyDefinition* currency = CurrencyOf(taskIndex, "GetCurrentTaskCurrencyAsset2DKey");
  return currency ? currency->Asset2DKey.Asset2DKey : std::string();
}

template <typename Record>
Id DeliveryQuestViewModel<Record>::GetCurrentTaskCurrencyId(std::int32_t taskIndex) const {
  const CurrencyDefinition* currency = CurrencyOf(taskIndex, "GetCurrentTaskCurrencyId");
  return currency ? currency->Id : 0;
}

template <typename Record>
std::vector<RewardRowDefinition> DeliveryQuestViewModel<Record>::GetCurrentTaskRewards() const {
  const auto* task = definition->Task(GetCurrentTaskIndex());
  if (task == nullptr) {
    return {};
  }
  // Only a building site's task may come without a reward, so only there is it tested before use.
  if constexpr (std::is_same_v<Record, Construction>) {
    return task->Reward ? task->Reward->RewardRowDefinitions : std::vector<RewardRowDefinition>();
  } else {
    return task->Reward.RewardRowDefinitions;
  }
}

template <typename Record>
bool DeliveryQuestViewModel<Record>::IsStationMiniZoneAvailable() const {
  // A spawn point once found is kept for the view's life. A failed search leaves the pointer null
  // and is tried again on the next call.
  if (spawn == nullptr) {
    spawn = services.Definitions.Find(record->SpawnInfo.SpawnDefinitionSelection);
  }
  return spawn != nullptr && services.IsSpawnAvailable && services.IsSpawnAvailable(*spawn);
}

template <typename Record>
float DeliveryQuestViewModel<Record>::GetCurrentTaskOnRailTime(std::int32_t taskIndex) const {
  const auto* task = definition->Task(taskIndex);
  return task ? task->OnRailsTime : 0;
}

template <typename Record>
bool DeliveryQuestViewModel<Record>::InfinityQuest() const {
  // Only quest stations are marked as finished in the quest checks, so a building site never
  // repeats.
  if constexpr (std::is_same_v<Record, QuestStation>) {
    return services.Checks != nullptr && services.Checks->QuestStationFinished(record->Id);
  } else {
    return false;
  }
}

// The member bodies are visible in this file alone, so other files link against these two
// instantiations. A further kind of record needs its own line here as well as its
// DeliveryQuestKind.
template class DeliveryQuestViewModel<QuestStation>;
template class DeliveryQuestViewModel<Construction>;

QuestLogList GatherQuestLog(Id mapId, QuestStationCache& stations, ConstructionApi& constructions,
                            const QuestLogServices& services, LiveOpsEventApi* liveOps) {
  QuestLogList quests;
  for (const QuestStation& listed : stations.OnMap(mapId)) {
    // The view needs a record it may change, while the listing is walked as constant, so each
    // entry is looked up again by id and skipped when that finds nothing.
    QuestStation* station = stations.Find(listed.Id);
    const QuestStationDefinition* definition = station ? stations.DefinitionOf(*station) : nullptr;
    if (definition != nullptr) {
      quests.push_back(std::make_shared<QuestLogQuestStationViewModel>(*station, *definition, services));
    }
  }
  for (const Construction& listed : constructions.GetConstructionsByMapId(mapId)) {
    Construction* site = constructions.GetConstruction(listed.Id);
    const ConstructionDefinition* definition = site ? constructions.DefinitionOf(*site) : nullptr;
    if (definition != nullptr) {
      quests.push_back(std::make_shared<QuestLogConstructionViewModel>(*site, *definition, services));
    }
  }
  if (liveOps != nullptr) {
    AddLiveOpsEventQuests(quests, *liveOps, services);
  }
  return quests;
}

}  // namespace Tavrin::Lumex
