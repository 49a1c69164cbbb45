// The construction sites: the service that takes their deliveries and completes their stages, turning a finished site
// into a mine, refinery, quest station or resource generator, or opening a mini-zone, and the creator that places a
// map's sites.
#pragma once

#include "server/construction/construction_creator.h"
#include "server/construction/construction_service.h"
#include "server/factory/factory_wiring.h"
#include "server/level/level_wiring.h"
#include "server/map/map_wiring.h"
#include "server/mine/mine_wiring.h"
#include "server/quest_station/quest_station_wiring.h"
#include "server/refinery/refinery_wiring.h"
#include "server/resource_generator/resource_generator_wiring.h"

namespace Tavrin::Lumex {

struct ConstructionWiring {
  ConstructionWiring(ServerParts& parts, MapWiring& maps, LevelWiring& levels, MineWiring& mines,
                     RefineryWiring& refineries, QuestStationWiring& stations, ResourceGeneratorWiring& generators,
                     FactoryWiring& factories);

  ConstructionRepository Constructions;
  ConstructionCreator Creator;
  ConstructionService Service;
};

}  // namespace Tavrin::Lumex
