// The client end of the tester's cheats. It refuses at once what the client's copies show to be impossible, sends the
// rest, and mirrors a success in the cached balances, warehouse, level and trains, so that screens show the change
// without a reload.
#pragma once

#include "base/async/task.h"
#include "client/level/player_level_api.h"
#include "client/reward/reward_api.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/debug/debug_messages.h"

namespace Tavrin::Lumex {

class DebugServiceFacade final : public FeatureFacade<DebugActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

inline constexpr std::string_view DebugFullWarehouse = "Full Warehouse";
inline constexpr std::string_view DebugNotEnoughCurrency = "Not enough currency";
// The source that the analytics report for what the cheats grant.
inline constexpr std::string_view DebugSource = "Debug";

class DebugApi final : public AApi<DebugServiceFacade> {
 public:
  DebugApi(ClientServices services, ClientStock& stock, RewardApi& rewards, PlayerLevelApi& level,
           const DefinitionSet& definitions)
      : AApi(std::move(services)), stock(stock), rewards(rewards), level(level), definitions(definitions) {}

  // Neither changes the cached balance: the server grants and takes the amount back.
  Task<Result> ProceedFakeCurrencyTransaction(CurrencyTransactionDefinition transaction, bool isPayment);
  // A payment larger than the cached balance takes the whole balance.
  Task<Result> ProceedCurrencyTransaction(CurrencyTransactionDefinition transaction, bool isPayment);
  // The train, or the currencies a duplicate turned into, reach the client as a reward's do.
  Task<AddTrainResult> AddTrain(Selection<TrainDefinition> train);
  Task<Result> ProceedExperienceIncrease(std::int32_t amount);
  // Mirrors nothing: the map is reloaded afterwards.
  Task<UnlockAllResult> UnlockAll() { return serviceFacade.Ask(DebugActions::UnlockAll, {}); }
  // The units of goods that the cached warehouse can still take, the tester's extra room included; none without a
  // warehouse.
  std::int64_t WarehouseRoom();

 private:
  // The definition of the transaction's currency, or the error that refuses it.
  const CurrencyDefinition* CurrencyOf(const CurrencyTransactionDefinition& transaction, Result& refusal) const;
  bool WarehouseIsFull();

  ClientStock& stock;
  RewardApi& rewards;
  PlayerLevelApi& level;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
