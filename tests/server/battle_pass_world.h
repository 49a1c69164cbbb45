// The battle pass on the server of a client world: its table, repository, creator and service. The pass currencies
// and the gold track are what the battle pass tests build their seasons of.
#pragma once

#include "server/battle_pass/battle_pass_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex::Testing {

// The points currency that the game counts battle-pass points in.
constexpr Id PassPoints = BattlePassPointsCurrencyId;
constexpr Id PassPremium = 67;
constexpr Id PassPremiumPlus = 68;

// The points, premium and premium-plus currencies, named "Pass66" and so on.
inline void PutPassCurrencies(DefinitionSet& definitions) {
  for (const Id id : {PassPoints, PassPremium, PassPremiumPlus}) {
    CurrencyDefinition currency;
    currency.Id = id;
    currency.Name = "Pass" + std::to_string(id);
    definitions.Put(currency);
  }
}

// A track that grants exactly `amount` gold.
inline BattlePassStageReward GoldTrack(std::int32_t amount) {
  BattlePassStageReward track;
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(Gold);
  track.RewardDefinition.RewardRowDefinitions = {row};
  return track;
}

struct BattlePassWorld {
  explicit BattlePassWorld(ClientWorld& client)
      : requirements{client.world.definitions},
        service{{client.Rewarding(), passes, creator, requirements, client.world.currencies, client.world.analytics}} {}

  std::shared_ptr<MemoryTable> table = std::make_shared<MemoryTable>("BattlePassTable");
  BattlePassRepository passes{table};
  BattlePassCreator creator{passes};
  BattlePassRequirementChecker requirements;
  BattlePassService service;
};

}  // namespace Tavrin::Lumex::Testing
