// The client's copy of the player's personal quests: the collections, one listener per quest that follows its
// statistic and tells the cards of progress and completion, and the claim of a completed quest. A load is skipped while
// the collections held are still running.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "base/async/task.h"
#include "client/currency/currency_cache.h"
#include "client/statistics/statistics_api.h"
#include "client/statistics/target_listener.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/common/definition_set.h"
#include "model/personal_quest/personal_quest.h"

namespace Tavrin::Lumex {

class RewardApi;

class PersonalQuestServiceFacade final : public FeatureFacade<PersonalQuestActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

// The rules by which a quest's listener follows its statistic.
struct PersonalQuestListening {
  static Id StatisticOf(const PersonalQuest& quest, const DefinitionSet& definitions);
  static std::int32_t Progress(const PersonalQuest& quest, const DefinitionSet& definitions,
                               const Statistic* statistic);
  static bool Completed(const PersonalQuest& quest, const DefinitionSet& definitions, const Statistic* statistic);
};

using PersonalQuestStatisticListener = TargetStatisticListener<PersonalQuest, PersonalQuestListening>;

class PersonalQuestApi final : public AApi<PersonalQuestServiceFacade> {
 public:
  using Listeners = std::map<Id, std::unique_ptr<PersonalQuestStatisticListener>>;

  PersonalQuestApi(ClientServices services, CurrencyCache& balances, StatisticsApi& statistics,
                   const DefinitionSet& definitions)
      : AApi(services), clock(services.Clock), balances(balances), statistics(statistics), definitions(definitions) {}
  ~PersonalQuestApi() override { Clear(); }

  // Asks the server only when nothing is held or a collection held has ended. An answer with an error keeps what was
  // held.
  Task<Result> Load();
  // Forgets the collections and quests; the next load asks the server.
  void Clear();

  // By collection id; none before the first load.
  const std::optional<std::map<Id, PersonalQuestCollection>>& GetCollections() const { return collections; }
  // The listeners of a collection's quests, by quest id; empty for a collection not held.
  std::map<Id, PersonalQuestStatisticListener*> GetQuestsByCollectionId(Id collectionId) const;
  const PersonalQuestCollectionDefinition* GetCollectionDefinitionByQuestId(Id questId) const;
  // Refused at once, sending nothing, for a quest the client does not hold.
  Task<ClaimPersonalQuestResult> CollectPersonalQuest(Id questId);
  // A completed quest waits to be claimed.
  bool HasClaimableQuests() const;
  // The claimed quests' rewards then reach the client as every other claim's do, with their analytics.
  void SetRewards(RewardApi* api) { rewards = api; }

 private:
  const IClock& clock;
  CurrencyCache& balances;
  StatisticsApi& statistics;
  const DefinitionSet& definitions;
  std::optional<std::map<Id, PersonalQuestCollection>> collections;
  // By quest id.
  Listeners listeners;
  RewardApi* rewards = nullptr;
};

}  // namespace Tavrin::Lumex
