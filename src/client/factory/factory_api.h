// The client end of the factory service: the client's copy of the active continent's factory, the tests before each
// action, and the mirror of each answer: the factory taken whole from the answer, and the balances and warehouse
// ledger moved as the server moved them.
#pragma once

#include <memory>
#include <optional>

#include "base/async/task.h"
#include "base/clock.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "framework/services/log_manager.h"
#include "model/factory/factory_messages.h"

namespace Tavrin::Lumex {

class FactoryServiceFacade final : public FeatureFacade<FactoryActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class FactoryApi final : public AApi<FactoryServiceFacade> {
 public:
  FactoryApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions)
      : AApi(services), clock(services.Clock), stock(stock), definitions(definitions) {}

  // None before the first load, and on a continent without a factory.
  const std::optional<Factory>& CurrentFactory() const { return factory; }

  // An error answer keeps the factory cached before.
  Task<Result> Load();
  Task<FactoryStartProductionResult> StartProduction(Selection<FactoryRecipeDefinition> recipe);
  Task<FactoryClaimStorageSlotResult> FinishProduction(std::int32_t slotIndex);
  Task<FactorySpeedUpProductionResult> SpeedUpProduction();
  Task<FactorySpeedUpProductionResult> SpeedUpForAds();
  // A factory that a finished construction site became.
  void AddFactory(const Factory& added) { factory = added; }
  Task<FactoryBuyStorageSlotResult> BuyStorageSlot(std::int32_t slotIndex);
  Task<FactoryBuyQueueSlotResult> BuyQueueSlot();

 private:
  // The refusal of a speed-up the client can know of: no factory, nothing running, or storage full.
  // `settled` receives the copy brought up to now, which the copy itself takes only from the server's answer.
  Result CheckSpeedUp(DateTime now, Factory& settled) const;
  // The price row of a storage slot or queue place, or none.
  std::optional<CurrencyTransactionDefinition> PriceOf(FactorySlotKind kind, std::int64_t row) const;
  void TakeAnswered(const std::shared_ptr<Factory>& answered);
  // A bought slot: its price leaves the stock, and the answered factory replaces the copy.
  void TakePaid(const CurrencyTransactionDefinition& price, const std::shared_ptr<Factory>& answered);

  const IClock& clock;
  ClientStock& stock;
  const DefinitionSet& definitions;
  std::optional<Factory> factory;
  Logger logger = LogManager::GetLogger("FactoryApi");
};

}  // namespace Tavrin::Lumex
