// The game server's branch offices: load those of the active map, and unlock one, which completes the map and makes
// the continent's next map the active one. The creator places a new map's offices and removes a map's.
#pragma once

#include <vector>

#include "framework/services/log_manager.h"
#include "model/branch_office/branch_office.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "server/map/continent_service.h"
#include "server/repositories/map_site_repository.h"
#include "server/session/session.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

// The branch offices, indexed by map.
using BranchOfficeRepository = MapSiteRepository<BranchOffice, AbsentMapNote::Debug>;

// Moves the player on from a completed map: the continent's next map, made if it is new, becomes the active one. The
// completed map keeps its records. A player below the next map's required level stays where they are.
class BranchOfficeCompleter {
 public:
  BranchOfficeCompleter(ContinentRepository& continents, MapRepository& maps, MapCreator& creator,
                        const DefinitionSet& definitions)
      : continents(continents), maps(maps), creator(creator), definitions(definitions) {}

  // Tests everything before it changes anything.
  Result CompleteMap(Session& session);

 private:
  ContinentRepository& continents;
  MapRepository& maps;
  MapCreator& creator;
  const DefinitionSet& definitions;
  Logger logger = LogManager::GetLogger("BranchOfficeCompleter");
};

struct BranchOfficeServiceParts {
  BranchOfficeRepository& Offices;
  WarehouseKeeper& Warehouses;
  const DefinitionSet& Definitions;
  BranchOfficeCompleter& Completer;
  Lumex::Stock& Stock;
  IGameAnalytics& Analytics;
};

class BranchOfficeService final : public AService<Session, BranchOfficeActions::ServiceId> {
 public:
  explicit BranchOfficeService(BranchOfficeServiceParts parts);

  LoadBranchOfficesResult LoadBranchOffices(Session& session, const LoadBranchOfficesRequest& request);
  BranchOfficeUnlockResult Unlock(Context& context, const BranchOfficeUnlockRequest& request);

 private:
  BranchOfficeServiceParts parts;
  Logger logger =
      LogManager::GetLogger("Packages/com.tavrin.lumex.branch-office-package/Runtime/Server/BranchOfficeService");
};

class BranchOfficeCreator final : public IMapDestinations {
 public:
  BranchOfficeCreator(BranchOfficeRepository& offices, const DefinitionSet& definitions)
      : offices(offices), definitions(definitions) {}

  // The ids of the offices placed, in spawn order; spawn points that name no office definition are skipped. Saves once.
  std::vector<Id> Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId);
  void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) override;
  // Errs with "Branch Offices under map Id {0} was not found" when the map has none.
  Result Delete(Id mapId);

 private:
  BranchOfficeRepository& offices;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
