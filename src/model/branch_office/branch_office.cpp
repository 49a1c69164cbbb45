/*
 * Adds the type name "BranchOffice", tied to its definition record, to the caller's registry.
 */
#include "model/branch_office/branch_office.h"

#include "model/map/placed_kinds.h"

namespace Tavrin::Lumex {

void RegisterBranchOfficeKind(PlacedKindRegistry& kinds) {
  kinds.Add({.Type = "BranchOffice", .SpawnSelects = typeid(BranchOfficeDefinition)});
}

}  // namespace Tavrin::Lumex
