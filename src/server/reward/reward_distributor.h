// Turns a rolled reward into what the player receives: currencies (the resources among them need warehouse room,
// booked first, all or nothing), trains (a duplicate paid as its sell price), dispatcher purchases and experience.
// Gacha chests and battle-pass levels are not given yet.
#pragma once

#include "framework/log_manager.h"
#include "model/common/definition_set.h"
#include "model/train/train.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/map/continent_service.h"
#include "server/train/train_creator.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

class RewardDistributor {
 public:
  // Without a train creator and the maps, train rows give nothing; without the dispatchers, dispatcher rows.
  RewardDistributor(CurrencyTeller& teller, WarehouseKeeper& warehouses, ExperienceDistributor& experience,
                    const DefinitionSet& definitions, TrainCreator* trains = nullptr, MapRepository* maps = nullptr,
                    TrainDispatcherService* dispatchers = nullptr)
      : teller(teller),
        warehouses(warehouses),
        experience(experience),
        definitions(definitions),
        trains(trains),
        maps(maps),
        dispatchers(dispatchers) {}

  // Refuses, granting nothing, when the warehouse has no room for the reward's resources.
  DataResult<Reward> Distribute(Context& context, const RewardTable& table, const TransactionCauseAnalyticData* cause);

 private:
  void GiveTrains(Context& context, const std::vector<Id>& trainIds, Reward& reward);

  CurrencyTeller& teller;
  WarehouseKeeper& warehouses;
  ExperienceDistributor& experience;
  const DefinitionSet& definitions;
  TrainCreator* trains;
  MapRepository* maps;
  TrainDispatcherService* dispatchers;
  Logger logger = LogManager::GetLogger("RewardDistributor");
};

}  // namespace Tavrin::Lumex
