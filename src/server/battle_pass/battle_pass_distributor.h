// What the battle pass adds to the rest of the game on the server: battle-pass levels in any reward become the points
// that complete as many stages, and a level reached early counts the statistic that the speed-up offer names.
#pragma once

#include "base/clock.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "server/battle_pass/battle_pass_service.h"
#include "server/user/user_service.h"

namespace Tavrin::Lumex {

// The currency whose amount in a reward is a number of battle pass levels.
inline constexpr Id BattlePassLevelsCurrencyId = 72;

class BattlePassDistributor final : public IBattlePassDistributor {
 public:
  BattlePassDistributor(const BattlePassRepository& passes, const DefinitionSet& definitions,
                        const CurrencyRepository& currencies)
      : passes(passes), definitions(definitions), currencies(currencies) {}

  // Replaces the first levels transaction by the points that complete the stage in progress and the levels - 1 after
  // it, never past the last stage; without a pass or its season the levels stay a plain balance.
  void AddLevels(const Session& session, Price& transactions) override;

 private:
  const BattlePassRepository& passes;
  const DefinitionSet& definitions;
  const CurrencyRepository& currencies;
  Logger logger = LogManager::GetLogger("BattlePassDistributor");
};

// Counts the speed-up's level-reached statistic when the player reaches its level within its days of joining; the
// statistic's name carries both, as in "LevelReached_10_7".
class BattlePassLevelHandler {
 public:
  BattlePassLevelHandler(StatisticsCollector& statistics, const BattlePassRepository& passes,
                         const UserRepository& users, const DefinitionSet& definitions, const IClock& clock)
      : statistics(statistics), passes(passes), users(users), definitions(definitions), clock(clock) {}

  // Once for each level gained, after the session's level rose.
  void LevelIncreased(const Session& session);

 private:
  StatisticsCollector& statistics;
  const BattlePassRepository& passes;
  const UserRepository& users;
  const DefinitionSet& definitions;
  const IClock& clock;
};

}  // namespace Tavrin::Lumex
