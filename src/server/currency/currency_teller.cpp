/*
 * Keeps each player's currency balances and carries out grants and payments on them. The Add and
 * Subtract overloads meet in Change, which tests the whole price before Apply touches a balance,
 * so a refused change moves nothing. Apply then changes the balances, raises the statistics, sends
 * the events and saves once. Statistic changes are either raised in the caller's context or
 * returned to the caller. Loading also merges balances that a player holds twice for the same
 * currency.
 */
#include "server/currency/currency_teller.h"

#include <algorithm>
#include <unordered_map>

#include "model/currency/currency_analytics.h"

namespace Tavrin::Lumex {

// The answer has one entry for each requested id, in the same order, with null where the player
// has no such balance. Callers can match by position but must test each entry.
std::vector<CurrencyRepository::Pointer> CurrencyRepository::GetCurrenciesByDefinition(
    Id userId, std::span<const Id> currencyIds) const {
  std::vector<Pointer> found;
  found.reserve(currencyIds.size());
  for (const Id currencyId : currencyIds) {
    found.push_back(GetCurrencyByDefinition(userId, currencyId));
  }
  return found;
}

// The first matching balance in the group is returned. A player without a group and a currency
// without a balance both give null.
CurrencyRepository::Pointer CurrencyRepository::GetCurrencyByDefinition(Id userId, Id currencyId) const {
  if (const Group* balances = FindGroup(userId)) {
    for (const auto& [id, balance] : *balances) {
      if (balance->CurrencyDefinitionId == currencyId) {
        return balance;
      }
    }
  }
  return nullptr;
}

std::vector<CurrencyRepository::Pointer> CurrencyRepository::GetCurrenciesByUserId(Id userId) const {
  return InGroup(userId);
}

void CurrencyRepository::RemoveByDefinitionId(Id userId, std::span<const Id> currencyIds) {
  // The loop runs over a returned list and not the group itself, so removing entries does not
  // disturb it. Saving is left to the caller.
  for (const Pointer& currency : GetCurrenciesByUserId(userId)) {
    if (std::ranges::find(currencyIds, currency->CurrencyDefinitionId) != currencyIds.end()) {
      Remove(currency->Id);
    }
  }
}

Result CurrencyTeller::CanPay(const Session& session, const Price& price) const {
  // The result points at the first entry found that the balance cannot cover, or is null when the
  // price can be paid. The trailing underscore is there because short is a keyword.
  const CurrencyTransactionDefinition* short_ =
      FindUnaffordable(price, [&](Id currencyId) { return AmountOf(session, currencyId); });
  if (short_ != nullptr) {
    logger.Error("User does not have: {Amount} currency with definition id: {CurrencyDefinitionId}", short_->Amount,
                 short_->DefinitionId());
    return Result(std::string(NotEnoughCurrency));
  }
  return {};
}

// The counterpart of CanPay for grants: it refuses when a balance has no room for the amount.
Result CurrencyTeller::CanHold(const Session& session, const Price& grant) const {
  const CurrencyTransactionDefinition* over =
      FindUnholdable(grant, [&](Id currencyId) { return AmountOf(session, currencyId); });
  if (over != nullptr) {
    logger.Error("User cannot hold: {Amount} more of currency with definition id: {CurrencyDefinitionId}", over->Amount,
                 over->DefinitionId());
    return Result(std::string(CurrencyBalanceFull));
  }
  return {};
}

// A missing balance counts as zero, and unlike BalanceFor this creates no record, so a mere check
// leaves the table alone.
std::int64_t CurrencyTeller::AmountOf(const Session& session, Id currencyId) const {
  const auto balance = currencies.GetCurrencyByDefinition(session.UserId, currencyId);
  return balance ? balance->Amount : 0;
}

CurrencyRepository::Pointer CurrencyTeller::BalanceFor(const Session& session, Id currencyId) {
  if (auto balance = currencies.GetCurrencyByDefinition(session.UserId, currencyId)) {
    return balance;
  }
  // The new balance is only added here; the save at the end of Apply writes it.
  return currencies.Add(
      std::make_shared<Currency>(Currency{.CurrencyDefinitionId = currencyId, .UserId = session.UserId}));
}

// Makes no check of its own and relies on Change having tested the price. The balance is looked up
// again for each transaction, so two entries for one currency work on the same record.
void CurrencyTeller::Apply(const Session& session, Context* context, const Price& transactions, Direction direction,
                           const TransactionCauseAnalyticData* cause, StatisticChangeData& changed) {
  for (const CurrencyTransactionDefinition& transaction : transactions) {
    const auto balance = BalanceFor(session, transaction.DefinitionId());
    if (direction == Direction::Income) {
      AddAmount(*balance, transaction.Amount);
    } else {
      SubtractAmount(*balance, transaction.Amount);
    }

    // A currency without a definition still has its balance changed. It only loses its statistic,
    // and its event carries no type.
    const CurrencyDefinition* definition = definitions.Find(transaction.CurrencyDefinitionId);
    const Id statistic = definition == nullptr            ? 0
                         : direction == Direction::Income ? definition->ReceivedStatistic.DefinitionId
                                                          : definition->SpendStatistic.DefinitionId;
    if (statistic != 0) {
      // Only income with a context raises its statistic there. Otherwise the change is merged into
      // the collected data, which the caller has to pass on.
      if (context != nullptr && direction == Direction::Income) {
        statistics.UpdateStatistic(*context, statistic, transaction.Amount);
      } else {
        changed.Merge(statistics.UpdateStatistic(session, statistic, transaction.Amount));
      }
    }

    // A zero amount sends no event, though its balance record may have been created above.
    if (transaction.Amount != 0) {
      const TransactionCauseAnalyticData resolved = ResolveCause(cause, transaction.Cause);
      CurrencyChangedAnalyticEvent event;
      event.Cause = resolved.Cause;
      event.CauseSubcategory = resolved.CauseSubcategory;
      event.Type = definition == nullptr ? std::nullopt : std::optional(definition->Name);
      // The amount is sent as the transaction states it, so the direction lies in Source. Paying
      // 30 from a balance of 100 sends Source false, Amount 30 and Balance 70, the balance being
      // read after the change.
      event.Source = direction == Direction::Income;
      event.Amount = transaction.Amount;
      event.Balance = balance->Amount;
      analytics.Send(std::move(event));
    }
  }
  currencies.Save();
}

StatisticChangeResult CurrencyTeller::Change(const Session& session, Context* context, const Price& price,
                                             Direction direction, const TransactionCauseAnalyticData* cause) {
  // The check covers all entries before any is applied. If a price names two currencies and only
  // the second is short, the first is not charged either.
  const Result check = direction == Direction::Income ? CanHold(session, price) : CanPay(session, price);
  if (check.HasError()) {
    return StatisticChangeResult(check.Error);
  }
  StatisticChangeResult result;
  Apply(session, context, price, direction, cause, result.StatisticsChange);
  return result;
}

StatisticChangeResult CurrencyTeller::Add(const Session& session, const Price& grant,
                                          const TransactionCauseAnalyticData* cause) {
  return Change(session, nullptr, grant, Direction::Income, cause);
}

Result CurrencyTeller::Add(Context& context, const Price& grant, const TransactionCauseAnalyticData* cause) {
  // A grant in a context raises its statistics there, so nothing is left to answer but a refusal.
  return Result(Change(context.Session, &context, grant, Direction::Income, cause).Error);
}

StatisticChangeResult CurrencyTeller::Subtract(const Session& session, const Price& price,
                                               const TransactionCauseAnalyticData* cause) {
  return Change(session, nullptr, price, Direction::Payment, cause);
}

Result CurrencyTeller::Subtract(Context& context, const Price& price, const TransactionCauseAnalyticData* cause) {
  // Payment goes through the session overload, which returns its statistic changes. They are added
  // to the context here, and only when there are any.
  StatisticChangeResult paid = Subtract(context.Session, price, cause);
  if (paid.HasError()) {
    return Result(paid.Error);
  }
  if (!paid.StatisticsChange.empty()) {
    context.Add(std::make_shared<StatisticChangeData>(std::move(paid.StatisticsChange)));
  }
  return {};
}

// Currencies the player does not hold are passed over, so this succeeds even when nothing was
// removed.
Result CurrencyTeller::Remove(const Session& session, std::span<const Id> currencyIds) {
  currencies.RemoveByDefinitionId(session.UserId, currencyIds);
  currencies.Save();
  return {};
}

CurrencyService::CurrencyService(CurrencyRepository& currencies) : currencies(currencies) {
  Register(CurrencyActions::LoadCurrencies, &CurrencyService::LoadCurrencies);
}

LoadCurrenciesResult CurrencyService::LoadCurrencies(Session& session) {
  std::unordered_map<Id, CurrencyRepository::Pointer> first;
  std::vector<Id> duplicates;
  for (const auto& currency : currencies.GetCurrenciesByUserId(session.UserId)) {
    // The first balance met for a currency is kept and later ones are added to it. Balances of 40
    // and 25 leave the first at 65 and mark the second for removal.
    const auto [kept, isFirst] = first.try_emplace(currency->CurrencyDefinitionId, currency);
    if (!isFirst) {
      AddAmount(*kept->second, currency->Amount);
      duplicates.push_back(currency->Id);
    }
  }
  // Removal waits until the amounts have been merged, and the table is saved only if there was a
  // duplicate.
  if (!duplicates.empty()) {
    for (const Id duplicate : duplicates) {
      currencies.Remove(duplicate);
    }
    currencies.Save();
  }
  LoadCurrenciesResult result;
  // The balances are read again so that the removed duplicates are missing from the answer, which
  // holds copies and not the stored records.
  for (const auto& currency : currencies.GetCurrenciesByUserId(session.UserId)) {
    result.Currencies.push_back(*currency);
  }
  return result;
}

}  // namespace Tavrin::Lumex
