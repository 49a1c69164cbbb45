// The mine's rows in the screens that every kind of destination shares: its card in the dispatchers' window, and its
// panel under a followed train. A mine's trip brings its load home, where it is collected; a train back home keeps
// its card until then.
#pragma once

#include "screens/dispatcher/dispatcher_cards.h"
#include "screens/train_follow/train_follow_behaviours.h"

namespace Tavrin::Lumex {

const DispatcherCardKind& MineDispatcherCard();
const TrainFollowKind& MineFollowPanel();

}  // namespace Tavrin::Lumex
