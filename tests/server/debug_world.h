// The cheats' service over a ServerWorld, with the construction sites it completes: what the service and the client
// API tests share.
#pragma once

#include "server/assignment/delivery_trains.h"
#include "server/construction/construction_creator.h"
#include "server/debug/debug_service.h"
#include "support/server_world.h"

namespace Tavrin::Lumex::Testing {

// Builds the cheats' service and what it depends on around objects owned by the fixture. The
// struct keeps references to those objects, so they must outlive it. Members are built in the
// order they are declared and hand references to one another, so a new one has to come after what
// it uses.
struct DebugWorld {
  DebugWorld(ServerWorld& world, PlayerLevelRepository& levels, ExperienceDistributor& experience,
             RewardDistributor& rewards, IRandom& random)
      : world(world), levels(levels), experience(experience), rewards(rewards), random(random) {
    // Runs when all members are built. The repositories with their own tables are loaded here,
    // before a test can create a site or a station in them.
    maps.Load();
    constructions.Load();
    stations.Load();
    factories.Load();
    refineries.Load();
    generators.Load();
  }

  // Declared first because the initializers below read these members, not the constructor's
  // parameters of the same names.
  ServerWorld& world;
  PlayerLevelRepository& levels;
  ExperienceDistributor& experience;
  RewardDistributor& rewards;
  IRandom& random;

  DeliveryTrains deliveries{world.DeliveryParts()};
  MapRepository maps{std::make_shared<MemoryTable>("MapTable")};
  ZoneUnlocker zones{maps, world.definitions};
  FactoryRepository factories{std::make_shared<MemoryTable>("FactoryTable")};
  FactoryCreator factoryCreator{factories, world.definitions};
  ConstructionRepository constructions{std::make_shared<MemoryTable>("ConstructionsTable")};
  QuestStationRepository stations{std::make_shared<MemoryTable>("QuestStationsTable")};
  QuestStationCreator stationCreator{stations, world.definitions};
  RefineryRepository refineries{std::make_shared<MemoryTable>("RefinerysTable")};
  RefineryCreator refineryCreator{refineries, world.trains, world.dispatchers, world.definitions, world.analytics};
  ResourceGeneratorRepository generators{std::make_shared<MemoryTable>("ResourceGeneratorsTable")};
  ResourceGeneratorCreator generatorCreator{generators, world.definitions, world.analytics, world.clock};
  ConstructionCreator creator{constructions, world.definitions};
  // Takes a creator for each kind of destination that a finished site can turn into. The station
  // creator writes to the stations repository above, so a new station can be found there.
  ConstructionService construction{
      {constructions,
       deliveries,
       rewards,
       experience,
       levels,
       {world.minesCreator, refineryCreator, stationCreator, generatorCreator, factoryCreator, zones}}};
  TrainCreator trainCreator{world.trains, world.definitions, random, world.analytics};
  // Stays last, as it takes references to the construction service and the train creator above. A
  // test that changes a balance through the world changes what this service sees.
  DebugService debug{{.Teller = world.teller,
                      .Keeper = world.keeper,
                      .Experience = experience,
                      .Levels = levels,
                      .Constructions = constructions,
                      .Construction = construction,
                      .Trains = trainCreator,
                      .Definitions = world.definitions}};
};

// A train of the test chart that sells for `price` gold at star level 1, under the id given.
inline void PutSellingTrain(DefinitionSet& definitions, Id id, std::int32_t price) {
  TrainStatusDefinition status;
  status.Id = 760;
  // Each call puts its status under the same id, so trains made by two calls share one status. The
  // tests here pass the same price for both trains.
  status.UpgradeLevelPriceDefinitions = {{.Level = 1, .SellTrainPrice = {MakeTransaction(Gold, price)}}};
  definitions.Put(status);
  // Works on a copy of the chart's train, which must already be in the definitions because the
  // result of Find is dereferenced. Called with the chart train's own id, it puts the changed copy
  // in that train's place.
  TrainDefinition train = *definitions.Find<TrainDefinition>(TrainDefinitionId);
  train.StatusDefinitionId = 760;
  train.Id = id;
  definitions.Put(train);
}

}  // namespace Tavrin::Lumex::Testing
