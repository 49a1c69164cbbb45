#include "server/reward/reward_distributor.h"

#include <algorithm>

#include "model/common/bounded.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

DataResult<Reward> RewardDistributor::Distribute(Context& context, const RewardTable& table,
                                                 const TransactionCauseAnalyticData* cause) {
  Reward reward;
  std::vector<Id> trainIds;
  std::vector<Id> dispatcherIds;
  std::vector<Id> chestIds;
  for (const RewardRow& row : table.Rewards) {
    const Id id = row.Reference.SelectionDefinition.DefinitionId;
    if (row.Reference.Type == CurrencyRewardType) {
      reward.CurrencyTransactionDefinitions.push_back(MakeTransaction(id, row.Amount));
    } else if (row.Reference.Type == TrainRewardType) {
      trainIds.insert(trainIds.end(), static_cast<std::size_t>(std::max(0, row.Amount)), id);
    } else if (row.Reference.Type == DispatcherRewardType) {
      dispatcherIds.insert(dispatcherIds.end(), static_cast<std::size_t>(std::max(0, row.Amount)), id);
    } else if (row.Reference.Type == GatchaChestRewardType) {
      chestIds.insert(chestIds.end(), static_cast<std::size_t>(std::max(0, row.Amount)), id);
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
  GiveTrains(context, trainIds, reward);
  if (dispatchers != nullptr) {
    reward.DispatcherPurchases = dispatchers->BuyDispatcher(context.Session, dispatcherIds);
  }
  if (chests != nullptr && !chestIds.empty()) {
    reward.Chests = chests->Create(context.Session, chestIds);
  }

  // The reward's own currencies and the sell prices of duplicate trains, one transaction per currency.
  Price paid;
  const auto addUp = [&](const CurrencyTransactionDefinition& transaction) {
    const auto same =
        std::ranges::find_if(paid, [&](const auto& each) { return each.DefinitionId() == transaction.DefinitionId(); });
    if (same == paid.end()) {
      paid.push_back(MakeTransaction(transaction.DefinitionId(), transaction.Amount));
    } else {
      same->Amount = BoundedAdd(same->Amount, transaction.Amount);
    }
  };
  std::ranges::for_each(reward.CurrencyTransactionDefinitions, addUp);
  for (const TrainReceiveResult& given : reward.TrainReceiveResults) {
    if (given.ConvertReward) {
      std::ranges::for_each(*given.ConvertReward, addUp);
    }
  }
  teller.Add(context, paid, cause);
  experience.IncreaseExperience(context.Session, reward.Experience);
  return DataResult<Reward>::Success(std::move(reward));
}

void RewardDistributor::GiveTrains(Context& context, const std::vector<Id>& trainIds, Reward& reward) {
  if (trains == nullptr || maps == nullptr) {
    return;
  }
  for (const Id id : trainIds) {
    const TrainDefinition* definition = definitions.Find<TrainDefinition>(id);
    if (definition == nullptr) {
      continue;
    }
    Id mapId = IndependentMapId;
    if (definition->MapDefinitionId != IndependentMapId) {
      const auto map = maps->GetMapByDefinition(context.Session.UserId, definition->MapDefinitionId);
      if (!map) {
        continue;
      }
      mapId = map->Id;
    }
    for (TrainReceiveResult& given : trains->Create(context, {id}, mapId, context.Session.ActiveContinentId, false)) {
      reward.TrainReceiveResults.push_back(std::move(given));
    }
  }
}

}  // namespace Tavrin::Lumex
