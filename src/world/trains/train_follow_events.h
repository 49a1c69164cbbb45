// The records through which the map opens the follow-a-train screen: a tap on a train's model asks the main map for
// it, and the main map hands the train on as the screen's transition data.
#pragma once

#include <memory>

#include "model/train/train.h"

namespace Tavrin::Lumex {

// The train to follow; empty when no train was found, such as for a deep link to a train the player lacks.
struct OnTrainFollowInfoData {
  std::shared_ptr<const Train> TrainModel;
};

// A tap on a train running on the map: the main map opens the follow screen on it.
struct TrainFollowInfoOpenEvent {
  std::shared_ptr<const Train> TrainModel;
};

}  // namespace Tavrin::Lumex
