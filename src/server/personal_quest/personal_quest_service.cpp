/*
 * Keeps each player's personal quests in step with the definitions, one collection per collection
 * definition, and pays for completed quests. Load first runs Update, which drops, redraws or adds
 * collections, and then reads the result; Collect works on the records as they stand and only
 * tests for expiry. A quest stores the value its statistic had when it was drawn, and the rules
 * judge completion from the quest and the current statistic together.
 */
#include "server/personal_quest/personal_quest_service.h"

#include <set>

namespace Tavrin::Lumex {

void PersonalQuestRepository::RemoveAllByCollectionId(Id collectionId) {
  for (const Pointer& quest : GetByCollectionId(collectionId)) {
    Remove(quest->Id);
  }
}

// Quests go along with their collection, as they are reached through its id. Nothing is saved
// here; Update does that once at its end.
void PersonalQuestCreator::Remove(Id collectionId) {
  parts.Quests.RemoveAllByCollectionId(collectionId);
  parts.Collections.Remove(collectionId);
}

// Restarts the collection's period and fills it with quests. It only adds, so the caller must
// clear old quests first and save both tables afterwards.
void PersonalQuestCreator::Draw(const Session& session, PersonalQuestCollection& collection,
                                const PersonalQuestCollectionDefinition& definition) {
  const DateTime now = parts.Clock.UtcNow();
  collection.Created = now;
  collection.ExpirationDate = PersonalQuestRules::ExpirationOf(definition, now);
  std::vector<const PersonalQuestDefinition*> pool;
  for (const Selection<PersonalQuestDefinition>& selection : definition.Quests) {
    if (const PersonalQuestDefinition* quest = parts.Definitions.Find(selection)) {
      pool.push_back(quest);
    }
  }
  // A negative count becomes 0, and 0 means no limit: the whole pool is used, as it is when the
  // count reaches the pool's size.
  const auto wanted = static_cast<std::size_t>(std::max(definition.QuestCount, 0));
  if (wanted > 0 && wanted < pool.size()) {
    // The first `wanted` places of a shuffle, in the order drawn.
    for (std::size_t place = 0; place < wanted; ++place) {
      // The draw covers only places not yet filled, so no pool entry is taken twice. With 5 quests
      // and 2 wanted, place 0 picks among 5, place 1 among the remaining 4, and the resize drops
      // the other 3.
      const auto left = static_cast<std::int32_t>(pool.size() - place);
      std::swap(pool[place], pool[place + static_cast<std::size_t>(parts.Random.Next(left))]);
    }
    pool.resize(wanted);
  }
  for (const PersonalQuestDefinition* quest : pool) {
    const Statistic statistic = parts.Statistics.GetUserStatistic(session, quest->StatisticDefinition.DefinitionId);
    parts.Quests.Add(std::make_shared<PersonalQuest>(PersonalQuest{
        .CollectionId = collection.Id, .Definition = quest->Id, .InitialStatisticValue = statistic.Value}));
  }
}

void PersonalQuestCreator::Update(const Session& session) {
  const DateTime now = parts.Clock.UtcNow();
  bool changed = false;
  std::set<Id> held;
  for (const auto& collection : parts.Collections.GetByUserId(session.UserId)) {
    const PersonalQuestCollectionDefinition* definition = parts.Definitions.Find(collection->Definition);
    // The insert also catches duplicates: a second collection of a definition already held finds
    // its id in the set and is removed, like one whose definition is gone.
    if (definition == nullptr || !held.insert(definition->Id).second) {
      Remove(collection->Id);
      changed = true;
    } else if (PersonalQuestRules::IsExpired(*collection, now)) {
      // The expired collection keeps its record and id; only its quests and dates are replaced.
      parts.Quests.RemoveAllByCollectionId(collection->Id);
      Draw(session, *collection, *definition);
      changed = true;
    }
  }
  for (const auto& definition : parts.Definitions.All<PersonalQuestCollectionDefinition>()) {
    if (held.contains(definition->Id)) {
      continue;
    }
    // Added before the draw, because the quests store the collection's id.
    const auto collection = parts.Collections.Add(std::make_shared<PersonalQuestCollection>(
        PersonalQuestCollection{.UserId = session.UserId, .Definition = definition->Id}));
    Draw(session, *collection, *definition);
    changed = true;
  }
  if (changed) {
    parts.Collections.Save();
    parts.Quests.Save();
  }
}

PersonalQuestService::PersonalQuestService(PersonalQuestParts parts, PersonalQuestCreator& creator)
    : parts(parts), creator(creator) {
  Register(PersonalQuestActions::Load, &PersonalQuestService::Load);
  Register(PersonalQuestActions::Collect, &PersonalQuestService::Collect);
}

LoadPersonalQuestsResult PersonalQuestService::Load(Session& session, const LoadPersonalQuestsRequest& /*request*/) {
  creator.Update(session);
  LoadPersonalQuestsResult result;
  for (const auto& collection : parts.Collections.GetByUserId(session.UserId)) {
    result.Collections.push_back(*collection);
    for (const auto& quest : parts.Quests.GetByCollectionId(collection->Id)) {
      result.PersonalQuests.push_back(*quest);
    }
  }
  return result;
}

ClaimPersonalQuestResult PersonalQuestService::Collect(Context& context, const ClaimPersonalQuestRequest& request) {
  const auto quest = parts.Quests.Get(request.PersonalQuestId);
  const auto collection = quest ? parts.Collections.Get(quest->CollectionId) : nullptr;
  const PersonalQuestDefinition* definition = quest ? parts.Definitions.Find(quest->Definition) : nullptr;
  // Another player's quest gets the same answer as a missing one, so the reply does not reveal
  // that it exists.
  if (!collection || collection->UserId != context.Session.UserId || definition == nullptr) {
    return ClaimPersonalQuestResult(std::string(PersonalQuestTexts::QuestNotFound));
  }
  if (PersonalQuestRules::IsExpired(*collection, parts.Clock.UtcNow())) {
    return ClaimPersonalQuestResult(std::string(PersonalQuestTexts::QuestExpired));
  }
  if (quest->IsClaimed) {
    return ClaimPersonalQuestResult(std::string(PersonalQuestTexts::QuestClaimed));
  }
  const Statistic statistic =
      parts.Statistics.GetUserStatistic(context.Session, definition->StatisticDefinition.DefinitionId);
  if (!PersonalQuestRules::IsCompleted(*quest, *definition, &statistic)) {
    return ClaimPersonalQuestResult(std::string(PersonalQuestTexts::QuestNotCompleted));
  }
  const auto reward = PersonalQuestRules::GetReward(*definition);
  // A definition without a reward skips the grant, and the quest is still marked as claimed.
  if (reward) {
    const TransactionCauseAnalyticData cause = MakeCause(std::string(PersonalQuestTexts::Cause), definition->Name);
    // A reward the balance cannot hold leaves the quest to be claimed once there is room.
    if (Result added = parts.Teller.Add(context, {*reward}, &cause); added.HasError()) {
      return ClaimPersonalQuestResult(added.Error);
    }
  }
  quest->IsClaimed = true;
  parts.Quests.Save();
  ClaimPersonalQuestResult result;
  result.PersonalQuest = *quest;
  result.Reward = reward;
  return result;
}

}  // namespace Tavrin::Lumex
