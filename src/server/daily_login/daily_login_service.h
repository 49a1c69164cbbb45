// The daily login track on the server: the players' tracks, the creator that draws a track's definition by level, and
// the service that counts a day's login, restarts a broken track and pays today's stage.
#pragma once

#include <memory>

#include "base/clock.h"
#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/daily_login/daily_login.h"
#include "server/repositories/indexed_repository.h"
#include "server/reward/reward_distributor.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

class DailyLoginRepository final : public UniqueKeyRepository<DailyLogin, &DailyLogin::UserId> {
 public:
  explicit DailyLoginRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source), "daily login", "user") {}

  Pointer GetDailyLoginByUserId(Id userId) const { return ByKey(userId); }
};

class DailyLoginCreator {
 public:
  DailyLoginCreator(DailyLoginRepository& tracks, const DefinitionSet& definitions, IRandom& random,
                    const IClock& clock)
      : tracks(tracks), definitions(definitions), random(random), clock(clock) {}

  DailyLoginRepository::Pointer Create(const Session& session);
  // The same track, started again today with a definition drawn afresh.
  void Regenerate(const Session& session, DailyLogin& track);

 private:
  // One of the definitions whose level range holds the player's level, drawn evenly; 0 when none does.
  Id GetRandomDefinition(const Session& session);

  DailyLoginRepository& tracks;
  const DefinitionSet& definitions;
  IRandom& random;
  const IClock& clock;
};

class DailyLoginService final : public AService<Session, DailyLoginActions::ServiceId> {
 public:
  DailyLoginService(DailyLoginRepository& tracks, StatisticsCollector& statistics, const IClock& clock,
                    DailyLoginCreator& creator, RewardDistributor& rewards, const DefinitionSet& definitions);

  LoadDailyLoginsResult LoadDailyLogin(Context& context, const LoadDailyLoginsRequest& request);
  ClaimDailyLoginResult Claim(Context& context, const ClaimDailyLoginRequest& request);

 private:
  DailyLoginRepository& tracks;
  StatisticsCollector& statistics;
  const IClock& clock;
  DailyLoginCreator& creator;
  RewardDistributor& rewards;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
