/*
 * Tracks which dispatchers a centre holds and which trains they serve. A centre starts in Create,
 * gains dispatchers through BuyDispatcher, and is found by the session's active continent.
 * TryGetFreeDispatcher only looks up an index and reserves nothing; AssignDispatcher is what takes
 * it, and ReleaseDispatcher or UpdateAssignments gives it back. The methods that change a centre
 * save the table themselves, except UpdateAssignments, which changes the given centre and calls no
 * Save.
 */
#include "server/dispatcher/dispatcher_service.h"

#include <algorithm>

#include <fmt/format.h>

namespace Tavrin::Lumex {

DispatchingCenterRepository::Pointer DispatchingCenterRepository::GetByContinentId(Id continentId) const {
  return Table().FirstOrDefault(
      [&](Id, const TrainDispatchingCenter& center) { return center.ContinentId == continentId; });
}

TrainDispatcherService::TrainDispatcherService(DispatchingCenterRepository& centers, TrainRepository& trains,
                                               const DefinitionSet& definitions, const IClock& clock)
    : centers(centers), trains(trains), definitions(definitions), clock(clock) {
  Register(TrainDispatcherActions::LoadTrainDispatchingCenter, &TrainDispatcherService::Load);
}

DataResult<std::shared_ptr<TrainDispatchingCenter>> TrainDispatcherService::GetCurrentDispatchingCenter(
    const Session& session) const {
  if (auto center = centers.GetByContinentId(session.ActiveContinentId)) {
    return DataResult<std::shared_ptr<TrainDispatchingCenter>>::Success(std::move(center));
  }
  return DataResult<std::shared_ptr<TrainDispatchingCenter>>::Failure(
      fmt::format("Dispatching center for continent with id {} not found", session.ActiveContinentId));
}

void TrainDispatcherService::UpdateAssignments(TrainDispatchingCenter& center) const {
  // Read once, so that all dispatchers of the centre are judged against the same moment.
  const DateTime now = clock.UtcNow();
  for (TrainDispatcher& dispatcher : center.ObtainedDispatchers) {
    if (dispatcher.IsAvailable()) {
      continue;
    }
    const auto train = trains.Get(dispatcher.TrainId);
    // The tests run from left to right, so AssigneeData is read only on a train that exists and
    // has it. A claimable trip holds its dispatcher even after its end: if two trips ended an hour
    // ago and one is claimable, only the other's dispatcher is freed.
    if (!train || !train->AssigneeData ||
        (!train->AssigneeData->IsClaimable && train->AssigneeData->HasAssignmentEnded(now))) {
      dispatcher.Release();
    }
  }
}

std::int32_t TrainDispatcherService::TryGetFreeDispatcher(const TrainDispatchingCenter& center) const {
  return FindFreeDispatcher(center, definitions.Find(center.Definition), clock.UtcNow());
}

Result TrainDispatcherService::AssignDispatcher(TrainDispatchingCenter& center,
                                                const DispatcherAssignmentRequest& request) {
  if (!center.AssignDispatcher(request)) {
    return Result(fmt::format("Dispatcher at center {} with definition index {} doesn't exist", center.Id,
                              request.DisptacherDefinitionIndex));
  }
  centers.Save();
  return {};
}

Result TrainDispatcherService::ReleaseDispatcher(TrainDispatchingCenter& center,
                                                 const DispatcherReleaseRequest& request) {
  if (!center.ReleaseDispatcher(request)) {
    return Result(fmt::format("Dispatcher for train id {} couldn't be released", request.TrainId));
  }
  centers.Save();
  return {};
}

std::shared_ptr<TrainDispatchingCenter> TrainDispatcherService::Create(const Session& session, Id definitionId,
                                                                       Id continentId) {
  auto center = std::make_shared<TrainDispatchingCenter>();
  center->UserId = session.UserId;
  center->Definition = definitionId;
  center->ContinentId = continentId;
  // A definition id that resolves to nothing still yields a stored centre, but one without
  // dispatchers.
  if (const TrainDispatchingCenterDefinition* definition =
          definitions.Find<TrainDispatchingCenterDefinition>(definitionId)) {
    for (std::size_t index = 0; index < definition->Dispatchers.size(); ++index) {
      const auto& options = definition->Dispatchers[index].PurchaseOptions;
      const auto initial = std::ranges::find_if(options, &TrainDispatcherPurchaseOption::IsInitial);
      // A dispatcher without an initial option is left out, so a place in ObtainedDispatchers is
      // not a definition index: with initial options on dispatchers 0 and 2 of three, the list
      // holds two entries, whose DefinitionIndex is 0 and 2.
      if (initial != options.end()) {
        // Purchases records the position of the first initial option; if that is the second option
        // in the list, it holds 1.
        center->ObtainedDispatchers.push_back({.DefinitionIndex = static_cast<std::int32_t>(index),
                                               .ObtainedAt = clock.UtcNow(),
                                               .Purchases = {{static_cast<std::int32_t>(initial - options.begin())}}});
      }
    }
  }
  centers.Add(center);
  centers.Save();
  return center;
}

std::vector<TrainDispatcherPurchaseOptionReference> TrainDispatcherService::BuyDispatcher(
    const Session& session, const std::vector<Id>& purchaseDefinitionIds) {
  std::vector<TrainDispatcherPurchaseOptionReference> bought;
  // An id that fails at any step is skipped without ending the loop, so the answer can be shorter
  // than the request and must not be matched to it by position.
  for (const Id id : purchaseDefinitionIds) {
    const auto* purchase = definitions.Find<TrainDispatcherPurchaseDefinition>(id);
    if (purchase == nullptr) {
      continue;
    }
    // A copy, because the train id written below belongs to this answer and not to the shared
    // definition.
    TrainDispatcherPurchaseOptionReference reference = purchase->PurchaseOption;
    const auto center = centers.Table().FirstOrDefault([&](Id, const TrainDispatchingCenter& each) {
      return each.UserId == session.UserId && each.Definition.DefinitionId == reference.DefinitionId;
    });
    if (!center) {
      continue;
    }
    const auto applied = AddPurchaseToDispatcher(
        *center, definitions.Find<TrainDispatchingCenterDefinition>(reference.DefinitionId), reference, clock.UtcNow());
    if (applied.HasError()) {
      continue;
    }
    reference.ExistingAssignmentTrainId = (*applied.Data()).TrainId;
    bought.push_back(reference);
  }
  centers.Save();
  return bought;
}

LoadTrainDispatchingCentersResult TrainDispatcherService::Load(Session& session) {
  auto found = GetCurrentDispatchingCenter(session);
  if (found.HasError()) {
    return LoadTrainDispatchingCentersResult(
        fmt::format("Error obtaining train dispatching centre with ID {}", session.UserId));
  }
  LoadTrainDispatchingCentersResult result;
  result.TrainDispatchingCenter = found.Data();
  return result;
}

}  // namespace Tavrin::Lumex
