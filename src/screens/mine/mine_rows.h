// The mine's rows in the screens that every kind of destination shares: its card in the dispatchers' window, and its
// panel under a followed train, and its place among the producers of resources. A mine's trip brings its load home,
// where it is collected; a train back home keeps its card until then.
#pragma once

#include "screens/dispatcher/dispatcher_cards.h"
#include "screens/train_follow/train_follow_behaviours.h"
#include "widgets/destination/resource_destination.h"

namespace Tavrin::Lumex {

class MineCache;

const DispatcherCardKind& MineDispatcherCard();
const TrainFollowKind& MineFollowPanel();
const ResourceProducerKind& MineProducer();
// The first mine in load order that yields the resource, over these copies.
ProducerLookup MinesProducing(const MineCache& mines);

}  // namespace Tavrin::Lumex
