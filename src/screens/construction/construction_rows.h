// The building site's rows in the screens that every kind of destination shares: its card in the dispatchers' window,
// its panel under a followed train, and its stages in the quest log. A delivery's trip ends by itself.
#pragma once

#include "screens/kind_rows/destination_kind_rows.h"

namespace Tavrin::Lumex {

const DestinationKindRows& ConstructionRows();

}  // namespace Tavrin::Lumex
