/*
 * Builds the map's table of kinds from the client's APIs. The callbacks for the player's level,
 * the branch offices and the long-distance lines capture what Shared() gives, so they can be asked
 * after this function has returned.
 */
#include "app/map_kinds.h"

namespace Tavrin::Lumex {

std::vector<EnvironmentKind> MapEnvironmentKinds(ClientApis& apis, const Preferences* marks) {
  return {
      MineEnvironment(apis.Mines->Mines()),
      WarehouseEnvironment(*apis.Stock,
                           [level = apis.PlayerLevel.Shared()] { return static_cast<int>(level->Level()); }),
      TradeDestinationEnvironment(apis.TradeDestinations->Destinations(), *apis.Stock),
      QuestStationEnvironment(apis.QuestStations->Stations(), marks),
      RefineryEnvironment(apis.Refineries->Refineries()),
      ResourceGeneratorEnvironment(apis.ResourceGenerators->Generators()),
      ConstructionEnvironment(*apis.Constructions, marks),
      FactoryEnvironment(*apis.Factories),
      LiveOpsEventEnvironment(*apis.LiveOps),
      BranchOfficeEnvironment(
          [offices = apis.BranchOffices.Shared()](Id mapId) { return offices->GetBranchOfficesByMapId(mapId); }),
      LongDistanceEnvironment([lines = apis.LongDistance.Shared()](Id mapId) -> const LongDistanceDestination* {
        for (const LongDistanceDestination& line : lines->AllDestinations()) {
          if (line.MapId == mapId) {
            // The loop only finds the id of the first line on this map; the pointer handed out is
            // the one that GetById gives.
            return lines->GetById(line.Id);
          }
        }
        // A map that no line leads to gets null.
        return nullptr;
      }),
  };
}

}  // namespace Tavrin::Lumex
