/*
 * Checks the currency rules from stored form to payment. Definitions and transactions go through
 * JSON, balances are changed in place with saturating arithmetic, and a price is tested row by row
 * against a balance lookup. The last test settles which cause a transaction reports when the call
 * brings its own.
 */
#include "model/currency/currency.h"

#include <limits>
#include <map>

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "model/currency/currency_analytics.h"

namespace Tavrin::Lumex {
namespace {

TEST(CurrencyDefinition, StoresItsTypeByName) {
  // Both the name and the number 10 are accepted when reading, while writing gives the name.
  EXPECT_EQ(CurrencyType(FromJson<CurrencyDefinition>(R"({"Type":"Resource"})").Type), CurrencyType::Resource);
  EXPECT_EQ(CurrencyType(FromJson<CurrencyDefinition>(R"({"Type":10})").Type), CurrencyType::Resource);
  EXPECT_FALSE(CurrencyDefinition().IsResource());

  CurrencyDefinition resource;
  resource.Type = CurrencyType::Resource;
  EXPECT_THAT(ToJson(resource), testing::HasSubstr(R"("Type":"Resource")"));
}

TEST(CurrencyTransaction, TravelsUnderItsFourKeys) {
  CurrencyTransactionDefinition transaction = MakeTransaction(7, 3);
  transaction.Cause.Cause = "SendTrain";
  // The whole text is compared, so key order counts, and the empty list and the null subcategory
  // must be written too.
  EXPECT_EQ(ToJson(transaction), R"({"StatisticDefinitionIds":[],"CurrencyDefinitionId":{"DefinitionId":7},"Amount":3,)"
                                 R"("Cause":{"Cause":"SendTrain","CauseSubcategory":null}})");
  EXPECT_EQ(FromJson<CurrencyTransactionDefinition>(ToJson(transaction)), transaction);
}

TEST(CurrencyBalance, HasEnoughNeedsARecordHoldingTheAmount) {
  const Currency five{.Amount = 5};
  EXPECT_TRUE(HasEnough(&five, 5));
  EXPECT_FALSE(HasEnough(&five, 6));
  // Without a record even 0 or less is refused, unlike in the payment check below, where a missing
  // currency counts as a balance of 0.
  EXPECT_FALSE(HasEnough(nullptr, 0));
  EXPECT_FALSE(HasEnough(nullptr, -1));
}

TEST(CurrencyBalance, GoesBelowZeroButNeverWrapsAround) {
  Currency balance{.Amount = 3};
  SubtractAmount(balance, 10);
  EXPECT_EQ(balance.Amount, -7);

  // max - 1 + 5 would overflow, so the balance stops at the maximum; the subtraction below stops
  // at the minimum in the same way.
  balance.Amount = std::numeric_limits<std::int32_t>::max() - 1;
  AddAmount(balance, 5);
  EXPECT_EQ(balance.Amount, std::numeric_limits<std::int32_t>::max());

  balance.Amount = std::numeric_limits<std::int32_t>::min() + 1;
  SubtractAmount(balance, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(balance.Amount, std::numeric_limits<std::int32_t>::min());
}

TEST(PaymentCheck, AddsUpTheRowsOfOneCurrency) {
  const std::map<Id, std::int64_t> balances{{1, 50}, {2, 5}};
  const auto balanceOf = [&](Id currency) { return balances.contains(currency) ? balances.at(currency) : 0; };

  struct Case {
    Price price;
    int unaffordableRow;  // -1: the price can be paid
  };
  // Rows of one currency are judged by their sum, and a failure names that currency's first row:
  // 30 + 30 exceeds 50 and reports row 0, not row 1. Spending a balance exactly is allowed, as 25
  // + 25 shows.
  const std::vector<Case> cases{
      {{MakeTransaction(1, 50)}, -1},
      {{MakeTransaction(1, 51)}, 0},
      // Each row alone fits; together they do not.
      {{MakeTransaction(1, 30), MakeTransaction(1, 30)}, 0},
      {{MakeTransaction(1, 10), MakeTransaction(2, 10)}, 1},
      // A currency never held counts as 0.
      {{MakeTransaction(3, 0)}, -1},
      {{MakeTransaction(3, 1)}, 0},
      {{MakeTransaction(1, 25), MakeTransaction(2, 5), MakeTransaction(1, 25)}, -1},
      // Two huge rows must not wrap around into an affordable sum.
      {{MakeTransaction(1, std::numeric_limits<std::int32_t>::max()),
        MakeTransaction(1, std::numeric_limits<std::int32_t>::max())},
       0},
      {{}, -1},
  };
  for (const Case& each : cases) {
    const CurrencyTransactionDefinition* found = FindUnaffordable(each.price, balanceOf);
    // The result points into the price's own array, so the distance from data() is the row number.
    const int row = found == nullptr ? -1 : static_cast<int>(found - each.price.data());
    EXPECT_EQ(row, each.unaffordableRow) << ToJson(each.price);
  }
}

TEST(CurrencyCause, TheCallsTextsOverrideTheTransactionsOneByOne) {
  const TransactionCauseAnalyticData own{.Cause = "Own", .CauseSubcategory = "S"};
  const TransactionCauseAnalyticData call{.Cause = "StorePurchase"};
  // The call leaves its subcategory unset, so that one field falls back to the transaction's S.
  EXPECT_EQ(ResolveCause(&call, own),
            (TransactionCauseAnalyticData{.Cause = "StorePurchase", .CauseSubcategory = "S"}));
  EXPECT_EQ(ResolveCause(nullptr, own), own);

  const TransactionCauseAnalyticData empty{.Cause = "", .CauseSubcategory = ""};
  EXPECT_EQ(ResolveCause(&empty, own), empty);
}

}  // namespace
}  // namespace Tavrin::Lumex
