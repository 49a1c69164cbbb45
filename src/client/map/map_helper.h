// Questions about the maps of the active continent that several screens ask.
#pragma once

#include <memory>
#include <vector>

#include "model/common/definition_set.h"
#include "model/map/continent.h"

namespace Tavrin::Lumex::MapHelper {

// The first map of the continent, in its order, whose depot lists the train definition; none when no map's does.
const MapDefinition* GetTrainMap(const std::vector<std::shared_ptr<Map>>& maps, const DefinitionSet& definitions,
                                 Id trainDefinitionId);

}  // namespace Tavrin::Lumex::MapHelper
