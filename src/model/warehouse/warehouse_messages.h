// What the warehouse client and the warehouse service say to each other.
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include <boost/describe.hpp>

#include "framework/protocol/action.h"
#include "framework/protocol/answer_fields.h"
#include "framework/protocol/records.h"
#include "model/common/lumex_event.h"
#include "model/currency/currency.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

struct LevelUpWarehouseRequest {
  Id WarehouseId = 0;
};
BOOST_DESCRIBE_STRUCT(LevelUpWarehouseRequest, (), (WarehouseId))

struct SellResourceRequest {
  std::optional<CurrencyTransactionDefinition> SellingResource;
  Id WarehouseId = 0;
};
BOOST_DESCRIBE_STRUCT(SellResourceRequest, (), (SellingResource, WarehouseId))

struct DiscardResourceRequest {
  std::optional<CurrencyTransactionDefinition> DiscardingResource;
  Id WarehouseId = 0;
};
BOOST_DESCRIBE_STRUCT(DiscardResourceRequest, (), (DiscardingResource, WarehouseId))

// The answer of the load and the level-up: the warehouse, absent on error or when the continent has none.
struct [[nodiscard]] WarehouseResult : Result {
  std::shared_ptr<Lumex::Warehouse> Warehouse;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(WarehouseResult, (Result), (Warehouse))

using LoadWarehouseResult = WarehouseResult;

// A level-up that succeeded always answers the warehouse, which the client takes its new level from.
struct LevelUpWarehouseResult : WarehouseResult {
  using WarehouseResult::WarehouseResult;
};
BOOST_DESCRIBE_STRUCT(LevelUpWarehouseResult, (WarehouseResult), ())
inline auto RequiredAnswerFields(const LevelUpWarehouseResult& /*answer*/) {
  return std::tuple{&LevelUpWarehouseResult::Warehouse};
}
using SellResourceResult = Result;
using DiscardResourceResult = Result;

struct LevelUpWarehouseAnalyticsEvent
    : LumexEvent<LevelUpWarehouseAnalyticsEvent, "LevelUpWarehouse", "WarehouseGroup"> {
  std::int32_t Level = 0;
  std::int32_t ReservedCapacity = 0;

  static constexpr LogSlots Slots{.V3 = "ReservedCapacity", .V4 = "Level", .Version = 1};
};
BOOST_DESCRIBE_STRUCT(LevelUpWarehouseAnalyticsEvent, (Kestro::AAnalyticsEvent), (Level, ReservedCapacity))

struct SellResourceAnalyticsEvent : LumexEvent<SellResourceAnalyticsEvent, "TrashResource", "WarehouseGroup"> {
  std::int32_t Amount = 0;
  Id CurrencyId = 0;
  std::int32_t PlayerLevel = 0;
};
BOOST_DESCRIBE_STRUCT(SellResourceAnalyticsEvent, (Kestro::AAnalyticsEvent), (Amount, CurrencyId, PlayerLevel))

// The client's events of a resource sold and of one discarded, sent once the server has taken the units. The server's
// event of either is the one above.
struct ResourceSoldAnalyticsEvent : LumexEvent<ResourceSoldAnalyticsEvent, "resource_sold", "WarehouseGroup"> {
  static constexpr std::string_view LogAction = "ResourceSold";

  std::string SoldResourceName;
  std::int32_t AmountSold = 0;
  Id CurrencyId = 0;
  std::string CurrencyName;
  std::int32_t CurrencyAmount = 0;
  std::int32_t PlayerLevel = 0;
};
BOOST_DESCRIBE_STRUCT(ResourceSoldAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (SoldResourceName, AmountSold, CurrencyId, CurrencyName, CurrencyAmount, PlayerLevel))

struct ResourceDiscardedAnalyticsEvent
    : LumexEvent<ResourceDiscardedAnalyticsEvent, "resource_discarded", "WarehouseGroup"> {
  static constexpr std::string_view LogAction = "ResourceDiscarded";

  std::string SoldResourceName;
  std::int32_t AmountSold = 0;
  std::string CurrencyName;
  std::int32_t CurrencyAmount = 0;
  std::int32_t PlayerLevel = 0;
};
BOOST_DESCRIBE_STRUCT(ResourceDiscardedAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (SoldResourceName, AmountSold, CurrencyName, CurrencyAmount, PlayerLevel))

struct WarehouseActions : ServiceActions<4> {
  static constexpr Action<void, LoadWarehouseResult> LoadWarehouse{1};
  static constexpr Action<LevelUpWarehouseRequest, LevelUpWarehouseResult> LevelUpWarehouse{2};
  static constexpr Action<SellResourceRequest, SellResourceResult> SellResource{3};
  static constexpr Action<DiscardResourceRequest, DiscardResourceResult> DiscardResource{4};
};

}  // namespace Tavrin::Lumex
