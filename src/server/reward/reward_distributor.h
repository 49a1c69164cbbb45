// Turns a rolled reward into what the player receives: currencies (the resources among them need warehouse room,
// booked first, all or nothing), trains (a duplicate paid as its sell price, a train of a rarity drawn among the
// player's maps), dispatcher purchases, experience, and gacha chests with their content rolled. Battle-pass levels
// become the points they are worth, where the battle pass takes them.
#pragma once

#include <optional>

#include "base/clock.h"
#include "framework/services/log_manager.h"
#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/train/train.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/map/continent_service.h"
#include "server/reward/gatcha_chests.h"
#include "server/statistics/statistics.h"
#include "server/train/train_creator.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

// Turns the battle-pass levels among a reward's currencies into the points they are worth for the player now.
class IBattlePassDistributor {
 public:
  virtual ~IBattlePassDistributor() = default;

  virtual void AddLevels(const Session& session, Price& transactions) = 0;
};

class RewardDistributor {
 public:
  // Without a train creator and the maps, train rows give nothing; without the dispatchers, dispatcher rows; without
  // the chest creator, gacha chest rows.
  RewardDistributor(CurrencyTeller& teller, WarehouseKeeper& warehouses, ExperienceDistributor& experience,
                    const DefinitionSet& definitions, TrainCreator* trains = nullptr, MapRepository* maps = nullptr,
                    TrainDispatcherService* dispatchers = nullptr, GatchaChestCreator* chests = nullptr,
                    IRandom* random = nullptr)
      : teller(teller),
        warehouses(warehouses),
        experience(experience),
        definitions(definitions),
        trains(trains),
        maps(maps),
        dispatchers(dispatchers),
        chests(chests),
        random(random) {}

  // Battle-pass levels are handed to it before anything is granted; without it they are a plain balance.
  void UseBattlePass(IBattlePassDistributor& distributor) { battlePass = &distributor; }

  // Refuses, granting nothing, when the warehouse has no room for the reward's resources.
  DataResult<Reward> Distribute(Context& context, const RewardTable& table, const TransactionCauseAnalyticData* cause);
  // One row as a table of its own, so that it gives what the same row in a table gives. A currency that does not exist
  // is refused.
  DataResult<Reward> Distribute(Context& context, const RewardRow& row, const TransactionCauseAnalyticData* cause);

 private:
  void GiveTrains(Context& context, const std::vector<Id>& trainIds, Reward& reward);
  // A train of the row's rarity among those of the highest map reached, or of every map of the player; none is logged.
  std::optional<Id> DrawTrainOfRarity(const Session& session, const RewardRow& row, bool everyMap);

  CurrencyTeller& teller;
  WarehouseKeeper& warehouses;
  ExperienceDistributor& experience;
  const DefinitionSet& definitions;
  TrainCreator* trains;
  MapRepository* maps;
  TrainDispatcherService* dispatchers;
  GatchaChestCreator* chests;
  IRandom* random;
  IBattlePassDistributor* battlePass = nullptr;
  Logger logger = LogManager::GetLogger("RewardDistributor");
};

// What every service that grants rolled rewards takes: the teller, the statistics that its actions count in, the
// distributor, the roller of reward tables (which keeps the player's trains in view), the definitions and the clock.
// A service's own parts derive from it and add its tables.
struct RewardingParts {
  CurrencyTeller& Teller;
  StatisticsCollector& Statistics;
  RewardDistributor& Rewards;
  ExperienceDistributor& Roller;
  const DefinitionSet& Definitions;
  const IClock& Clock;
};

}  // namespace Tavrin::Lumex
