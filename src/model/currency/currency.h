// What the player counts: spendable currencies and the resources that mines, refineries and factories yield share one
// balance record and one definition; the definition's `Type` tells them apart. `CurrencyTransactionDefinition` is the
// unit of every price and every currency reward.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/json/json.h"
#include "base/types/function_ref.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "kernel/log/analytics_event.h"
#include "model/common/named_enum.h"
#include "model/common/selection.h"
#include "model/common/text_with.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

enum class CurrencyType : std::int32_t { Currency = 0, Resource = 10 };
BOOST_DESCRIBE_ENUM(CurrencyType, Currency, Resource)

struct CurrencyDefinition;

// The analytics cause that comes with a change of balance. Either text may be absent, and neither is required.
struct TransactionCauseAnalyticData : Kestro::AAnalyticsData {
  std::optional<std::string> Cause;
  std::optional<std::string> CauseSubcategory;

  friend bool operator==(const TransactionCauseAnalyticData&, const TransactionCauseAnalyticData&) = default;
};
BOOST_DESCRIBE_STRUCT(TransactionCauseAnalyticData, (Kestro::AAnalyticsData), (Cause, CauseSubcategory))

inline TransactionCauseAnalyticData MakeCause(std::string cause, std::optional<std::string> subcategory = {}) {
  return {.Cause = std::move(cause), .CauseSubcategory = std::move(subcategory)};
}

// One amount of one currency, to pay or to grant.
struct CurrencyTransactionDefinition {
  // Statistics that the feature building the transaction counts with it.
  std::vector<Tavrin::Id> StatisticDefinitionIds;
  Selection<CurrencyDefinition> CurrencyDefinitionId;
  std::int32_t Amount = 0;
  TransactionCauseAnalyticData Cause;

  Tavrin::Id DefinitionId() const { return CurrencyDefinitionId.DefinitionId; }

  friend bool operator==(const CurrencyTransactionDefinition&, const CurrencyTransactionDefinition&) = default;
};
BOOST_DESCRIBE_STRUCT(CurrencyTransactionDefinition, (), (StatisticDefinitionIds, CurrencyDefinitionId, Amount, Cause))

using Price = std::vector<CurrencyTransactionDefinition>;

inline CurrencyTransactionDefinition MakeTransaction(Id currency, std::int32_t amount) {
  CurrencyTransactionDefinition transaction;
  transaction.CurrencyDefinitionId = currency;
  transaction.Amount = amount;
  return transaction;
}

struct CurrencyDefinition {
  Tavrin::Id Id = 0;
  // Also the `Type` of the "CurrencyChanged" event.
  std::string Name;
  Asset3DKeyDefinition Asset3DKey;
  Asset2DKeyDefinition Asset2DKey;
  // Authored, and read by nothing.
  std::string TargetLocation;
  // Stored by name: "Currency" or "Resource".
  NamedEnum<CurrencyType> Type = CurrencyType::Currency;
  // What one unit of a resource sells for.
  CurrencyTransactionDefinition SellPrice;
  // A price of several currencies shows the heaviest first.
  std::int32_t Weight = 0;
  // Raised by the amount of every grant and every payment of this currency; empty raises nothing.
  Selection<StatisticDefinition> ReceivedStatistic;
  Selection<StatisticDefinition> SpendStatistic;

  bool IsResource() const { return Type == CurrencyType::Resource; }
};
BOOST_DESCRIBE_STRUCT(CurrencyDefinition, (),
                      (Id, Name, Asset3DKey, Asset2DKey, TargetLocation, Type, SellPrice, Weight, ReceivedStatistic,
                       SpendStatistic))

// One player's balance of one currency; a player has at most one per currency.
struct Currency {
  Tavrin::Id Id = 0;
  std::int32_t Amount = 0;
  Tavrin::Id CurrencyDefinitionId = 0;
  Tavrin::Id UserId = 0;

  // No payment takes more than a balance holds, so a balance below nothing is a damaged save, not a debt.
  void OnDeserialize() const {
    if (Amount < 0) {
      throw Tavrin::JsonError("The balance of currency record " + std::to_string(Id) + " has a negative Amount, " +
                              std::to_string(Amount));
    }
  }

  friend bool operator==(const Currency&, const Currency&) = default;
};
BOOST_DESCRIBE_STRUCT(Currency, (), (Id, Amount, CurrencyDefinitionId, UserId))

struct [[nodiscard]] LoadCurrenciesResult : Result {
  std::vector<Currency> Currencies;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadCurrenciesResult, (Result), (Currencies))

inline constexpr std::string_view NotEnoughCurrency = "UI/Toasts/Currency/NotEnough";
inline constexpr std::string_view CurrencyBalanceFull = "UI/Toasts/Currency/BalanceFull";

namespace CurrencyTexts {
inline constexpr TextWith<Id> NoBalance{"User does not have currency with id: {}"};
}  // namespace CurrencyTexts

// Balances neither wrap around nor stop at zero: a payment that the teller accepted may leave a client copy negative.
void AddAmount(Currency& currency, std::int64_t amount);
void SubtractAmount(Currency& currency, std::int64_t amount);
bool HasEnough(const Currency* currency, std::int64_t amount);

// The payment check that the server's teller and the client's price test share. Rows of one currency are added up and
// tested together against its balance; a currency the player never held counts as 0. Answers the first row, in list
// order, whose currency cannot be covered, or null when the whole price can be paid.
const CurrencyTransactionDefinition* FindUnaffordable(const Price& price, FunctionRef<std::int64_t(Id)> balanceOf);

// The grant check: a balance is a 32-bit amount, so a grant that would take one beyond its range cannot be held.
// Rows of one currency are added up as in FindUnaffordable. Answers the first row whose currency would overflow, or
// null when the whole grant fits.
const CurrencyTransactionDefinition* FindUnholdable(const Price& grant, FunctionRef<std::int64_t(Id)> balanceOf);

struct CurrencyActions : ServiceActions<15> {
  static constexpr Action<void, LoadCurrenciesResult> LoadCurrencies{1};
  // Declared, and bound to no action.
  static constexpr std::uint8_t TrashResource = 2;
};

}  // namespace Tavrin::Lumex
