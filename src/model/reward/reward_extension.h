// What the screens ask of a granted reward: whether it gave anything, the
// currencies it gave in total, a second reward folded into it, and the name and
// picture of each thing a reward row names. The gear currencies of the train
// gacha also map to their rarity and art here.
#pragma once

#include <string>
#include <utility>

#include "model/common/definition_set.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

namespace GearCurrencies {
inline constexpr Id Common = 43;
inline constexpr Id Rare = 44;
inline constexpr Id Epic = 45;
inline constexpr Id Legendary = 46;
inline constexpr Id Mythic = 83;
}  // namespace GearCurrencies

// "Common" for any currency that is not a gear.
std::string GetCurrencyRarity(Id currencyDefinitionId);
// The wagon's key and the unlock's key of a gear; the mythic gear shares the
// legendary wagon.
std::pair<std::string, std::string> GetGearAssetKey(const CurrencyTransactionDefinition& transaction);

// No currencies, trains or chests; experience and dispatchers do not count.
bool IsRewardEmpty(const Reward& reward);
// Currencies, and no trains or chests.
bool IsCurrencyOnly(const Reward& reward);

enum class MergeCurrencies : bool { No, Yes };
// Folds `added` into `into`: trains, chests, experience and booked room;
// currencies merged by id or appended. Dispatcher purchases are not carried
// over.
void AddReward(Reward& into, const Reward& added, MergeCurrencies merge);

// One transaction per currency, in order of first appearance: the reward's own
// and the sell prices of its duplicate trains, added up.
Price AllCurrencyTransactionDefinitions(const Reward& reward);

// The 2D asset key, and the row's kind; two empty texts for another kind or a
// missing definition.
std::pair<std::string, std::string> GetRewardAssetKey(const RewardTypeReference& reference,
                                                      const DefinitionSet& definitions);
// The name, and the row's kind; two empty texts for another kind or a missing
// definition.
std::pair<std::string, std::string> GetRewardName(const RewardTypeReference& reference,
                                                  const DefinitionSet& definitions);

}  // namespace Tavrin::Lumex
