/*
 * Requests the balances with no check beforehand, hence the empty first argument, and passes the
 * answer's list to CurrencyCache::Replace.
 */
#include "client/currency/currency_api.h"

#include "client/destination/send_step.h"

namespace Tavrin::Lumex {

Task<Result> CurrencyApi::Load() {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(CurrencyActions::LoadCurrencies); },
      [&](const LoadCurrenciesResult& answer) { balances.Replace(answer.Currencies); });
}

}  // namespace Tavrin::Lumex
