/*
 * Turns the currency rows of a rolled reward into transactions and skips the other kinds.
 */
#include "model/reward/reward_table.h"

namespace Tavrin::Lumex {

Price CurrencyGrantOf(const RewardTable& reward, const std::vector<Id>& statisticIds) {
  Price grant;
  for (const RewardRow& row : reward.Rewards) {
    if (row.Reference.Type == CurrencyRewardType) {
      CurrencyTransactionDefinition transaction =
          MakeTransaction(row.Reference.SelectionDefinition.DefinitionId, row.Amount);
      transaction.StatisticDefinitionIds = statisticIds;
      // Rows of the same currency stay separate transactions, in row order.
      grant.push_back(std::move(transaction));
    }
  }
  return grant;
}

}  // namespace Tavrin::Lumex
