// The game server's factory: load the active continent's factory, start productions, claim finished output into the
// player's stock, speed the running production up for a price or a video, and sell storage slots and queue places.
// Each action works on a copy of the factory brought up to now, tests everything, and keeps the copy only when it
// goes ahead; a refusal changes nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"
#include "model/assignment/assignment.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/factory/factory_messages.h"
#include "server/assignment/destination_records.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

class FactoryRepository final : public ADataRepository<Factory> {
 public:
  using ADataRepository::ADataRepository;

  // The first factory of the continent in table order.
  Pointer GetFactoryUsingContinentId(Id continentId) const;
};

struct FactoryServiceParts {
  FactoryRepository& Factories;
  const DefinitionSet& Definitions;
  Lumex::Stock& Stock;
  WarehouseKeeper& Warehouses;
  StatisticsCollector& Statistics;
  IGameAnalytics& Analytics;
  const IClock& Clock;
};

class FactoryService final : public AService<Session, FactoryActions::ServiceId> {
 public:
  explicit FactoryService(FactoryServiceParts parts);

  LoadFactoriesResult LoadFactory(Session& session, const LoadFactoriesRequest& request);
  FactoryStartProductionResult StartProduction(Context& context, const FactoryStartProductionRequest& request);
  FactoryClaimStorageSlotResult FinishProduction(Context& context, const FactoryClaimStorageSlotRequest& request);
  FactorySpeedUpProductionResult SpeedupProduction(Context& context, const FactorySpeedUpProductionRequest& request);
  FactorySpeedUpProductionResult SpeedupProductionForAds(Context& context,
                                                         const FactorySpeedUpProductionRequest& request);
  FactoryBuyStorageSlotResult BuyStorageSlot(Context& context, const FactoryBuyStorageSlotRequest& request);
  FactoryBuyQueueSlotResult BuyQueueSlot(Context& context, const FactoryBuyQueueSlotRequest& request);

 private:
  // The player's factory, on the active continent.
  std::shared_ptr<Factory> Find(const Session& session, Id factoryId) const;
  // The same, or the refusal that names the factory.
  DataResult<std::shared_ptr<Factory>> Locate(const Session& session, Id factoryId) const;
  // Keeps the worked copy, saves the table and answers the factory.
  template <typename Answer>
  Answer Commit(const std::shared_ptr<Factory>& factory, Factory worked);
  // Both speed-ups: paid, the production in hand finishes now; for a video, it finishes sooner by the speed-up time.
  FactorySpeedUpProductionResult Speedup(Context& context, const FactorySpeedUpProductionRequest& request, PaidBy by);
  // Why a speed-up of the factory, brought up to now, cannot go ahead: full storage or nothing running.
  static std::optional<std::string> SpeedupRefusal(const Factory& worked);
  TransactionCauseAnalyticData CauseOf(std::string cause, const Factory& factory) const;
  // Pays the price of a storage slot or queue place: a stock that cannot pay is refused and logged, a payment that
  // fails answers its error. None when it is paid.
  template <typename Answer>
  std::optional<Answer> PayForSlot(Context& context, const Factory& factory, const CurrencyTransactionDefinition& price,
                                   std::string_view action);
  template <typename Event>
  void Announce(Event event, const Factory& factory);

  FactoryServiceParts parts;
  Logger logger = LogManager::GetLogger("Packages/com.tavrin.lumex.factory-package/Runtime/Server/FactoryService");
};

}  // namespace Tavrin::Lumex
