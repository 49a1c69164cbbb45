/*
 * Checks that currency payments and grants go through whole or not at all. Tests set balances in a
 * ServerWorld, call the teller with a session or a context, then compare the balances, the table's
 * save count, the statistics and the analytic events with what they were. A refused call must
 * leave all of these alone, while an accepted one moves them together. The last test goes round
 * the teller and puts duplicate balances in the repository, to see them merged on load.
 */
#include "server/currency/currency_teller.h"

#include <gmock/gmock.h>

#include "model/currency/currency_analytics.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gold;
using Testing::ServerWorld;

class CurrencyTellerTest : public testing::Test {
 protected:
  ServerWorld world;
  // Counts the writes to the currency table. Tests read it after their setup and compare later, so
  // saves made by the setup do not matter.
  int CurrencySaves() { return world.tables.at("CurrenciesTable")->Saves; }
};

TEST_F(CurrencyTellerTest, RefusesAPaymentAsAWholeBeforeChangingAnything) {
  world.SetBalance(Gold, 50);
  world.SetBalance(Testing::Coal, 5);
  const int saves = CurrencySaves();

  // Two rows of one currency are tested together.
  for (const Price& price : {Price{MakeTransaction(Gold, 30), MakeTransaction(Gold, 30)},
                             Price{MakeTransaction(Gold, 10), MakeTransaction(Testing::Coal, 10)}}) {
    // Each gold row of 30 fits the balance of 50, but together they ask for 60. In the second
    // price the gold could be paid and the coal could not, so taking rows one by one would lose 10
    // gold.
    const StatisticChangeResult refused = world.teller.Subtract(world.session, price);
    EXPECT_EQ(refused.Error, "UI/Toasts/Currency/NotEnough");
  }
  EXPECT_EQ(world.Balance(Gold), 50);
  EXPECT_EQ(world.Balance(Testing::Coal), 5);
  EXPECT_EQ(CurrencySaves(), saves);
  EXPECT_TRUE(world.analytics.Names.empty());
  EXPECT_EQ(world.statistics.GetAll().size(), 0);

  // A payment may take the balance to exactly nothing: 50 of 50 is accepted.
  EXPECT_FALSE(world.teller.Subtract(world.session, {MakeTransaction(Gold, 50)}).HasError());
  EXPECT_EQ(world.Balance(Gold), 0);
}

TEST_F(CurrencyTellerTest, RefusesAGrantABalanceCannotHoldBeforeChangingAnything) {
  world.SetBalance(Gold, 1 << 30);
  const int saves = CurrencySaves();
  Context context = world.NewContext();
  // Two rows of one currency are added up; a row of another currency in the grant is refused with them.
  const Price grant{MakeTransaction(Testing::Coal, 5), MakeTransaction(Gold, 1 << 29), MakeTransaction(Gold, 1 << 29)};
  // The balance is 2^30 and the gold rows add 2^29 twice, which makes 2^31, one more than a 32-bit
  // amount holds. Either row alone would fit, so a check row by row would pay the first before
  // failing.
  EXPECT_EQ(world.teller.Add(context, grant).Error, "UI/Toasts/Currency/BalanceFull");
  EXPECT_EQ(world.teller.Add(world.session, grant).Error, "UI/Toasts/Currency/BalanceFull");
  EXPECT_EQ(world.Balance(Gold), 1 << 30);
  EXPECT_EQ(world.Balance(Testing::Coal), 0);
  EXPECT_EQ(CurrencySaves(), saves);
  EXPECT_TRUE(context.ContextData.empty());
  EXPECT_TRUE(world.analytics.Names.empty());
  EXPECT_EQ(world.statistics.GetAll().size(), 0);

  // The largest grant that still fits: 2^30 + (2^30 - 1) = 2^31 - 1.
  EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Gold, (1 << 30) - 1)}).HasError());
  EXPECT_EQ(world.Balance(Gold), std::numeric_limits<std::int32_t>::max());
}

