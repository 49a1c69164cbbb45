// What the screens need of a train's trip, from the link its record holds (the destination's kind and id): the map the
// destination lies on, the destination's side of the trip, and the claim sent to the destination's own API. Each kind
// is found among the game's `DestinationKinds` by its type text; a kind not there, or an id that its API does not hold,
// answers none.
#pragma once

#include <string_view>

#include "base/async/task.h"
#include "client/destination/destination_kind.h"
#include "framework/protocol/records.h"
#include "framework/services/log_manager.h"
#include "model/assignment/assignment.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view MissingAssigneeData = "Missing AssigneeData";

class AssignmentHelper {
 public:
  explicit AssignmentHelper(const DestinationKinds& kinds) : kinds(&kinds) {}
  // The kinds that the game registered; none when it registered none.
  static AssignmentHelper FromLocator();

  // The record id of the map the train's destination lies on; -1 without a trip or when the destination is unknown.
  Id GetAssignmentMapId(const Train* train) const;
  // The destination's side of the train's trip; null without one.
  const Assignment* GetAssignment(const Train* train) const;
  // Claims the trip without a speed-up at the destination that pays for it; the destination's updated record is in
  // its API's copy. Kinds whose trips need no claim answer an error.
  Task<Result> ClaimAssignment(Train train) const;

 private:
  IDestinationKind* KindOf(const Train& train) const;

  const DestinationKinds* kinds;
  Logger logger = LogManager::GetLogger("AssignmentHelper");
};

}  // namespace Tavrin::Lumex
