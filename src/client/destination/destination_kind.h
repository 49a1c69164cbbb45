// A kind of destination as the client's helpers see it, found by the type text that a train's trip carries ("Mine"):
// the map a destination of the kind lies on, the destination's side of a train's trip, and the claim of an ended trip.
// Each kind's API is one; the app's table of APIs adds each to the game's `DestinationKinds` as it makes it, so that a
// new kind is found everywhere once its API derives from this.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "framework/protocol/records.h"
#include "model/assignment/assignment.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view UnknownDestinationType = "Unknown destination type: ";

class IDestinationKind {
 public:
  virtual ~IDestinationKind() = default;

  // The type text of the kind, as trips carry it.
  virtual std::string_view DestinationType() const = 0;
  // The record id of the map that the destination lies on; -1 when the kind holds no such destination.
  virtual Id DestinationMapId(Id destinationId) = 0;
  // The destination's side of the train's trip; null when the destination or the trip is not there.
  virtual const Assignment* FindTrip(Id destinationId, Id trainId) = 0;
  // Claims the train's ended trip without a speed-up at the destination that pays for it. Kinds whose trips end
  // without a claim answer "Unknown destination type: " and the type.
  virtual Task<Result> ClaimTrip(Train /*train*/) {
    co_return Result(std::string(UnknownDestinationType) + std::string(DestinationType()));
  }
};

// The map of a destination record that holds its map's id; -1 for none.
template <typename Destination>
Id MapIdOf(const Destination* destination) {
  return destination ? destination->MapId : -1;
}

// The trip of the train among a destination record's trips; null for no destination.
template <typename Destination>
const Assignment* TripIn(const Destination* destination, Id trainId) {
  return destination ? destination->Assignment.Find(trainId) : nullptr;
}

// The kinds the game has, by their type text, in the order they were added.
class DestinationKinds {
 public:
  // A type added twice is a wiring fault: it throws.
  void Add(IDestinationKind& kind);
  // Null for a type that no kind has.
  IDestinationKind* Find(std::string_view type) const;
  // The destination's side of a train's trip, of whatever kind; null when the kind or the trip is not there.
  const Assignment* FindTrip(const AssigneeData& trip, Id trainId) const;
  std::vector<std::string> Types() const;

 private:
  OrderedMap<std::string, IDestinationKind*> kinds;
};

}  // namespace Tavrin::Lumex
