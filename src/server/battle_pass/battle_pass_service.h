// The battle pass on the server: the players' passes, and the actions that claim a stage's free and premium rewards
// once the season's points reach it and sell the points still missing up to a stage. Each action tests everything it
// needs before it grants, charges or counts anything.
#pragma once

#include <memory>

#include "base/clock.h"
#include "model/battle_pass/battle_pass.h"
#include "model/common/definition_set.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/repositories/indexed_repository.h"
#include "server/reward/reward_distributor.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

class BattlePassRepository final : public UniqueKeyRepository<BattlePass, &BattlePass::UserId> {
 public:
  explicit BattlePassRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source), "battle pass", "user") {}

  Pointer GetByUserId(Id userId) const { return ByKey(userId); }
};

struct BattlePassServiceParts {
  BattlePassRepository& Passes;
  CurrencyRepository& Currencies;
  CurrencyTeller& Teller;
  RewardDistributor& Rewards;
  // Rolls reward tables with the player's trains in view.
  ExperienceDistributor& Roller;
  StatisticsCollector& Statistics;
  const DefinitionSet& Definitions;
  const IClock& Clock;
};

class BattlePassService final : public AService<Session> {
 public:
  explicit BattlePassService(BattlePassServiceParts parts);

  // The player's pass, made on the first load, with its season brought up to date.
  LoadBattlePassResult LoadBattlePass(Context& context, const LoadBattlePassRequest& request);
  BattlePassClaimResult ClaimStage(Context& context, const BattlePassClaimRequest& request);
  BattlePassBuyStageResult BuyStage(Context& context, const BattlePassBuyStageRequest& request);

 private:
  // The player's own pass with that id, its status brought up to date and its premium track checked.
  BattlePassRepository::Pointer FindPass(const Session& session, Id passId);
  // Level first, then the last map's name; the map test is not made yet, so only the level can meet it.
  bool IsRequirementSatisfied(const Session& session, const BattlePassRequirement& requirement) const;
  // Activates, renews or clears the pass as its season allows; true when it did, with the season's balances reset.
  bool UpdateBattlePass(Context& context, BattlePass& pass, const BattlePassDefinition& current,
                        const BattlePassScheduleDefinition& schedule, bool reloadExpired);
  void ResetAccumulatedPoints(const BattlePassDefinition& definition, const Session& session);
  std::int32_t BalanceOf(const Session& session, Id currencyId) const;
  // Rolls the track's table, doubled for a video, and grants it.
  DataResult<Reward> Grant(Context& context, const BattlePassStageReward& track, bool video);

  BattlePassServiceParts parts;
};

}  // namespace Tavrin::Lumex
