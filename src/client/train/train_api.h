// The client end of the train service: loads the player's trains into the client's copy, and raises a train's star
// level or evolution after testing them there.
#pragma once

#include <utility>

#include "base/async/task.h"
#include "client/train/train_cache.h"
#include "client/train/train_models.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "framework/services/log_manager.h"
#include "model/common/game_analytics.h"
#include "model/train/train_messages.h"

namespace Tavrin::Lumex {

class TrainServiceFacade final : public FeatureFacade<TrainActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class TrainApi final : public AApi<TrainServiceFacade> {
 public:
  // Without analytics, upgrades send no event.
  TrainApi(ClientServices services, TrainCache& trains, ClientStock& stock, const DefinitionSet& definitions,
           IGameAnalytics* analytics = nullptr)
      : AApi(std::move(services)), trains(trains), stock(stock), definitions(definitions), analytics(analytics) {}

  Task<Result> Load();
  // The tests before an upgrade, in the order the player is told of them: the train, its definition and chart, the
  // next star level and the evolution it needs, the status and its price row, and the price in hand. Answers the
  // price row.
  DataResult<StarLevelPriceDefinition> CanUpgradeTrain(Id trainId, bool softPrice) const;
  // Sends the upgrade after its tests, then pays the price and raises the star level in the client's copies.
  Task<Result> UpgradeTrain(Id trainId, bool softPrice);
  // The train, its definition and rarity, and the rarity's next evolution row, which it answers. The price is the
  // server's to test.
  DataResult<TrainEvolutionLevelDefinition> CanEvolveTrain(Id trainId) const;
  Task<Result> EvolveTrain(Id trainId);

  // The screens' models. A train or definition that cannot be resolved is logged and gives none, and is left out of
  // the catalogue and the collection.
  std::optional<TrainModel> GetOwnedTrainModel(Id trainId) const;
  std::optional<TrainModel> GetUnownedTrainModel(Id definitionId) const;
  // The first of the player's trains of that kind on the map; none when the player has none there.
  std::optional<TrainModel> GetOwnedTrainModelByDefinitionId(Id definitionId, Id mapId) const;
  // The player's trains, and one model of each kind they do not own; none without train definitions.
  std::optional<CollectionModel> GetCollectionModel() const;
  // By the kinds in the definitions' order; none without train definitions.
  std::optional<TrainModelWrapper> GetAllTrainModels() const;
  TrainModelWrapper GetAllTrainModelsByDefinitionId(const std::vector<Id>& definitionIds) const;

 private:
  void SendUpgradeEvent(Id trainId, const StarLevelPriceDefinition& row);
  // The cached train and its definition; the refusal names the first of the two that is missing.
  DataResult<std::pair<const Train*, const TrainDefinition*>> FindWithDefinition(Id trainId) const;
  std::optional<TrainModelDefinitions> ResolveModelDefinitions(Id definitionId, bool owned) const;

  TrainCache& trains;
  ClientStock& stock;
  const DefinitionSet& definitions;
  IGameAnalytics* analytics;
  Logger logger = LogManager::GetLogger("TrainApi");
};

}  // namespace Tavrin::Lumex
