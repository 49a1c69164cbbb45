/*
 * Turns a reward table into what the player receives. The rows are first sorted by type into
 * currencies, trains, dispatchers, chests and experience; then warehouse room is reserved, the
 * goods are handed out, all currencies go to the teller in one call, and experience comes last.
 * Collaborators held as pointers may be null, and their part of the reward is then left out.
 */
#include "server/reward/reward_distributor.h"

#include <algorithm>

#include <fmt/format.h>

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
    // What this id names depends on the row's type: a currency, a train, a dispatcher, a chest or
    // a rarity.
    const Id id = row.Reference.SelectionDefinition.DefinitionId;
    if (row.Reference.Type == CurrencyRewardType) {
      reward.CurrencyTransactionDefinitions.push_back(MakeTransaction(id, row.Amount));
    } else if (row.Reference.Type == TrainRewardType) {
      // One entry per unit: an amount of 3 for train 7 adds 7, 7, 7. The max keeps a negative
      // amount from becoming a huge unsigned count.
      trainIds.insert(trainIds.end(), static_cast<std::size_t>(std::max(0, row.Amount)), id);
    } else if (row.Reference.Type == DispatcherRewardType) {
      dispatcherIds.insert(dispatcherIds.end(), static_cast<std::size_t>(std::max(0, row.Amount)), id);
    } else if (row.Reference.Type == GatchaChestRewardType) {
      chestIds.insert(chestIds.end(), static_cast<std::size_t>(std::max(0, row.Amount)), id);
    } else if (row.Reference.Type == TrainRarityRewardType || row.Reference.Type == GlobalTrainRarityRewardType) {
      // Each unit is its own draw, so an amount of 3 can give three different trains. A draw that
      // finds no train is dropped and the others still count.
      for (std::int32_t unit = 0; unit < row.Amount; ++unit) {
        if (const auto drawn =
                DrawTrainOfRarity(context.Session, row, row.Reference.Type == GlobalTrainRarityRewardType)) {
          trainIds.push_back(*drawn);
        }
      }
    } else if (row.Reference.Type == ExperienceRewardType) {
      reward.Experience = row.Amount;
    }
  }
  if (battlePass != nullptr) {
    battlePass->AddLevels(context.Session, reward.CurrencyTransactionDefinitions);
  }
  const std::int64_t resources = ResourceUnits(reward.CurrencyTransactionDefinitions,
                                               [&](Id id) { return definitions.Find<CurrencyDefinition>(id); });
  // Comes before the handing out, so that a lack of room ends the reward before a train,
  // dispatcher or chest is made.
  if (Result reserved = warehouses.Reserve(context.Session, resources); reserved.HasError()) {
    logger.Error("Cannot reserve resources for reward. Error: {Error}", reserved.Error);
    return DataResult<Reward>::Failure(reserved.Error);
  }
  reward.ResourcesReserved = static_cast<std::int32_t>(resources);
  GiveTrains(context, trainIds, reward);
  if (dispatchers != nullptr) {
    reward.DispatcherPurchases = dispatchers->BuyDispatcher(context.Session, dispatcherIds);
  }
  // Create writes its table even for an empty list, so the check spares a needless save.
  if (chests != nullptr && !chestIds.empty()) {
    reward.Chests = chests->Create(context.Session, chestIds);
  }

  // The reward's own currencies and the sell prices of duplicate trains, one transaction per currency.
  Price paid;
  // A reward of 100 and a sell price of 50 in the same currency become one transaction of 150. The
  // sums go into a separate list, so the returned reward still shows its own currencies apart from
  // the sell prices.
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
  // A balance that cannot hold the reward's currencies refuses the whole reward; the host keeps nothing of a refused
  // request, the trains and the room booked above included.
  if (Result added = teller.Add(context, paid, cause); added.HasError()) {
    return DataResult<Reward>::Failure(added.Error);
  }
  // Stands after the last refusal, so a reward that the teller turns down raises no experience.
  experience.IncreaseExperience(context.Session, reward.Experience);
  return DataResult<Reward>::Success(std::move(reward));
}

