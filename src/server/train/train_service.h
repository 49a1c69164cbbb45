// The player's trains on the server: load, raise a train's star level, evolve it.
#pragma once

#include "model/common/game_analytics.h"
#include "model/train/train_messages.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"
#include "server/train/train_repository.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

// Holds references only, so the repository, definitions, stock, statistics and analytics must
// outlive the service.
class TrainService final : public AService<Session, TrainActions::ServiceId> {
 public:
  TrainService(TrainRepository& trains, const DefinitionSet& definitions, Stock& stock, StatisticsCollector& statistics,
               IGameAnalytics& analytics);

  // User and continent are taken from the session; there is no request to name others.
  LoadTrainsResult LoadTrains(Session& session);
  // Returns an error, with the train unchanged, when the train, its next level or the payment
  // fails.
  Result UpgradeTrainStarLevel(Context& context, const UpgradeTrainStarLevelRequest& request);
  // Refuses a train already at its rarity's highest evolution level.
  Result EvolveTrain(Context& context, const EvolveTrainRequest& request);

 private:
  TrainRepository& trains;
  const DefinitionSet& definitions;
  Stock& stock;
  StatisticsCollector& statistics;
  IGameAnalytics& analytics;
};

}  // namespace Tavrin::Lumex
