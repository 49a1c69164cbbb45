// The client end of the depot: a copy of the active map's depot as last loaded, the player's trains that belong to
// it, its slots and the price of the next slot. Sales, slot purchases and placements go through the facade and change
// only the server's depot; the copy catches up at the next load, which the map loading makes for every map.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "client/train/train_cache.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/depot/train_station.h"

namespace Tavrin::Lumex {

class TrainStationServiceFacade final : public FeatureFacade<TrainStationActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;

  // The depot screen buys a slot through the facade itself.
  Task<Result> BuyTrainSlot() { return Ask(TrainStationActions::BuyTrainSlot); }
};

class TrainStationApi final : public AApi<TrainStationServiceFacade> {
 public:
  TrainStationApi(ClientServices services, const TrainCache& trains, const DefinitionSet& definitions)
      : AApi(std::move(services)), trains(trains), definitions(definitions) {}

  // A successful answer replaces the copy, with none when the active map has no depot; an error keeps it.
  Task<LoadTrainStationResult> Load();

  // The player's trains of the depot's kinds on its map, and with `includeIndependent` those of no map, in the
  // train cache's order. Empty, and logged, when the depot's definition is missing.
  std::vector<Train> GetOwnedTrains(bool includeIndependent) const;
  // In slot order. The calls below expect a loaded depot and answer nothing without one.
  const std::vector<TrainSlot>& GetSlots() const;
  bool HasTrainSlot(std::int32_t slotIndex) const;
  // The price row of the slot after the depot's last one; none when all are bought or the definition is missing.
  std::optional<TrainStationSlotPriceDefinition> GetNextLevelDefinition() const;

  // None before the first load.
  const std::shared_ptr<Lumex::TrainStation>& TrainStation() const { return station; }
  void SetTrainStation(std::shared_ptr<Lumex::TrainStation> value) { station = std::move(value); }

  TrainStationServiceFacade& Facade() { return serviceFacade; }

 private:
  const TrainCache& trains;
  const DefinitionSet& definitions;
  std::shared_ptr<Lumex::TrainStation> station;
  Logger logger = LogManager::GetLogger("TrainStationApi");
};

}  // namespace Tavrin::Lumex
