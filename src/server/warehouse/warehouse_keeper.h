// The one way the server's features reach the warehouse of the player's active continent.
#pragma once

#include <memory>

#include "framework/content/data_repository.h"
#include "model/warehouse/warehouse.h"
#include "server/repositories/indexed_repository.h"
#include "server/session/session.h"
#include "server/settings/debug_settings_service.h"

namespace Tavrin::Lumex {

// The warehouses, one per continent.
class WarehouseRepository final : public UniqueKeyRepository<Warehouse, &Warehouse::ContinentId> {
 public:
  explicit WarehouseRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source),
                            {.Duplicate = "Cannot add warehouse with continent id: {ContinentId}",
                             .RemovedButMissing = "Could not find warehouse with continent id: {ContinentId}"}) {}

  // Null, with the error logged, when the continent has none.
  Pointer GetByContinentId(Id continentId) const {
    auto warehouse = ByKey(continentId);
    if (!warehouse) {
      IndexLogger().Error("Cannot find warehouse with id: {ContinentId}", continentId);
    }
    return warehouse;
  }
};

class WarehouseKeeper {
 public:
  WarehouseKeeper(WarehouseRepository& warehouses, const DebugSettingsService& settings)
      : warehouses(warehouses), settings(settings) {}

  // Errs with "Warehouse for map {0} was not found", naming the active map.
  DataResult<std::shared_ptr<Warehouse>> GetWarehouse(const Session& session) const;
  std::int32_t CapacityBonus(Session& session) const { return settings.GetWarehouseCapacityBonus(session); }
  void Save() { warehouses.Save(); }

  // Books room for granted resources, or refuses with "Not enough space in warehouse" and changes nothing.
  Result Reserve(Session& session, std::int64_t amount);

 private:
  WarehouseRepository& warehouses;
  const DebugSettingsService& settings;
};

}  // namespace Tavrin::Lumex
