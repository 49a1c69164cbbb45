/*
 * Runs the debug requests for currencies, experience and trains, and applies successful answers to
 * the client's stock, level and rewards. Currency requests are first tested against the
 * definitions and the warehouse, so some refusals come back without a request. The fake currency
 * transaction is the exception among them: it is sent, but its success changes nothing in the
 * client's copies.
 */
#include "client/debug/debug_api.h"

#include <algorithm>

#include <fmt/format.h>

namespace Tavrin::Lumex {

// The refusal is written only when null is returned, so callers test the pointer and then pass the
// refusal on.
const CurrencyDefinition* DebugApi::CurrencyOf(const CurrencyTransactionDefinition& transaction,
                                               Result& refusal) const {
  const auto* currency = definitions.Find<CurrencyDefinition>(transaction.DefinitionId());
  if (currency == nullptr) {
    refusal = Result(fmt::format("Could not find currency definition with id: {0}", transaction.DefinitionId()));
  }
  return currency;
}

// Without a warehouse the answer is false, so a resource is not refused on that ground.
bool DebugApi::WarehouseIsFull() {
  const auto& warehouse = stock.TheWarehouse();
  return warehouse && !HasCapacity(*warehouse, stock.CapacityBonus());
}

std::int64_t DebugApi::WarehouseRoom() {
  const auto& warehouse = stock.TheWarehouse();
  return warehouse ? std::max<std::int64_t>(CapacityLeft(*warehouse, stock.CapacityBonus()), 0) : 0;
}

Task<Result> DebugApi::ProceedCurrencyTransaction(CurrencyTransactionDefinition transaction, bool isPayment) {
  Result refusal;
  const CurrencyDefinition* currency = CurrencyOf(transaction, refusal);
  if (currency == nullptr) {
    co_return refusal;
  }
  if (isPayment) {
    // A payment is cut down to what the player holds: asking for 500 with a balance of 300 pays
    // 300. The reduced amount is both sent and mirrored, which keeps the two sides equal. With a
    // balance of 0 nothing is left to pay, and the request is refused.
    transaction.Amount = std::min(transaction.Amount, stock.Balances().Get(transaction.DefinitionId()).Amount);
    if (transaction.Amount <= 0) {
      co_return Result(std::string(DebugNotEnoughCurrency));
    }
  } else if (currency->IsResource() && WarehouseIsFull()) {
    co_return Result(std::string(DebugFullWarehouse));
  }
  const ProceedCurrencyTransactionResult answer = co_await serviceFacade.Ask(
      DebugActions::ProceedCurrencyTransaction, {.IsPayment = isPayment, .Transaction = transaction});
  if (answer.HasError()) {
    co_return answer;
  }
  // The stock moves the ledger for resources only, as the server did.
  if (isPayment) {
    stock.Paid({transaction});
  } else {
    stock.GrantedWithRoom({transaction});
  }
  co_return Result();
}

Task<Result> DebugApi::ProceedFakeCurrencyTransaction(CurrencyTransactionDefinition transaction, bool isPayment) {
  Result refusal;
  const CurrencyDefinition* currency = CurrencyOf(transaction, refusal);
  if (currency == nullptr) {
    co_return refusal;
  }
  if (currency->IsResource() && WarehouseIsFull()) {
    co_return Result(std::string(DebugFullWarehouse));
  }
  const ProceedCurrencyTransactionResult answer = co_await serviceFacade.Ask(
      DebugActions::ProceedFakeCurrencyTransaction, {.IsPayment = isPayment, .Transaction = transaction});
  if (answer.HasError()) {
    co_return answer;
  }
  co_return Result();
}

Task<Result> DebugApi::ProceedExperienceIncrease(std::int32_t amount) {
  const ProceedExperienceResult answer = co_await serviceFacade.Ask(DebugActions::ProceedFakeExperience, {amount});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  // The experience is added locally first and the service's record then replaces the result, so
  // the record wins when the answer carries one.
  level.IncreaseExperience(amount, std::string(DebugSource));
  if (answer.PlayerLevel) {
    level.ReplaceRecord(*answer.PlayerLevel);
  }
  co_return Result();
}

Task<AddTrainResult> DebugApi::AddTrain(Selection<TrainDefinition> train) {
  AddTrainResult answer = co_await serviceFacade.Ask(DebugActions::AddTrain, {train});
  if (answer.HasError()) {
    co_return answer;
  }
  // The trains are wrapped in a Reward so that they reach the client's copies by the same
  // Distribute call that takes rewards.
  Reward granted;
  granted.TrainReceiveResults = answer.TrainReceiveResults;
  rewards.Distribute(granted, std::string(DebugSource));
  co_return answer;
}

}  // namespace Tavrin::Lumex
