// The link from a placed destination back to the spawn point of the map it was placed from.
#pragma once

#include <boost/describe.hpp>

#include "model/common/selection.h"

namespace Tavrin::Lumex {

struct SpawnDefinition;

struct SpawnInfo {
  Selection<SpawnDefinition> SpawnDefinitionSelection;

  friend bool operator==(const SpawnInfo&, const SpawnInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(SpawnInfo, (), (SpawnDefinitionSelection))

}  // namespace Tavrin::Lumex
