// The mine's rows in the screens that every kind of destination shares: its card in the dispatchers' window, and its
// panel under a followed train, and its place among the producers of resources. A mine's trip brings its load home,
// where it is collected; a train back home keeps its card until then.
#pragma once

#include "screens/kind_rows/destination_kind_rows.h"

namespace Tavrin::Lumex {

class MineCache;

const DestinationKindRows& MineRows();
// The first mine in load order that yields the resource, over these copies.
ProducerLookup MinesProducing(const MineCache& mines);

}  // namespace Tavrin::Lumex
