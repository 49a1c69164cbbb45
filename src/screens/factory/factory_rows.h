// The factory's place among the producers of resources: the continent's one factory produces what its recipes make.
#pragma once

#include <functional>

#include "model/factory/factory.h"
#include "screens/kind_rows/destination_kind_rows.h"

namespace Tavrin::Lumex {

const DestinationKindRows& FactoryRows();
// The current factory when one of its recipes makes the resource; `current` answers null while the continent has none.
ProducerLookup FactoryProducing(std::function<const Factory*()> current);

}  // namespace Tavrin::Lumex
