// The opening that the actions taking a destination's finished output into the stock share (a refinery's slot, a
// factory's storage slot): the player's warehouse, whose absence answers the destination's text without a log line,
// then the destination itself, whose refusal is answered and logged under the action's name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "framework/services/log_manager.h"
#include "server/assignment/destination_records.h"
#include "server/session/session.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

template <typename Located>
struct OutputClaim {
  std::shared_ptr<Lumex::Warehouse> Warehouse;
  Located Destination;
};

// `locate` answers a `DataResult` of the destination. The answer is the refusal, or what the action goes on with.
template <typename Answer, typename Locate,
          typename Located = std::remove_cvref_t<decltype(std::declval<std::invoke_result_t<Locate>>().Data())>>
std::variant<Answer, OutputClaim<Located>> OpenOutputClaim(const WarehouseKeeper& warehouses, const Session& session,
                                                           std::string_view noWarehouse, Locate&& locate,
                                                           const Logger& logger, std::string_view action) {
  const auto warehouse = warehouses.GetWarehouse(session);
  if (warehouse.HasError()) {
    return Answer(std::string(noWarehouse));
  }
  auto located = locate();
  if (located.HasError()) {
    return Refuse<Answer>(logger, action, located.Error());
  }
  return OutputClaim<Located>{.Warehouse = warehouse.Data(), .Destination = std::move(located.Data())};
}

}  // namespace Tavrin::Lumex
