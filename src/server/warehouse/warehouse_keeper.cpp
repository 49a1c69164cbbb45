/*
 * Finds the warehouse of the session's active continent and books room in it. `Reserve` checks the
 * space first and saves only after a booking.
 */
#include "server/warehouse/warehouse_keeper.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {

// The lookup goes by continent, although the error names the active map.
DataResult<std::shared_ptr<Warehouse>> WarehouseKeeper::GetWarehouse(const Session& session) const {
  if (auto warehouse = warehouses.GetByContinentId(session.ActiveContinentId)) {
    return DataResult<std::shared_ptr<Warehouse>>::Success(std::move(warehouse));
  }
  return DataResult<std::shared_ptr<Warehouse>>::Failure(
      fmt::format("Warehouse for map {} was not found", session.ActiveMapId));
}

Result WarehouseKeeper::Reserve(Session& session, std::int64_t amount) {
  const auto found = GetWarehouse(session);
  if (found.HasError()) {
    return Result(found.Error());
  }
  Warehouse& warehouse = *found.Data();
  // The capacity bonus from the settings counts towards the space.
  if (!HasEnoughSpaceForTrade(warehouse, 0, amount, CapacityBonus(session))) {
    return Result(std::string(NotEnoughSpaceInWarehouse));
  }
  ReserveCapacity(warehouse, amount);
  Save();
  return {};
}

}  // namespace Tavrin::Lumex
