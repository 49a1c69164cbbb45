// Personal quests on the server: the players' collections and quests, the creator that draws a collection of each
// authored kind and draws it afresh once it has ended, and the service that loads them and pays a completed quest.
#pragma once

#include <memory>

#include "base/clock.h"
#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/personal_quest/personal_quest.h"
#include "server/currency/currency_teller.h"
#include "server/repositories/indexed_repository.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

class PersonalQuestCollectionRepository final
    : public GroupedRepository<PersonalQuestCollection, &PersonalQuestCollection::UserId> {
 public:
  explicit PersonalQuestCollectionRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "personal quest collection", "user") {}

  std::vector<Pointer> GetByUserId(Id userId) const { return InGroup(userId); }
};

class PersonalQuestRepository final : public GroupedRepository<PersonalQuest, &PersonalQuest::CollectionId> {
 public:
  explicit PersonalQuestRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "personal quest", "collection") {}

  std::vector<Pointer> GetByCollectionId(Id collectionId) const { return InGroup(collectionId); }
  void RemoveAllByCollectionId(Id collectionId);
};

struct PersonalQuestParts {
  PersonalQuestCollectionRepository& Collections;
  PersonalQuestRepository& Quests;
  StatisticsCollector& Statistics;
  CurrencyTeller& Teller;
  const DefinitionSet& Definitions;
  const IClock& Clock;
  IRandom& Random;
};

class PersonalQuestCreator {
 public:
  explicit PersonalQuestCreator(PersonalQuestParts parts) : parts(parts) {}

  // One collection of each authored kind, an ended one drawn afresh, those of kinds that are gone removed; saves what
  // changed.
  void Update(const Session& session);

 private:
  // Draws the quests of a collection, each counted from the statistic's value now.
  void Draw(const Session& session, PersonalQuestCollection& collection,
            const PersonalQuestCollectionDefinition& definition);
  void Remove(Id collectionId);

  PersonalQuestParts parts;
};

class PersonalQuestService final : public AService<Session, PersonalQuestActions::ServiceId> {
 public:
  PersonalQuestService(PersonalQuestParts parts, PersonalQuestCreator& creator);

  LoadPersonalQuestsResult Load(Session& session, const LoadPersonalQuestsRequest& request);
  ClaimPersonalQuestResult Collect(Context& context, const ClaimPersonalQuestRequest& request);

 private:
  PersonalQuestParts parts;
  PersonalQuestCreator& creator;
};

}  // namespace Tavrin::Lumex
