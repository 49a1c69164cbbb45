// The client end of the branch office service: the offices of the active map, and their unlock, tested against the
// balances before it is sent and mirrored into the balances and the office after it.
#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/types/ordered_map.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/branch_office/branch_office.h"

namespace Tavrin::Lumex {

class BranchOfficeServiceFacade final : public FeatureFacade<BranchOfficeActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class BranchOfficeApi final : public AApi<BranchOfficeServiceFacade> {
 public:
  BranchOfficeApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions)
      : AApi(services), stock(stock), definitions(definitions) {}

  // Null, with an error logged, when the office is not cached.
  const BranchOffice* GetBranchOffice(Id officeId) const;
  std::vector<BranchOffice> GetBranchOfficesByMapId(Id mapId) const {
    return ValuesWhere(offices, &BranchOffice::MapId, mapId);
  }

  Task<Result> Load();
  // After a successful unlock the player stands on the continent's next map, which the caller loads.
  Task<BranchOfficeUnlockResult> Unlock(Id officeId);

 private:
  // The price of unlocking the office, or the refusal the player sees.
  DataResult<Price> CheckUnlock(Id officeId) const;

  ClientStock& stock;
  const DefinitionSet& definitions;
  OrderedMap<Id, BranchOffice> offices;
  Logger logger = LogManager::GetLogger("BranchOfficeApi");
};

}  // namespace Tavrin::Lumex
