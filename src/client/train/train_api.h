// The client end of the train and dispatcher services: loads the player's trains and the continent's dispatching centre
// into the client's copies, and raises a train's star level or evolution after testing them there.
#pragma once

#include "base/task.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "framework/api.h"
#include "framework/log_manager.h"
#include "framework/service_facade.h"
#include "model/common/game_analytics.h"
#include "model/train/train_messages.h"

namespace Tavrin::Lumex {

class TrainServiceFacade final : public AServiceFacade {
 public:
  explicit TrainServiceFacade(ClientServices services) : AServiceFacade(std::move(services)) {}

  Task<LoadTrainsResult> LoadTrains() {
    return Send<LoadTrainsResult>(TrainActions::ServiceId, TrainActions::LoadTrains);
  }
  Task<LoadTrainDispatchingCentersResult> LoadTrainDispatchingCenter() {
    return Send<LoadTrainDispatchingCentersResult>(TrainDispatcherServiceId, LoadTrainDispatchingCenterAction);
  }
  Task<Result> UpgradeTrainStarLevel(UpgradeTrainStarLevelRequest request) {
    return Send<Result>(TrainActions::ServiceId, TrainActions::UpgradeTrainStarLevel, request);
  }
  Task<Result> EvolveTrain(EvolveTrainRequest request) {
    return Send<Result>(TrainActions::ServiceId, TrainActions::EvolveTrain, request);
  }
};

class TrainApi final : public AApi<TrainServiceFacade> {
 public:
  // Without analytics, upgrades send no event.
  TrainApi(ClientServices services, TrainCache& trains, ClientStock& stock, const DefinitionSet& definitions,
           IGameAnalytics* analytics = nullptr)
      : AApi(std::move(services)), trains(trains), stock(stock), definitions(definitions), analytics(analytics) {}

  // The trains, then the dispatching centre.
  Task<Result> Load();
  Task<Result> UpgradeStarLevel(Id trainId, bool softPrice);
  Task<Result> Evolve(Id trainId);

 private:
  TrainCache& trains;
  ClientStock& stock;
  const DefinitionSet& definitions;
  IGameAnalytics* analytics;
  Logger logger = LogManager::GetLogger("TrainApi");
};

}  // namespace Tavrin::Lumex
