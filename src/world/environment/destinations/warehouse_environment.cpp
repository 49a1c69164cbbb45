/*
 * Puts the single warehouse on the map and chooses between its plain pin and its upgrade pin.
 * LoadAll finds the definition and keeps it in a member, which Update needs before it can offer a
 * state. The upgrade check runs again on each pass, against the stock and player level of that
 * moment.
 */
#include "world/environment/destinations/warehouse_environment.h"

#include <algorithm>

namespace Tavrin::Lumex {

void WarehouseEnvironmentSubSystem::LoadAll(Id /*mapId*/) {
  const std::shared_ptr<Warehouse>& warehouse = stock.TheWarehouse();
  if (!warehouse) {
    return;
  }
  // Points into the definition set, so that set must outlive this subsystem's use of it.
  warehouseDefinition = FindDefinitionOf(definitions, warehouse->DefinitionId, "warehouse");
  if (warehouseDefinition == nullptr) {
    return;
  }
  const SpawnDefinition* spawn = FindSpawnOf(definitions, warehouse->SpawnInfo);
  if (spawn == nullptr) {
    return;
  }
  Place(warehouseDefinition->Id, {DestinationType, warehouse->Id}, *spawn, warehouseDefinition->Asset3DKey,
        warehouseDefinition->Name,
        {.AssetKey = std::string(AssetKey), .ImageKey = warehouseDefinition->Asset2DKeyDefinitionPinPoint.Asset2DKey});
}

void WarehouseEnvironmentSubSystem::Load(Id id) {
  Log::Error(fmt::format("A warehouse is not added during play (asked for {})", id));
}

std::unique_ptr<APinState> WarehouseEnvironmentSubSystem::GetMapPinState(const Warehouse& warehouse,
                                                                         const WarehouseDefinition& definition,
                                                                         int playerLevel, ClientStock& stock) {
  const auto& levels = definition.WarehouseLevelDefinitions;
  // The next level is found by its number, not its place in the list: level 3 looks for 4. At the
  // highest level nothing is found, and the end test must come first because the later ones read
  // `next`.
  const auto next = std::ranges::find(levels, warehouse.Level + 1, &WarehouseLevelDefinition::Level);
  if (next != levels.end() && playerLevel >= next->PlayerLevelRequirement &&
      !stock.HasEnough(next->UpgradePrice).HasError()) {
    return std::make_unique<UpgradeWarehousePinState>();
  }
  return std::make_unique<DefaultWarehousePinState>();
}

void WarehouseEnvironmentSubSystem::Update() {
  OfferPinStates([this](Id /*key*/, SpawnPointComponent& /*point*/) -> std::unique_ptr<APinState> {
    const std::shared_ptr<Warehouse>& warehouse = stock.TheWarehouse();
    if (!warehouse || warehouseDefinition == nullptr) {
      return nullptr;
    }
    // An empty `playerLevel` function counts as level 0.
    return GetMapPinState(*warehouse, *warehouseDefinition, playerLevel ? playerLevel() : 0, stock);
  });
}

}  // namespace Tavrin::Lumex
