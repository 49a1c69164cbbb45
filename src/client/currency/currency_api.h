// The client's balances: loaded once, consulted before every paying request, and mirrored by each feature after its
// answer.
#pragma once

#include "base/async/task.h"
#include "client/currency/currency_cache.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"

namespace Tavrin::Lumex {

class CurrencyServiceFacade final : public FeatureFacade<CurrencyActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class CurrencyApi final : public AApi<CurrencyServiceFacade> {
 public:
  explicit CurrencyApi(ClientServices services) : AApi(std::move(services)) {}

  // A failed load keeps the balances it had.
  Task<Result> Load();

  CurrencyCache& Balances() { return balances; }

 private:
  CurrencyCache balances;
};

}  // namespace Tavrin::Lumex