// Wraps the row in a table of one and shares the path above. An unknown currency is refused here,
// by name of its id, before anything is reserved.
DataResult<Reward> RewardDistributor::Distribute(Context& context, const RewardRow& row,
                                                 const TransactionCauseAnalyticData* cause) {
  if (row.Reference.Type == CurrencyRewardType &&
      definitions.Find<CurrencyDefinition>(row.Reference.SelectionDefinition.DefinitionId) == nullptr) {
    return DataResult<Reward>::Failure(
        fmt::format("Currency definition {} does not exist", row.Reference.SelectionDefinition.DefinitionId));
  }
  return Distribute(context, RewardTable{.Rewards = {row}}, cause);
}

// Picks one train of the row's rarity from the maps the player owns, or nothing when no train
// fits.
std::optional<Id> RewardDistributor::DrawTrainOfRarity(const Session& session, const RewardRow& row, bool everyMap) {
  if (maps == nullptr || random == nullptr) {
    return std::nullopt;
  }
  std::vector<Id> mapDefinitions;
  for (const auto& map : maps->GetAll()) {
    if (map->UserId == session.UserId) {
      mapDefinitions.push_back(map->Definition.DefinitionId);
    }
  }
  if (!everyMap && !mapDefinitions.empty()) {
    // Without everyMap only the owned map with the highest definition id counts: for 1, 2 and 4
    // the draw is limited to trains of 4. A player without maps keeps an empty list and so finds
    // no candidate.
    mapDefinitions = {std::ranges::max(mapDefinitions)};
  }
  const Id rarityId = row.Reference.SelectionDefinition.DefinitionId;
  const TrainRarityDefinition* rarity = definitions.Find<TrainRarityDefinition>(rarityId);
  if (rarity == nullptr) {
    logger.Error("GetTrainFromRarityReward: Cannot find rarity definition of {0}", rarityId);
    return std::nullopt;
  }
  // Rarities are compared by name; the drop rate only admits a train, it weighs nothing.
  std::vector<Id> candidates;
  const auto& trains = definitions.All<TrainDefinition>();
  for (const auto& train : trains) {
    const TrainRarityDefinition* trainRarity = definitions.Find(train->RarityDefinitionId);
    if (trainRarity != nullptr && trainRarity->Name == rarity->Name && train->DropRateFromCrate > 0 &&
        std::ranges::find(mapDefinitions, train->MapDefinitionId) != mapDefinitions.end()) {
      candidates.push_back(train->Id);
    }
  }
  if (candidates.empty()) {
    logger.Error(
        "GetTrainFromRarityReward: Cannot find viable train for combination: userID: {0} rarity: {1} "
        "mapDefinitionId.Count: {2} out of {3} definitions",
        session.UserId, rarity->Name, mapDefinitions.size(), trains.size());
    return std::nullopt;
  }
  // The list is not empty here, so Next is asked for a range of at least one.
  return candidates.at(static_cast<std::size_t>(random->Next(static_cast<std::int32_t>(candidates.size()))));
}

// Appends to the reward what each train brought. A train with an unknown definition, or of a map
// the player does not have, is passed over without failing the rest.
void RewardDistributor::GiveTrains(Context& context, const std::vector<Id>& trainIds, Reward& reward) {
  if (trains == nullptr || maps == nullptr) {
    return;
  }
  for (const Id id : trainIds) {
    const TrainDefinition* definition = definitions.Find<TrainDefinition>(id);
    if (definition == nullptr) {
      continue;
    }
    // Definitions name a map definition, while Create is given the id of the player's own map: a
    // train of map definition 2 goes to, say, map record 57. An independent train keeps
    // IndependentMapId.
    Id mapId = IndependentMapId;
    if (definition->MapDefinitionId != IndependentMapId) {
      const auto map = maps->GetMapByDefinition(context.Session.UserId, definition->MapDefinitionId);
      if (!map) {
        continue;
      }
      mapId = map->Id;
    }
    // One call per train, because the map id can differ from one train to the next.
    for (TrainReceiveResult& given : trains->Create(context, {id}, mapId, context.Session.ActiveContinentId, false)) {
      reward.TrainReceiveResults.push_back(std::move(given));
    }
  }
}

}  // namespace Tavrin::Lumex
