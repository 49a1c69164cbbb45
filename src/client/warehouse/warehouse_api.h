// The client end of the warehouse service: it loads the continent's warehouse into the client's stock, whose ledger
// every feature's mirror moves.
#pragma once

#include "base/task.h"
#include "client/warehouse/client_stock.h"
#include "framework/api.h"
#include "framework/service_facade.h"
#include "model/warehouse/warehouse_messages.h"

namespace Tavrin::Lumex {

class WarehouseServiceFacade final : public AServiceFacade {
 public:
  explicit WarehouseServiceFacade(ClientServices services) : AServiceFacade(std::move(services)) {}

  Task<LoadWarehouseResult> LoadWarehouse() {
    return Send<LoadWarehouseResult>(WarehouseServiceId, LoadWarehouseAction);
  }
  Task<LevelUpWarehouseResult> LevelUpWarehouse(LevelUpWarehouseRequest request) {
    return Send<LevelUpWarehouseResult>(WarehouseServiceId, LevelUpWarehouseAction, request);
  }
  Task<Result> SellResource(SellResourceRequest request) {
    return Send<Result>(WarehouseServiceId, SellResourceAction, request);
  }
  Task<Result> DiscardResource(DiscardResourceRequest request) {
    return Send<Result>(WarehouseServiceId, DiscardResourceAction, request);
  }
};

class WarehouseApi final : public AApi<WarehouseServiceFacade> {
 public:
  WarehouseApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions)
      : AApi(std::move(services)), stock(stock), definitions(definitions) {}

  Task<Result> Load();
  ClientStock& Stock() { return stock; }
  // Whether the next level exists, the player's level suffices and its price can be paid.
  Result CanLevelUp(std::int32_t playerLevel);
  // Tests as CanLevelUp before sending.
  Task<Result> LevelUp(std::int32_t playerLevel);
  // Only resources are offered for sale or discard.
  Task<Result> Sell(CurrencyTransactionDefinition resource);
  Task<Result> Discard(CurrencyTransactionDefinition resource);

 private:
  Result CheckRemoval(const CurrencyTransactionDefinition& resource);

  ClientStock& stock;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
