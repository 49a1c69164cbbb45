// Registers the branch office with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/branch_office/branch_office.h"
#include "model/common/model_registration.h"

namespace Tavrin::Lumex {

void RegisterBranchOfficeModel(auto& model) {
  model.Add(DefinitionKind<BranchOfficeDefinition>{.DataKey = "BranchOfficeDefinitions", .Place = 11});
  model.Add(PlacedKind{.Type = "BranchOffice", .SpawnSelects = typeid(BranchOfficeDefinition)});
}

}  // namespace Tavrin::Lumex
