// The client end of the warehouse service: it loads the continent's warehouse into the client's stock, whose ledger
// every feature's mirror moves.
#pragma once

#include "base/async/task.h"
#include "client/level/player_level_api.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/common/game_analytics.h"
#include "model/warehouse/warehouse_messages.h"

namespace Tavrin::Lumex {

class WarehouseServiceFacade final : public FeatureFacade<WarehouseActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class WarehouseApi final : public AApi<WarehouseServiceFacade> {
 public:
  // Without analytics no sale or discard is reported; without the level API their reports name level 0.
  WarehouseApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions,
               IGameAnalytics* analytics = nullptr, const PlayerLevelApi* levels = nullptr)
      : AApi(std::move(services)), stock(stock), definitions(definitions), analytics(analytics), levels(levels) {}

  Task<Result> Load();
  ClientStock& Stock() { return stock; }
  // Whether the warehouse's definition and next level exist, the player's level suffices and its price can be paid,
  // answering the first that fails.
  Result CanLevelUp(std::int32_t level);
  // Tests as CanLevelUp before sending.
  Task<Result> LevelUp(std::int32_t level);
  // Only resources are offered for sale or discard.
  Task<Result> Sell(CurrencyTransactionDefinition resource);
  Task<Result> Discard(CurrencyTransactionDefinition resource);

 private:
  // `notAResource` is the refusal of a currency that is not a resource.
  Result CheckRemoval(const CurrencyTransactionDefinition& resource, std::string_view notAResource);
  // Sends the sale or the discard of a resource that `CheckRemoval` lets go, and logs the server's refusal with
  // `refusedLog`; the texts are literals.
  template <typename Request>
  Task<Result> SendRemoval(ServiceAction<WarehouseActions::ServiceId, Request, Result> action,
                           CurrencyTransactionDefinition resource, std::string_view notAResource,
                           std::string_view refusedLog);
  std::int32_t PlayerLevel() const { return levels ? levels->Level() : 0; }

  ClientStock& stock;
  const DefinitionSet& definitions;
  IGameAnalytics* analytics;
  const PlayerLevelApi* levels;
  Logger logger = LogManager::GetLogger("WarehouseApi");
};

}  // namespace Tavrin::Lumex
