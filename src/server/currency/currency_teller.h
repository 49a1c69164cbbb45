// The balances on the server and the one teller through which every feature pays and grants currencies and resources.
// A payment is all or nothing: it is refused with "UI/Toasts/Currency/NotEnough" before anything changes, and a grant
// that a balance could not hold is refused the same way. Every call
// raises the currencies' received or spend statistics, reports each non-zero change and saves the table once. The
// warehouse ledger is not the teller's business: whoever moves resources moves the ledger.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/currency/currency.h"
#include "server/repositories/indexed_repository.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

// The balances, indexed by user.
class CurrencyRepository final : public GroupedRepository<Currency, &Currency::UserId> {
 public:
  explicit CurrencyRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "currency", "User") {}

  // One entry per id, in order: the user's balance of that currency or null.
  std::vector<Pointer> GetCurrenciesByDefinition(Id userId, std::span<const Id> currencyIds) const;
  Pointer GetCurrencyByDefinition(Id userId, Id currencyId) const;
  std::vector<Pointer> GetCurrenciesByUserId(Id userId) const;
  void RemoveByDefinitionId(Id userId, std::span<const Id> currencyIds);
};

class CurrencyTeller {
 public:
  CurrencyTeller(CurrencyRepository& currencies, StatisticsCollector& statistics, IGameAnalytics& analytics,
                 const DefinitionSet& definitions)
      : currencies(currencies), statistics(statistics), analytics(analytics), definitions(definitions) {}

  // The test that a payment makes first, for actions that check everything before they change anything. Rows of one
  // currency are tested together.
  Result CanPay(const Session& session, const Price& price) const;

  // The test that a grant makes first: a balance cannot hold more than a 32-bit amount.
  Result CanHold(const Session& session, const Price& grant) const;

  // A grant is refused with "UI/Toasts/Currency/BalanceFull", before anything changes, only where a balance could not
  // hold it. The session forms answer the statistics they changed; the context forms put them into the answer and run
  // the statistic triggers.
  StatisticChangeResult Add(const Session& session, const Price& grant, const TransactionCauseAnalyticData* cause = {});
  Result Add(Context& context, const Price& grant, const TransactionCauseAnalyticData* cause = {});

  StatisticChangeResult Subtract(const Session& session, const Price& price,
                                 const TransactionCauseAnalyticData* cause = {});
  Result Subtract(Context& context, const Price& price, const TransactionCauseAnalyticData* cause = {});

  // Drops the player's balances of these currencies.
  Result Remove(const Session& session, std::span<const Id> currencyIds);

 private:
  enum class Direction { Income, Payment };

  // The player's balance of the currency; nothing for one never held.
  std::int64_t AmountOf(const Session& session, Id currencyId) const;
  CurrencyRepository::Pointer BalanceFor(const Session& session, Id currencyId);
  void Apply(const Session& session, Context* context, const Price& transactions, Direction direction,
             const TransactionCauseAnalyticData* cause, StatisticChangeData& changed);
  // Tests the grant or payment, as `CanHold` or `CanPay` does, and applies it when it may go ahead.
  StatisticChangeResult Change(const Session& session, Context* context, const Price& price, Direction direction,
                               const TransactionCauseAnalyticData* cause);

  CurrencyRepository& currencies;
  StatisticsCollector& statistics;
  IGameAnalytics& analytics;
  const DefinitionSet& definitions;
  Logger logger = LogManager::GetLogger("CurrencyTeller");
};

// Loads all balances, merging any duplicate records of one currency into the first.
class CurrencyService final : public AService<Session, CurrencyActions::ServiceId> {
 public:
  explicit CurrencyService(CurrencyRepository& currencies);

  LoadCurrenciesResult LoadCurrencies(Session& session);

 private:
  CurrencyRepository& currencies;
};

}  // namespace Tavrin::Lumex
