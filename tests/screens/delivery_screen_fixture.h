// What the screens of the destinations that take deliveries task by task are tried with: the destination screens'
// fixture, and the quest stations and building sites on both sides, a finished site's outcomes included. A screen's
// own test adds its definitions, registers the services it talks to and registers its screen.
#pragma once

#include <memory>

#include "client/construction/construction_api.h"
#include "client/quest_station/quest_station_api.h"
#include "platform/preferences.h"
#include "screens/destination_screen_fixture.h"
#include "server/assignment/delivery_trains.h"
#include "server/construction/construction_creator.h"
#include "server/construction/construction_service.h"
#include "server/factory/factory_creator.h"
#include "server/map/continent_service.h"
#include "server/quest_station/quest_station_creator.h"
#include "server/quest_station/quest_station_service.h"
#include "server/refinery/refinery_creator.h"
#include "server/resource_generator/resource_generator_creator.h"

namespace Tavrin::Lumex::Testing {

struct DeliveryScreenTest : DestinationScreenTest {
  DeliveryTrains deliveries{{client.world.trains, client.world.currencies, client.world.definitions, client.world.stock,
                             client.world.collector, client.world.dispatchers, client.world.settings,
                             client.world.keeper, client.world.analytics, client.world.clock}};
  QuestStationRepository stations{std::make_shared<MemoryTable>("QuestStationsTable")};
  QuestStationCreator stationCreator{stations, client.world.definitions};
  QuestStationService stationService{{stations, deliveries, client.rewards, client.experience, client.levels}};
  QuestStationApi stationApi{client.services,          client.stock,           client.trains,
                             client.world.definitions, client.world.analytics, &client.levelApi};
  // What a finished site may turn into.
  MapRepository maps{std::make_shared<MemoryTable>("MapTable")};
  ZoneUnlocker zones{maps, client.world.definitions};
  RefineryRepository refineries{std::make_shared<MemoryTable>("RefinerysTable")};
  RefineryCreator refineryCreator{refineries, client.world.trains, client.world.dispatchers, client.world.definitions,
                                  client.world.analytics};
  ResourceGeneratorRepository generators{std::make_shared<MemoryTable>("ResourceGeneratorsTable")};
  ResourceGeneratorCreator generatorCreator{generators, client.world.definitions, client.world.analytics,
                                            client.world.clock};
  FactoryRepository factories{std::make_shared<MemoryTable>("FactoryTable")};
  FactoryCreator factoryCreator{factories, client.world.definitions};
  ConstructionRepository constructions{std::make_shared<MemoryTable>("ConstructionsTable")};
  ConstructionCreator constructionCreator{constructions, client.world.definitions};
  ConstructionService constructionService{
      {constructions,
       deliveries,
       client.rewards,
       client.experience,
       client.levels,
       {client.world.minesCreator, refineryCreator, stationCreator, generatorCreator, factoryCreator, zones}}};
  ConstructionApi constructionApi{client.services,        client.stock, client.trains,   client.world.definitions,
                                  client.world.analytics, {},           &client.levelApi};
  // Where the screens keep what the player has seen.
  Preferences marks;
};

}  // namespace Tavrin::Lumex::Testing
