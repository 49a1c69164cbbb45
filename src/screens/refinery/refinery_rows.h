// The refinery's rows in the screens that every kind of destination shares: its card in the dispatchers' window, and
// its panel under a followed train. A fetch train brings the product home and is collected; a delivery train's trip
// ends by itself.
#pragma once

#include "screens/dispatcher/dispatcher_cards.h"
#include "screens/train_follow/train_follow_behaviours.h"

namespace Tavrin::Lumex {

const DispatcherCardKind& RefineryDispatcherCard();
const TrainFollowKind& RefineryFollowPanel();

}  // namespace Tavrin::Lumex
