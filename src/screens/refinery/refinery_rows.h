// The refinery's rows in the screens that every kind of destination shares: its card in the dispatchers' window, and
// its panel under a followed train, and its place among the producers of resources. A fetch train brings the product
// home and is collected; a delivery train's trip ends by itself.
#pragma once

#include "screens/kind_rows/destination_kind_rows.h"

namespace Tavrin::Lumex {

class RefineryCache;

const DestinationKindRows& RefineryRows();
// The first refinery in load order that makes the resource, over these copies.
ProducerLookup RefineriesProducing(const RefineryCache& refineries);

}  // namespace Tavrin::Lumex
