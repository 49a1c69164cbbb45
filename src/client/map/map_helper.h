// Questions about the maps of the active continent that several screens ask.
#pragma once

#include <memory>
#include <vector>

#include "model/common/definition_set.h"
#include "model/map/continent.h"

namespace Tavrin::Lumex::MapHelper {

// The first map of the continent's definition, in its order and whether or not the player has it yet, whose depot
// lists the train definition; none when no map's does or no continent is held.
const MapDefinition* GetTrainMap(const Continent* continent, const DefinitionSet& definitions, Id trainDefinitionId);

}  // namespace Tavrin::Lumex::MapHelper
