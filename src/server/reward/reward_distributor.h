// Turns a rolled reward into what the player receives: currencies (the resources among them need warehouse room,
// booked first, all or nothing) and experience. Trains, chests, dispatchers and battle-pass levels are not given yet.
#pragma once

#include "framework/log_manager.h"
#include "model/common/definition_set.h"
#include "model/train/train.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

class RewardDistributor {
 public:
  RewardDistributor(CurrencyTeller& teller, WarehouseKeeper& warehouses, ExperienceDistributor& experience,
                    const DefinitionSet& definitions)
      : teller(teller), warehouses(warehouses), experience(experience), definitions(definitions) {}

  // Refuses, granting nothing, when the warehouse has no room for the reward's resources.
  DataResult<Reward> Distribute(Context& context, const RewardTable& table, const TransactionCauseAnalyticData* cause);

 private:
  CurrencyTeller& teller;
  WarehouseKeeper& warehouses;
  ExperienceDistributor& experience;
  const DefinitionSet& definitions;
  Logger logger = LogManager::GetLogger("RewardDistributor");
};

}  // namespace Tavrin::Lumex
