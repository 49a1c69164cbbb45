/*
 * Keeps the player's personal quests as statistic listeners, one for each quest, next to the
 * collections they belong to. Load fills both from one answer, and the lookups go from quest id to
 * listener to collection. The quest inside a listener is the client's only copy, so a claim is
 * marked there and HasClaimableQuests reads it from there.
 */
#include "client/personal_quest/personal_quest_api.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/reward/reward_api.h"

namespace Tavrin::Lumex {

// A quest whose definition is not found follows statistic 0, shows progress 0 and never counts as
// completed.
Id PersonalQuestListening::StatisticOf(const PersonalQuest& quest, const DefinitionSet& definitions) {
  const PersonalQuestDefinition* definition = definitions.Find(quest.Definition);
  return definition ? definition->StatisticDefinition.DefinitionId : Id(0);
}

std::int32_t PersonalQuestListening::Progress(const PersonalQuest& quest, const DefinitionSet& definitions,
                                              const Statistic* statistic) {
  const PersonalQuestDefinition* definition = definitions.Find(quest.Definition);
  return definition ? PersonalQuestRules::GetCurrentProgress(quest, *definition, statistic) : 0;
}

bool PersonalQuestListening::Completed(const PersonalQuest& quest, const DefinitionSet& definitions,
                                       const Statistic* statistic) {
  const PersonalQuestDefinition* definition = definitions.Find(quest.Definition);
  return definition != nullptr && PersonalQuestRules::IsCompleted(quest, *definition, statistic);
}

// Dropping the collections also makes the next Load ask the server instead of returning early.
void PersonalQuestApi::Clear() {
  statistics.RemoveListeners(listeners);
  collections.reset();
}

Task<Result> PersonalQuestApi::Load() {
  const DateTime now = clock.UtcNow();
  // Asks again only before the first load or once at least one collection has expired. An empty
  // set has no expired member, so after an answer without collections further loads return at once
  // until Clear is called.
  if (collections && std::ranges::none_of(*collections, [&](const auto& each) {
        return PersonalQuestRules::IsExpired(each.second, now);
      })) {
    co_return Result();
  }
  const LoadPersonalQuestsResult answer = co_await serviceFacade.Ask(PersonalQuestActions::Load, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  // Cleared only now that a good answer is here: a failed load keeps the old quests and their
  // listeners.
  Clear();
  collections.emplace();
  for (const PersonalQuestCollection& collection : answer.Collections) {
    collections->insert_or_assign(collection.Id, collection);
  }
  for (const PersonalQuest& quest : answer.PersonalQuests) {
    auto listener = std::make_unique<PersonalQuestStatisticListener>(quest, definitions);
    // Registered by reference before the pointer moves into the map. The move does not change the
    // listener's address, so the registration stays valid for as long as the map owns it.
    statistics.RegisterListener(*listener);
    listeners.insert_or_assign(quest.Id, std::move(listener));
  }
  co_return Result();
}

std::map<Id, PersonalQuestStatisticListener*> PersonalQuestApi::GetQuestsByCollectionId(Id collectionId) const {
  std::map<Id, PersonalQuestStatisticListener*> found;
  for (const auto& [id, listener] : listeners) {
    if (listener->Followed().CollectionId == collectionId) {
      found.emplace(id, listener.get());
    }
  }
  return found;
}

// Null when the quest has no listener, when its collection is not among the loaded ones, or when
// that collection has no definition.
const PersonalQuestCollectionDefinition* PersonalQuestApi::GetCollectionDefinitionByQuestId(Id questId) const {
  const auto listener = listeners.find(questId);
  if (listener == listeners.end() || !collections) {
    return nullptr;
  }
  const auto collection = collections->find(listener->second->Followed().CollectionId);
  return collection == collections->end() ? nullptr : definitions.Find(collection->second.Definition);
}

Task<ClaimPersonalQuestResult> PersonalQuestApi::CollectPersonalQuest(Id questId) {
  // An unknown quest is refused without asking the server, which includes every claim made before
  // the first load.
  if (!listeners.contains(questId)) {
    co_return ClaimPersonalQuestResult(std::string(PersonalQuestTexts::QuestNotFound));
  }
  ClaimPersonalQuestResult answer = co_await serviceFacade.Ask(PersonalQuestActions::Collect, {questId});
  if (answer.HasError()) {
    co_return answer;
  }
  // Looked up again: a load while the claim was on its way replaces the listeners.
  if (const auto found = listeners.find(questId); found != listeners.end()) {
    // Marks the quest at once, without a reload, so that HasClaimableQuests stops counting it.
    found->second->Followed().IsClaimed = true;
  }
  if (answer.Reward) {
    const PersonalQuestDefinition* definition =
        answer.PersonalQuest ? definitions.Find(answer.PersonalQuest->Definition) : nullptr;
    // The cause is the fixed text, an underscore and the quest's definition name, so a quest named
    // Miner ends in "_Miner". Without a definition it ends in the bare underscore, and the reward
    // is still taken.
    RewardApi::TakeCurrency(rewards, balances, *answer.Reward,
                            fmt::format("{}_{}", PersonalQuestTexts::Cause, definition ? definition->Name : ""));
  }
  co_return answer;
}

bool PersonalQuestApi::HasClaimableQuests() const {
  return std::ranges::any_of(
      listeners, [](const auto& each) { return !each.second->Followed().IsClaimed && each.second->IsCompleted(); });
}

}  // namespace Tavrin::Lumex
