// Turns a rolled reward into what the player receives: currencies (the resources among them need warehouse room,
// booked first, all or nothing), trains (a duplicate paid as its sell price), dispatcher purchases and experience.
// gacha chests with their content rolled. Battle-pass levels are not given yet.
#pragma once

#include "framework/log_manager.h"
#include "model/common/definition_set.h"
#include "model/train/train.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/map/continent_service.h"
#include "server/reward/gatcha_chests.h"
#include "server/train/train_creator.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

class RewardDistributor {
 public:
  // Without a train creator and the maps, train rows give nothing; without the dispatchers, dispatcher rows; without
  // the chest creator, gacha chest rows.
  RewardDistributor(CurrencyTeller& teller, WarehouseKeeper& warehouses, ExperienceDistributor& experience,
                    const DefinitionSet& definitions, TrainCreator* trains = nullptr, MapRepository* maps = nullptr,
                    TrainDispatcherService* dispatchers = nullptr, GatchaChestCreator* chests = nullptr)
      : teller(teller),
        warehouses(warehouses),
        experience(experience),
        definitions(definitions),
        trains(trains),
        maps(maps),
        dispatchers(dispatchers),
        chests(chests) {}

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
  GatchaChestCreator* chests;
  Logger logger = LogManager::GetLogger("RewardDistributor");
};

}  // namespace Tavrin::Lumex
