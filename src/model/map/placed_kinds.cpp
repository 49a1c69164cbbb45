/*
 * Gathers the placed kinds by running the features' registrations against an adapter that forwards
 * each `PlacedKind` to a registry and drops each `DefinitionKind`.
 */
#include "model/map/placed_kinds.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/common/feature_models.h"

namespace Tavrin::Lumex {

void PlacedKindRegistry::Add(PlacedKind kind) {
  // Checked before the insertion, so a refused kind leaves the list as it was.
  if (Find(kind.Type) != nullptr) {
    throw std::logic_error("The placed kind " + std::string(kind.Type) + " is registered twice");
  }
  kinds.push_back(kind);
}

// The pointer leads into the vector, which a later `Add` may reallocate.
const PlacedKind* PlacedKindRegistry::Find(std::string_view type) const {
  const auto found = std::ranges::find(kinds, type, &PlacedKind::Type);
  return found == kinds.end() ? nullptr : &*found;
}

namespace {

// Takes the placed kinds that the features declare, and leaves their definitions to others.
struct PlacedKindsOnly {
  PlacedKindRegistry& kinds;

  void Add(const PlacedKind& kind) { kinds.Add(kind); }
  template <typename Record>
  void Add(const DefinitionKind<Record>& /*kind*/) {}
};

}  // namespace

const PlacedKindRegistry& PlacedKinds() {
  // If a registration throws, the static stays uninitialised and the next call builds the list
  // again.
  static const PlacedKindRegistry registry = [] {
    PlacedKindRegistry kinds;
    PlacedKindsOnly only{kinds};
    RegisterFeatureModels(only);
    return kinds;
  }();
  return registry;
}

}  // namespace Tavrin::Lumex
