/*
 * Answers how many dispatchers are free or busy, and when the next one expires, from the cached
 * centre in trains.Center, which Load replaces and the assign, release and purchase calls change
 * in place. The questions about availability, train ids and counts first run ApplyLocalSteps, so
 * they alter the copy they read and cannot be const. Expiry needs the centre's definition, looked
 * up anew each time, while ending trips needs only the cached trains.
 */
#include "client/train/train_dispatcher_api.h"

#include <algorithm>
#include <iterator>

namespace Tavrin::Lumex {

Task<Result> TrainDispatcherApi::Load() {
  const LoadTrainDispatchingCentersResult answer =
      co_await serviceFacade.Ask(TrainDispatcherActions::LoadTrainDispatchingCenter);
  // An answer without an error can still lack the centre, so both are tested before the
  // dereference below.
  if (answer.HasError() || !answer.TrainDispatchingCenter) {
    logger.Error("{Error}", answer.HasError() ? answer.Error : std::string("The dispatching centre is missing"));
    co_return Result();
  }
  trains.Center = *answer.TrainDispatchingCenter;
  co_return Result();
}

Result TrainDispatcherApi::AssignTrainDispatcher(const DispatcherAssignmentRequest& request) {
  trains.AssignDispatcher(request);
  return {};
}

Result TrainDispatcherApi::ReleaseDispatcher(const DispatcherReleaseRequest& request) {
  trains.ReleaseDispatcher(request);
  return {};
}

const TrainDispatchingCenterDefinition* TrainDispatcherApi::CentreDefinition() const {
  const auto* definition = definitions.Find(trains.Center.Definition);
  if (definition == nullptr) {
    logger.Error("Dispatching center definition with id {DefinitionId} doens't exist",
                 trains.Center.Definition.DefinitionId);
  }
  return definition;
}

// Only the copy loses them: the server keeps expired dispatchers in its table.
void TrainDispatcherApi::DropExpired(DateTime now) {
  // Without the definition no expiry can be worked out, so every dispatcher stays.
  const TrainDispatchingCenterDefinition* definition = CentreDefinition();
  if (definition == nullptr) {
    return;
  }
  std::erase_if(trains.Center.ObtainedDispatchers, [&](const TrainDispatcher& dispatcher) {
    const TrainDispatcherDefinition* slot = definition->DispatcherDefinition(dispatcher.DefinitionIndex);
    if (slot == nullptr) {
      logger.Error("{Error}", DispatcherIndexDoesNotExist(dispatcher.DefinitionIndex, definition->DefinitionId));
      // False keeps the element in erase_if, so a dispatcher with an unknown index stays in the
      // list.
      return false;
    }
    const Train* train = trains.Find(dispatcher.TrainId);
    // An active assignment outweighs expiry: a dispatcher that expired at 10:00 is kept at 10:15
    // while its train's assignment is still active.
    if (train != nullptr && train->HasActiveAssignment(now)) {
      return false;
    }
    return IsExpired(dispatcher, *slot, now);
  });
}

// The server's rule before a send, applied to the copy. A train the copy does not know keeps its dispatcher; one
// without a trip frees it, as it serves none.
void TrainDispatcherApi::FreeEndedTrips(DateTime now) {
  for (TrainDispatcher& dispatcher : trains.Center.ObtainedDispatchers) {
    if (dispatcher.IsAvailable()) {
      continue;
    }
    const Train* train = trains.Find(dispatcher.TrainId);
    if (train == nullptr) {
      continue;
    }
    // The first test guards the reads after it. A claimable trip keeps its dispatcher even after
    // its end, until the claim is mirrored through ReleaseDispatcher.
    if (!train->AssigneeData || (!train->AssigneeData->IsClaimable && train->AssigneeData->HasAssignmentEnded(now))) {
      dispatcher.Release();
    }
  }
}

void TrainDispatcherApi::ApplyLocalSteps() {
  // One clock reading serves both steps, so they judge every trip at the same moment. Expiry goes
  // first, so a dispatcher freed by the second step is next weighed for expiry at the following
  // question.
  const DateTime now = clock.UtcNow();
  DropExpired(now);
  FreeEndedTrips(now);
}

bool TrainDispatcherApi::HasAvailableDispatcher() {
  ApplyLocalSteps();
  return trains.Center.HasAvailableDispatcher();
}

std::vector<Id> TrainDispatcherApi::GetDispatchedTrainIds() {
  ApplyLocalSteps();
  std::vector<Id> ids;
  for (const TrainDispatcher& dispatcher : trains.Center.ObtainedDispatchers) {
    if (!dispatcher.IsAvailable()) {
      ids.push_back(dispatcher.TrainId);
    }
  }
  return ids;
}

DispatcherCounts TrainDispatcherApi::GetDispatchersCount() {
  ApplyLocalSteps();
  return {.Occupied = trains.Center.OccupiedDispatchers(),
          .Total = static_cast<std::int32_t>(trains.Center.ObtainedDispatchers.size())};
}

void TrainDispatcherApi::AddDispatcherByPurchases(
    const std::vector<TrainDispatcherPurchaseOptionReference>& purchases) {
  Lumex::TrainDispatchingCenter& center = trains.Center;
  const auto* definition = definitions.Find(center.Definition);
  for (const TrainDispatcherPurchaseOptionReference& purchase : purchases) {
    // The server buys at the centre of the purchase's definition, which is the cached one on this continent.
    if (purchase.DefinitionId != center.Definition.DefinitionId) {
      continue;
    }
    // A purchase that cannot be applied is logged and skipped, and the later ones still go
    // through.
    const auto applied = AddPurchaseToDispatcher(center, definition, purchase, clock.UtcNow());
    if (applied.HasError()) {
      logger.Error("{Error}", applied.Error());
      continue;
    }
    (*applied.Data()).TrainId = purchase.ExistingAssignmentTrainId;
  }
}

// Does not run ApplyLocalSteps, so dispatchers that another question would drop still count here.
DateTime TrainDispatcherApi::GetClosestDispatcherExpiration() const {
  const TrainDispatchingCenterDefinition* definition = CentreDefinition();
  DateTime closest = DateTime::MaxValue();
  if (definition == nullptr) {
    return closest;
  }
  for (const TrainDispatcher& dispatcher : trains.Center.ObtainedDispatchers) {
    const TrainDispatcherDefinition* slot = definition->DispatcherDefinition(dispatcher.DefinitionIndex);
    if (slot == nullptr) {
      logger.Error("{Error}", DispatcherIndexDoesNotExist(dispatcher.DefinitionIndex, definition->DefinitionId));
      // One unknown index settles the answer, whatever times the dispatchers before it gave.
      return DateTime::MinValue();
    }
    closest = std::min(closest, ExpirationTime(dispatcher, *slot));
  }
  return closest;
}

}  // namespace Tavrin::Lumex
