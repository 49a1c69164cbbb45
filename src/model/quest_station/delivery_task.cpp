/*
 * Moves units through a delivery task's two counters, incoming and delivered. A sent trip must be
 * in the trip map before it is counted as incoming, and booking an ended trip later shifts the
 * same cargo to delivered and erases the trip. Loads are capped separately, from plain numbers.
 */
#include "model/quest_station/delivery_task.h"

#include <algorithm>
#include <vector>

#include "model/common/bounded.h"

namespace Tavrin::Lumex {

std::int32_t CargoOf(const Assignment& trip) {
  std::int32_t cargo = 0;
  for (const RewardRow& row : trip.RewardTable.Rewards) {
    cargo = BoundedAdd(cargo, row.Amount);
  }
  return cargo;
}

std::int32_t GetCurrentTaskProgress(DeliveryTask& task, Assignments& trips, DateTime now) {
  std::vector<Id> booked;
  for (const auto& [trainId, trip] : trips) {
    // Claimable trips stay in the map and out of the count even after they end.
    if (trip.IsClaimable || !trip.HasAssignmentEnded(now)) {
      continue;
    }
    for (const RewardRow& row : trip.RewardTable.Rewards) {
      task.CurrentProgress = BoundedAdd(task.CurrentProgress, row.Amount);
      // Widened before the minus sign, since the negative of the smallest 32-bit number does not
      // fit in 32 bits.
      task.IncomingAmount = BoundedAdd(task.IncomingAmount, -static_cast<std::int64_t>(row.Amount));
    }
    booked.push_back(trainId);
  }
  // Erasing waits until the loop over the map is done, as it would disturb the iteration.
  for (const Id trainId : booked) {
    trips.erase(trainId);
  }
  return task.CurrentProgress;
}

// Counts from the trips, not from `IncomingAmount`, which still includes ended trips that are not
// booked.
std::int32_t GetTaskAssignmentProgress(const Assignments& trips, DateTime now) {
  std::int32_t travelling = 0;
  for (const auto& [trainId, trip] : trips) {
    if (!trip.IsClaimable && !trip.HasAssignmentEnded(now)) {
      travelling = BoundedAdd(travelling, CargoOf(trip));
    }
  }
  return travelling;
}

// Adds the full cargo on every call, so call it once per trip.
void IncreaseTaskProgress(DeliveryTask& task, const Assignments& trips, Id trainId) {
  if (const Assignment* trip = trips.Find(trainId)) {
    task.IncomingAmount = BoundedAdd(task.IncomingAmount, CargoOf(*trip));
  }
}

std::int32_t DeliveryFill(std::int32_t taskAmount, std::int32_t bookedProgress, std::int32_t cargo,
                          std::int64_t balance) {
  // With amount 100, booked 85, cargo 30 and balance 12, 15 are missing and the fill is 12. If the
  // amount drops to 80, missing is -5 and the fill is 0.
  const std::int64_t missing = static_cast<std::int64_t>(taskAmount) - bookedProgress;
  const std::int64_t fill = std::min({missing, static_cast<std::int64_t>(cargo), balance});
  return fill > 0 ? static_cast<std::int32_t>(fill) : 0;
}

}  // namespace Tavrin::Lumex
