// The branch offices: the service that sells them and moves the player to the next map, and the creator that places
// a map's offices.
#pragma once

#include "server/branch_office/branch_office_service.h"
#include "server/host/economy_wiring.h"
#include "server/map/map_wiring.h"

namespace Tavrin::Lumex {

struct BranchOfficeWiring {
  BranchOfficeWiring(ServerParts& parts, EconomyWiring& economy, MapWiring& maps);

  BranchOfficeRepository Offices;
  BranchOfficeCreator Creator;
  BranchOfficeCompleter Completer;
  BranchOfficeService Service;
};

}  // namespace Tavrin::Lumex
