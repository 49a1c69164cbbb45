/*
 * Releases the trips to a destination along with their dispatchers, and words the answer to a
 * removal that had to keep some destinations.
 */
#include "server/assignment/map_removal.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Tavrin::Lumex {

TripReleaser::TripReleaser(TrainRepository& trains, TrainDispatcherService& dispatchers, const Session& session)
    : trains(trains), dispatchers(dispatchers) {
  // Without a dispatching center `center` stays null, and trips are still released, just without
  // freeing dispatchers.
  if (auto found = dispatchers.GetCurrentDispatchingCenter(session); !found.HasError()) {
    center = found.Data();
  }
}

bool TripReleaser::ReleaseAll(TripDestination destination) {
  // The ids are copied first, so that the loop below does not walk `Entries` while
  // `ReleaseAssignment` works on the same destination.
  std::vector<Id> trainIds;
  for (const auto& [trainId, trip] : destination.Entries) {
    trainIds.push_back(trainId);
  }
  for (const Id trainId : trainIds) {
    const auto train = trains.Get(trainId);
    if (!train) {
      logger.Error("ReleaseAssignmentAndRemove: Train with id {TrainId} cant be found", trainId);
      // Stops at the first gap: for trains 4, 5, 6 with 5 missing, 4 is released and 6 is not
      // touched.
      return false;
    }
    ReleaseAssignment(destination, *train);
    if (center) {
      // A train whose dispatcher was freed already has nothing to release.
      static_cast<void>(dispatchers.ReleaseDispatcher(*center, {.TrainId = trainId}));
    }
  }
  return true;
}

Result AnswerRemoval(const MapRemoval& removal, std::string_view kind) {
  if (removal.Kept.empty()) {
    return {};
  }
  return Result(fmt::format("{} {} keep trains that cant be found", kind, fmt::join(removal.Kept, ", ")));
}

}  // namespace Tavrin::Lumex
