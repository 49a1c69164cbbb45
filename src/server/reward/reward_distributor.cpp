#include "server/reward/reward_distributor.h"

#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

DataResult<Reward> RewardDistributor::Distribute(Context& context, const RewardTable& table,
                                                 const TransactionCauseAnalyticData* cause) {
  Reward reward;
  for (const RewardRow& row : table.Rewards) {
    if (row.Reference.Type == CurrencyRewardType) {
      reward.CurrencyTransactionDefinitions.push_back(
          MakeTransaction(row.Reference.SelectionDefinition.DefinitionId, row.Amount));
    } else if (row.Reference.Type == ExperienceRewardType) {
      reward.Experience = row.Amount;
    }
  }
  const std::int64_t resources = ResourceUnits(reward.CurrencyTransactionDefinitions,
                                               [&](Id id) { return definitions.Find<CurrencyDefinition>(id); });
  if (Result reserved = warehouses.Reserve(context.Session, resources); reserved.HasError()) {
    logger.Error("Cannot reserve resources for reward. Error: {Error}", reserved.Error);
    return DataResult<Reward>::Failure(reserved.Error);
  }
  reward.ResourcesReserved = static_cast<std::int32_t>(resources);
  teller.Add(context, reward.CurrencyTransactionDefinitions, cause);
  experience.IncreaseExperience(context.Session, reward.Experience);
  return DataResult<Reward>::Success(std::move(reward));
}

}  // namespace Tavrin::Lumex
