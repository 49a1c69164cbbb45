// The continent's dispatching centre on the server: its load action, and what the destination services ask of it when
// they send and claim trains.
#pragma once

#include <memory>

#include "base/clock.h"
#include "framework/content/data_repository.h"
#include "model/common/definition_set.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/train/train_messages.h"
#include "server/repositories/indexed_repository.h"
#include "server/session/session.h"
#include "server/train/train_repository.h"

namespace Tavrin::Lumex {

// The dispatching centres, indexed by user.
class DispatchingCenterRepository final
    : public GroupedRepository<TrainDispatchingCenter, &TrainDispatchingCenter::UserId> {
 public:
  explicit DispatchingCenterRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), GroupedByUserMessages("TrainDispatchingCenter")) {}

  std::vector<Pointer> GetByUserId(Id userId) const {
    return InGroup(userId, LogLevel::Error, "Train Dispatcher Group under user id : {UserId}, does not exist");
  }
  // The first of the continent's centres in table order; null when it has none.
  Pointer GetByContinentId(Id continentId) const;
};

class TrainDispatcherService final : public AService<Session, TrainDispatcherActions::ServiceId> {
 public:
  TrainDispatcherService(DispatchingCenterRepository& centers, TrainRepository& trains,
                         const DefinitionSet& definitions, const IClock& clock);

  // The centre of the active continent.
  DataResult<std::shared_ptr<TrainDispatchingCenter>> GetCurrentDispatchingCenter(const Session& session) const;

  // Frees the dispatchers of trains whose trip needs no claim and is over, and of trains that no longer exist.
  void UpdateAssignments(TrainDispatchingCenter& center) const;

  // The definition index of a free dispatcher that has not expired, or -1.
  std::int32_t TryGetFreeDispatcher(const TrainDispatchingCenter& center) const;

  Result AssignDispatcher(TrainDispatchingCenter& center, const DispatcherAssignmentRequest& request);
  Result ReleaseDispatcher(TrainDispatchingCenter& center, const DispatcherReleaseRequest& request);

  // Applies each purchase definition's option to the player's centre of its definition; one answer per id that
  // resolves, in order, telling which train the dispatcher serves afterwards.
  std::vector<TrainDispatcherPurchaseOptionReference> BuyDispatcher(const Session& session,
                                                                    const std::vector<Id>& purchaseDefinitionIds);

  // A continent's new centre, with the dispatchers that the definition grants at once.
  std::shared_ptr<TrainDispatchingCenter> Create(const Session& session, Id definitionId, Id continentId);

 private:
  LoadTrainDispatchingCentersResult Load(Session& session);

  DispatchingCenterRepository& centers;
  TrainRepository& trains;
  const DefinitionSet& definitions;
  const IClock& clock;
};

}  // namespace Tavrin::Lumex
