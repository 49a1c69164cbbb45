// A destination that asks for deliveries of one currency, one task after another: quest stations and construction
// sites. Units leave the player's stock when a train is sent and count as incoming while it travels; the first read of
// the progress after the train's trip has ended books them as delivered, on whichever side reads first.
#pragma once

#include <cstdint>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "model/assignment/assignment.h"

namespace Tavrin::Lumex {

// The task in hand. Stored as the station's `CurrentQuestTask` and the site's `CurrentConstructionTask`.
struct DeliveryTask {
  // Units on trains whose arrival was booked.
  std::int32_t CurrentProgress = 0;
  // Units on trains sent for this task whose arrival was not booked yet.
  std::int32_t IncomingAmount = 0;
  // The task's index in the definition's list, from 0.
  std::int32_t DefinitionIndex = 0;

  friend bool operator==(const DeliveryTask&, const DeliveryTask&) = default;
};
BOOST_DESCRIBE_STRUCT(DeliveryTask, (), (CurrentProgress, IncomingAmount, DefinitionIndex))

// The units a trip carries: the sum of its load's rows.
std::int32_t CargoOf(const Assignment& trip);

// Books every trip that has ended and needs no claim: its cargo moves from incoming to delivered and its entry is
// dropped. Answers the delivered units. Running it twice at one moment changes nothing the second time.
std::int32_t GetCurrentTaskProgress(DeliveryTask& task, Assignments& trips, DateTime now);

// The units still travelling; changes nothing.
std::int32_t GetTaskAssignmentProgress(const Assignments& trips, DateTime now);

// Counts the train's trip, just sent, as incoming; nothing when the destination holds no trip of that train.
void IncreaseTaskProgress(DeliveryTask& task, const Assignments& trips, Id trainId);

// What a train carries for the task: the least of the units still missing beyond those delivered and incoming, its
// cargo and the player's balance, and never less than nothing (a newer content version may lower a task's amount
// below what is already delivered).
std::int32_t DeliveryFill(std::int32_t taskAmount, std::int32_t bookedProgress, std::int32_t cargo,
                          std::int64_t balance);

}  // namespace Tavrin::Lumex
