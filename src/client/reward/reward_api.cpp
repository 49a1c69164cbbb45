/*
 * Applies granted rewards to the client's balances, trains, dispatchers, chests, experience and
 * warehouse room, and reports the items received. Distribute does the full work, and Take and
 * TakeCurrency route features to it, or book a smaller part directly when there is no RewardApi.
 * That direct path sends no item events from here. Nothing guards against a repeated call, so each
 * granted reward must be passed in once.
 */
#include "client/reward/reward_api.h"

#include <algorithm>

#include "model/common/bounded.h"
#include "model/reward/item_received_event.h"

namespace Tavrin::Lumex {

Reward RewardApi::ConvertRewardTable(const RewardTable* table) const {
  Reward reward;
  if (table == nullptr) {
    logger.Error("Missing reward");
    return reward;
  }
  for (const RewardRow& row : table->Rewards) {
    if (row.Reference.Type == CurrencyRewardType) {
      reward.CurrencyTransactionDefinitions.push_back(
          MakeTransaction(row.Reference.SelectionDefinition.DefinitionId, row.Amount));
    }
  }
  return reward;
}

// Rebuilds the list by searching the merged lines for each currency: lines A 5, B 2, A 3 become A
// 8, B 2. BoundedAdd is used for the sum instead of a plain addition.
void RewardApi::AggregateCurrencies(Reward& reward) {
  Price merged;
  for (const CurrencyTransactionDefinition& line : reward.CurrencyTransactionDefinitions) {
    const auto same =
        std::ranges::find_if(merged, [&](const auto& each) { return each.DefinitionId() == line.DefinitionId(); });
    if (same == merged.end()) {
      merged.push_back(MakeTransaction(line.DefinitionId(), line.Amount));
    } else {
      same->Amount = BoundedAdd(same->Amount, line.Amount);
    }
  }
  reward.CurrencyTransactionDefinitions = std::move(merged);
}

void RewardApi::Distribute(const Reward& reward, const std::string& cause) {
  // Each line is booked and reported separately, so two lines of one currency send two events
  // unless AggregateCurrencies merged them first.
  for (const CurrencyTransactionDefinition& transaction : reward.CurrencyTransactionDefinitions) {
    parts.Stock.Balances().ProceedIncome({transaction});
    SendCurrencyReceived(transaction, cause);
  }
  // A received train replaces any cached train of the same id, while a converted one adds only its
  // currencies. An entry lacking the data for its type is skipped.
  for (const TrainReceiveResult& given : reward.TrainReceiveResults) {
    if (given.TrainReceiveType == TrainReceiveType::Receive && given.Train) {
      parts.Trains.Trains.insert_or_assign(given.Train->Id, *given.Train);
      SendTrainReceived(*given.Train, cause);
    } else if (given.TrainReceiveType == TrainReceiveType::Convert && given.ConvertReward) {
      parts.Stock.Balances().ProceedIncome(*given.ConvertReward);
      for (const CurrencyTransactionDefinition& transaction : *given.ConvertReward) {
        SendCurrencyReceived(transaction, cause);
      }
    }
  }
  if (parts.Dispatchers != nullptr) {
    parts.Dispatchers->AddDispatcherByPurchases(reward.DispatcherPurchases);
  }
  for (const GatchaChest& chest : reward.Chests) {
    if (parts.GatchaChests != nullptr) {
      parts.GatchaChests->Add(chest);
    }
    // The event depends on the definition alone, so a chest is reported even when no chest API is
    // set to keep it.
    if (const GatchaChestDefinition* definition = parts.Definitions.Find(chest.Definition)) {
      SendItemReceived(chest.Id, definition->Name, GatchaChestRewardType, 1, std::nullopt, cause);
    }
  }
  if (reward.Experience > 0 && parts.Levels != nullptr) {
    parts.Levels->IncreaseExperience(reward.Experience, cause);
  }
  // The room the server booked for the reward's own resources; converted trains' currencies take none.
  parts.Stock.Reserve(reward.ResourcesReserved);
}

void RewardApi::Take(RewardApi* rewards, ClientStock& stock, PlayerLevelApi* levels, const Reward& reward,
                     const std::string& cause) {
  // Distribute already covers currencies, room and experience, so returning here keeps them from
  // being booked twice.
  if (rewards != nullptr) {
    rewards->Distribute(reward, cause);
    return;
  }
  // The currencies and the room as the reward API books them.
  stock.Balances().ProceedIncome(reward.CurrencyTransactionDefinitions);
  stock.Reserve(reward.ResourcesReserved);
  if (levels != nullptr && reward.Experience > 0) {
    levels->IncreaseExperience(reward.Experience, cause);
  }
}

void RewardApi::TakeCurrency(RewardApi* rewards, CurrencyCache& balances, const CurrencyTransactionDefinition& paid,
                             const std::string& cause) {
  if (rewards == nullptr) {
    balances.ProceedIncome({paid});
    return;
  }
  // Wrapping the line in a Reward sends it through the same booking and event as any other reward.
  Reward reward;
  reward.CurrencyTransactionDefinitions = {paid};
  rewards->Distribute(reward, cause);
}

void RewardApi::SendItemReceived(std::optional<Id> id, std::string name, std::string_view type, std::int32_t amount,
                                 std::optional<std::string> rarity, const std::string& cause) {
  ItemReceivedAnalyticsEvent event;
  event.ItemId = id;
  event.ItemName = std::move(name);
  event.ItemType = std::string(type);
  event.Amount = amount;
  event.Rarity = std::move(rarity);
  event.Source = cause;
  parts.Analytics.Send(std::move(event));
}

void RewardApi::SendCurrencyReceived(const CurrencyTransactionDefinition& transaction, const std::string& cause) {
  const CurrencyDefinition* currency = parts.Definitions.Find(transaction.CurrencyDefinitionId);
  // The event needs the currency's name, so an unknown currency goes unreported; its income has
  // already been booked by Distribute.
  if (currency == nullptr) {
    return;
  }
  SendItemReceived(std::nullopt, currency->Name, CurrencyRewardType, transaction.Amount, std::nullopt, cause);
}

void RewardApi::SendTrainReceived(const Train& train, const std::string& cause) {
  const TrainDefinition* definition = parts.Definitions.Find(train.Definition);
  // A missing train definition also leaves rarity null, so the single test below covers both
  // lookups and makes it valid to read definition->Name.
  const TrainRarityDefinition* rarity = definition ? parts.Definitions.Find(definition->RarityDefinitionId) : nullptr;
  if (rarity == nullptr) {
    return;
  }
  SendItemReceived(train.Id, definition->Name, TrainRewardType, 1, rarity->Name, cause);
}

}  // namespace Tavrin::Lumex
