// The battle pass on the server: the players' passes, the creator of a player's first pass, and the service that loads
// a pass with its season brought up to date, claims a stage's free and premium rewards once the season's points reach
// it and sells the points still missing up to a stage. Each action tests everything it needs before it grants,
// charges or counts anything.
#pragma once

#include <memory>

#include "base/clock.h"
#include "framework/services/log_manager.h"
#include "model/battle_pass/battle_pass.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/map/continent_service.h"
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

// Makes a player's first pass, inactive, with one unclaimed stage per stage of its season, and saves it.
class BattlePassCreator {
 public:
  explicit BattlePassCreator(BattlePassRepository& passes) : passes(passes) {}

  BattlePassRepository::Pointer Create(const Session& session, const BattlePassDefinition& definition,
                                       const BattlePassSpeedupDefinition& speedup,
                                       const BattlePassScheduleDefinition& schedule);

 private:
  BattlePassRepository& passes;
};

// Whether a season's requirement holds for the player: the session's level, or the name of the last map of the
// player's continent. Without the continents, only the level can meet it.
class BattlePassRequirementChecker {
 public:
  BattlePassRequirementChecker(const DefinitionSet& definitions, const ContinentRepository* continents = nullptr,
                               const MapRepository* maps = nullptr)
      : definitions(definitions), continents(continents), maps(maps) {}

  bool IsRequirementSatisfied(const Session& session, const BattlePassRequirement& requirement) const;

 private:
  std::string LastMapName(const Session& session) const;

  const DefinitionSet& definitions;
  const ContinentRepository* continents;
  const MapRepository* maps;
};

struct BattlePassServiceParts : RewardingParts {
  BattlePassRepository& Passes;
  BattlePassCreator& Creator;
  const BattlePassRequirementChecker& Requirements;
  CurrencyRepository& Currencies;
  IGameAnalytics& Analytics;
};

class BattlePassService final : public AService<Session, BattlePassActions::ServiceId> {
 public:
  explicit BattlePassService(BattlePassServiceParts parts);

  // The player's pass, made on the first load, with its season brought up to date.
  LoadBattlePassResult LoadBattlePass(Context& context, const LoadBattlePassRequest& request);
  BattlePassClaimResult ClaimStage(Context& context, const BattlePassClaimRequest& request);
  BattlePassBuyStageResult BuyStage(Context& context, const BattlePassBuyStageRequest& request);

 private:
  // The player's own pass with that id and its definition, with its season brought up to date (an expired one is not
  // renewed) and its premium track checked; null for a pass of another player or whose season is unknown.
  BattlePassRepository::Pointer FindPass(Context& context, Id passId);
  // Activates, renews or clears the pass as its season allows; true when it did, with the season's balances reset.
  bool UpdateBattlePass(Context& context, BattlePass& pass, const BattlePassDefinition& current,
                        const BattlePassScheduleDefinition& schedule, bool reloadExpired);
  // Turns the premium track on for a player who holds a premium or premium-plus pass of the season.
  void PremiumCheck(const Session& session, BattlePass& pass, const BattlePassDefinition& definition);
  void ResetAccumulatedPoints(const BattlePassDefinition& definition, const Session& session);
  std::int32_t BalanceOf(const Session& session, Id currencyId) const;
  // Rolls the track's table, doubled for a video, and grants it.
  DataResult<Reward> Grant(Context& context, const BattlePassStageReward& track, bool video);

  BattlePassServiceParts parts;
  Logger logger = LogManager::GetLogger("BattlePassService");
};

}  // namespace Tavrin::Lumex
