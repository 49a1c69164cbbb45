/*
 * Builds the branch office objects and registers them with the server.
 */
#include "server/branch_office/branch_office_wiring.h"

namespace Tavrin::Lumex {

BranchOfficeWiring::BranchOfficeWiring(ServerParts& parts, EconomyWiring& economy, MapWiring& maps)
    : Offices(parts.Table("BranchOfficesTable")),
      Creator(Offices, parts.Definitions),
      Completer(maps.Continents, maps.Maps, maps.Creator, parts.Definitions),
      Service({Offices, economy.Keeper, parts.Definitions, Completer, economy.Stock, parts.Environment.Analytics}) {
  parts.Keep(Offices);
  parts.Serve(Service);
  // Hooks the office creator into map creation, so that CompleteMap's call to CreateMap can also
  // place the next map's offices.
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex
