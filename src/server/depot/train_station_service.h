// The depot of the active map on the server: load it, sell a train, buy a slot, put a train into a slot; and the
// creator that makes a map's depot with its starting trains.
#pragma once

#include "model/common/definition_set.h"
#include "model/depot/train_station.h"
#include "server/dispatcher/dispatcher_service.h"
#include "server/session/session.h"
#include "server/train/train_creator.h"
#include "server/train/train_repository.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

class TrainStationRepository final : public ADataRepository<TrainStation> {
 public:
  using ADataRepository::ADataRepository;

  Pointer GetByMapId(Id mapId) const;
};

// Gives trains by definition: a train of the map, or one that belongs to none.
std::vector<std::shared_ptr<Train>> CreateTrains(TrainRepository& trains, const DefinitionSet& definitions,
                                                 const Session& session, const std::vector<Id>& definitionIds, Id mapId,
                                                 Id continentId);

class TrainStationService final : public AService<Session, TrainStationActions::ServiceId> {
 public:
  TrainStationService(TrainStationRepository& stations, TrainRepository& trains, DispatchingCenterRepository& centers,
                      const DefinitionSet& definitions, Stock& stock, TrainCreator& creator, IGameAnalytics& analytics,
                      const IClock& clock);

  LoadTrainStationResult LoadTrainStation(Session& session);
  Result SellTrain(Context& context, const SellTrainRequest& request);
  Result BuyGarageSlot(Context& context);
  Result AddTrainToSlot(Session& session, const EquipTrainRequest& request);

  // Errs, making nothing, when the spawn point names no depot definition.
  Result Create(Session& session, const SpawnDefinition& spawn, Id mapId, Id continentId);

 private:
  TrainStationRepository& stations;
  TrainRepository& trains;
  DispatchingCenterRepository& centers;
  const DefinitionSet& definitions;
  Stock& stock;
  TrainCreator& creator;
  IGameAnalytics& analytics;
  const IClock& clock;
};

}  // namespace Tavrin::Lumex
