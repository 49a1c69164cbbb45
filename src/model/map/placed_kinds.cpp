#include "model/map/placed_kinds.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Tavrin::Lumex {

void PlacedKindRegistry::Add(PlacedKind kind) {
  if (Find(kind.Type) != nullptr) {
    throw std::logic_error("The placed kind " + std::string(kind.Type) + " is registered twice");
  }
  kinds.push_back(kind);
}

const PlacedKind* PlacedKindRegistry::Find(std::string_view type) const {
  const auto found = std::ranges::find(kinds, type, &PlacedKind::Type);
  return found == kinds.end() ? nullptr : &*found;
}

const PlacedKindRegistry& PlacedKinds() {
  static const PlacedKindRegistry registry = [] {
    PlacedKindRegistry kinds;
    RegisterMineKind(kinds);
    RegisterWarehouseKind(kinds);
    RegisterTradeDestinationKind(kinds);
    RegisterQuestStationKind(kinds);
    RegisterRefineryKind(kinds);
    RegisterResourceGeneratorKind(kinds);
    RegisterConstructionKind(kinds);
    RegisterFactoryKind(kinds);
    RegisterLiveOpsEventKind(kinds);
    RegisterBranchOfficeKind(kinds);
    RegisterLongDistanceKind(kinds);
    RegisterTrainStationKind(kinds);
    return kinds;
  }();
  return registry;
}

}  // namespace Tavrin::Lumex
