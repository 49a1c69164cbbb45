// The client's copies of the player's trains and of the active continent's dispatching centre, which every
// destination's mirror updates after a send or a claim.
#pragma once

#include <functional>
#include <vector>

#include "base/types/ordered_map.h"
#include "framework/protocol/records.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view TrainDoesNotExist = "This train doesn't exist";

struct TrainCache {
  OrderedMap<Id, Train> Trains;
  // Replaced only by the dispatcher API's load; the mirrors take and free its dispatchers through the two steps
  // below, which the dispatcher API answers questions about.
  TrainDispatchingCenter Center;
  // Raised after each local take or free.
  std::function<void()> DispatcherCentreChanged;

  // Both mirror what the server has done already, so neither refuses. A dispatcher that the copy lacks, one dropped as
  // expired while the server kept it, is booked again by the next load of the centre.
  void AssignDispatcher(const DispatcherAssignmentRequest& request) {
    static_cast<void>(Center.AssignDispatcher(request));
    RaiseCentreChanged();
  }
  // A train whose dispatcher the copy freed already, by the rule below before a send, has none left to free.
  void ReleaseDispatcher(const DispatcherReleaseRequest& request) {
    static_cast<void>(Center.ReleaseDispatcher(request));
    RaiseCentreChanged();
  }
  void RaiseCentreChanged() const {
    if (DispatcherCentreChanged) {
      DispatcherCentreChanged();
    }
  }

  void Replace(const std::vector<Train>& loaded) {
    Trains.clear();
    for (const Train& train : loaded) {
      Trains.insert_or_assign(train.Id, train);
    }
  }
  Train* Find(Id trainId) { return Trains.Find(trainId); }

  // The test before a train is sent: it is cached and free now. The answer names the refusal.
  Result CheckAvailable(Id trainId, DateTime now) const {
    const Train* train = Trains.Find(trainId);
    if (train == nullptr) {
      return Result(std::string(TrainDoesNotExist));
    }
    if (!train->IsAvailable(now)) {
      return Result(std::string(TrainNotAvailable));
    }
    return {};
  }

  // What the server does before every send books a dispatcher: trains back from a trip that needs no claim, such as a
  // refinery delivery, and trains without a trip free theirs. Run it before the send's own train is mirrored.
  void FreeArrivedDispatchers(DateTime now) { FreeArrivedDispatchers(Center, now); }

  // Whether a send now finds a dispatcher, as the server's test does once it has freed those above. A centre that is
  // not loaded yet leaves the answer to the server.
  bool HasFreeDispatcher(const TrainDispatchingCenterDefinition* definition, DateTime now) const {
    if (Center.Id == 0) {
      return true;
    }
    TrainDispatchingCenter freed = Center;
    FreeArrivedDispatchers(freed, now);
    return FindFreeDispatcher(freed, definition, now) >= 0;
  }

 private:
  void FreeArrivedDispatchers(TrainDispatchingCenter& center, DateTime now) const {
    for (TrainDispatcher& dispatcher : center.ObtainedDispatchers) {
      if (dispatcher.IsAvailable()) {
        continue;
      }
      const Train* train = Trains.Find(dispatcher.TrainId);
      if (train == nullptr || !train->AssigneeData ||
          (!train->AssigneeData->IsClaimable && train->AssigneeData->HasAssignmentEnded(now))) {
        dispatcher.Release();
      }
    }
  }

 public:
  // Takes the server's side of a train's trips.
  void TakeAssignments(const Train& answered) {
    if (Train* cached = Find(answered.Id)) {
      cached->AssigneeData = answered.AssigneeData;
      cached->PreviousAssigneeData = answered.PreviousAssigneeData;
    }
  }
};

}  // namespace Tavrin::Lumex
