// What one destination's train list is made from: the list's parameters, which each destination extends with what
// its controller needs, and the row of one train, which the state controller owns and the view controller reads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "model/assignment/assignment.h"
#include "widgets/train_list/train_widget.h"

namespace Tavrin::Lumex {

struct TrainSubControllerData {
  virtual ~TrainSubControllerData() = default;

  // The prefix of a card's prefab key; the name of the train's rarity completes it.
  std::string WidgetKey;
  // The destination's trip times, from which each train's time is scaled.
  TripTimes DefaultDestinationTimer;
  Id DestinationId = 0;
  std::string DestinationType;
  // The map whose trains are listed, with those that belong to none.
  Id MapId = 0;
};

// A row's sort group, in the order the list shows them.
enum class TrainUsage : std::int32_t { Complete = 0, Available = 1, Active = 2, Unavailable = 3 };

struct TrainViewDataModel {
  Id TrainId = 0;
  // Units the train carries at its star level.
  std::int32_t ResourceCapacity = 0;
  // Seconds of this train's trip to this destination.
  std::int32_t TimeOnRails = 0;
  // The face the row's card is to show.
  TrainWidgetState TrainWidgetState = TrainWidgetState::Default;
  // The train's trip here; none while it is idle.
  std::optional<Lumex::Assignment> Assignment;
  // The icon of what the trip brings.
  std::string AssignmentRewardKey;
  std::shared_ptr<TrainSubControllerData> Data;
};

// The rows by train id, in the order they were made.
using TrainRows = OrderedMap<Id, TrainViewDataModel>;

}  // namespace Tavrin::Lumex
