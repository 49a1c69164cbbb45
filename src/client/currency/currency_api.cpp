#include "client/currency/currency_api.h"

namespace Tavrin::Lumex {

Task<Result> CurrencyApi::Load() {
  const LoadCurrenciesResult answer = co_await serviceFacade.Ask(CurrencyActions::LoadCurrencies);
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  balances.Replace(answer.Currencies);
  co_return Result();
}

}  // namespace Tavrin::Lumex
