/*
 * Answers whether the warehouse may be raised a level or part with a resource, and carries out
 * what the service accepts. Each change is first tested against the stock and the definitions,
 * then sent and awaited, and the local ledger moves only after an accepted answer, so a refusal
 * leaves the stock as it was. Without a warehouse in the stock, levelling up, selling and
 * discarding are all refused. Sales and discards share one path for checking and sending, and go
 * to analytics last.
 */
#include "client/warehouse/warehouse_api.h"

#include <fmt/format.h>

#include "model/common/bounded.h"
#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

namespace {

constexpr std::string_view NoWarehouse = "No warehouse is loaded";

}  // namespace

Task<Result> WarehouseApi::Load() {
  const LoadWarehouseResult answer = co_await serviceFacade.Ask(WarehouseActions::LoadWarehouse);
  if (answer.HasError()) {
    logger.Error("LoadOffice: {Error}", answer.Error);
    co_return Result(answer.Error);
  }
  // Reached only on success, so a failed load keeps whatever warehouse the stock held before.
  stock.TheWarehouse() = answer.Warehouse;
  co_return Result();
}

// The order matters: the warehouse leads to its definition, the definition to the next level, and
// that level to the requirement and the price. A player level equal to the requirement suffices:
// where 10 is required, 9 is refused and 10 goes on to the price.
Result WarehouseApi::CanLevelUp(std::int32_t level) {
  const auto warehouse = stock.TheWarehouse();
  if (!warehouse) {
    return Result(std::string(NoWarehouse));
  }
  const WarehouseDefinition* definition = definitions.Find(warehouse->DefinitionId);
  if (definition == nullptr) {
    return Result(fmt::format("Could not find office definition with id: {0}", warehouse->DefinitionId.DefinitionId));
  }
  const WarehouseLevelDefinition* next = FindNextLevel(definition->WarehouseLevelDefinitions, warehouse->Level);
  if (next == nullptr) {
    return Result(fmt::format("Warehouse is at max level (lvl {0})", warehouse->Level));
  }
  if (level < next->PlayerLevelRequirement) {
    return Result(std::string("Player level is too low"));
  }
  return stock.HasEnough(next->UpgradePrice);
}

Task<Result> WarehouseApi::LevelUp(std::int32_t level) {
  if (Result check = CanLevelUp(level); check.HasError()) {
    co_return check;
  }
  // CanLevelUp has just found the warehouse, its definition and the next level, and nothing is
  // awaited in between, so they are used here without being tested again.
  const auto warehouse = stock.TheWarehouse();
  const WarehouseLevelDefinition* next =
      FindNextLevel(definitions.Find(warehouse->DefinitionId)->WarehouseLevelDefinitions, warehouse->Level);
  // Copied before the await, so that the amount paid is the one that was checked.
  const Price price = next->UpgradePrice;
  const LevelUpWarehouseResult answer =
      co_await serviceFacade.Ask(WarehouseActions::LevelUpWarehouse, {.WarehouseId = warehouse->Id});
  if (answer.HasError()) {
    logger.Error("LevelUpWarehouse: {Error}", answer.Error);
    co_return Result(answer.Error);
  }
  stock.Paid(price);
  warehouse->Level = answer.Warehouse->Level;
  warehouse->ResourceCapacity = answer.Warehouse->ResourceCapacity;
  co_return Result();
}

// Passing guarantees a defined currency and a loaded warehouse; SendRemoval, Sell and Discard
// dereference them on the strength of that.
Result WarehouseApi::CheckRemoval(const CurrencyTransactionDefinition& resource, std::string_view notAResource) {
  const CurrencyDefinition* currency = definitions.Find(resource.CurrencyDefinitionId);
  if (currency == nullptr) {
    return Result(fmt::format("Could not find currency definition with id: {0}", resource.DefinitionId()));
  }
  if (!currency->IsResource()) {
    return Result(std::string(notAResource));
  }
  if (!stock.TheWarehouse()) {
    return Result(std::string(NoWarehouse));
  }
  // Sell multiplies its price by this amount, so -2 at a price of 3 would make a payout of -6.
  if (resource.Amount < 1) {
    return Result(fmt::format("Amount {} is less or equal 0", resource.Amount));
  }
  return stock.HasEnough({resource});
}

// Request is deduced from the action and must be constructible from a resource and a warehouse id,
// in that order. A refusal by the local check returns unlogged, before anything is sent.
template <typename Request>
Task<Result> WarehouseApi::SendRemoval(ServiceAction<WarehouseActions::ServiceId, Request, Result> action,
                                       CurrencyTransactionDefinition resource, std::string_view notAResource,
                                       std::string_view refusedLog) {
  if (Result check = CheckRemoval(resource, notAResource); check.HasError()) {
    co_return check;
  }
  Result answer = co_await serviceFacade.Ask(action, {resource, stock.TheWarehouse()->Id});
  if (answer.HasError()) {
    logger.Error(refusedLog, answer.Error);
  }
  co_return answer;
}

Task<Result> WarehouseApi::Sell(CurrencyTransactionDefinition resource) {
  const Result answer =
      co_await SendRemoval(WarehouseActions::SellResource, resource, "Can't sell a currency, it has to be a resource.",
                           "SellResource: {Error}");
  if (answer.HasError()) {
    co_return answer;
  }
  const CurrencyDefinition& sold = *definitions.Find(resource.CurrencyDefinitionId);
  CurrencyTransactionDefinition payout = sold.SellPrice;
  // The price of one unit times the amount sold: 5 units at 3 pay 15. The product is formed in 64
  // bits because 50,000 times 50,000 is 2,500,000,000, beyond the 2,147,483,647 that 32 bits hold.
  payout.Amount = ClampToInt32(static_cast<std::int64_t>(payout.Amount) * resource.Amount);
  stock.Paid({resource});
  stock.Balances().ProceedIncome({payout});
  if (analytics != nullptr) {
    const CurrencyDefinition* paidIn = definitions.Find(payout.CurrencyDefinitionId);
    ResourceSoldAnalyticsEvent event;
    event.SoldResourceName = sold.Name;
    event.AmountSold = resource.Amount;
    event.CurrencyId = payout.DefinitionId();
    // The checks before the sale cover the resource but not the currency it pays in, so a missing
    // definition leaves the name empty.
    event.CurrencyName = paidIn ? paidIn->Name : std::string();
    event.CurrencyAmount = payout.Amount;
    event.PlayerLevel = PlayerLevel();
    analytics->Send(std::move(event));
  }
  co_return Result();
}

Task<Result> WarehouseApi::Discard(CurrencyTransactionDefinition resource) {
  const Result answer =
      co_await SendRemoval(WarehouseActions::DiscardResource, resource,
                           "Can't discard a currency, it has to be a resource.", "DiscardResource: {Error}");
  if (answer.HasError()) {
    co_return answer;
  }
  stock.Paid({resource});
  if (analytics != nullptr) {
    const CurrencyDefinition& discarded = *definitions.Find(resource.CurrencyDefinitionId);
    ResourceDiscardedAnalyticsEvent event;
    event.SoldResourceName = discarded.Name;
    event.AmountSold = resource.Amount;
    event.CurrencyName = discarded.Name;
    event.CurrencyAmount = resource.Amount;
    event.PlayerLevel = PlayerLevel();
    analytics->Send(std::move(event));
  }
  co_return Result();
}

}  // namespace Tavrin::Lumex
