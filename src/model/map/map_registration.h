// Registers the continents and their maps with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/map/continent.h"
#include "model/map/spawn_info.h"
#include "model/map/world_pins_visibility.h"

namespace Tavrin::Lumex {

// `model` can be any type whose `Add` accepts these kinds, so one list serves several collectors;
// `PlacedKindsOnly`, for one, would keep nothing from it.
void RegisterMapModel(auto& model) {
  model.Add(DefinitionKind<EnvironmentDefinition>{.DataKey = "EnvironmentDefinitions", .Place = 9});
  // The data key does not follow the type's name here, so it cannot be derived from the type when
  // either is renamed.
  model.Add(DefinitionKind<ContinentDefinition>{.DataKey = "RegionMapDefinitions", .Place = 14});
  model.Add(DefinitionKind<MapDefinition>{.DataKey = "MapDefinitions", .Place = 15});
  model.Add(DefinitionKind<SpawnDefinition>{.DataKey = "SpawnDefinitions", .Place = 27});
  model.Add(DefinitionKind<WorldPinsVisibilityConfigDefinition>{.DataKey = "WorldPinsVisibilityConfigDefinitions",
                                                                .Place = 53});
}

}  // namespace Tavrin::Lumex
