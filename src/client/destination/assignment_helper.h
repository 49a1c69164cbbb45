// What the screens need of a train's trip, from the link its record holds (the destination's kind and id): the map the
// destination lies on, the destination's side of the trip, and the claim sent to the destination's own API. Each kind
// is found in its client API's copy; a kind without an API here, or an id that its API does not hold, answers none.
#pragma once

#include <string_view>

#include "base/task.h"
#include "framework/log_manager.h"
#include "framework/records.h"
#include "model/assignment/assignment.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

class MineApi;
class TradeDestinationApi;
class LongDistanceDestinationApi;
class QuestStationApi;
class ConstructionApi;
class RefineryApi;
class LiveOpsEventApi;
class ContinentApi;

inline constexpr std::string_view UnknownDestinationType = "Unknown destination type: ";
inline constexpr std::string_view MissingAssigneeData = "Missing AssigneeData";

struct AssignmentApis {
  MineApi* Mines = nullptr;
  TradeDestinationApi* TradeDestinations = nullptr;
  LongDistanceDestinationApi* LongDistance = nullptr;
  QuestStationApi* QuestStations = nullptr;
  ConstructionApi* Constructions = nullptr;
  RefineryApi* Refineries = nullptr;
  LiveOpsEventApi* LiveOps = nullptr;
  ContinentApi* Continent = nullptr;
};

class AssignmentHelper {
 public:
  explicit AssignmentHelper(AssignmentApis apis) : apis(apis) {}
  // The APIs that the game registered.
  static AssignmentHelper FromLocator();

  // The record id of the map the train's destination lies on; -1 without a trip or when the destination is unknown.
  Id GetAssignmentMapId(const Train* train) const;
  // The destination's side of the train's trip; null without one.
  const Assignment* GetAssignment(const Train* train) const;
  // Claims the trip without a speed-up at the destination that pays for it; the destination's updated record is in
  // its API's copy. Kinds whose trips need no claim answer an error.
  Task<Result> ClaimAssignment(Train train) const;

 private:
  Id LiveOpsMapId(Id questId) const;

  AssignmentApis apis;
  Logger logger = LogManager::GetLogger("AssignmentHelper");
};

}  // namespace Tavrin::Lumex
