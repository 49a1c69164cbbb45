// The client's one home for the active continent's dispatching centre. It loads the centre once per map and keeps the
// copy current from what the other features' answers say (a send takes a dispatcher, a claim frees one, a reward adds
// purchases), and before each question it applies the server's expiry and end-of-trip rules to the copy, so that the
// screens' counts agree with what the server would answer at the next send.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/clock.h"
#include "client/train/train_cache.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/train/train_messages.h"

namespace Tavrin::Lumex {

class TrainDispatcherServiceFacade final : public FeatureFacade<TrainDispatcherActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

struct DispatcherCounts {
  std::int32_t Occupied = 0;
  std::int32_t Total = 0;

  friend bool operator==(const DispatcherCounts&, const DispatcherCounts&) = default;
};

class TrainDispatcherApi final : public AApi<TrainDispatcherServiceFacade> {
 public:
  // The copy lives beside the trains, which the destinations' mirrors update together with it.
  TrainDispatcherApi(ClientServices services, TrainCache& trains, const DefinitionSet& definitions)
      : AApi(services), trains(trains), definitions(definitions), clock(services.Clock) {}

  // Empty until the first successful load.
  const Lumex::TrainDispatchingCenter& TrainDispatchingCenter() const { return trains.Center; }
  // Raised after each local take or free, not by a load or a purchase.
  const std::function<void()>& DispatcherCentreChanged() const { return trains.DispatcherCentreChanged; }
  void SetDispatcherCentreChanged(std::function<void()> changed) {
    trains.DispatcherCentreChanged = std::move(changed);
  }

  // Replaces the copy with the server's; a refused load is logged and keeps the copy as it was. It always answers
  // success, so that a map still loads without its centre.
  Task<Result> Load();

  // Mirror a successful send and a claim or speed-up that freed a dispatcher; nothing is sent. Both succeed also
  // when no dispatcher matched.
  Result AssignTrainDispatcher(const DispatcherAssignmentRequest& request);
  Result ReleaseDispatcher(const DispatcherReleaseRequest& request);

  // The questions drop expired free dispatchers and free those of trips that ended and need no claim first.
  bool HasAvailableDispatcher();
  // In the centre's order.
  std::vector<Id> GetDispatchedTrainIds();
  DispatcherCounts GetDispatchersCount();

  // A distributed reward's dispatcher purchases, each on the dispatcher serving the train the server names.
  void AddDispatcherByPurchases(const std::vector<TrainDispatcherPurchaseOptionReference>& purchases);

  // The earliest moment a dispatcher expires; the largest date-time when none does or the centre's definition is
  // missing, the smallest when a dispatcher's definition is.
  DateTime GetClosestDispatcherExpiration() const;

 private:
  const TrainDispatchingCenterDefinition* CentreDefinition() const;
  void DropExpired(DateTime now);
  void FreeEndedTrips(DateTime now);
  void ApplyLocalSteps();

  TrainCache& trains;
  const DefinitionSet& definitions;
  const IClock& clock;
  Logger logger = LogManager::GetLogger("TrainDispatcherApi");
};

}  // namespace Tavrin::Lumex
