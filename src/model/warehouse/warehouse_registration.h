// Registers the warehouse with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

void RegisterWarehouseModel(auto& model) {
  model.Add(DefinitionKind<WarehouseDefinition>{.DataKey = "WarehouseDefinitions", .Place = 10});
  model.Add(PlacedKind{.Type = "Warehouse", .SpawnSelects = typeid(WarehouseDefinition)});
}

}  // namespace Tavrin::Lumex
