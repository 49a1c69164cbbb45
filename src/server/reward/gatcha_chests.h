// The player's unopened gacha chests: the table they are kept in, the creator that rolls a chest's content when a
// reward grants it, and the service that lists and opens them.
#pragma once

#include <memory>
#include <vector>

#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/reward/gatcha_chest_messages.h"
#include "server/repositories/indexed_repository.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

class ExperienceDistributor;
class RewardDistributor;

// The chests, indexed by owner.
class GatchaChestRepository final : public GroupedRepository<GatchaChest, &GatchaChest::UserId> {
 public:
  explicit GatchaChestRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "gacha chest", "user") {}

  std::vector<Pointer> GetByUserId(Id userId) const { return InGroup(userId); }
};

class GatchaChestCreator {
 public:
  // The roller is the one that rolls every other reward table of the player.
  GatchaChestCreator(GatchaChestRepository& chests, const DefinitionSet& definitions, ExperienceDistributor& roller)
      : chests(chests), definitions(definitions), roller(roller) {}

  // One chest per listed id, in list order, each with its own roll; ids that name no chest or no table make none.
  // Saves the table, also when nothing was made.
  std::vector<GatchaChest> Create(const Session& session, const std::vector<Id>& definitionIds);

 private:
  GatchaChestRepository& chests;
  const DefinitionSet& definitions;
  ExperienceDistributor& roller;
  Logger logger = LogManager::GetLogger("GatchaChestCreator");
};

class GatchaChestService final : public AService<Session, GatchaChestActions::ServiceId> {
 public:
  GatchaChestService(GatchaChestRepository& chests, RewardDistributor& rewards);

  LoadGatchaChestResult LoadGatchaChests(Session& session, const LoadGatchaChestRequest& request);
  // A chest whose reward the warehouse cannot take stays unopened.
  ClaimGatchaChestResult ClaimGatchaChest(Context& context, const ClaimGatchaChestRequest& request);

 private:
  GatchaChestRepository& chests;
  RewardDistributor& rewards;
  Logger logger = LogManager::GetLogger("GatchaChestService");
};

}  // namespace Tavrin::Lumex
