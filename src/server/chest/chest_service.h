// The map chests on the server: the table they are kept in, the creator that makes a new map's chests with their slots
// drawn once, and the service that loads the active map's chest (applying its reset), collects its current slot and
// skips a refused video slot. Timing is the client's: the service applies each request it receives.
#pragma once

#include <memory>
#include <vector>

#include "base/clock.h"
#include "framework/services/log_manager.h"
#include "kernel/collections/random.h"
#include "model/chest/chest_messages.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "server/map/continent_service.h"
#include "server/repositories/indexed_repository.h"
#include "server/reward/reward_distributor.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

// The chests, indexed by map.
class ChestRepository final : public GroupedRepository<Chest, &Chest::MapId> {
 public:
  explicit ChestRepository(std::shared_ptr<ITableSource> source) : GroupedRepository(std::move(source), "chest") {}

  // The map's first chest in table order.
  Pointer GetChestUsingMapId(Id mapId) const;
};

class ChestCreator final : public IMapDestinations {
 public:
  ChestCreator(ChestRepository& chests, IGameAnalytics& analytics, IRandom& random, const DefinitionSet& definitions)
      : chests(chests), analytics(analytics), random(random), definitions(definitions) {}

  // One chest per listed definition, in list order; selections that name no chest definition are skipped. Saves the
  // table once and announces each chest made.
  std::vector<std::shared_ptr<Chest>> Create(const Session& session,
                                             const std::vector<Selection<ChestDefinition>>& selections, Id mapId);
  // The map creator's call for a new map.
  void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) override;

  // Makes the chest with its slots drawn in slot order and adds it to the table, unsaved.
  std::shared_ptr<Chest> CreateChest(const ChestDefinition& definition, Id mapId);

 private:
  ChestRepository& chests;
  IGameAnalytics& analytics;
  IRandom& random;
  const DefinitionSet& definitions;
};

class ChestService final : public AService<Session, ChestActions::ServiceId> {
 public:
  // The roller rolls a slot's table when it is collected.
  struct Parts : RewardingParts {
    ChestRepository& Chests;
    MapRepository& Maps;
  };

  explicit ChestService(Parts parts);

  LoadChestResult LoadChest(Session& session, const LoadChestRequest& request);
  // A slot whose reward the warehouse cannot take is answered with the refusal and stays to collect.
  ChestResult CollectChest(Context& context, const ChestRequest& request);
  CancelChestResult CancelAd(Session& session, const ChestRequest& request);

 private:
  // The player's chest of that id with its definition, or the refusal.
  DataResult<std::pair<ChestRepository::Pointer, const ChestDefinition*>> Find(const Session& session,
                                                                               Id chestId) const;

  Parts parts;
  Logger logger = LogManager::GetLogger("ChestService");
};

}  // namespace Tavrin::Lumex
