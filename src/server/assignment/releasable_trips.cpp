/*
 * Picks the trips that a claim of all trains can take, passing over a failing one instead of
 * refusing the whole claim.
 */
#include "server/assignment/releasable_trips.h"

#include <algorithm>

namespace Tavrin::Lumex {

std::vector<ReleasableTrip> ReleasableTrips(TripDestination destination,
                                            const std::vector<std::shared_ptr<Train>>& trains, DateTime now,
                                            const Logger& logger, std::string_view action) {
  std::vector<ReleasableTrip> ended;
  for (const auto& [trainId, trip] : destination.Entries) {
    if (!trip.HasAssignmentEnded(now)) {
      // A trip still under way is normal here, so it is skipped without a log line.
      continue;
    }
    const auto train = std::ranges::find(trains, trainId, &Train::Id);
    if (train == trains.end()) {
      logger.Error("{Action}: Train with id {TrainId} was not found", action, trainId);
      continue;
    }
    if (Result check = PreReleaseAssignmentCheck(destination, **train, now); check.HasError()) {
      logger.Error("{Action}: {Error}", action, check.Error);
      continue;
    }
    // `Trip` points at the entry instead of copying it, so it must not be used once that entry is
    // gone.
    ended.push_back({.Train = *train, .Trip = &trip});
  }
  return ended;
}

}  // namespace Tavrin::Lumex
