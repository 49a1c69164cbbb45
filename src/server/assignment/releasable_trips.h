// The trips at a destination that a claim of all its trains takes: those that have ended, each with its train.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "framework/services/log_manager.h"
#include "model/assignment/trip.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct ReleasableTrip {
  std::shared_ptr<Lumex::Train> Train;
  const Assignment* Trip = nullptr;
};

// In the destination's order. A trip whose train is not among `trains`, or that may not be released yet, is logged
// under the action and passed over.
std::vector<ReleasableTrip> ReleasableTrips(TripDestination destination,
                                            const std::vector<std::shared_ptr<Train>>& trains, DateTime now,
                                            const Logger& logger, std::string_view action);

}  // namespace Tavrin::Lumex
