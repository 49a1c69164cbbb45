/*
 * Merges and inspects rewards, and finds the names and pictures to show for them. Sums go through
 * `Merge`, which keeps one entry per currency and is shared by `AddReward` and
 * `AllCurrencyTransactionDefinitions`. Names and asset keys go through `Describe`, which finds the
 * definition and lets the caller's function pick the string. Gear currencies have a fixed table
 * instead, read through `GearOf`.
 */
#include "model/reward/reward_extension.h"

#include <algorithm>

#include "model/common/bounded.h"
#include "model/reward/gatcha_chest.h"

namespace Tavrin::Lumex {

namespace {

struct Gear {
  Id Currency;
  std::string_view Rarity;
  std::string_view Wagon;
  std::string_view Unlock;
};

// The first row doubles as the answer for currencies not in the table, so Common has to stay
// first.
constexpr Gear Gears[] = {
    {GearCurrencies::Common, "Common", "Gears_Wagon_Common", "TrainGatchaUnlock_Common"},
    {GearCurrencies::Rare, "Rare", "Gears_Wagon_Rare", "TrainGatchaUnlock_Rare"},
    {GearCurrencies::Epic, "Epic", "Gears_Wagon_Epic", "TrainGatchaUnlock_Epic"},
    {GearCurrencies::Legendary, "Legendary", "Gears_Wagon_Legendary", "TrainGatchaUnlock_Legendary"},
    {GearCurrencies::Mythic, "Mythic", "Gears_Wagon_Legendary", "TrainGatchaUnlock_Mythic"},
};

// Never fails: an unknown currency gets the Common row. The reference points into the constant
// table and stays valid.
const Gear& GearOf(Id currency) {
  const auto found = std::ranges::find(Gears, currency, &Gear::Currency);
  return found == std::end(Gears) ? Gears[0] : *found;
}

// Adds the transaction to the first of its currency, or appends it.
void Merge(Price& into, const CurrencyTransactionDefinition& transaction) {
  const auto same = std::ranges::find(into, transaction.DefinitionId(), &CurrencyTransactionDefinition::DefinitionId);
  if (same == into.end()) {
    into.push_back(transaction);
  } else {
    // Only the amount changes: 5 and then 7 of one currency leave a single entry of 12, with the
    // other data of the first.
    same->Amount = BoundedAdd(same->Amount, transaction.Amount);
  }
}

// The definition a reference names when it is of one of the kinds that have a
// name and a picture.
template <typename Answer>
std::pair<std::string, std::string> Describe(const RewardTypeReference& reference, const DefinitionSet& definitions,
                                             Answer answer) {
  // The id is looked up only among definitions of the kind that `Type` names.
  const Id id = reference.SelectionDefinition.DefinitionId;
  if (reference.Type == CurrencyRewardType) {
    if (const auto* currency = definitions.Find<CurrencyDefinition>(id)) {
      return {answer(*currency), reference.Type};
    }
  } else if (reference.Type == GatchaChestRewardType) {
    if (const auto* chest = definitions.Find<GatchaChestDefinition>(id)) {
      return {answer(*chest), reference.Type};
    }
  } else if (reference.Type == TrainRewardType) {
    if (const auto* train = definitions.Find<TrainDefinition>(id)) {
      return {answer(*train), reference.Type};
    }
  }
  // Reached for an unknown type and for an id without a definition alike; the caller gets two
  // empty strings in both cases.
  return {};
}

}  // namespace

std::string GetCurrencyRarity(Id currencyDefinitionId) {
  return std::string(GearOf(currencyDefinitionId).Rarity);
}

std::pair<std::string, std::string> GetGearAssetKey(const CurrencyTransactionDefinition& transaction) {
  const Gear& gear = GearOf(transaction.DefinitionId());
  return {std::string(gear.Wagon), std::string(gear.Unlock)};
}

// Experience and reserved resources don't count: a reward of 50 experience and nothing else is
// empty here.
bool IsRewardEmpty(const Reward& reward) {
  return reward.CurrencyTransactionDefinitions.empty() && reward.TrainReceiveResults.empty() && reward.Chests.empty();
}

bool IsCurrencyOnly(const Reward& reward) {
  return reward.TrainReceiveResults.empty() && reward.Chests.empty() && !reward.CurrencyTransactionDefinitions.empty();
}

// `into` and `added` must be different objects, since a vector can't take a range of its own
// elements in `insert`.
void AddReward(Reward& into, const Reward& added, MergeCurrencies merge) {
  into.TrainReceiveResults.insert(into.TrainReceiveResults.end(), added.TrainReceiveResults.begin(),
                                  added.TrainReceiveResults.end());
  into.Chests.insert(into.Chests.end(), added.Chests.begin(), added.Chests.end());
  into.Experience = BoundedAdd(into.Experience, added.Experience);
  into.ResourcesReserved = BoundedAdd(into.ResourcesReserved, added.ResourcesReserved);
  for (const CurrencyTransactionDefinition& transaction : added.CurrencyTransactionDefinitions) {
    // With 5 in `into` and 3 and 2 of the same currency added, merging leaves one entry of 10;
    // otherwise there are three entries.
    if (merge == MergeCurrencies::Yes) {
      Merge(into.CurrencyTransactionDefinitions, transaction);
    } else {
      into.CurrencyTransactionDefinitions.push_back(transaction);
    }
  }
}

Price AllCurrencyTransactionDefinitions(const Reward& reward) {
  Price all;
  const auto add = [&](const CurrencyTransactionDefinition& transaction) {
    // Rebuilt from id and amount, so nothing else of the original transaction gets into the total.
    Merge(all, MakeTransaction(transaction.DefinitionId(), transaction.Amount));
  };
  std::ranges::for_each(reward.CurrencyTransactionDefinitions, add);
  for (const TrainReceiveResult& given : reward.TrainReceiveResults) {
    // Only a train converted into currency adds to the total. The second test guards the
    // dereference below.
    if (given.TrainReceiveType == TrainReceiveType::Convert && given.ConvertReward) {
      std::ranges::for_each(*given.ConvertReward, add);
    }
  }
  return all;
}

std::pair<std::string, std::string> GetRewardAssetKey(const RewardTypeReference& reference,
                                                      const DefinitionSet& definitions) {
  return Describe(reference, definitions, []<typename Definition>(const Definition& definition) -> std::string {
    if constexpr (std::is_same_v<Definition, CurrencyDefinition>) {
      return definition.Asset2DKey.Asset2DKey;
    } else if constexpr (std::is_same_v<Definition, GatchaChestDefinition>) {
      return definition.Asset2DKey;
    } else {
      // This branch takes whatever is neither currency nor chest, which today is the train. A
      // further kind in `Describe` would land here and need a `Large2DAssetKey`.
      return definition.Large2DAssetKey;
    }
  });
}

std::pair<std::string, std::string> GetRewardName(const RewardTypeReference& reference,
                                                  const DefinitionSet& definitions) {
  // One generic lambda is enough because the three kinds of definition each have a `Name`.
  return Describe(reference, definitions, [](const auto& definition) { return definition.Name; });
}

}  // namespace Tavrin::Lumex
