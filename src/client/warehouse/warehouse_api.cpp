#include "client/warehouse/warehouse_api.h"

#include <fmt/format.h>

#include "model/common/bounded.h"
#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

Task<Result> WarehouseApi::Load() {
  const LoadWarehouseResult answer = co_await serviceFacade.LoadWarehouse();
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  stock.TheWarehouse() = answer.Warehouse;
  co_return Result();
}

Result WarehouseApi::CanLevelUp(std::int32_t playerLevel) {
  const auto warehouse = stock.TheWarehouse();
  const WarehouseDefinition* definition = warehouse ? definitions.Find(warehouse->DefinitionId) : nullptr;
  const WarehouseLevelDefinition* next =
      definition ? FindNextLevel(definition->WarehouseLevelDefinitions, warehouse->Level) : nullptr;
  if (next == nullptr) {
    return Result(std::string(NextLevelDoesNotExist));
  }
  if (playerLevel < next->PlayerLevelRequirement) {
    return Result(fmt::format("Player level {} is needed", next->PlayerLevelRequirement));
  }
  return stock.HasEnough(next->UpgradePrice);
}

Task<Result> WarehouseApi::LevelUp(std::int32_t playerLevel) {
  if (Result check = CanLevelUp(playerLevel); check.HasError()) {
    co_return check;
  }
  const auto warehouse = stock.TheWarehouse();
  const WarehouseLevelDefinition* next =
      FindNextLevel(definitions.Find(warehouse->DefinitionId)->WarehouseLevelDefinitions, warehouse->Level);
  const Price price = next->UpgradePrice;
  const LevelUpWarehouseResult answer = co_await serviceFacade.LevelUpWarehouse({.WarehouseId = warehouse->Id});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  stock.Paid(price);
  warehouse->Level = answer.Warehouse->Level;
  warehouse->ResourceCapacity = answer.Warehouse->ResourceCapacity;
  co_return Result();
}

Result WarehouseApi::CheckRemoval(const CurrencyTransactionDefinition& resource) {
  const CurrencyDefinition* currency = definitions.Find(resource.CurrencyDefinitionId);
  if (currency == nullptr || !currency->IsResource() || !stock.TheWarehouse()) {
    return Result(fmt::format("Could not find a currency definition with id: {}", resource.DefinitionId()));
  }
  if (resource.Amount < 1) {
    return Result(fmt::format("Amount {} is less or equal 0", resource.Amount));
  }
  return stock.HasEnough({resource});
}

Task<Result> WarehouseApi::Sell(CurrencyTransactionDefinition resource) {
  if (Result check = CheckRemoval(resource); check.HasError()) {
    co_return check;
  }
  const Result answer = co_await serviceFacade.SellResource({resource, stock.TheWarehouse()->Id});
  if (answer.HasError()) {
    co_return answer;
  }
  CurrencyTransactionDefinition payout = definitions.Find(resource.CurrencyDefinitionId)->SellPrice;
  payout.Amount = ClampToInt32(static_cast<std::int64_t>(payout.Amount) * resource.Amount);
  stock.Paid({resource});
  stock.Balances().ProceedIncome({payout});
  co_return Result();
}

Task<Result> WarehouseApi::Discard(CurrencyTransactionDefinition resource) {
  if (Result check = CheckRemoval(resource); check.HasError()) {
    co_return check;
  }
  const Result answer = co_await serviceFacade.DiscardResource({resource, stock.TheWarehouse()->Id});
  if (answer.HasError()) {
    co_return answer;
  }
  stock.Paid({resource});
  co_return Result();
}

}  // namespace Tavrin::Lumex
