// The warehouse's own actions on the server (load, level up, sell and discard resources) and its creation with the
// continent.
#pragma once

#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/warehouse/warehouse_messages.h"
#include "server/warehouse/stock.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

class WarehouseService final : public AService<Session, WarehouseActions::ServiceId> {
 public:
  WarehouseService(WarehouseRepository& warehouses, const DefinitionSet& definitions, Stock& stock,
                   IGameAnalytics& analytics);

  LoadWarehouseResult LoadWarehouse(Session& session);
  LevelUpWarehouseResult LevelUpWarehouse(Context& context, const LevelUpWarehouseRequest& request);
  SellResourceResult SellResource(Context& context, const SellResourceRequest& request);
  DiscardResourceResult DiscardResource(Context& context, const DiscardResourceRequest& request);

 private:
  // The checks that a sale and a discard share; on success, the warehouse and the currency's definition.
  struct Removal {
    std::shared_ptr<Warehouse> Warehouse;
    const CurrencyDefinition* Currency = nullptr;
  };
  DataResult<Removal> CheckRemoval(const Session& session, Id warehouseId,
                                   const std::optional<CurrencyTransactionDefinition>& resource) const;

  WarehouseRepository& warehouses;
  const DefinitionSet& definitions;
  Stock& stock;
  IGameAnalytics& analytics;
};

class WarehouseCreator {
 public:
  WarehouseCreator(WarehouseRepository& warehouses, CurrencyTeller& teller, const DefinitionSet& definitions)
      : warehouses(warehouses), teller(teller), definitions(definitions) {}

  // Grants the starting currencies, the resources among them taking room. Nothing when the spawn point names no
  // warehouse definition.
  std::shared_ptr<Warehouse> Create(const Session& session, const SpawnDefinition& spawn, Id continentId);
  Result Delete(const Session& session);

 private:
  WarehouseRepository& warehouses;
  CurrencyTeller& teller;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