TEST_F(CurrencyTellerTest, GrantsCreateOneBalanceAndCountTheirStatistics) {
  Context context = world.NewContext();
  ASSERT_FALSE(world.teller.Add(context, {MakeTransaction(Gold, 5), MakeTransaction(Gold, 7)}).HasError());
  EXPECT_EQ(world.currencies.GetCurrenciesByUserId(1).size(), 1);
  EXPECT_EQ(world.Balance(Gold), 12);
  // Gold's received statistic is 30; each change carries the new total.
  ASSERT_EQ(context.ContextData.size(), 2);
  // The cast to a reference throws if the last change is of another type, so the test fails there
  // instead of reading a wrong object.
  const auto& last = dynamic_cast<const StatisticChangeData&>(*context.ContextData.back());
  EXPECT_EQ(last.Data.at(30).Value, 12);

  const StatisticChangeResult paid = world.teller.Subtract(world.session, {MakeTransaction(Gold, 4)});
  EXPECT_EQ(paid.StatisticsChange.Data.at(31).Value, 4);
  // An event goes out per row and not per call: two for the grant of 5 and 7, one for the payment.
  EXPECT_EQ(world.analytics.Names, (std::vector<std::string>{"CurrencyChanged", "CurrencyChanged", "CurrencyChanged"}));
  const auto& payment = dynamic_cast<const CurrencyChangedAnalyticEvent&>(*world.analytics.Events.back());
  EXPECT_FALSE(payment.Source);
  // The event carries the balance after the payment: 12 - 4 = 8.
  EXPECT_EQ(payment.Balance, 8);
  EXPECT_EQ(payment.Type, "Gold");
}

TEST_F(CurrencyTellerTest, ZeroAmountsChangeNothingVisibleAndAnEmptyListStillSaves) {
  const int saves = CurrencySaves();
  EXPECT_FALSE(world.teller.Subtract(world.session, {MakeTransaction(77, 0)}).HasError());
  EXPECT_EQ(world.Balance(77), 0);
  EXPECT_TRUE(world.analytics.Names.empty());
  EXPECT_EQ(world.teller.Subtract(world.session, {MakeTransaction(77, 1)}).Error, "UI/Toasts/Currency/NotEnough");
  EXPECT_FALSE(world.teller.Add(world.session, {}).HasError());
  // The zero payment and the empty grant save once each; the refused payment between them saves
  // nothing.
  EXPECT_EQ(CurrencySaves(), saves + 2);
}

TEST_F(CurrencyTellerTest, ARefusedContextPaymentAddsNothingToTheAnswer) {
  Context context = world.NewContext();
  EXPECT_EQ(world.teller.Subtract(context, {MakeTransaction(Gold, 1)}).Error, "UI/Toasts/Currency/NotEnough");
  EXPECT_TRUE(context.ContextData.empty());
}

TEST_F(CurrencyTellerTest, LoadMergesDuplicateBalancesOnce) {
  for (const int amount : {5, 7}) {
    // Written straight to the repository, because grants through the teller keep a single balance
    // per currency.
    world.currencies.Add(
        std::make_shared<Currency>(Currency{.Amount = amount, .CurrencyDefinitionId = Gold, .UserId = 1}));
  }
  CurrencyService service(world.currencies);
  const int saves = CurrencySaves();
  const LoadCurrenciesResult loaded = service.LoadCurrencies(world.session);
  ASSERT_EQ(loaded.Currencies.size(), 1);
  EXPECT_EQ(loaded.Currencies[0].Amount, 12);
  // The merge of 5 and 7 is written once. The second load finds one balance and has nothing to
  // save.
  EXPECT_EQ(CurrencySaves(), saves + 1);
  EXPECT_FALSE(service.LoadCurrencies(world.session).HasError());
  EXPECT_EQ(CurrencySaves(), saves + 1);
}

}  // namespace
}  // namespace Tavrin::Lumex
