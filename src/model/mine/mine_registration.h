// Registers the mine with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/map/continent.h"
#include "model/mine/mine.h"

namespace Tavrin::Lumex {

void RegisterMineModel(auto& model) {
  model.Add(DefinitionKind<MineDefinition>{.DataKey = "MineDefinitions", .Place = 6});
  model.Add(DispatchedKind<Mine, MineDefinition>(&MiniZoneDefinition::Mines));
}

}  // namespace Tavrin::Lumex
